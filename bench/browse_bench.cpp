// A step of "Find in Binary..." (one byte on, the 16 x 16 grid drawn again
// with its label and slider) beside a painting move (one new pixel of the
// current glyph), both through the dispatch in one program, taking turns:
// the counter x_paintingMove is the ratio, whose budget is 1. Beside it the
// step over a memset of the grid's pixels (x_memset).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/headless_program.h"
#include "editor/command_ids.h"
#include "editor/event_loop.h"
#include "editor/handles.h"
#include "toolkit/headless/headless_control.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string binaryFile() {
    const std::string name =
        (std::filesystem::temp_directory_path() / ("tessery-browse-bench-" + std::to_string(::getpid()))).string();
    std::vector<char> bytes(1 << 20);
    unsigned seed = 5;
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return name;
}

// The editor's cells in a snake, one cell to the next per move, so that
// every move of a left-button stroke sets exactly one pixel that was clear.
tk::Point snakePoint(int step) {
    const int row = (step / 8) % 8;
    const int column = row % 2 == 0 ? step % 8 : 7 - step % 8;
    return {16 * column + 5, 16 * row + 5};
}

// A memset of the grid's 256 x 256 pixels, the hardware's limit for them.
double memsetMicros() {
    std::vector<Pixel> pixels(256 * 256);
    constexpr int rounds = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::memset(pixels.data(), i & 0xFF, pixels.size() * sizeof(Pixel));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / rounds;
}

Clock::duration timed(EditorState& state) {
    const auto start = Clock::now();
    dispatchEvent(state, tk::waitEvent());
    benchmark::ClobberMemory();
    return Clock::now() - start;
}

void BM_browseStepBesidePaintingMove(benchmark::State& bench) {
    EditorState& state = startedWithFullSet();
    const std::string file = binaryFile();
    headless::answerFileDialog(file, 0);
    headless::chooseMenu(command::findInBinary);
    runQueuedEvents(state);
    Clock::duration stepping{};
    Clock::duration painting{};
    int move = 0;
    for (auto _ : bench) {
        if (move % 64 == 0) {
            headless::releaseButton(editorCanvas, tk::leftButton, 0, 0);
            dispatchMenuCommand(state, command::clearCharacter);
            headless::pressButton(editorCanvas, tk::leftButton, snakePoint(0).x, snakePoint(0).y);
            runQueuedEvents(state);
        }
        ++move;
        headless::movePointer(editorCanvas, snakePoint(move % 64).x, snakePoint(move % 64).y);
        painting += timed(state);
        tk::setFocus(browserCanvas);
        headless::releaseKey(move % 2 == 0 ? tk::keyRight : tk::keyLeft);
        stepping += timed(state);
    }
    headless::releaseButton(editorCanvas, tk::leftButton, 0, 0);
    runQueuedEvents(state);
    std::filesystem::remove(file);
    const auto micros = [&bench](Clock::duration spent) {
        return std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(bench.iterations());
    };
    bench.counters["step_us"] = micros(stepping);
    bench.counters["paintingMove_us"] = micros(painting);
    bench.counters["x_paintingMove"] = micros(stepping) / micros(painting);
    const double memset = memsetMicros();
    bench.counters["memset_us"] = memset;
    bench.counters["x_memset"] = micros(stepping) / memset;
}
BENCHMARK(BM_browseStepBesidePaintingMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
