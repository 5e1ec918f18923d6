// What tessery-cli says of an output it could not write: the cause the
// system gave, what the name holds afterwards, and a link of another user's
// in a shared folder that it would not follow.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "headless/other_user.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr uid_t nobody = 65534;

std::string asNobody(const std::string& command) {
    return "setpriv --reuid=" + std::to_string(nobody) + " --regid=" + std::to_string(nobody) + " --clear-groups " +
           command;
}

// With SIGXFSZ ignored a write past the size limit fails with EFBIG, as on
// a full disk, instead of ending the tool.
std::string withSizeLimit(const std::string& command) { return "trap '' XFSZ; ulimit -f 1; " + command; }

TEST(SaveMessages, AFailedOutputTellsTheCauseAndWhatTheNameHolds) {
    TempFolder folder;
    folder.write("a.fnt", countingBytes(2048));
    folder.write("old.psf", {1, 2, 3});
    struct Case {
        std::string command;
        std::string message;
        bool asOtherUser;
    };
    const std::vector<Case> cases{
        {withSizeLimit("\"$CLI\" convert a.fnt -o new.psf"),
         "new.psf: could not be written in full: File too large; no file of that name was made", false},
        {withSizeLimit("\"$CLI\" convert a.fnt -o old.psf"),
         "old.psf: could not be written in full: File too large; the old file of that name is as it was", false},
        {withSizeLimit("\"$CLI\" convert a.fnt --out-dir out --to psf2"),
         "out/a.psf: could not be written in full: File too large; no file of that name was made", false},
        {asNobody("\"$CLI\" convert a.fnt -o closed/new.psf"),
         "closed/new.psf: cannot be created or replaced: Permission denied", true},
    };
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    std::filesystem::create_directory(folder.file("closed"));
    std::filesystem::create_directory(folder.file("out"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        if (c.asOtherUser && ::geteuid() != 0) {
            std::printf("skipped %s: %s\n", c.command.c_str(), notRootReason());
            continue;
        }
        const CliRun run = runShell(folder, c.command);
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.err, "tessery-cli: " + c.message + "\n");
    }
    EXPECT_FALSE(exists(folder.file("new.psf")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("out")));
    EXPECT_EQ(readBytes(folder.file("old.psf")), (Bytes{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("closed")));
}

// In a sticky folder that anyone may write, as /tmp is, another user's link
// is not followed, as the output's name or as a folder on the way to it:
// the output is refused with exit status 4 and a message naming the link,
// and the file it names keeps its bytes. The user's own link there is
// followed.
TEST(SaveMessages, ALinkOfAnotherUserInASharedStickyFolderIsNamedAndNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << notRootReason();
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    folder.write("a.fnt", countingBytes(8));
    const std::string victim = folder.write("victim", {1, 2, 3});
    ASSERT_TRUE(makeSharedFolder(folder.file("shared"), 0));
    ASSERT_TRUE(makeLinkOf(otherUser, victim, folder.file("shared/theirs.fnt")));
    ASSERT_TRUE(makeLinkOf(0, "theirs.fnt", folder.file("shared/mine.fnt")));
    ASSERT_TRUE(makeLinkOf(0, victim, folder.file("shared/direct.fnt")));
    ASSERT_TRUE(makeLinkOf(otherUser, folder.path(), folder.file("shared/fonts")));
    const std::string why = " belongs to another user, in a sticky folder that anyone may write, and is not followed\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"convert", "a.fnt", "-o", "shared/theirs.fnt"},
         "tessery-cli: shared/theirs.fnt: is not written: the symbolic link shared/theirs.fnt" + why},
        {{"convert", "a.fnt", "-o", "shared/mine.fnt"},
         "tessery-cli: shared/mine.fnt: is not written: the symbolic link shared/theirs.fnt" + why},
        {{"convert", "a.fnt", "-o", folder.file("shared/theirs.fnt")},
         "tessery-cli: " + folder.file("shared/theirs.fnt") + ": is not written: the symbolic link " +
             folder.file("shared/theirs.fnt") + why},
        {{"convert", "a.fnt", "-o", "shared/fonts/victim", "--to", "raw"},
         "tessery-cli: shared/fonts/victim: is not written: the symbolic link shared/fonts" + why},
        {{"convert", "a.fnt", "-o", "shared/../shared/fonts/../victim", "--to", "raw"},
         "tessery-cli: shared/../shared/fonts/../victim: is not written: the symbolic link shared/../shared/fonts" +
             why},
        {{"convert", "a.fnt", "--out-dir", "shared/fonts", "--to", "psf2"},
         "tessery-cli: shared/fonts/a.psf: is not written: the symbolic link shared/fonts" + why},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(folder, c.arguments);
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(readBytes(victim), (Bytes{1, 2, 3}));
    }
    EXPECT_FALSE(exists(folder.file("a.psf")));
    const CliRun own = runCli(folder, {"convert", "a.fnt", "-o", "shared/direct.fnt"});
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(readBytes(victim), countingBytes(8));
    for (const char* link : {"theirs.fnt", "mine.fnt", "direct.fnt", "fonts"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file("shared/") + link)) << link;
    }
}

}  // namespace
