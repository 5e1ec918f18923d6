// The cost of the redraws, each beside the hardware's limit for the same
// pixels: a memset of as many bytes as the redraw writes, timed in the same
// run. The counter "x_memset" is the ratio of the two.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/headless_program.h"
#include "editor/command_ids.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "editor/handles.h"
#include "editor/redraw.h"
#include "model/line.h"
#include "toolkit/headless/headless_control.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program after start-up with a full set (every glyph has ink) and the
// map at the given size.
EditorState& startedProgram(tk::CommandId mapCommand) {
    EditorState& state = startedWithFullSet();
    headless::chooseMenu(mapCommand);
    runQueuedEvents(state);
    return state;
}

// Pixel bytes of one refreshAll: gridImage, its copy on the grid canvas, the
// editor canvas and the visible map.
std::size_t refreshPixelBytes(const EditorState& state) {
    const std::size_t pixels =
        256 * 256 * 2 + 128 * 128 + 64 * static_cast<std::size_t>(state.map.columns * state.map.rows);
    return pixels * sizeof(Pixel);
}

// Seconds per memset of this many bytes, in this run.
double memsetSeconds(std::size_t bytes) {
    std::vector<unsigned char> pixels(bytes);
    constexpr int rounds = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::memset(pixels.data(), i & 0xFF, pixels.size());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void reportRatio(benchmark::State& bench, Clock::duration spent, double perItemBaseline, std::int64_t items) {
    const double perItem = std::chrono::duration<double>(spent).count() / static_cast<double>(items);
    bench.counters["x_memset"] = perItem / perItemBaseline;
    bench.counters["memset_us"] = perItemBaseline * 1e6;
}

void reportAgainstLoopAndRefresh(benchmark::State& bench, Clock::duration spent, double baseline) {
    const double perCommand = std::chrono::duration<double>(spent).count() / static_cast<double>(bench.iterations());
    bench.counters["x_loop_and_refresh"] = perCommand / baseline;
}

void refreshAllBenchmark(benchmark::State& bench, tk::CommandId mapCommand) {
    EditorState& state = startedProgram(mapCommand);
    const double baseline = memsetSeconds(refreshPixelBytes(state));
    Clock::duration spent{};
    for (auto _ : bench) {
        const auto start = Clock::now();
        refreshAll(state);
        benchmark::ClobberMemory();
        spent += Clock::now() - start;
    }
    reportRatio(bench, spent, baseline, bench.iterations());
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * refreshPixelBytes(state)));
}

void BM_refreshAll_map40x24(benchmark::State& bench) { refreshAllBenchmark(bench, command::mapAtari40x24); }
void BM_refreshAll_map80x50(benchmark::State& bench) { refreshAllBenchmark(bench, command::mapPc80x50); }

constexpr int strokeMoves = 1000;

// A stroke of 1,000 moves with the left button held over a canvas of the
// given size, through the headless event dispatch.
void stroke(benchmark::State& bench, tk::WidgetId canvas, int width, int height, std::size_t baselineBytes) {
    EditorState& state = startedProgram(command::mapPc80x50);
    const double baseline = memsetSeconds(baselineBytes);
    Clock::duration spent{};
    for (auto _ : bench) {
        bench.PauseTiming();
        headless::pressButton(canvas, tk::leftButton, 0, 0);
        for (int i = 0; i < strokeMoves; ++i) headless::movePointer(canvas, (i * 7) % width, (i * 3) % height);
        headless::releaseButton(canvas, tk::leftButton, 0, 0);
        bench.ResumeTiming();
        const auto start = Clock::now();
        runQueuedEvents(state);
        spent += Clock::now() - start;
    }
    reportRatio(bench, spent, baseline, bench.iterations() * (strokeMoves + 1));
    bench.SetItemsProcessed(bench.iterations() * strokeMoves);
}

// Each move repaints all three views.
void BM_editorStroke1000Moves(benchmark::State& bench) {
    EditorState& state = startedProgram(command::mapPc80x50);
    stroke(bench, editorCanvas, 128, 128, refreshPixelBytes(state));
}

// Each move over the 80 x 50 map redraws the map.
void BM_mapStroke1000Moves(benchmark::State& bench) { stroke(bench, mapCanvas, 640, 400, 640 * 400 * sizeof(Pixel)); }

// The editor's cells in a snake, one cell to the next per move, so that
// every move of a left-button stroke sets exactly one pixel that was clear.
model::Point snakePoint(int step) {
    const int row = (step / 8) % 8;
    const int column = row % 2 == 0 ? step % 8 : 7 - step % 8;
    return {16 * column + 5, 16 * row + 5};
}

// Clears the current glyph and presses on the first cell.
void startSnake(EditorState& state) {
    dispatchMenuCommand(state, command::clearCharacter);
    headless::pressButton(editorCanvas, tk::leftButton, snakePoint(0).x, snakePoint(0).y);
    dispatchEvent(state, tk::waitEvent());
}

// One painting move (one new pixel of the current glyph), beside one full
// refreshAll in the same run: the counter x_refreshAll.
void BM_paintingMove(benchmark::State& bench) {
    EditorState& state = startedProgram(command::mapPc80x50);
    const double baseline = refreshAllSeconds(state);
    startSnake(state);
    Clock::duration spent{};
    int step = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        if (++step == 64) {
            headless::releaseButton(editorCanvas, tk::leftButton, 0, 0);
            dispatchEvent(state, tk::waitEvent());
            startSnake(state);
            step = 1;
        }
        headless::movePointer(editorCanvas, snakePoint(step).x, snakePoint(step).y);
        bench.ResumeTiming();
        const auto start = Clock::now();
        dispatchEvent(state, tk::waitEvent());
        benchmark::ClobberMemory();
        spent += Clock::now() - start;
    }
    const double perMove = std::chrono::duration<double>(spent).count() / static_cast<double>(bench.iterations());
    bench.counters["x_refreshAll"] = perMove / baseline;
    bench.counters["refreshAll_us"] = baseline * 1e6;
    headless::releaseButton(editorCanvas, tk::leftButton, 0, 0);
    runQueuedEvents(state);
}

// Seconds per plain loop over the 2,048 bytes plus one refreshAll: the
// baseline of the whole-set commands.
double loopAndRefreshSeconds(EditorState& state) {
    constexpr int rounds = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        for (auto& byte : state.set.glyphs) byte = static_cast<std::uint8_t>(byte ^ 0xFF);
        refreshAll(state);
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

// Times a menu command through the dispatch, beside the plain loop and
// beside a memset of the pixel bytes that a whole-set change redraws.
void timeCommand(benchmark::State& bench, EditorState& state, tk::CommandId command) {
    const double baseline = loopAndRefreshSeconds(state);
    const double memsetBaseline = memsetSeconds(refreshPixelBytes(state));
    Clock::duration spent{};
    for (auto _ : bench) {
        const auto start = Clock::now();
        dispatchMenuCommand(state, command);
        benchmark::ClobberMemory();
        spent += Clock::now() - start;
    }
    reportAgainstLoopAndRefresh(bench, spent, baseline);
    reportRatio(bench, spent, memsetBaseline, bench.iterations());
}

// A command on the whole set, with the range ticked from 0 to 255.
void wholeSetCommand(benchmark::State& bench, tk::CommandId command) {
    EditorState& state = startedProgram(command::mapPc80x50);
    headless::moveSlider(rangeEndSlider, 255);
    headless::clickButton(rangeCheck);
    runQueuedEvents(state);
    timeCommand(bench, state, command);
}

void BM_invertWholeSet(benchmark::State& bench) { wholeSetCommand(bench, command::invert); }
void BM_mirrorWholeSet(benchmark::State& bench) { wholeSetCommand(bench, command::revertLeftRight); }
void BM_shiftDownWholeSet(benchmark::State& bench) { wholeSetCommand(bench, command::shiftDown); }
void BM_eraseAll(benchmark::State& bench) { wholeSetCommand(bench, command::eraseCharset); }
void BM_builtInSet(benchmark::State& bench) { wholeSetCommand(bench, command::setIbmPcCga); }

// Insert and delete through the grid's keys, at glyph 0 (the most bytes move).
void BM_insertAndDeleteAtZero(benchmark::State& bench) {
    EditorState& state = startedProgram(command::mapPc80x50);
    const double baseline = loopAndRefreshSeconds(state);
    const double memsetBaseline = memsetSeconds(refreshPixelBytes(state));
    Clock::duration spent{};
    bool insert = true;
    for (auto _ : bench) {
        bench.PauseTiming();
        headless::releaseKey(insert ? tk::keyInsert : tk::keyDelete);
        insert = !insert;
        bench.ResumeTiming();
        const auto start = Clock::now();
        runQueuedEvents(state);
        spent += Clock::now() - start;
    }
    reportAgainstLoopAndRefresh(bench, spent, baseline);
    reportRatio(bench, spent, memsetBaseline, bench.iterations());
}

// Copies glyphs 1..255 onto 0..254 with the range sliders.
void BM_copyRangeToCurrent(benchmark::State& bench) {
    EditorState& state = startedProgram(command::mapPc80x50);
    headless::moveSlider(rangeBeginSlider, 1);
    headless::moveSlider(rangeEndSlider, 255);
    runQueuedEvents(state);
    timeCommand(bench, state, command::copyRangeToCurrent);
}

}  // namespace

BENCHMARK(BM_invertWholeSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_mirrorWholeSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_shiftDownWholeSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_eraseAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_builtInSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_insertAndDeleteAtZero)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_copyRangeToCurrent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_refreshAll_map40x24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_refreshAll_map80x50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_paintingMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_editorStroke1000Moves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mapStroke1000Moves)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
