// Saves onto every kind of name and file a user can meet: the longest names,
// files the user may not write, files with other links, folders the user may
// not write, link loops, and file systems without unnamed files. After every
// failed save the old bytes are still there, and no save leaves a temporary
// file behind.

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <functional>
#include <optional>

#include "editor/command_ids.h"
#include "other_user.h"
#include "program_harness.h"
#include "temp_folder.h"

using headless::Message;

namespace {

constexpr tk::CommandId saveZx768 = command::saveZx768;
// Serves as user id and as group id alike: becomeNobody sets both to it, and makeCase gives a
// folder the same number for owner and group.
constexpr uid_t nobody = 65534;
// Old and new content differ in letter and in length, so a file cut short, half overwritten or
// left with old bytes at its end matches neither of them.
const std::vector<std::uint8_t> oldBytes(100, 'o');
const std::vector<std::uint8_t> newBytes(768, 'n');
// Between the old and the new size, so that a new content cannot be written
// whole while the old one can be put back.
constexpr rlim_t failingSizeLimit = 400;

// The tests fill this by position, as in {c.asNobody, writesFail, false}, so the order of the
// members must stay. A default object changes nothing in the child.
struct ChildOptions {
    bool asNobody = false;
    bool writesFail = false;
    bool withoutUnnamedFiles = false;
};

// The order matters: once the user id is given up, the process may no longer change its groups.
// Setting the real, effective and saved ids together leaves no way back to root. This works only
// when the process starts as root.
bool becomeNobody() {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0 &&
           ::setresuid(nobody, nobody, nobody) == 0;
}

// Without ignoring SIGXFSZ the first write past the limit would kill the child; ignored, that
// write fails with EFBIG, which the program can report. The limit is on the offset in the file,
// not on the amount written: of 768 new bytes the first 400 can still land, while putting 100 old
// bytes back at the start works.
bool limitFileSize() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{failingSizeLimit, failingSizeLimit};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Makes every open of an unnamed file fail as on a file system without them.
bool refuseUnnamedFiles() {
#if defined(__x86_64__)
    // O_TMPFILE includes the O_DIRECTORY bit. A test of any of its bits would also hit every plain
    // open of a folder, so that bit is taken out and the one left marks unnamed files.
    constexpr std::uint32_t unnamedFlag = O_TMPFILE & ~O_DIRECTORY;
    // A jump's last two numbers say how many instructions to skip when it holds and when it does
    // not. The architecture is checked first, because call numbers mean something else on another
    // one; there, and for calls other than openat, the call is allowed. For openat the third
    // argument holds the flags: with the bit set, control falls into the EOPNOTSUPP return,
    // otherwise it skips that one and allows the call.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamedFlag, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // The kernel takes a filter from an unprivileged process only after no-new-privileges is set,
    // and inChild may have dropped root by now. A filter cannot be taken off again, so this
    // belongs in a child process.
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#else
    // The call numbers and the architecture above are for x86-64. Elsewhere the child reports
    // failure, and the test that needs the filter skips itself.
    return false;
#endif
}

// Runs the body in a child process under the options, so that a changed
// user or limit ends with it; true when the body returned true.
bool inChild(ChildOptions options, const std::function<bool()>& body) {
    // The child gets a copy of the fixture and the program's state, so what the body changes in
    // memory never reaches the parent. Files on disk are shared, which is why the tests look at
    // them in the parent afterwards.
    const pid_t child = ::fork();
    if (child == 0) {
        // Root is dropped first, and a step that fails stops the rest, so the body never runs
        // under the wrong conditions. Leaving with _exit runs no destructors of the copied test
        // objects; the exit status is all that comes back.
        const bool ready = (!options.asNobody || becomeNobody()) && (!options.writesFail || limitFileSize()) &&
                           (!options.withoutUnnamedFiles || refuseUnnamedFiles());
        ::_exit(ready && body() ? 0 : 1);
    }
    // A failed fork, a child killed by a signal and a nonzero exit all count as false, so a crash
    // in the program cannot pass for a refused save.
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The iterator leaves out "." and ".." but gives hidden files and broken links, so a forgotten
// temporary file shows up in the count whatever its name.
std::size_t entriesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Uses lstat, so a link would be described itself and not its target.
struct stat statOf(const std::string& name) {
    struct stat info {};
    ::lstat(name.c_str(), &info);
    return info;
}

}  // namespace

// Drives the program the way a user does, through its menu and file dialog, and judges a save by
// the messages it gives and by what is on disk afterwards. Tests that need another user or failing
// writes call saveGives inside inChild; the others call it directly.
class SaveCaseTest : public ProgramTest {
protected:
    void SetUp() override {
        start();
        // Makes the font's 768 bytes equal to newBytes, which the tests expect to find after a
        // save.
        state.set.glyphs.fill('n');
        // Other users must reach the folders made inside.
        ::chmod(folder.path().c_str(), 0755);
    }

    // True when the save gave exactly the expected messages.
    bool saveGives(const std::string& name, const std::vector<Message>& expected) {
        // Messages of an earlier save must not count, as some tests save several times in one
        // process. The dialog's answer and the menu choice are set up before run works through
        // them. The comparison is exact, so an unexpected extra message fails as well as a missing
        // one.
        headless::clearMessages();
        headless::answerFileDialog(name, 0);
        headless::chooseMenu(saveZx768);
        run();
        return headless::messages() == expected;
    }

    static std::vector<Message> failureFor(const std::string& name) { return {{"Save file", "File Error:" + name}}; }

    // A folder for one case with the file old.fnt holding the old bytes.
    std::string makeCase(const std::string& caseName, uid_t folderOwner, uid_t fileOwner, gid_t fileGroup,
                         mode_t fileMode) {
        const std::string place = folder.file(caseName);
        std::filesystem::create_directory(place);
        std::string name = place + "/old.fnt";
        {
            // The inner block closes the stream, so the bytes are in the file before its owner and
            // mode change and before anyone reads it.
            std::ofstream out(name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(oldBytes.data()), static_cast<std::streamsize>(oldBytes.size()));
        }
        // Owner before mode: on Linux a chown clears the setgid bit of a file its group may
        // execute, so with 02750 the other order would lose the bit that the test wants to see
        // kept.
        EXPECT_EQ(::chown(name.c_str(), fileOwner, fileGroup), 0);
        EXPECT_EQ(::chmod(name.c_str(), fileMode), 0);
        EXPECT_EQ(::chown(place.c_str(), folderOwner, folderOwner), 0);
        return name;
    }

    TempFolder folder;
};

// Each row is saved twice, once with working writes and once under the size limit, and in both
// runs the owner, group, mode and number of names must come out as they went in. A user who may
// not write the file is refused even in a folder of their own, where a rename could have replaced
// it.
TEST_F(SaveCaseTest, OwnersModesLinksAndFoldersDecideBetweenRefusalReplacementAndWritingInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "files of two users can only be made as root";
    struct Case {
        const char* what;
        bool asNobody;
        uid_t folderOwner;
        uid_t fileOwner;
        gid_t fileGroup;
        mode_t fileMode;
        bool secondLink;
        // The outcome when writes work; under the size limit every row must fail.
        bool saves;
        // Demands that the inode stays the same after a successful save. With false, nothing is
        // asked of the inode unless the save fails.
        bool inPlace;
    };
    // In the group-writable row, for example, nobody owns the folder and could put a new file
    // there, but could not give that file to root. The group's write permission leaves writing
    // into the existing file, so saves and inPlace are both true. Files with a second link are
    // also written in place, since a new file under one name would leave the other name with the
    // old bytes.
    const Case cases[] = {
        {"read-only file in the user's folder", true, nobody, nobody, nobody, 0444, false, false, false},
        {"root's file in the user's folder", true, nobody, 0, 0, 0644, false, false, false},
        {"user's file in root's folder", true, 0, nobody, nobody, 0644, false, true, true},
        {"group-writable root file", true, nobody, 0, nobody, 0664, false, true, true},
        {"user's file saved by root", false, 0, nobody, nobody, 0640, false, true, false},
        {"setgid file saved by root", false, 0, nobody, 0, 02750, false, true, false},
        {"file with a second link", false, 0, 0, 0, 0644, true, true, true},
        {"user's file with a second link", true, nobody, nobody, nobody, 0600, true, true, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        for (const bool writesFail : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (writesFail ? ", writes fail" : ""));
            // A new folder for each run, case0 to case15, so no run sees the file or links of
            // another.
            const std::string name =
                makeCase("case" + std::to_string(number++), c.folderOwner, c.fileOwner, c.fileGroup, c.fileMode);
            // Keeps everything up to and including the last slash: ".../case12/old.fnt" gives
            // ".../case12/link.fnt".
            const std::string link = name.substr(0, name.rfind('/') + 1) + "link.fnt";
            if (c.secondLink) {
                ASSERT_EQ(::link(name.c_str(), link.c_str()), 0);
            }
            const struct stat before = statOf(name);
            const bool saves = c.saves && !writesFail;
            const std::vector<Message> expected = saves ? std::vector<Message>{} : failureFor(name);
            // The messages are compared in the child, where the program runs. The parent stays
            // root and can read the files of either user below.
            EXPECT_TRUE(inChild({c.asNobody, writesFail, false}, [&] { return saveGives(name, expected); }));
            EXPECT_EQ(readBytes(name), saves ? newBytes : oldBytes);
            const struct stat after = statOf(name);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(after.st_mode, before.st_mode);
            // An unchanged inode shows the file was written into or left alone, not replaced by a
            // new one of the same name.
            if (c.inPlace || !saves) {
                EXPECT_EQ(after.st_ino, before.st_ino);
            }
            if (c.secondLink) {
                // Two names still on one inode: had the save put a new file under the name, the
                // count would be 1.
                EXPECT_EQ(after.st_nlink, 2u);
                EXPECT_EQ(readBytes(link), readBytes(name));
            }
            // Just the saved file and its second name, if it has one; a leftover temporary file
            // would raise the count.
            EXPECT_EQ(entriesIn(name.substr(0, name.rfind('/'))), c.secondLink ? 2u : 1u);
        }
    }
}

// With unnamed files refused, a save has to go through a temporary file that has a name, and the
// counts of entries show whether it was taken away, after success and after failure.
TEST_F(SaveCaseTest, WithoutUnnamedFilesANamedTemporaryFileIsUsedAndNeverLeftBehind) {
    const std::string fresh = folder.file("fresh.fnt");
    const std::string old = folder.write("old.fnt", oldBytes);
    // Tries the filter out first. The error must be EOPNOTSUPP, so an open that fails for another
    // reason does not pass for a working filter.
    if (!inChild({false, false, true},
                 [] { return ::open(".", O_TMPFILE | O_WRONLY, 0600) < 0 && errno == EOPNOTSUPP; })) {
        GTEST_SKIP() << "no seccomp filter to take unnamed files away";
    }
    struct Case {
        std::string name;
        bool writesFail;
        std::vector<std::uint8_t> expected;
    };
    // The order counts, since all cases share one folder. The failing saves come first, while
    // old.fnt still has its old bytes and fresh.fnt is not there; fresh.fnt is created by the last
    // case alone.
    const Case cases[] = {
        {old, true, oldBytes},
        {fresh, true, {}},
        {old, false, newBytes},
        {fresh, false, newBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.writesFail ? ", writes fail" : ""));
        const std::vector<Message> expected = c.writesFail ? failureFor(c.name) : std::vector<Message>{};
        EXPECT_TRUE(inChild({false, c.writesFail, true}, [&] { return saveGives(c.name, expected); }));
        EXPECT_EQ(readBytes(c.name), c.expected);
        // Tells a missing file from an empty one, which the comparison of bytes above does not.
        EXPECT_EQ(std::filesystem::exists(c.name), c.name == old || !c.writesFail);
        // One entry, old.fnt, through the first three cases and two after the last.
        EXPECT_EQ(entriesIn(folder.path()), c.name == fresh && !c.writesFail ? 2u : 1u);
    }
}

// Names near the limits are where a temporary name longer than the final one would no longer fit,
// though the final name does.
TEST_F(SaveCaseTest, EveryNameTheFileSystemAllowsSaves) {
    // Each row sets one of the two lengths, and zero means that the other decides.
    struct Case {
        std::size_t lastPart;
        std::size_t wholePath;
    };
    std::vector<Case> cases;
    for (std::size_t length = 248; length <= 256; ++length) cases.push_back({length, 0});
    // Linux allows 4096 bytes for a path including its closing zero, so 4095 is the longest name a
    // call can take.
    for (std::size_t length = 4088; length <= 4095; ++length) cases.push_back({0, length});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last part " << c.lastPart << ", path " << c.wholePath);
        std::filesystem::remove_all(folder.file("long"));
        std::string path = folder.file("long/");
        std::filesystem::create_directory(path);
        // Both kinds of row become one number, the length of the whole name. For a last part of
        // 248 that is the length of the folder's path plus 248.
        const std::size_t wanted = c.wholePath != 0 ? c.wholePath : path.size() + c.lastPart;
        while (wanted - path.size() > 255) {
            // Folders are added until the rest fits into one part. The subtraction of 100 keeps
            // enough for the file name: with 300 characters left, 200 letters and a slash are
            // added and 99 remain, room for ".fnt" and more.
            path += std::string(std::min<std::size_t>(200, wanted - path.size() - 100), 'd') + "/";
            ASSERT_TRUE(std::filesystem::create_directory(path));
        }
        const std::string name = path + std::string(wanted - path.size() - 4, 'x') + ".fnt";
        ASSERT_EQ(name.size(), wanted);
        const bool allowed = wanted - path.size() <= 255;
        // The first save creates the file and the second replaces it; the different letters show
        // which of them wrote the bytes.
        for (const bool replacing : {false, true}) {
            state.set.glyphs.fill(replacing ? 'r' : 'n');
            EXPECT_TRUE(saveGives(name, allowed ? std::vector<Message>{} : failureFor(name)));
            if (allowed) {
                EXPECT_EQ(readBytes(name), std::vector<std::uint8_t>(768, replacing ? 'r' : 'n'));
            }
            EXPECT_EQ(entriesIn(path), allowed ? 1u : 0u);
        }
    }
}

// Covers a link to itself, two links to each other and a loop in the folder part of a name. The
// save must not replace a link with a plain file to get out of the loop.
TEST_F(SaveCaseTest, ALinkLoopIsRefusedAndStaysALink) {
    // Creating a link does not look its target up, so loops can be made at all. The targets are
    // relative to the folder that holds the link.
    std::filesystem::create_symlink("self.fnt", folder.file("self.fnt"));
    std::filesystem::create_symlink("two.fnt", folder.file("one.fnt"));
    std::filesystem::create_symlink("one.fnt", folder.file("two.fnt"));
    std::filesystem::create_symlink("loop", folder.file("loop"));
    const std::string names[] = {folder.file("self.fnt"), folder.file("one.fnt"), folder.file("loop/x.fnt")};
    for (const std::string& name : names) {
        EXPECT_TRUE(saveGives(name, failureFor(name))) << name;
    }
    // is_symlink looks at the link itself, so a loop does not disturb it.
    for (const char* link : {"self.fnt", "one.fnt", "two.fnt", "loop"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file(link))) << link;
    }
    EXPECT_EQ(entriesIn(folder.path()), 4u);
}

// Linux follows at most 40 links while it looks up one name. link0 leads to end.fnt and each later
// link to the one before, so link39 takes 40 steps and is followed, while link40 would take 41 and
// is refused.
TEST_F(SaveCaseTest, AChainOfFortyLinksIsFollowed) {
    folder.write("end.fnt", oldBytes);
    for (int i = 0; i < 40; ++i) {
        std::filesystem::create_symlink(i == 0 ? "end.fnt" : "link" + std::to_string(i - 1) + ".fnt",
                                        folder.file("link" + std::to_string(i) + ".fnt"));
    }
    EXPECT_TRUE(saveGives(folder.file("link39.fnt"), {}));
    EXPECT_EQ(readBytes(folder.file("end.fnt")), newBytes);
    std::filesystem::create_symlink("link39.fnt", folder.file("link40.fnt"));
    EXPECT_TRUE(saveGives(folder.file("link40.fnt"), failureFor(folder.file("link40.fnt"))));
    // The 41 links and end.fnt.
    EXPECT_EQ(entriesIn(folder.path()), 42u);
}

// A link in a sticky folder that anyone may write is followed only where
// the kernel's rule for protected links follows one: where the link is the
// saver's or the folder owner's, whatever the system's setting. Another
// user's link there is refused, as the name's last part or as a folder on
// the way to it, and its target, a file the saver may write, keeps its
// bytes, and no file is made beside it.
TEST_F(SaveCaseTest, ALinkOfAnotherUserInASharedStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << notRootReason();
    struct Case {
        const char* what;
        bool asNobody;
        uid_t folderOwner;
        mode_t folderMode;
        uid_t linkOwner;
        bool follows;
    };
    // In the third row root saves through a link of otherUser in a folder of thirdUser: the link
    // is neither the saver's nor the folder owner's, so even root is refused. The last two rows
    // each lack one condition, the sticky bit in 0777 and writing by others in 01755, and the same
    // foreign link is followed.
    const Case cases[] = {
        {"another user's link, saved by root", false, 0, 01777, otherUser, false},
        {"another user's link, saved by a user", true, 0, 01777, otherUser, false},
        {"another user's link in a third user's folder", false, thirdUser, 01777, otherUser, false},
        {"the saver's own link", false, 0, 01777, 0, true},
        {"a user's own link, saved by that user", true, 0, 01777, nobody, true},
        {"the folder owner's link", false, otherUser, 01777, otherUser, true},
        {"another user's link in a folder that is not sticky", false, 0, 0777, otherUser, true},
        {"another user's link in a sticky folder only root writes", false, 0, 01755, otherUser, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        // The link is once the file name itself and once a folder before it, so a check of the
        // last part alone would fail half of the runs.
        for (const bool linksFolder : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (linksFolder ? ", the link a folder of the name" : ""));
            const std::string place = folder.file("case" + std::to_string(number++));
            ASSERT_TRUE(std::filesystem::create_directory(place));
            ASSERT_EQ(::chmod(place.c_str(), 0755), 0);
            ASSERT_TRUE(std::filesystem::create_directory(place + "/victims"));
            // The name is passed relative to the test's folder, so the folder's own path is cut
            // off its front.
            const std::string victim = folder.write(place.substr(folder.path().size()) + "/victims/font.fnt", oldBytes);
            // The saver owns the target and its folder, so a refusal can come only from the link
            // and not from missing permissions.
            for (const std::string& owned : {place + "/victims", victim}) {
                ASSERT_EQ(::chown(owned.c_str(), c.asNobody ? nobody : 0, c.asNobody ? nobody : 0), 0);
            }
            ASSERT_TRUE(makeSharedFolder(place + "/shared", c.folderOwner, c.folderMode));
            const std::string link = place + (linksFolder ? "/shared/fonts" : "/shared/font.fnt");
            ASSERT_TRUE(makeLinkOf(c.linkOwner, linksFolder ? place + "/victims" : victim, link));
            const std::string name = linksFolder ? link + "/font.fnt" : link;

            const std::vector<Message> expected = c.follows ? std::vector<Message>{} : failureFor(name);
            EXPECT_TRUE(inChild({c.asNobody, false, false}, [&] { return saveGives(name, expected); }));
            EXPECT_EQ(readBytes(victim), c.follows ? newBytes : oldBytes);
            EXPECT_TRUE(std::filesystem::is_symlink(link));
            // The link alone: no temporary file stays beside it, nor, by the next check, beside
            // its target.
            EXPECT_EQ(entriesIn(place + "/shared"), 1u);
            EXPECT_EQ(entriesIn(place + "/victims"), 1u);
        }
    }
}

namespace {

// The shift is done in off_t, as 100 GiB does not fit into a 32-bit int.
constexpr off_t largeSize = off_t{100} << 30;
constexpr off_t tailMark = largeSize - 4096;

// Reads just the asked range, as the file may be 100 GiB long. An open or read that fails gives an
// empty result and a short read a shorter one, so neither can match the expected bytes.
std::vector<std::uint8_t> bytesAt(const std::string& name, off_t at, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd >= 0 ? ::pread(fd, bytes.data(), count, at) : -1;
    if (fd >= 0) ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// A sparse file of 100 GiB: the old bytes at its start and, where asked, a
// block of them near its end.
bool makeLargeFile(const std::string& name, bool withTail) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The truncation comes last and sets the final size. The tail block ends 3996 bytes before it,
    // and ranges never written are holes that read as zeros.
    const bool made = fd >= 0 && ::pwrite(fd, oldBytes.data(), oldBytes.size(), 0) == 100 &&
                      (!withTail || ::pwrite(fd, oldBytes.data(), oldBytes.size(), tailMark) == 100) &&
                      ::ftruncate(fd, largeSize) == 0;
    if (fd >= 0) ::close(fd);
    return made;
}

}  // namespace

// A large file that must be written in place (other names, a folder the user
// may not write) keeps its old bytes on disk, not in memory: the save of a
// font onto a sparse file of 100 GiB succeeds, and a failed one leaves the
// whole old file.
TEST_F(SaveCaseTest, ALargeFileWrittenInPlaceIsKeptWholeWithoutBeingReadIntoMemory) {
    if (::geteuid() != 0) GTEST_SKIP() << "files of two users can only be made as root";
    struct Case {
        const char* what;
        bool asNobody;
        bool secondLink;
        bool withTail;
        bool writesFail;
    };
    // The rows that fail check the way back with and without a tail block. The size limit also
    // stops a write of a few bytes when its offset lies beyond 400.
    const Case cases[] = {
        {"second link", false, true, true, false},
        {"second link, writes fail", false, true, false, true},
        {"second link, writes fail before the tail is kept", false, true, true, true},
        {"folder the user may not write", true, false, true, false},
        {"folder the user may not write, writes fail", true, false, false, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string place = folder.file("large" + std::to_string(number++));
        ASSERT_TRUE(std::filesystem::create_directory(place));
        ASSERT_EQ(::chmod(place.c_str(), 0755), 0);
        const std::string name = place + "/old.fnt";
        if (!makeLargeFile(name, c.withTail)) GTEST_SKIP() << "the file system holds no sparse file of 100 GiB";
        const std::string link = place + "/link.fnt";
        if (c.secondLink) {
            ASSERT_EQ(::link(name.c_str(), link.c_str()), 0);
        }
        // Only the file changes owner. The folder stays root's, so nobody can write into the file
        // but cannot create another beside it.
        if (c.asNobody) {
            ASSERT_EQ(::chown(name.c_str(), nobody, nobody), 0);
        }
        const struct stat before = statOf(name);

        const std::vector<Message> expected = c.writesFail ? failureFor(name) : std::vector<Message>{};
        EXPECT_TRUE(inChild({c.asNobody, c.writesFail, false}, [&] { return saveGives(name, expected); }));

        const struct stat after = statOf(name);
        EXPECT_EQ(after.st_ino, before.st_ino);
        // A successful save must also cut the file from 100 GiB down to the font's 768 bytes.
        EXPECT_EQ(after.st_size, c.writesFail ? largeSize : off_t{768});
        if (c.writesFail) {
            std::vector<std::uint8_t> oldStart = oldBytes;
            // Looks 100 bytes past the old content, where the file had a hole. A failed save may
            // have written new bytes up to offset 400, and any left behind would show here in
            // place of the zeros.
            oldStart.resize(200, 0);
            EXPECT_EQ(bytesAt(name, 0, 200), oldStart);
            EXPECT_EQ(bytesAt(name, tailMark, 100), c.withTail ? oldBytes : std::vector<std::uint8_t>(100, 0));
        } else {
            // Only now is the file small enough to be read whole.
            EXPECT_EQ(readBytes(name), newBytes);
        }
        EXPECT_EQ(entriesIn(place), c.secondLink ? 2u : 1u);
        std::filesystem::remove_all(place);
    }
}
