/*
 * Runs the editor from a scripted queue of events. The script's end arrives as a ScriptExhausted
 * exception, caught here as the normal way out of the start-up and the event loop. Callers share
 * one static state, so edits last until the next start.
 */
#include "bench/headless_program.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include "editor/event_loop.h"
#include "editor/redraw.h"
#include "toolkit/headless/headless_control.h"

void runQueuedEvents(EditorState& state) {
    try {
        runEventLoop(state);
    } catch (const headless::ScriptExhausted&) {
    }
}

EditorState& startedWithFullSet() {
    static EditorState state;
    headless::reset();
    char name[] = "tessery";
    char* argv[] = {name, nullptr};
    try {
        startUp(state, 1, argv);
    } catch (const headless::ScriptExhausted&) {
    }
    for (std::size_t i = 0; i < state.set.glyphs.size(); ++i) {
        // The cast keeps the low byte: row 0 gets 0x81, row 1 gets 0x81 ^ 0x1D = 0x9C.
        state.set.glyphs[i] = static_cast<std::uint8_t>(0x81 ^ (i * 29));
    }
    return state;
}

double refreshAllSeconds(EditorState& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int rounds = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        refreshAll(state);
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}
