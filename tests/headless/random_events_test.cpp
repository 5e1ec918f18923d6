// Long runs of random events of every kind through the real dispatch, with
// the editor's invariants checked after every event. The number of events
// is TESSERY_RANDOM_EVENTS (default a few thousand per seed) and the seeds
// TESSERY_RANDOM_SEEDS (default 4); a failure prints its seed, and
// TESSERY_RANDOM_SEED=N replays that one seed. Every few hundred events the
// run undoes all the way back to the state after start-up and redoes all the
// way forward again. The program ends now and then, after about a hundred
// events; with TESSERY_RANDOM_STAY=1 it never does, so that its history fills
// up and the oldest steps fall away.

#include <cstdlib>
#include <optional>
#include <random>
#include <set>

#include "editor/commands.h"
#include "editor/handles.h"
#include "editor/map_view.h"
#include "expected_pictures.h"
#include "formats/journal_file.h"
#include "formats/journal_runs.h"
#include "journal_fixture.h"
#include "model/history.h"
#include "program_harness.h"
#include "temp_folder.h"

using headless::Message;

namespace {

std::vector<tk::CommandId> allCommands() {
    std::vector<tk::CommandId> commands;
    for (const MenuEntry& entry : commandTable()) {
        if (entry.kind == MenuEntryKind::Item) commands.push_back(entry.command.id);
    }
    return commands;
}

long setting(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value == nullptr ? fallback : std::strtol(value, nullptr, 10);
}

bool knownMessage(const Message& message) {
    static const std::set<std::pair<std::string, std::string>> fixed = {
        {"Tessery", "Range Error!"}, {"Save File", "out of size"}, {"Paste", "The clipboard holds no glyphs."}};
    if (fixed.count({message.title, message.text}) != 0) return true;
    if (message.title == "No file" || message.title == "Read error") return true;
    if (message.title == "Save file") return message.text.rfind("File Error:", 0) == 0;
    if (message.title == "Open File") return message.text.rfind("unable to open:", 0) == 0;
    // What is wrong with a file to import or the glyphs to export, then the name.
    if (message.title == "Import" || message.title == "Export" || message.title == "File History" ||
        message.title == "Open Project" || message.title == "Save Project") {
        return message.text.find('\n') != std::string::npos;
    }
    if (message.title == "Load address") return message.text.rfind('"', 0) == 0;
    // A picture's problem or its clashes, or the options' typed text.
    if (message.title == "Picture to Screen") {
        return message.text.find('\n') != std::string::npos || message.text.rfind('"', 0) == 0;
    }
    // A binary that cannot be browsed: its name, then what is wrong.
    if (message.title == "Find in Binary") return message.text.find(' ') != std::string::npos;
    // A colour dialog's typed text that is no colour number.
    static const std::set<std::string> colourTitles = {"Background colour", "Background 1",   "Background 2",
                                                       "Background 3",      "Multicolour 1",  "Multicolour 2",
                                                       "Border colour",     "Colour to paint"};
    if (colourTitles.count(message.title) != 0) return message.text.rfind('"', 0) == 0;
    return message.title == "Recover Work";
}

// What undo and redo put back: glyphs, colours, map cells, their colour
// bytes, the screen's mode and colours.
struct Content {
    model::CharacterSet set;
    model::MapCells cells{};
    model::MapColours colours{};
    model::ScreenMode mode = model::ScreenMode::Plain;
    model::ScreenColours screen;
};

Content contentOf(const EditorState& state) {
    return {state.set, state.map.cells, state.map.colours, state.map.mode, state.map.screen};
}

// Empty when equal, else where the two differ first.
std::string difference(const Content& expected, const Content& seen) {
    if (expected.set.ink != seen.set.ink || expected.set.paper != seen.set.paper) return "the colours differ";
    if (expected.mode != seen.mode) return "the screen mode differs";
    if (expected.screen != seen.screen) return "the screen colours differ";
    if (expected.colours != seen.colours) return "the cells' colour bytes differ";
    if (expected.set.glyphColours != seen.set.glyphColours || expected.set.glyphColoured != seen.set.glyphColoured) {
        return "the glyphs' colours differ";
    }
    for (std::size_t i = 0; i < expected.set.glyphs.size(); ++i) {
        if (expected.set.glyphs[i] != seen.set.glyphs[i]) return "glyph " + std::to_string(i / 8) + " differs";
    }
    for (std::size_t i = 0; i < expected.cells.size(); ++i) {
        if (expected.cells[i] != seen.cells[i]) return "map cell " + std::to_string(i) + " differs";
    }
    return {};
}

class RandomRun {
public:
    RandomRun(unsigned seed, const TempFolder& folder, bool stay) : random_(seed), folder_(folder), stay_(stay) {}

    // Queues one random input; returns a short description for the report.
    std::string queueOne() {
        switch (pick(14)) {
            case 0: return canvasButton();
            case 1: return canvasMove();
            case 2: return canvasClick();
            case 3: {
                // A press, which only the map canvas reports, while typing or not.
                if (pick(3) == 0) return typingKey();
                const int keys[] = {tk::keyLeft,   tk::keyUp, tk::keyRight, tk::keyDown, tk::keyInsert,
                                    tk::keyDelete, 'A',       '1',          '3',         '4'};
                const int key = keys[pick(10)];
                const bool repeat = pick(3) == 0;
                headless::releaseKey(key, repeat);
                return "key " + std::to_string(key) + (repeat ? " repeat" : "");
            }
            case 4: {
                const tk::WidgetId slider = pick(2) == 0 ? rangeBeginSlider : rangeEndSlider;
                const int position = pick(256);
                headless::moveSlider(slider, position);
                return "slider " + std::to_string(tk::numberOf(slider)) + " " + std::to_string(position);
            }
            case 5: {
                const tk::WidgetId widgets[] = {rangeCheck,      shiftLeftButton, shiftRightButton, shiftUpButton,
                                                shiftDownButton, dataField,       rangeBeginLabel};
                const tk::WidgetId widget = widgets[pick(7)];
                headless::clickButton(widget);
                return "button " + std::to_string(tk::numberOf(widget));
            }
            case 6:
            case 7:
            case 8: return menuCommand();
            case 9: {
                const bool several = pick(2) == 0;
                const std::string name = fileName();
                headless::dropFiles(gridCanvas, several ? name + "\n" + fileName() : name);
                return "drop " + name;
            }
            case 10: {
                headless::enterCanvas(canvas());
                headless::queueNothing();
                return "enter";
            }
            case 11: {
                const tk::WidgetId widget = canvas();
                const int x = coordinate(canvasSize(widget));
                const int y = coordinate(canvasSize(widget));
                headless::pressMiddleButton(widget, x, y);
                return "middle " + std::to_string(tk::numberOf(widget)) + " " + std::to_string(x) + "," +
                       std::to_string(y);
            }
            case 12: {
                headless::tickTimer();
                headless::queueNothing();
                return "timer";
            }
            default: {
                // Closing the main window ends the program; it is rarer than closing the map.
                const bool main = pick(8) == 0 && !stay_;
                const tk::WindowId window = main ? mainWindow : mapWindow;
                headless::closeWindow(window);
                return "close " + std::to_string(tk::numberOf(window));
            }
        }
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    int coordinate(int size) {
        switch (pick(4)) {
            case 0: return pick(size);
            case 1: return pick(2 * size + 64) - size - 32;  // near and beyond the edges
            case 2: return pick(4000) - 2000;                // far outside
            default: return pick(24) - 12 + (pick(2) == 0 ? 0 : size);
        }
    }

    tk::WidgetId canvas() {
        const tk::WidgetId canvases[] = {gridCanvas, editorCanvas, mapCanvas};
        return canvases[pick(3)];
    }

    int canvasSize(tk::WidgetId widget) {
        if (widget == gridCanvas) return 256;
        if (widget == editorCanvas) return 128;
        return 640;
    }

    std::string canvasButton() {
        const tk::WidgetId widget = canvas();
        const int button = pick(2) == 0 ? tk::leftButton : tk::rightButton;
        const int x = coordinate(canvasSize(widget));
        const int y = coordinate(canvasSize(widget));
        const bool press = pick(2) == 0;
        if (press) {
            headless::pressButton(widget, button, x, y);
        } else {
            headless::releaseButton(widget, button, x, y);
        }
        return std::string(press ? "press " : "release ") + std::to_string(tk::numberOf(widget)) + " " +
               std::to_string(x) + "," + std::to_string(y);
    }

    std::string typingKey() {
        const int keys[] = {0, 0, 0, tk::keyBackspace, tk::keyReturn, tk::keyLeft, tk::keyDown, tk::keyEnd};
        const char* const texts[] = {"A", "!", "\xC2\xA3", ""};
        const int key = keys[pick(8)];
        const std::string text = key == 0 ? texts[pick(4)] : "";
        headless::pressKey(key, text);
        return "key down " + std::to_string(key) + " '" + text + "'";
    }

    std::string canvasMove() {
        const tk::WidgetId widget = canvas();
        const int x = coordinate(canvasSize(widget));
        const int y = coordinate(canvasSize(widget));
        headless::movePointer(widget, x, y);
        return "move " + std::to_string(tk::numberOf(widget)) + " " + std::to_string(x) + "," + std::to_string(y);
    }

    std::string canvasClick() {
        const tk::WidgetId widget = canvas();
        const int x = coordinate(canvasSize(widget));
        const int y = coordinate(canvasSize(widget));
        headless::click(widget, pick(2) == 0 ? tk::leftButton : tk::rightButton, x, y);
        if (pick(2) == 0)
            headless::answerPopupMenu(
                pick(2) == 0 ? tk::noCommand : (pick(2) == 0 ? command::setBeginRange : command::copyRangeToCurrent));
        return "click " + std::to_string(tk::numberOf(widget)) + " " + std::to_string(x) + "," + std::to_string(y);
    }

    std::string fileName() {
        switch (pick(5)) {
            case 0: return folder_.file("missing " + std::to_string(pick(3)));
            case 1: return folder_.file("saved.fnt");
            case 2: return folder_.file("saved.map");
            case 3: return folder_.path();
            default: return folder_.file("font.fnt");
        }
    }

    std::string menuCommand() {
        // Quit ends the program; keep it rare so that runs are long.
        const std::vector<tk::CommandId> commands = allCommands();
        tk::CommandId command = commands[static_cast<std::size_t>(pick(static_cast<int>(commands.size())))];
        if (command == command::quit && (pick(10) != 0 || stay_)) command = command::invert;
        headless::clearDialogAnswers();
        switch (pick(3)) {
            case 0: break;  // cancel
            case 1: headless::answerFileDialog(fileName(), pick(3)); break;
            default: headless::answerFileDialog(folder_.file("no/such/folder/x"), pick(2)); break;
        }
        if (command == command::recoverWork) {
            headless::answerPictureList(pick(3) == 0 ? std::nullopt : std::optional<std::size_t>(pick(2)));
            headless::answerQuestion(pick(2) == 0);
        }
        if (command == command::exportGlyphs) {
            const std::optional<std::string> addresses[] = {std::nullopt, "$3000", "0x10000", "$FF00"};
            headless::answerInputDialog(addresses[pick(4)]);
        }
        // The colour dialogs: a cancel, a colour number, a flashing bright
        // attribute or a number too large.
        const std::optional<std::string> colours[] = {std::nullopt, std::to_string(pick(16)), "199", "300", "x"};
        headless::answerInputDialog(colours[pick(5)]);
        headless::chooseMenu(command);
        return "menu " + std::to_string(tk::numberOf(command));
    }

    std::mt19937 random_;
    const TempFolder& folder_;
    bool stay_ = false;
};

}  // namespace

class RandomEventsTest : public ProgramTest {
protected:
    void runSeeds(long seeds, bool journalOn);

    // After the program ended: a run with changes in no file left a journal
    // that rebuilds its state and history exactly, a clean one none. Its
    // lock goes, as with the process.
    std::string brokenJournal() {
        const std::string file = state.journal.writer.file;
        if (file.empty()) return {};
        const bool changes = runHasChanges(state);
        journal::closeJournal(state.journal.writer, false);
        if (!changes) return std::filesystem::exists(file) ? "a clean run left its journal" : "";
        const journal::JournalContent read = journal::readJournal(readBytes(file));
        const std::optional<journal::ReplayedRun> rebuilt = journal::replayRecords(read.records, read.damaged);
        if (!rebuilt || rebuilt->damaged) return "the journal does not replay whole";
        const Content rebuiltContent{rebuilt->set, rebuilt->map.cells, rebuilt->map.colours, rebuilt->map.mode,
                                     rebuilt->map.screen};
        if (const std::string differs = difference(contentOf(state), rebuiltContent); !differs.empty()) {
            return "another state rebuilt: " + differs;
        }
        if (rebuilt->map.columns != state.map.columns || rebuilt->map.rows != state.map.rows) {
            return "another map size rebuilt";
        }
        return sameHistory(rebuilt->history, state.history) ? "" : "another history rebuilt";
    }

    static bool sameHistory(const model::History& a, const model::History& b) {
        if (a.steps.size() != b.steps.size() || a.undone != b.undone) return false;
        for (std::size_t i = 0; i < a.steps.size(); ++i) {
            const model::Step& x = a.steps[i];
            const model::Step& y = b.steps[i];
            if (x.glyphs.size() != y.glyphs.size() || x.cells.size() != y.cells.size() || x.ink != y.ink ||
                x.paper != y.paper) {
                return false;
            }
            for (std::size_t g = 0; g < x.glyphs.size(); ++g) {
                if (x.glyphs[g].code != y.glyphs[g].code || x.glyphs[g].rows != y.glyphs[g].rows) return false;
            }
            for (std::size_t c = 0; c < x.cells.size(); ++c) {
                if (x.cells[c].index != y.cells[c].index || x.cells[c].code != y.cells[c].code) return false;
            }
            if (!sameColourFlips(x, y)) return false;
        }
        return true;
    }

    static bool sameColourFlips(const model::Step& x, const model::Step& y) {
        if (x.mode != y.mode || !(x.screen == y.screen) || x.cellColours.size() != y.cellColours.size() ||
            x.glyphColours.size() != y.glyphColours.size()) {
            return false;
        }
        for (std::size_t c = 0; c < x.cellColours.size(); ++c) {
            if (x.cellColours[c].index != y.cellColours[c].index ||
                x.cellColours[c].colour != y.cellColours[c].colour) {
                return false;
            }
        }
        for (std::size_t g = 0; g < x.glyphColours.size(); ++g) {
            const model::GlyphColourFlip& a = x.glyphColours[g];
            const model::GlyphColourFlip& b = y.glyphColours[g];
            if (a.code != b.code || a.colour != b.colour || a.coloured != b.coloured) return false;
        }
        return true;
    }

    // Checks every invariant; returns what is broken, or an empty text.
    std::string brokenInvariant() const {
        if (state.cursorColumn < 0 || state.cursorColumn > 15 || state.cursorRow < 0 || state.cursorRow > 15) {
            return "cursor out of the grid";
        }
        if (state.currentCode != state.cursorColumn + 16 * state.cursorRow) return "currentCode is not the cursor";
        if (state.drag.active != 0 && state.drag.active != 1) return "dragActive not 0 or 1";
        for (std::int32_t cell : state.map.cells) {
            if (cell < 0 || cell > 255) return "map cell out of 0..255";
        }
        // The pictures are found once, not at every pixel: the check after
        // every event is most of a long run's time.
        const Raster* grid = tk::imageRaster(gridImage);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                if (colourOf(grid->at(x, y)) != expectedGridPixel(state, x, y)) {
                    return "gridImage differs at " + std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        const Raster* editor = headless::canvasRaster(editorCanvas);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                if (colourOf(editor->at(x, y)) != expectedEditorPixel(state, x, y)) {
                    return "editor differs at " + std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        const Raster* map = headless::canvasRaster(mapCanvas);
        const tk::Point size = expectedMapSize(state);
        // A colour mode's palette row lies under the picture of the map.
        const int palette = state.map.mode == model::ScreenMode::Plain ? 0 : 16;
        if (map != nullptr && map->width == size.x && map->height == size.y + palette) {
            for (int y = 0; y < size.y; ++y) {
                for (int x = 0; x < size.x; ++x) {
                    if (colourOf(map->at(x, y)) != expectedMapPixel(state, x, y)) {
                        return "map differs at " + std::to_string(x) + "," + std::to_string(y);
                    }
                }
            }
        } else if (map != nullptr && map->width != 640) {
            return "map canvas has the wrong size";
        }
        for (const Message& message : headless::messages()) {
            if (!knownMessage(message)) return "unexpected message " + message.title + ": " + message.text;
        }
        return {};
    }

    // Chooses the command while its item is enabled; how often, or nothing
    // if that never ends.
    std::optional<std::size_t> chooseWhileEnabled(tk::CommandId command) {
        std::size_t chosen = 0;
        for (; chosen <= model::historyLimit && headless::itemEnabled(command); ++chosen) choose(command);
        if (headless::itemEnabled(command)) return std::nullopt;
        return chosen;
    }

    // Chooses the command so many times; false if its item is greyed before.
    bool chooseTimes(tk::CommandId command, std::size_t times) {
        for (std::size_t i = 0; i < times; ++i) {
            if (!headless::itemEnabled(command)) return false;
            choose(command);
        }
        return true;
    }

    // Undoes all the way back and redoes as many steps, which must come back
    // to where it began; then redoes what could be redone before it began and
    // undoes as many, back there again. What an open stroke painted since the
    // history's last step is taken back by the first undo, which makes it a
    // step and so drops what could be redone.
    std::string brokenRoundTrip(const Content& start, bool startInReach) {
        const Content before = contentOf(state);
        const model::History& history = state.history;
        const Content lastStep{history.recordedSet, history.recordedCells, history.recordedColours,
                               history.recordedMode, history.recordedScreen};
        const bool painted = !difference(lastStep, before).empty();
        const std::size_t redoable = headless::itemEnabled(command::redo) && !painted ? state.history.undone : 0;
        if (painted) {
            if (!chooseTimes(command::undo, 1)) return "undo greyed while a stroke painted";
            if (std::string differs = difference(lastStep, contentOf(state)); !differs.empty()) {
                return "after undoing what a stroke painted, " + differs + " from the last step";
            }
        }
        std::optional<std::size_t> undos = chooseWhileEnabled(command::undo);
        if (!undos) return "undo stays enabled";
        if (painted) ++*undos;
        if (std::string broken = brokenInvariant(); !broken.empty()) return "after undoing all: " + broken;
        if (startInReach) {
            if (std::string differs = difference(start, contentOf(state)); !differs.empty()) {
                return "after undoing all, " + differs + " from the start";
            }
        }
        if (!chooseTimes(command::redo, *undos)) return "redo greyed before redoing the " + std::to_string(*undos);
        if (std::string differs = difference(before, contentOf(state)); !differs.empty()) {
            return "after redoing the " + std::to_string(*undos) + " undone, " + differs + " from before the undos";
        }
        const std::optional<std::size_t> redos = chooseWhileEnabled(command::redo);
        if (!redos) return "redo stays enabled";
        if (*redos != redoable) {
            return std::to_string(*redos) + " further redos, " + std::to_string(redoable) + " expected";
        }
        if (std::string broken = brokenInvariant(); !broken.empty()) return "after redoing all: " + broken;
        if (!chooseTimes(command::undo, *redos)) return "undo greyed before undoing the redone";
        if (std::string differs = difference(before, contentOf(state)); !differs.empty()) {
            return "after undoing the further redos, " + differs + " from before the undos";
        }
        if (std::string broken = brokenInvariant(); !broken.empty()) return "after the round trip: " + broken;
        return {};
    }
};

TEST_F(RandomEventsTest, InvariantsHoldAfterEveryEvent) { runSeeds(setting("TESSERY_RANDOM_SEEDS", 4), false); }

// The journal of every run that ends rebuilds its last state and history
// exactly, and Recover Work now and then brings an earlier run back.
TEST_F(RandomEventsTest, InvariantsHoldWithTheJournalOn) { runSeeds(setting("TESSERY_RANDOM_SEEDS", 4) / 2, true); }

void RandomEventsTest::runSeeds(long seeds, bool journalOn) {
    const long events = setting("TESSERY_RANDOM_EVENTS", 1500);
    const long only = setting("TESSERY_RANDOM_SEED", -1);
    const bool stay = setting("TESSERY_RANDOM_STAY", 0) != 0;
    constexpr long roundTripEvery = 300;
    for (long seed = only >= 0 ? only : 1; seed <= (only >= 0 ? only : seeds); ++seed) {
        std::optional<JournalOn> journal;
        if (journalOn) journal.emplace();
        TempFolder folder;
        folder.write("font.fnt", countingBytes(300));
        const auto restart = [&] {
            headless::reset();
            ended = false;
            start();
            // Draw the map once so that its canvas holds a picture to compare.
            headless::chooseMenu(command::mapAtari40x24);
            run();
            return contentOf(state);
        };
        Content start = restart();
        // A full history drops its oldest step at the next one, and the start
        // stays out of reach even once undos and new steps shorten it again.
        bool startInReach = true;
        RandomRun random(static_cast<unsigned>(seed), folder, stay);
        for (long i = 0; i < events; ++i) {
            const std::string what = random.queueOne();
            const std::string journalBefore = state.journal.writer.file;
            run();
            if (ended) {
                ASSERT_EQ(exitCode, 0) << "seed " << seed << " event " << i << ": " << what;
                const std::string broken = brokenJournal();
                ASSERT_TRUE(broken.empty()) << "seed " << seed << " event " << i << " (" << what << "): " << broken;
                start = restart();
                startInReach = true;
                continue;
            }
            if (state.history.steps.size() >= model::historyLimit) startInReach = false;
            // A recovered run brings its own history, which starts elsewhere.
            if (state.journal.writer.file != journalBefore) startInReach = false;
            const std::string broken =
                (i + 1) % roundTripEvery == 0 ? brokenRoundTrip(start, startInReach) : brokenInvariant();
            ASSERT_TRUE(broken.empty()) << "seed " << seed << " (replay with TESSERY_RANDOM_SEED=" << seed
                                        << "), event " << i << " (" << what << "): " << broken;
        }
        // The run still going at the seed's end closes its journal, as its
        // process would at its end: else every seed keeps a file and its
        // writer's thread, and a run of many seeds runs out of files.
        journal::closeJournal(state.journal.writer, false);
    }
}
