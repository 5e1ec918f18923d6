// A run killed (SIGKILL) at random moments while it paints, loads sets,
// undoes and saves, beside busy cores: what its journal rebuilds is exactly
// the state after the last action it finished or the one it was in, never a
// mix, and the saved font is whole.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "formats/journal_file.h"
#include "formats/journal_runs.h"
#include "journal_fixture.h"
#include "program_harness.h"

namespace {

// Plays a seeded list of actions once in this process and keeps the content after each one. Then
// it forks a child per round that plays the same list with the journal on, and kills it after a
// random delay. The child sends one byte through a pipe for each finished action, so the parent
// knows which two contents the journal may rebuild. This only works while both runs start from the
// same reset state and draw the same random numbers in the same order.
constexpr int actionCount = 60;
constexpr int killCount = 200;

// What a journal must bring back here: the glyphs, the two set colours and the map.
struct Content {
    model::CharacterSet set;
    model::ScreenMap map;
    bool operator==(const Content& other) const {
        return set.glyphs == other.set.glyphs && set.ink == other.set.ink && set.paper == other.set.paper &&
               map == other.map;
    }
};

// Busy processes that end with the object, and with the test if it dies.
class BusyCores {
public:
    explicit BusyCores(int count) {
        for (int i = 0; i < count; ++i) processes_.push_back(start());
    }
    ~BusyCores() {
        for (const pid_t process : processes_) {
            // A failed fork leaves -1 in the list, and kill with -1 would signal every process the
            // user may signal.
            if (process <= 0) continue;
            ::kill(process, SIGKILL);
            ::waitpid(process, nullptr, 0);
        }
    }
    // A copy would kill and wait for the same process ids a second time, when they may already
    // belong to others.
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    static pid_t start() {
        const pid_t busy = ::fork();
        // The parent returns here, with the child's id or -1. The child goes on to ask for SIGKILL
        // on its parent's death, a setting that survives the exec, and then becomes the busy
        // shell.
        if (busy != 0) return busy;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::execl("/bin/sh", "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
        ::_exit(1);
    }

    std::vector<pid_t> processes_;
};

std::string onlyJournal(const std::string& folder) {
    // With an error code the iterator doesn't throw. If the run died before it made the folder,
    // the loop doesn't run and the result is an empty name.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() == ".journal") return entry->path().string();
    }
    return {};
}

class JournalKillTest : public ProgramTest {
protected:
    Content content() const { return {state.set, state.map}; }

    // The same actions for the same seed: strokes on the glyph editor and
    // the map, built-in sets, transforms, undo, redo, map sizes and saves.
    void act(std::mt19937& random, const std::string& saveFolder) {
        // Gives 0 to count - 1. Every draw moves the generator on, so an added or dropped pick
        // changes all the actions after it.
        const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
        switch (pick(9)) {
            case 0:
            case 1: {
                const tk::WidgetId canvas = pick(3) == 0 ? mapCanvas : editorCanvas;
                // Drawn once, because press, move and release share it.
                const int y = pick(120);
                headless::pressButton(canvas, pick(2) == 0 ? tk::leftButton : tk::rightButton, pick(120), y);
                headless::movePointer(canvas, pick(120), y + pick(8));
                headless::releaseButton(canvas, tk::leftButton | tk::rightButton, pick(120), y);
                headless::releaseButton(canvas, tk::rightButton, 0, 0);
                run();
                break;
            }
            // Counts on eight command numbers in a row from setIbmPcCga; the map sizes below need
            // four in a row in the same way.
            case 2: choose(tk::CommandId{numberOf(command::setIbmPcCga) + pick(8)}); break;
            case 3: choose(pick(2) == 0 ? command::invert : command::revertUpDown); break;
            case 4: choose(command::undo); break;
            case 5: choose(command::redo); break;
            case 6: choose(tk::CommandId{numberOf(command::mapZx32x24) + pick(4)}); break;
            case 7:
                // The answer has to be waiting before the command opens the dialog.
                headless::answerFileDialog(saveFolder + "saved.fnt", 0);
                choose(command::saveIbm2048);
                break;
            default: selectCode(pick(256)); break;
        }
    }

    // The content after the start and after each action, the journal off.
    std::vector<Content> expectedContents(unsigned seed, const std::string& saveFolder) {
        std::vector<Content> contents;
        headless::reset();
        state = EditorState{};
        start();
        // Entry 0 is the content before any action, so entry i is the content after i actions and
        // the list has 61 entries.
        contents.push_back(content());
        std::mt19937 random(seed);
        for (int i = 0; i < actionCount; ++i) {
            act(random, saveFolder);
            contents.push_back(content());
        }
        return contents;
    }

    // Runs the actions with the journal on, a byte on the pipe after each,
    // then waits to be killed.
    [[noreturn]] void actUntilKilled(unsigned seed, const std::string& stateHome, const std::string& saveFolder,
                                     int progress) {
        ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
        ::unsetenv("TESSERY_JOURNAL");
        // The fork inherits the state that the expected run left behind, so the child starts over
        // with the same three calls as that run.
        headless::reset();
        state = EditorState{};
        start();
        std::mt19937 random(seed);
        for (int i = 0; i < actionCount; ++i) {
            act(random, saveFolder);
            // Sent only after the action is done, so the byte count never runs ahead of the work.
            // A failed write exits with 3, which the parent reports as a run that ended by itself.
            if (::write(progress, "a", 1) != 1) ::_exit(3);
        }
        // A child that has finished stays alive, so that it too ends by the kill. The loop is
        // there because pause returns after a handled signal.
        for (;;) ::pause();
    }
};

TEST_F(JournalKillTest, AKilledRunRebuildsTheStateAfterAWholeAction) {
    const unsigned seed = 5;
    TempFolder saves;
    // Worked out before the busy processes and the kills begin, since every round compares with
    // it.
    const std::vector<Content> expected = expectedContents(seed, saves.path());
    std::filesystem::remove(saves.file("saved.fnt"));
    const BusyCores busy(2);
    std::mt19937 random(17);
    int reachedEnd = 0;
    for (int kill = 0; kill < killCount; ++kill) {
        TempFolder home;
        const std::string stateHome = home.path() + "state";
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(progress[0]);
            // Never returns, so the child can't run on into the parent's checks.
            actUntilKilled(seed, stateHome, home.path(), progress[1]);
        }
        ::close(progress[1]);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 8000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting first means that the child is gone and its end of the pipe closed. The reads
        // below then get every byte it sent and come to an end instead of blocking.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the run ended by itself";
        std::size_t finished = 0;
        char bytes[128];
        for (ssize_t got; (got = ::read(progress[0], bytes, sizeof bytes)) > 0;)
            finished += static_cast<std::size_t>(got);
        ::close(progress[0]);
        reachedEnd += finished == static_cast<std::size_t>(actionCount) ? 1 : 0;

        const std::string file = onlyJournal(stateHome + "/tessery/journal");
        const journal::JournalContent read = journal::readJournal(readBytes(file));
        const std::optional<journal::ReplayedRun> run = journal::replayRecords(read.records, read.damaged);
        // With no run to replay, the start content stands in. That passes only if the kill came so
        // early that the start is still an allowed state.
        const Content rebuilt = run ? Content{run->set, run->map} : expected[0];
        // The action under way may already be in the journal. After 12 finished actions entries 12
        // and 13 are allowed; after all 60 there is no entry 61, so the minimum keeps it at 60.
        const std::size_t newest = std::min(finished + 1, expected.size() - 1);
        const bool whole = rebuilt == expected[finished] || rebuilt == expected[newest];
        ASSERT_TRUE(whole) << "kill " << kill << " after " << finished
                           << " actions: the journal rebuilds another state";

        const std::vector<std::uint8_t> saved = readBytes(home.file("saved.fnt"));
        // No bytes means there is no saved font to judge in this round.
        if (saved.empty()) continue;
        bool savedWhole = false;
        // The last save may lie several actions back, so every content up to the newest is tried.
        // Comparing with both ends given also checks the length, so a font cut short matches none.
        for (std::size_t i = 0; i <= newest && !savedWhole; ++i) {
            savedWhole =
                std::equal(saved.begin(), saved.end(), expected[i].set.glyphs.begin(), expected[i].set.glyphs.end());
        }
        ASSERT_TRUE(savedWhole) << "kill " << kill << ": the saved font is not one that was saved";
    }
    // Shows how the delays fell: if nearly all kills came after the last action, few of them hit a
    // run at work.
    std::printf("%d of %d kills came after the last action\n", reachedEnd, killCount);
}

}  // namespace
