// refreshAll on a full set and a 1,000-move paint stroke through the event
// dispatch, each beside the hardware's limit for the same pixels: a memset
// of as many bytes as the redraw writes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/editor_state.h"
#include "core/refresh.h"
#include "shell/event_loop.h"
#include "shell/headless/headless_control.h"
#include "shell/numbers.h"

namespace {

EditorState& startedProgram() {
    static EditorState state;
    headless::reset();
    char name[] = "tessery";
    char* argv[] = {name, nullptr};
    try {
        startUp(state, 1, argv);
    } catch (const headless::ScriptExhausted&) {
    }
    // A full set: every glyph has ink.
    for (std::size_t i = 0; i < state.glyphBuffer.size(); ++i) {
        state.glyphBuffer[i] = static_cast<std::uint8_t>(0x81 ^ (i * 29));
    }
    return state;
}

// The pixel bytes one refreshAll writes: gridImage, its copy on the grid
// canvas, and the editor canvas (the map window is not open here).
std::size_t refreshPixelBytes() { return (256 * 256 * 2 + 128 * 128) * sizeof(Pixel); }

void runQueuedEvents(EditorState& state) {
    try {
        runEventLoop(state);
    } catch (const headless::ScriptExhausted&) {
    }
}

void BM_refreshAll(benchmark::State& bench) {
    EditorState& state = startedProgram();
    for (auto _ : bench) {
        refreshAll(state);
        benchmark::ClobberMemory();
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * refreshPixelBytes()));
}

void BM_memsetRefreshBaseline(benchmark::State& bench) {
    std::vector<unsigned char> pixels(refreshPixelBytes());
    int value = 0;
    for (auto _ : bench) {
        std::memset(pixels.data(), ++value & 0xFF, pixels.size());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * pixels.size()));
}

constexpr int strokeMoves = 1000;

void BM_paintStroke1000Moves(benchmark::State& bench) {
    EditorState& state = startedProgram();
    for (auto _ : bench) {
        bench.PauseTiming();
        headless::pressButton(editorCanvas, 1, 0, 0);
        for (int i = 0; i < strokeMoves; ++i) headless::movePointer(editorCanvas, (i * 7) % 128, (i * 3) % 128);
        headless::releaseButton(editorCanvas, 1, 0, 0);
        bench.ResumeTiming();
        runQueuedEvents(state);
    }
    bench.SetItemsProcessed(bench.iterations() * strokeMoves);
}

void BM_memsetStrokeBaseline(benchmark::State& bench) {
    std::vector<unsigned char> pixels(refreshPixelBytes());
    int value = 0;
    for (auto _ : bench) {
        for (int i = 0; i < strokeMoves; ++i) {
            std::memset(pixels.data(), ++value & 0xFF, pixels.size());
            benchmark::DoNotOptimize(pixels.data());
            benchmark::ClobberMemory();
        }
    }
    bench.SetItemsProcessed(bench.iterations() * strokeMoves);
}

}  // namespace

BENCHMARK(BM_refreshAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_memsetRefreshBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_paintStroke1000Moves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_memsetStrokeBaseline)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
