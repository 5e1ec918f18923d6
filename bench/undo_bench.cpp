// The cost of undo, redo and recording a step, each beside one refreshAll
// timed in the same run (the counter "x_refreshAll"), and the memory of a
// full history of whole-set steps.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>

#include "bench/headless_program.h"
#include "editor/command_ids.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "editor/handles.h"
#include "model/glyph_transforms.h"
#include "model/history.h"
#include "toolkit/headless/headless_control.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program after start-up with a full set and the 80 x 50 map.
EditorState& startedProgram() {
    EditorState& state = startedWithFullSet();
    model::startHistory(state.history, state.set, state.map);
    headless::chooseMenu(command::mapPc80x50);
    runQueuedEvents(state);
    return state;
}

void report(benchmark::State& bench, Clock::duration spent, double baseline) {
    const double perItem = std::chrono::duration<double>(spent).count() / static_cast<double>(bench.iterations());
    bench.counters["x_refreshAll"] = perItem / baseline;
    bench.counters["refreshAll_us"] = baseline * 1e6;
}

// Steps that each invert all 256 glyphs, the largest step of glyphs.
void invertWholeSet(EditorState& state, int steps) {
    for (int i = 0; i < steps; ++i) {
        model::noteChange(state.history,
                          model::transformGlyphs(state.set.glyphs, {0, 255}, model::GlyphTransform::Invert));
        model::recordStep(state.history, state.set, state.map);
    }
}

// Undo, then redo, of a whole-set step through the dispatch, with its redraw.
void BM_undoRedoWholeSetStep(benchmark::State& bench) {
    EditorState& state = startedProgram();
    invertWholeSet(state, 2);
    const double baseline = refreshAllSeconds(state);
    Clock::duration spent{};
    bool undo = true;
    for (auto _ : bench) {
        const auto start = Clock::now();
        dispatchMenuCommand(state, undo ? command::undo : command::redo);
        benchmark::ClobberMemory();
        spent += Clock::now() - start;
        undo = !undo;
    }
    report(bench, spent, baseline);
}

// Recording a step of all 256 glyphs, as the dispatcher does after a command.
void BM_recordWholeSetStep(benchmark::State& bench) {
    EditorState& state = startedProgram();
    const double baseline = refreshAllSeconds(state);
    Clock::duration spent{};
    for (auto _ : bench) {
        const model::Changed changed =
            model::transformGlyphs(state.set.glyphs, {0, 255}, model::GlyphTransform::Invert);
        const auto start = Clock::now();
        model::noteChange(state.history, changed);
        model::recordStep(state.history, state.set, state.map);
        benchmark::ClobberMemory();
        spent += Clock::now() - start;
    }
    report(bench, spent, baseline);
}

// Recording the end of a map stroke: every cell is compared.
void BM_recordMapStep(benchmark::State& bench) {
    EditorState& state = startedProgram();
    const double baseline = refreshAllSeconds(state);
    Clock::duration spent{};
    std::uint8_t code = 0;
    for (auto _ : bench) {
        const model::Changed changed = model::paintMapCell(state.map, 5, 5, ++code);
        const auto start = Clock::now();
        model::noteChange(state.history, changed);
        model::recordStep(state.history, state.set, state.map);
        benchmark::ClobberMemory();
        spent += Clock::now() - start;
    }
    report(bench, spent, baseline);
}

// A full history of 1,000 whole-set steps: the bytes it counts and the bytes
// the allocator handed out for it.
void BM_historyOf1000WholeSetSteps(benchmark::State& bench) {
    EditorState& state = startedProgram();
    std::size_t counted = 0;
    std::size_t allocated = 0;
    for (auto _ : bench) {
        model::startHistory(state.history, state.set, state.map);
        const std::size_t before = mallinfo2().uordblks;
        invertWholeSet(state, static_cast<int>(model::historyLimit));
        allocated = mallinfo2().uordblks - before;
        counted = model::historyBytes(state.history);
    }
    constexpr double limit = 8.0 * 1024 * 1024;
    bench.counters["bytes"] = static_cast<double>(counted);
    bench.counters["allocated_bytes"] = static_cast<double>(allocated);
    bench.counters["x_8MiB"] = static_cast<double>(std::max(counted, allocated)) / limit;
}

}  // namespace

BENCHMARK(BM_undoRedoWholeSetStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_recordWholeSetStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_recordMapStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_historyOf1000WholeSetSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
