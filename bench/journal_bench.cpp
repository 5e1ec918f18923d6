// The journal's cost on the painting path: appending a painting step (one
// glyph) and a whole-set step (256 glyphs) to the run's journal, each
// beside one refreshAll timed in the same run (the counter "x_refreshAll").
// The journal lies in a fresh state folder of the temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "bench/headless_program.h"
#include "editor/command_ids.h"
#include "editor/run_journal.h"
#include "model/glyph_transforms.h"
#include "model/history.h"
#include "model/set_edits.h"
#include "toolkit/headless/headless_control.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program after start-up with its journal on, a full set, the 80 x 50 map.
EditorState& startedWithJournal() {
    const std::string stateHome = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessery-bench-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    ::unsetenv("TESSERY_JOURNAL");
    EditorState& state = startedWithFullSet();
    headless::chooseMenu(command::mapPc80x50);
    runQueuedEvents(state);
    return state;
}

void report(benchmark::State& bench, Clock::duration spent, double baseline) {
    const double perItem = std::chrono::duration<double>(spent).count() / static_cast<double>(bench.iterations());
    bench.counters["x_refreshAll"] = perItem / baseline;
    bench.counters["refreshAll_us"] = baseline * 1e6;
}

// Each round makes a step as the dispatcher does and times only its append.
template <typename MakeChange>
void appendSteps(benchmark::State& bench, MakeChange makeChange) {
    EditorState& state = startedWithJournal();
    if (state.journal.writer.fd < 0) {
        bench.SkipWithError("the journal did not open");
        return;
    }
    const double baseline = refreshAllSeconds(state);
    Clock::duration spent{};
    int round = 0;
    for (auto _ : bench) {
        model::noteChange(state.history, makeChange(state, round++));
        model::recordStep(state.history, state.set, state.map);
        const auto start = Clock::now();
        journalHistory(state);
        benchmark::ClobberMemory();
        spent += Clock::now() - start;
    }
    report(bench, spent, baseline);
    journal::closeJournal(state.journal.writer, true);
    std::filesystem::remove_all(std::getenv("XDG_STATE_HOME"));
}

// The step at the end of a stroke that set or cleared one pixel.
void BM_journalPaintingStep(benchmark::State& bench) {
    appendSteps(bench, [](EditorState& state, int round) {
        const int column = round % 8;
        const int row = (round / 8) % 8;
        const bool ink = (model::glyphRow(state.set.glyphs, 65, row) & (0x80u >> column)) != 0;
        return model::paintPixel(state.set.glyphs, 65, column, row, !ink);
    });
}

// The step of a command on every glyph.
void BM_journalWholeSetStep(benchmark::State& bench) {
    appendSteps(bench, [](EditorState& state, int) {
        return model::transformGlyphs(state.set.glyphs, {0, 255}, model::GlyphTransform::Invert);
    });
}

}  // namespace

BENCHMARK(BM_journalPaintingStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_journalWholeSetStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
