// An output written over its old file itself (the file has other names, or
// its folder may not be written): a large old file is kept on disk, never
// in memory, and comes out either replaced by the new content or whole; a
// full or read-only disk is named as the cause.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>

#include "cli_runner.h"
#include "headless/other_user.h"
#include "narrowed_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The number that Linux systems commonly give the user nobody; the same number serves as the
// group.
constexpr uid_t nobody = 65534;
// Widened to off_t before the shift, as 8 << 30 does not fit in a 32-bit int.
constexpr off_t largeSize = off_t{8} << 30;
constexpr off_t pageSize = 4096;
// Where the last page starts: 8589934592 - 4096 = 8589930496.
constexpr off_t tailAt = largeSize - pageSize;
const Bytes oldStart(100, 'o');
const Bytes oldTail = countingBytes(pageSize);

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. That is asked inside a
// branch of its own, because a compiler without __has_feature could not parse the call.
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitizer = false;
#endif

// Needs root. setpriv runs a program directly, without a shell, so assignments and builtins such
// as ulimit or trap have to stand in front of the result, not within command.
std::string asNobody(const std::string& command) {
    return "setpriv --reuid=" + std::to_string(nobody) + " --regid=" + std::to_string(nobody) + " --clear-groups " +
           command;
}

// 256 MiB of address space: far less than the old file, far more than the
// tool needs. The address sanitizer reserves more than that for itself.
std::string inBoundedMemory(const std::string& command) {
    // ulimit -v counts in KiB: 262144 * 1024 bytes are 256 MiB, a thirty-second of the 8 GiB file.
    // Reading or mapping the old file whole would therefore fail.
    return addressSanitizer ? command : "ulimit -v 262144; " + command;
}

// Gives fewer bytes than asked for at the end of the file and none on an error, so a comparison
// with the expected bytes fails instead of passing by chance. Holes read as zeros.
Bytes bytesAt(const std::string& name, off_t at, std::size_t count) {
    Bytes bytes(count);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd >= 0 ? ::pread(fd, bytes.data(), count, at) : -1;
    if (fd >= 0) ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// A sparse file of 8 GiB with data in its first page and its last.
bool makeLargeFile(const std::string& name) {
    // The space between the two pages is never written and takes no room, so the file even fits on
    // the 1 MiB disk below. False where the file system refuses a file of this size.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool made = fd >= 0 && ::pwrite(fd, oldStart.data(), oldStart.size(), 0) == 100 &&
                      ::pwrite(fd, oldTail.data(), oldTail.size(), tailAt) == pageSize &&
                      ::ftruncate(fd, largeSize) == 0;
    if (fd >= 0) ::close(fd);
    return made;
}

::testing::AssertionResult isWholeLargeFile(const std::string& name) {
    // Checks the size, the first two pages and the last one, the places a save could have changed,
    // without reading 8 GiB.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0 || info.st_size != largeSize) {
        return ::testing::AssertionFailure() << "size " << info.st_size;
    }
    // The 100 bytes written, then zeros up to 8192: the second page was a hole, so new content
    // longer than a page would show there.
    Bytes firstPage = oldStart;
    firstPage.resize(2 * pageSize, 0);
    if (bytesAt(name, 0, 2 * pageSize) != firstPage) return ::testing::AssertionFailure() << "start changed";
    if (bytesAt(name, tailAt, pageSize) != oldTail) return ::testing::AssertionFailure() << "end changed";
    return ::testing::AssertionSuccess();
}

// The file's bytes, where it holds no more than a small font file, so that
// a large file left by a failed save is never read whole.
Bytes smallFileBytes(const std::string& name) {
    struct stat info {};
    // Up to 1 MiB is read. A missing or larger file gives no bytes and so does not equal the
    // expected font.
    if (::stat(name.c_str(), &info) != 0 || info.st_size > (off_t{1} << 20)) return {};
    return readBytes(name);
}

// Counts the direct entries, without . and .., so that temporary files left behind are noticed.
std::size_t entriesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The same number before and after a save means that the file was written over and not swapped for
// a new one. 0 stands for a file that cannot be read about.
ino_t inodeOf(const std::string& name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0 ? info.st_ino : 0;
}

// One way of forcing the save onto the old file itself, by a second link or by a folder the user
// may not write, together with the trouble it meets.
struct LargeCase {
    std::string what;
    bool secondLink;
    bool asNobody;
    std::optional<Narrowing> narrowing;
    std::string limits;   // shell commands in front of the tool's
    std::string message;  // empty where the save succeeds
};

// 256 glyphs.
const Bytes font = countingBytes(2048);

TEST(InPlaceSaves, ALargeOldFileIsKeptOnDiskAndComesOutReplacedOrWhole) {
    TempFolder folder;
    // Lets nobody pass through the folder to reach the font and the outputs.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    folder.write("a.fnt", font);
    // The same conversion to a new name gives the bytes that a successful save over the old file
    // must match.
    const CliRun expected = runCli(folder, {"convert", "a.fnt", "-o", "expected.psf"});
    ASSERT_EQ(expected.status, 0) << expected.err;
    // Ignoring XFSZ lets a write past the limit fail with File too large; by default the signal
    // would end the tool. The limit of one block, 512 or 1024 bytes depending on the shell, is
    // below the 2048 bytes of glyphs to be written.
    const std::string sizeLimit = "trap '' XFSZ; ulimit -f 1; ";
    const std::vector<LargeCase> cases{
        {"a second link", true, false, {}, "", ""},
        {"a folder the user may not write", false, true, {}, "", ""},
        {"a second link, no unnamed files", true, false, Narrowing::NoUnnamedFiles, "", ""},
        {"a folder the user may not write, no unnamed files", false, true, Narrowing::NoUnnamedFiles, "", ""},
        {"a second link, writes past a size limit fail",
         true,
         false,
         {},
         sizeLimit,
         "cannot be created or replaced: File too large"},
        {"a second link, flushes fail", true, false, Narrowing::FailingFlushes, "",
         "could not be written in full: Input/output error; the old file of that name may not be as it was"},
    };
    const bool narrowable = callsCanBeNarrowed();
    int number = 0;
    for (const LargeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Changing the user needs root, and narrowing needs system calls that can be filtered.
        // Only the case at hand is left out and the reason printed, since GTEST_SKIP would end the
        // whole test.
        if ((c.asNobody && ::geteuid() != 0) || (c.narrowing && !narrowable)) {
            std::printf("skipped %s: %s\n", c.what.c_str(),
                        c.asNobody && ::geteuid() != 0 ? notRootReason() : "system calls cannot be filtered here");
            continue;
        }
        const std::string place = "case" + std::to_string(number++);
        std::filesystem::create_directory(folder.file(place));
        std::filesystem::create_directory(folder.file(place + "/tmp"));
        // Set with chmod because the umask can take bits from a new folder. With 0755 nobody may
        // enter the folder but not create files in it, while the temporary folder is open to every
        // user.
        ASSERT_EQ(::chmod(folder.file(place).c_str(), 0755), 0);
        ASSERT_EQ(::chmod(folder.file(place + "/tmp").c_str(), 01777), 0);
        const std::string name = folder.file(place + "/old.psf");
        if (!makeLargeFile(name)) GTEST_SKIP() << "the file system holds no sparse file of 8 GiB";
        if (c.secondLink) {
            ASSERT_EQ(::link(name.c_str(), folder.file(place + "/link.psf").c_str()), 0);
        }
        if (c.asNobody) {
            // The file then belongs to nobody, who can write it although its folder is closed.
            ASSERT_EQ(::chown(name.c_str(), nobody, nobody), 0);
        }
        const ino_t before = inodeOf(name);
        std::string command = "\"$CLI\" convert a.fnt -o " + place + "/old.psf";
        if (c.asNobody) command = asNobody(command);
        // The order matters: the limits and TMPDIR come before setpriv, are set by the shell and
        // inherited by the tool.
        command = inBoundedMemory(c.limits + "TMPDIR=" + place + "/tmp " + command);
        const CliRun run = c.narrowing ? runNarrowed(folder, command, *c.narrowing) : runShell(folder, command);

        EXPECT_EQ(run.status, c.message.empty() ? 0 : 4);
        EXPECT_EQ(run.err, c.message.empty() ? "" : "tessery-cli: " + place + "/old.psf: " + c.message + "\n");
        if (c.message.empty()) {
            EXPECT_EQ(smallFileBytes(name), readBytes(folder.file("expected.psf")));
        } else {
            // After a failure the old content must be back, also where the message says it may not
            // be.
            EXPECT_TRUE(isWholeLargeFile(name));
        }
        // Holds after failures too: the old file is never exchanged for another one, so both names
        // still lead to the same content.
        EXPECT_EQ(inodeOf(name), before);
        if (c.secondLink) {
            EXPECT_EQ(inodeOf(folder.file(place + "/link.psf")), before);
        }
        // old.psf and tmp, and link.psf where there is one; a further entry would be a leftover
        // temporary file.
        EXPECT_EQ(entriesIn(folder.file(place)), c.secondLink ? 3u : 2u);
        EXPECT_EQ(entriesIn(folder.file(place + "/tmp")), 0u);
        std::filesystem::remove_all(folder.file(place));
    }
}

// A small file system in memory, mounted for one test and unmounted after.
class SmallDisk {
public:
    // Does not throw where the mount is refused, so callers have to ask mounted() first; otherwise
    // they would write to the plain folder beneath. An existing folder is used again, which lets
    // the test mount several disks in turn at one place.
    explicit SmallDisk(const std::string& at) : at_(at) {
        std::filesystem::create_directory(at);
        mounted_ = ::mount("tessery-test", at.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0;
    }
    ~SmallDisk() {
        // Detaches at once even if something still has a file open there, so the next disk can be
        // mounted at the same place.
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same place a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    bool makeReadOnly() const {
        // Changes the mounted disk in place, so files written before stay readable.
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m,mode=0755") == 0;
    }

    // Fills the disk but for the pages asked for.
    bool fillLeaving(off_t pages) const {
        // The pages are reserved in a spare file, the rest is filled, and the spare file is
        // deleted to free exactly the pages asked for. With 0 pages it stays empty. The filler
        // stays on the disk and counts among its entries.
        const std::string spare = at_ + "/spare";
        const Bytes page(pageSize, 'f');
        const int reserved = ::open(spare.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const int filler = ::open((at_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        bool reserving = reserved >= 0;
        for (off_t i = 0; i < pages && reserving; ++i)
            reserving = ::write(reserved, page.data(), page.size()) == pageSize;
        while (filler >= 0 && ::write(filler, page.data(), page.size()) == pageSize) {
        }
        // Taken before the calls to close, which may change errno. It confirms that the filling
        // stopped for lack of room and not for another error.
        const bool full = errno == ENOSPC;
        if (reserved >= 0) ::close(reserved);
        if (filler >= 0) ::close(filler);
        // Deleted after its descriptor is closed, as an open file would keep its pages.
        return reserving && full && ::unlink(spare.c_str()) == 0;
    }

private:
    std::string at_;
    bool mounted_ = false;
};

TEST(InPlaceSaves, AFullOrReadOnlyDiskIsNamedAndTheOldFileStaysWhole) {
    if (::geteuid() != 0) GTEST_SKIP() << "a small file system can only be mounted as root";
    TempFolder folder;
    folder.write("a.fnt", font);
    std::filesystem::create_directory(folder.file("tmp"));
    const CliRun expected = runCli(folder, {"convert", "a.fnt", "-o", "expected.psf"});
    ASSERT_EQ(expected.status, 0) << expected.err;
    struct Case {
        std::string what;
        off_t freePages;
        std::string temporaries;  // within the test's folder
        std::string format;
        std::string message;  // empty where the save succeeds
    };
    // The old file holds two pages; its end is kept in one, and the BDF file
    // takes seven.
    const std::vector<Case> cases{
        {"room for the old file's end, not for the new content", 2, "disk", "bdf",
         "could not be written in full: No space left on device; the old file of that name is as it was"},
        {"no room beside the old file nor for temporary files", 0, "disk", "psf2",
         "cannot be created or replaced: No space left on device"},
        {"no room beside the old file, room for temporary files", 0, "tmp", "psf2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one pass of the loop: it is unmounted at the end of the pass, or when a check
        // returns early, so the next case starts with an empty disk.
        const SmallDisk disk(folder.file("disk"));
        if (!disk.mounted()) GTEST_SKIP() << "no file system can be mounted here";
        const std::string name = folder.file("disk/old");
        ASSERT_TRUE(makeLargeFile(name));
        ASSERT_EQ(::link(name.c_str(), folder.file("disk/link").c_str()), 0);
        // Comes after the old file and its link, which could not be made on a full disk.
        ASSERT_TRUE(disk.fillLeaving(c.freePages));
        const std::string convert = "\"$CLI\" convert a.fnt -o disk/old --to " + c.format;
        const CliRun run = runShell(folder, inBoundedMemory("TMPDIR=" + c.temporaries + " " + convert));
        EXPECT_EQ(run.status, c.message.empty() ? 0 : 4);
        EXPECT_EQ(run.err, c.message.empty() ? "" : "tessery-cli: disk/old: " + c.message + "\n");
        if (c.message.empty()) {
            EXPECT_EQ(smallFileBytes(name), readBytes(folder.file("expected.psf")));
            EXPECT_EQ(inodeOf(folder.file("disk/link")), inodeOf(name));
        } else {
            EXPECT_TRUE(isWholeLargeFile(name));
        }
        // old, link and filler; the spare file is gone and no temporary file may remain.
        EXPECT_EQ(entriesIn(folder.file("disk")), 3u);
        EXPECT_EQ(entriesIn(folder.file("tmp")), 0u);
    }

    const SmallDisk disk(folder.file("disk"));
    if (!disk.mounted()) GTEST_SKIP() << "no file system can be mounted here";
    // Has to be written before the disk turns read-only.
    folder.write("disk/old.psf", {1, 2, 3});
    ASSERT_TRUE(disk.makeReadOnly());
    // An existing file and a new one must both be refused with the true cause, and the entry count
    // below shows that the new one left nothing behind.
    for (const char* output : {"disk/old.psf", "disk/new.psf"}) {
        const CliRun run = runCli(folder, {"convert", "a.fnt", "-o", output});
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.err,
                  "tessery-cli: " + std::string(output) + ": cannot be created or replaced: Read-only file system\n");
    }
    EXPECT_EQ(readBytes(folder.file("disk/old.psf")), (Bytes{1, 2, 3}));
    EXPECT_EQ(entriesIn(folder.file("disk")), 1u);
}

}  // namespace
