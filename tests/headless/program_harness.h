#pragma once

// Runs the whole program on the headless toolkit: start-up and the event
// loop run until the scripted events are used up or the program ends.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/command_ids.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "editor/handles.h"
#include "model/range.h"
#include "toolkit/headless/headless_control.h"

namespace tk {
inline std::ostream& operator<<(std::ostream& out, WidgetId widget) { return out << "widget " << numberOf(widget); }
inline std::ostream& operator<<(std::ostream& out, WindowId window) { return out << "window " << numberOf(window); }
inline std::ostream& operator<<(std::ostream& out, CommandId command) { return out << "command " << numberOf(command); }
}  // namespace tk

namespace model {
inline void PrintTo(GlyphRange range, std::ostream* out) { *out << range.first << ".." << range.last; }
}  // namespace model

namespace headless {
inline void PrintTo(const Message& message, std::ostream* out) {
    *out << "{\"" << message.title << "\", \"" << message.text << "\"}";
}
}  // namespace headless

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() { headless::reset(); }

    // Starts the program with these arguments after the program name.
    void start(std::vector<std::string> arguments = {}) {
        std::vector<std::string> all{"tessery"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) argv.push_back(argument.data());
        guard([&] { startUp(state, static_cast<int>(argv.size()), argv.data()); });
    }

    // Handles every queued event.
    void run() {
        if (!ended) guard([&] { runEventLoop(state); });
    }

    // Chooses a menu command and handles it.
    void choose(tk::CommandId command) {
        headless::chooseMenu(command);
        run();
    }

    // Makes a glyph current with a left click on its grid cell.
    void selectCode(int code) {
        headless::click(gridCanvas, tk::leftButton, 16 * (code % 16) + 4, 16 * (code / 16) + 4);
        run();
    }

    // One row byte of a glyph of the set.
    std::uint8_t& glyphRow(int code, int row) { return model::glyphRow(state.set.glyphs, code, row); }

    EditorState state;
    bool ended = false;
    int exitCode = -1;

private:
    template <typename Body>
    void guard(Body body) {
        try {
            body();
        } catch (const headless::ScriptExhausted&) {
        } catch (const headless::ProcessEnded& end) {
            ended = true;
            exitCode = end.exitCode;
        }
    }
};
