// The journal through the whole program: a run that ends with changes in no
// file, however it ends, is offered by Recover Work, which brings back its
// every pixel, map and undo history; clean runs, runs still going and
// journals not ours are never offered; a state folder that cannot be
// written is said once.

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "editor/run_journal.h"
#include "editor/set_picture.h"
#include "journal_fixture.h"
#include "program_harness.h"

namespace {

// The enumerator order matters: the first test below casts an Ending to int and uses it as the
// index into its array of expected endings, so a value added or moved here needs the same change
// there.
enum class Ending { Escape, Quit, WindowClosed, Killed };

// What recovering must bring back.
struct Content {
    model::CharacterSet set;
    model::ScreenMap map;
};

// Looks at glyphs, colours and cell codes but not at the map's columns and rows. Two contents that
// differ in map size alone count as the same, so a test that cares about the size must check it
// separately.
bool sameGlyphsAndCells(const Content& a, const Content& b) {
    return a.set.glyphs == b.set.glyphs && a.set.ink == b.set.ink && a.set.paper == b.set.paper &&
           a.map.cells == b.map.cells;
}

// Public, so that the tables of actions can drive it.
class JournalTest : public ProgramTest {
public:
    using ProgramTest::choose;

    Content content() const { return {state.set, state.map}; }

    // One press, one far move and one release are queued and then handled by a single run(), which
    // makes the stroke one step to undo. Coordinates are pixels of the given canvas.
    void stroke(tk::WidgetId canvas, int fromX, int toX, int y) {
        headless::pressButton(canvas, tk::leftButton, fromX, y);
        headless::movePointer(canvas, toX, y);
        headless::releaseButton(canvas, tk::leftButton, toX, y);
        run();
    }

    // Takes the program to its end in the chosen way. Killed does nothing here, so the program
    // gets no chance to tidy up, and the journal is left as the last change wrote it.
    void end(Ending how) {
        switch (how) {
            case Ending::Escape:
                // Escape is a key state rather than a queued event, so an empty event is queued to
                // take the program through its loop. The key goes up again afterwards, or a later
                // run in the same test could begin with it held.
                headless::setEscapeDown(true);
                headless::queueNothing();
                run();
                headless::setEscapeDown(false);
                break;
            case Ending::Quit: choose(command::quit); break;
            case Ending::WindowClosed:
                headless::closeWindow(mainWindow);
                run();
                break;
            case Ending::Killed: break;
        }
        // Checked both ways: an orderly ending that fails to stop the program is caught here, and
        // so is a program that had already stopped before it was to be killed.
        EXPECT_EQ(ended, how != Ending::Killed);
        // The process is gone, and with it the lock on its journal.
        journal::closeJournal(state.journal.writer, false);
    }

    // Stands for a new process. The state is replaced before start(), so whatever shows up
    // afterwards can only have come from the journal folder, which the test's JournalOn keeps
    // alive across runs. Call end() first, since it closes the old writer.
    void restart(std::vector<std::string> arguments = {}) {
        headless::reset();
        state = EditorState{};
        ended = false;
        start(std::move(arguments));
    }

    // Recovers the newest run offered; false when none was.
    bool recoverNewest() {
        // The answer is set before the command, because choose() carries it through at once. The
        // result tells whether a list was shown, found by counting list calls before and after; it
        // does not tell whether the content came back, so callers compare that themselves.
        const std::size_t before = headless::pictureListCalls().size();
        headless::answerPictureList(0);
        choose(command::recoverWork);
        return headless::pictureListCalls().size() > before;
    }
};

class RecoverAfterEveryEnding : public JournalTest, public testing::WithParamInterface<Ending> {};

// Makes changes of several kinds, undoes one, ends the run, and then checks the list entry, the
// content, and the way back through the undo history one step at a time.
TEST_P(RecoverAfterEveryEnding, BringsBackEveryPixelAndTheUndoHistory) {
    const JournalOn journalOn;
    const std::string font = journalOn.home().write("start.fnt", countingBytes(2048));
    start({font});
    // steps[i] is the content after i undoable steps, with steps[0] the font as loaded. The loop
    // at the end relies on this numbering.
    std::vector<Content> steps{content()};
    stroke(editorCanvas, 4, 120, 20);
    steps.push_back(content());
    choose(command::setZxSpectrum);
    steps.push_back(content());
    // No entry is pushed for the map size: it is not a step to undo, as the count of undos below
    // shows, and the comparison ignores it.
    choose(command::mapPc80x50);
    stroke(mapCanvas, 4, 300, 12);
    steps.push_back(content());
    // Leaves one step on the redo side when the run ends, so recovery has to restore the position
    // within the history and not just the steps.
    choose(command::undo);
    const Content last = content();
    const std::size_t undone = state.history.undone;
    ASSERT_EQ(undone, 1u);
    end(GetParam());
    ASSERT_EQ(journalOn.journals().size(), 1u);

    restart();
    ASSERT_TRUE(recoverNewest());
    const headless::PictureListCall& call = headless::pictureListCalls().back();
    EXPECT_EQ(call.title, "Recover Work");
    ASSERT_EQ(call.entries.size(), 1u);
    const std::string& text = call.entries[0].text;
    const char* endings[] = {"Escape pressed", "Quit chosen", "main window closed",
                             "without ending (killed or crashed)"};
    EXPECT_NE(text.find(endings[static_cast<int>(GetParam())]), std::string::npos) << text;
    // Five changes were journalled: the editor stroke, the built-in set, the map size, the map
    // stroke and the undo itself. The journal thus counts more than the undo history, which holds
    // three steps.
    EXPECT_NE(text.find("\nStarted from " + font + "\n5 steps"), std::string::npos) << text;
    EXPECT_EQ(call.entries[0].picture.pixels, setPicture(last.set).pixels);

    EXPECT_TRUE(sameGlyphsAndCells(content(), last));
    EXPECT_EQ(state.map.columns, 80);
    EXPECT_EQ(state.map.rows, 50);
    EXPECT_TRUE(headless::itemEnabled(command::redo));
    EXPECT_EQ(state.history.undone, undone);
    // With four entries and one step undone, i starts at 2, the recovered content itself. The
    // condition lowers it before the body runs, so the body sees 1 and then 0: two undos, each
    // compared with the content it should lead to.
    for (std::size_t i = steps.size() - 1 - undone; i-- > 0;) {
        ASSERT_TRUE(headless::itemEnabled(command::undo)) << "undo " << i;
        choose(command::undo);
        EXPECT_TRUE(sameGlyphsAndCells(content(), steps[i])) << "after undoing to step " << i;
    }
    // Nothing may be left to undo once the starting font is back; an extra step here would mean
    // that recovery itself had entered the history.
    EXPECT_FALSE(headless::itemEnabled(command::undo));
    EXPECT_TRUE(headless::messages().empty());
    // The recovered run's journal is gone; this run's own holds what came back.
    ASSERT_EQ(journalOn.journals().size(), 1u);
    EXPECT_EQ(journalOn.journals()[0], state.journal.writer.file);
}

INSTANTIATE_TEST_SUITE_P(Endings, RecoverAfterEveryEnding,
                         testing::Values(Ending::Escape, Ending::Quit, Ending::WindowClosed, Ending::Killed));

// The second run recovers two strokes and adds a third, and its own journal must hold all three.
// Two undos in the third run therefore lead from the third stroke back to the first.
TEST_F(JournalTest, ARecoveredRunEndedAgainIsRecoveredWithItsWholeHistory) {
    const JournalOn journalOn;
    start();
    stroke(editorCanvas, 4, 60, 4);
    const Content first = content();
    stroke(editorCanvas, 4, 60, 40);
    end(Ending::Killed);
    restart();
    ASSERT_TRUE(recoverNewest());
    stroke(editorCanvas, 4, 60, 80);
    const Content third = content();
    end(Ending::Escape);

    restart();
    ASSERT_TRUE(recoverNewest());
    EXPECT_TRUE(sameGlyphsAndCells(content(), third));
    choose(command::undo);
    choose(command::undo);
    EXPECT_TRUE(sameGlyphsAndCells(content(), first));
}

// The actions are a plain function pointer, so the lambdas in the table cannot capture anything
// and get the test and its folder as arguments. The flag says whether the run should be offered
// afterwards.
struct CleanCase {
    const char* name;
    void (*actions)(JournalTest&, const std::string& folder);
    bool offered;
};

class CleanOrNot : public JournalTest, public testing::WithParamInterface<CleanCase> {
public:
    static void paint(JournalTest& test, const std::string&) { test.stroke(editorCanvas, 4, 120, 20); }
    // The dialog's answer has to wait before the command is chosen, because the command asks for
    // it while choose() runs. The folder is joined without a slash, so it must end in one.
    static void saveFont(JournalTest& test, const std::string& folder, tk::CommandId save) {
        headless::answerFileDialog(folder + "saved.fnt", 0);
        test.choose(save);
    }
};

// A run counts as clean when its content is back where it started or is wholly in files. A partial
// font save does not make it clean, nor does a font save when the map has changed, nor a save
// followed by more painting.
const CleanCase cleanCases[] = {
    {"nothing changed", [](JournalTest&, const std::string&) {}, false},
    {"painted", CleanOrNot::paint, true},
    {"painted, then undone",
     [](JournalTest& t, const std::string& f) {
         CleanOrNot::paint(t, f);
         t.choose(command::undo);
     },
     false},
    {"painted, the whole font saved",
     [](JournalTest& t, const std::string& f) {
         CleanOrNot::paint(t, f);
         CleanOrNot::saveFont(t, f, command::saveIbm2048);
     },
     false},
    {"painted, part of the font saved",
     [](JournalTest& t, const std::string& f) {
         CleanOrNot::paint(t, f);
         CleanOrNot::saveFont(t, f, command::saveZx768);
     },
     true},
    {"painted, saved, painted",
     [](JournalTest& t, const std::string& f) {
         CleanOrNot::paint(t, f);
         CleanOrNot::saveFont(t, f, command::saveIbm2048);
         t.stroke(editorCanvas, 4, 120, 60);
     },
     true},
    {"the map painted and saved",
     [](JournalTest& t, const std::string& f) {
         t.stroke(mapCanvas, 4, 200, 4);
         headless::answerFileDialog(f + "saved.map", 0);
         t.choose(command::saveCharacterMap);
     },
     false},
    {"the map resized, the font saved",
     [](JournalTest& t, const std::string& f) {
         t.choose(command::mapZx32x24);
         CleanOrNot::saveFont(t, f, command::saveIbm2048);
     },
     true},
};

// Checks each case twice: by the journal left on disk after the run, and by what the next run
// offers. When nothing is offered, the message must be the plain one, with no journal named as
// left alone.
TEST_P(CleanOrNot, OnlyRunsWithChangesInNoFileAreOffered) {
    const JournalOn journalOn;
    start();
    GetParam().actions(*this, journalOn.home().path());
    end(Ending::Escape);
    // A clean run's journal goes as it quits.
    EXPECT_EQ(journalOn.journals().size(), GetParam().offered ? 1u : 0u);
    restart();
    EXPECT_EQ(recoverNewest(), GetParam().offered);
    if (!GetParam().offered) {
        const std::vector<headless::Message> said = {
            {"Recover Work", "No earlier run ended with changes that are not in a file."}};
        EXPECT_EQ(headless::messages(), said);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, CleanOrNot, testing::ValuesIn(cleanCases),
                         [](const testing::TestParamInfo<CleanCase>& info) {
                             // googletest takes only letters, digits and underscores in test
                             // names, so "painted, then undone" becomes "painted__then_undone".
                             // Names in the table must still differ after this. The cast matters
                             // because isalnum is undefined for negative char values.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST_F(JournalTest, RecoveringOverChangesOfThisRunAsksFirstAndKeepsThem) {
    const JournalOn journalOn;
    start();
    stroke(editorCanvas, 4, 120, 20);
    const Content earlier = content();
    end(Ending::Killed);

    restart();
    stroke(editorCanvas, 4, 120, 100);
    const Content own = content();
    // The first attempt is refused and the second accepted, within the same run, so the refusal
    // must leave both this run's changes and the earlier journal usable.
    headless::answerQuestion(false);
    recoverNewest();
    ASSERT_EQ(headless::questions().size(), 1u);
    EXPECT_EQ(headless::questions()[0].title, "Recover Work");
    EXPECT_TRUE(sameGlyphsAndCells(content(), own)) << "No leaves this run as it was";

    headless::answerQuestion(true);
    ASSERT_TRUE(recoverNewest());
    EXPECT_TRUE(sameGlyphsAndCells(content(), earlier));
    end(Ending::Quit);

    // The changes replaced are an earlier run of their own now.
    restart();
    ASSERT_TRUE(recoverNewest());
    const auto& entries = headless::pictureListCalls().back().entries;
    // Two entries, newest first: the second run, which quit holding the recovered work, and the
    // changes that work replaced. The first run's journal is no longer listed, since its content
    // passed to the second.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].text.find("Quit chosen"), std::string::npos) << entries[0].text;
    EXPECT_NE(entries[1].text.find("replaced by recovered work"), std::string::npos) << entries[1].text;
    EXPECT_TRUE(sameGlyphsAndCells(content(), earlier));
    // This run now holds recovered work that is in no file, so an answer stands ready for the
    // question. The entry just recovered has left the list, which puts the replaced changes at
    // index 0.
    headless::answerQuestion(true);
    ASSERT_TRUE(recoverNewest());
    EXPECT_TRUE(sameGlyphsAndCells(content(), own));
}

// Builds a second run's journal by hand, a Start record and one Step, and keeps its writer open.
// While it is open the run counts as still going; once it is closed the same command in the same
// program offers it.
TEST_F(JournalTest, ARunStillGoingIsNotOffered) {
    const JournalOn journalOn;
    formats::Outcome<journal::JournalWriter> other = journal::createJournal(journalOn.folder(), "other.journal");
    ASSERT_TRUE(other.ok());
    journal::StartState startState;
    model::Step step;
    step.glyphs.push_back({65, {0xFF, 0, 0, 0, 0, 0, 0, 0}});
    ASSERT_TRUE(
        journal::appendRecord(other.value(), journal::RecordKind::Start, journal::encodeStart(startState)).ok());
    ASSERT_TRUE(journal::appendRecord(other.value(), journal::RecordKind::Step, journal::encodeStep(step)).ok());
    start();
    EXPECT_FALSE(recoverNewest());
    journal::closeJournal(other.value(), false);
    EXPECT_TRUE(recoverNewest());
    EXPECT_EQ(glyphRow(65, 0), 0xFF);
}

TEST_F(JournalTest, AStateFolderThatCannotBeWrittenIsSaidOnceAndEditingGoesOn) {
    TempFolder folder;
    // A plain file stands where the state folder should be, so creating a folder below it fails
    // with "Not a directory" whatever rights the user running the tests has.
    const std::string plainFile = folder.write("plain", {1});
    const JournalOn journalOn(plainFile);
    start();
    const std::vector<headless::Message> said = {
        {"Journal", "The journal of this run cannot be written in " + plainFile +
                        "/tessery/journal: Not a directory.\nEditing goes on without it."}};
    EXPECT_EQ(headless::messages(), said);
    // The stroke fills row 0 of glyph 0 to 0xFF, invert clears it and undo fills it again, so
    // editing and its history work without a journal. The messages are then compared with the same
    // list, which shows that none was added.
    stroke(editorCanvas, 4, 120, 4);
    choose(command::invert);
    choose(command::undo);
    EXPECT_EQ(glyphRow(0, 0), 0xFF);
    EXPECT_EQ(headless::messages(), said);
    choose(command::quit);
    EXPECT_TRUE(ended);
}

TEST_F(JournalTest, ADamagedJournalGivesTheStepsBeforeTheDamageAndSaysSo) {
    const JournalOn journalOn;
    start();
    std::vector<Content> steps;
    for (int y : {4, 40, 80}) {
        stroke(editorCanvas, 4, 120, y);
        steps.push_back(content());
    }
    // Killed, so that no ending is recorded after the third stroke and the cut below falls into
    // that stroke's record.
    end(Ending::Killed);
    const std::string file = journalOn.journals().at(0);
    // Three bytes off the end spoil the last record and leave the two before it whole. Recovery
    // should therefore stop at steps[1], the content after the second stroke.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3);

    restart();
    ASSERT_TRUE(recoverNewest());
    EXPECT_NE(headless::pictureListCalls().back().entries[0].text.find("2 steps, the rest of its journal damaged"),
              std::string::npos);
    EXPECT_TRUE(sameGlyphsAndCells(content(), steps[1]));
    const std::vector<headless::Message> said = {
        {"Recover Work", "2 steps recovered from " + file + "; the rest of that journal was damaged."}};
    EXPECT_EQ(headless::messages(), said);
}

TEST_F(JournalTest, JournalsNotOursOrOfANewerVersionAreLeftAloneAndNamed) {
    const JournalOn journalOn;
    std::filesystem::create_directories(journalOn.folder());
    const std::string foreign = journalOn.folder() + "/a.journal";
    const std::string newer = journalOn.folder() + "/b.journal";
    TempFolder unused;
    std::vector<std::uint8_t> newerBytes = journal::journalHeader();
    // Byte 8 of the header carries the format number, which the message below repeats as "format
    // 9". The other file, with its five bytes, is shorter than a header.
    newerBytes[8] = 9;
    std::filesystem::copy_file(unused.write("x", {'h', 'e', 'l', 'l', 'o'}), foreign);
    std::filesystem::copy_file(unused.write("y", newerBytes), newer);
    start();
    EXPECT_FALSE(recoverNewest());
    const std::vector<headless::Message> said = {
        {"Recover Work", "No earlier run ended with changes that are not in a file.\nLeft alone: " + foreign +
                             ": not a journal of tessery\nLeft alone: " + newer +
                             ": a journal of a newer version of tessery (format 9)"}};
    EXPECT_EQ(headless::messages(), said);
    EXPECT_TRUE(std::filesystem::exists(foreign));
    EXPECT_TRUE(std::filesystem::exists(newer));
}

// An ended run's journal, its last write so many days ago and so large.
std::string endedJournal(const std::string& folder, const std::string& name, int daysAgo, std::uintmax_t size) {
    std::filesystem::create_directories(folder);
    std::string file = folder + "/" + name;
    const std::vector<std::uint8_t> header = journal::journalHeader();
    {
        // The inner block closes the stream. Otherwise the header could still sit in its buffer
        // when the file is resized and be written only later, which would also spoil the time set
        // below.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    }
    std::filesystem::resize_file(file, size);
    const auto when = std::chrono::system_clock::now() - std::chrono::hours(24 * daysAgo);
    // The times are set last, since writing and resizing both move the modification time to now.
    // The file is a header followed by zero bytes up to the wanted size.
    const timeval times[2] = {{std::chrono::system_clock::to_time_t(when), 0},
                              {std::chrono::system_clock::to_time_t(when), 0}};
    ::utimes(file.c_str(), times);
    return file;
}

// "old" goes for its age although it is tiny. The other three are 30 MiB each, 90 together, and
// removing the oldest of them, "first", is enough; so the bound lies somewhere between two and
// three such files.
TEST_F(JournalTest, OldJournalsGoAndTheRestStayUnderTheBoundOldestFirst) {
    const JournalOn journalOn;
    const std::string folder = journalOn.folder();
    const std::string old = endedJournal(folder, "old.journal", 31, 100);
    const std::string recent = endedJournal(folder, "recent.journal", 0, 100);
    const std::string first = endedJournal(folder, "first.journal", 3, 30u << 20);
    const std::string second = endedJournal(folder, "second.journal", 2, 30u << 20);
    const std::string third = endedJournal(folder, "third.journal", 1, 30u << 20);
    start();
    // The upkeep runs before the first flush.
    ASSERT_TRUE(journal::flushJournal(state.journal.writer, std::chrono::seconds(10)));
    const std::vector<std::string> kept = {recent, second, state.journal.writer.file, third};
    // The names are sorted because the folder's journals are compared as a list in path order,
    // while the running program's own journal has a name not known beforehand.
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(journalOn.journals(), expected);
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_FALSE(std::filesystem::exists(first));
}

TEST_F(JournalTest, WithTheJournalOffNothingIsWritten) {
    JournalOn journalOn;
    ::setenv("TESSERY_JOURNAL", "off", 1);
    start();
    stroke(editorCanvas, 4, 120, 4);
    choose(command::recoverWork);
    const std::vector<headless::Message> said = {
        {"Recover Work", "The journal is off (TESSERY_JOURNAL=off): no earlier work is kept."}};
    EXPECT_EQ(headless::messages(), said);
    choose(command::quit);
    // Looks for the folder itself and not just for journals in it: with the journal off, the run
    // must not even create a place for one.
    EXPECT_FALSE(std::filesystem::exists(journalOn.home().path() + "tessery"));
}

}  // namespace
