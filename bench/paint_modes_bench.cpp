// A painting move in each colour mode beside the same move in Plain, in the
// same run and the same program, the two taking turns: the counter
// "x_plain" is the ratio of the two (the target: at most 1.1). A move on the
// glyph editor sets one new pixel (in multicolour one bit pair) of the
// current glyph; a move on the map paints the next cell (in a colour mode
// its code and colour together).

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/headless_program.h"
#include "editor/command_ids.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "editor/handles.h"
#include "model/colour_screen.h"
#include "model/line.h"
#include "toolkit/headless/headless_control.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int movesPerTurn = 64;
constexpr int turns = 40;

// The program with a full set at 40 x 25 cells, each cell its own code and
// colour byte, the screen colours set and a multicolour colour (bit 3) to
// paint with.
EditorState& startedScreen() {
    EditorState& state = startedWithFullSet();
    dispatchMenuCommand(state, command::screenC64Size);
    for (int x = 0; x < model::mapMaxColumns; ++x) {
        for (int y = 0; y < model::mapMaxRows; ++y) {
            model::setMapColour(state.map, x, y, static_cast<std::uint8_t>(x * 7 + y * 3));
        }
    }
    state.map.screen = model::ScreenColours{{6, 2, 5, 7}, 3, 4, 14};
    state.screen.colour = 10;
    dispatchMenuCommand(state, command::paintBoth);
    return state;
}

void dispatchNext(EditorState& state) { dispatchEvent(state, tk::waitEvent()); }

// The editor's cells in a snake, one cell to the next per move.
model::Point editorPoint(int step) {
    const int row = (step / 8) % 8;
    const int column = row % 2 == 0 ? step % 8 : 7 - step % 8;
    return {16 * column + 5, 16 * row + 5};
}

// The map's cells along its rows, inside the border where there is one.
model::Point mapPoint(const EditorState& state, int step) {
    const int frame = state.map.mode == model::ScreenMode::Plain ? 0 : 32;
    return {frame + 8 * (step % 40) + 3, frame + 8 * ((step / 40) % 25) + 3};
}

// One turn of moves of a stroke; only the moves are timed.
Clock::duration timedMoves(EditorState& state, tk::WidgetId canvas) {
    const bool editor = canvas == editorCanvas;
    if (editor) dispatchMenuCommand(state, command::clearCharacter);
    const model::Point first = editor ? editorPoint(0) : mapPoint(state, 0);
    headless::pressButton(canvas, tk::leftButton, first.x, first.y);
    dispatchNext(state);
    Clock::duration spent{};
    for (int step = 1; step <= movesPerTurn; ++step) {
        const model::Point at = editor ? editorPoint(step % 64) : mapPoint(state, step);
        headless::movePointer(canvas, at.x, at.y);
        const auto start = Clock::now();
        dispatchNext(state);
        benchmark::ClobberMemory();
        spent += Clock::now() - start;
    }
    headless::releaseButton(canvas, tk::leftButton, first.x, first.y);
    dispatchNext(state);
    // The map's cells as before the stroke (the ramp of codes x + y, each
    // but the first another code than the current one), so that each move
    // of the next turn writes again.
    if (!editor) dispatchMenuCommand(state, command::undo);
    return spent;
}

void paintingMoveBeside(benchmark::State& bench, tk::CommandId mode, tk::WidgetId canvas) {
    EditorState& state = startedScreen();
    Clock::duration plain{};
    Clock::duration coloured{};
    for (auto _ : bench) {
        for (int turn = 0; turn < turns; ++turn) {
            dispatchMenuCommand(state, command::screenPlain);
            plain += timedMoves(state, canvas);
            dispatchMenuCommand(state, mode);
            coloured += timedMoves(state, canvas);
        }
    }
    const double moves = static_cast<double>(bench.iterations()) * turns * movesPerTurn;
    const double plainSeconds = std::chrono::duration<double>(plain).count() / moves;
    const double colourSeconds = std::chrono::duration<double>(coloured).count() / moves;
    bench.counters["x_plain"] = colourSeconds / plainSeconds;
    bench.counters["plain_us"] = plainSeconds * 1e6;
    bench.counters["mode_us"] = colourSeconds * 1e6;
}

void BM_editorMove(benchmark::State& bench, tk::CommandId mode) { paintingMoveBeside(bench, mode, editorCanvas); }
void BM_mapMove(benchmark::State& bench, tk::CommandId mode) { paintingMoveBeside(bench, mode, mapCanvas); }

}  // namespace

BENCHMARK_CAPTURE(BM_editorMove, c64_hires, command::screenC64Hires)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_editorMove, c64_multicolour, command::screenC64Multicolour)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_editorMove, c64_ecm, command::screenC64ExtendedBackground)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_editorMove, zx, command::screenZxAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_mapMove, c64_hires, command::screenC64Hires)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_mapMove, c64_multicolour, command::screenC64Multicolour)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_mapMove, c64_ecm, command::screenC64ExtendedBackground)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_mapMove, zx, command::screenZxAttributes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
