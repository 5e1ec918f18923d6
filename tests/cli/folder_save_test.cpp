// Many files saved into one folder at once: every content exact, an old
// file's mode, owner and other names kept, a failed file keeps what its name
// held and does not stop the others, and no temporary file stays behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "cli_runner.h"
#include "formats/files.h"
#include "headless/other_user.h"
#include "headless/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What each save came to: nothing where written, else its problem's kind.
using Saved = std::optional<formats::ProblemKind>;
const Saved written = std::nullopt;
const Saved cannotCreate = formats::ProblemKind::CannotCreate;

std::vector<Saved> saveIntoFolder(const std::string& folder, std::span<const files::FolderOutput> outputs) {
    std::vector<Saved> saved;
    for (const formats::Outcome<void>& outcome : files::saveFilesIntoFolder(folder, outputs)) {
        saved.push_back(outcome.ok() ? written : Saved(outcome.problem().kind));
    }
    return saved;
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// More files than wait for one flush at a time, new and replaced, with a
// file of two names and a link among them that take the single save.
TEST(FolderSave, WritesEveryFileExactly) {
    const TempFolder folder;
    folder.write("old.fnt", countingBytes(2048, 3));
    folder.write("linked.fnt", countingBytes(100, 5));
    ASSERT_EQ(::link(folder.file("linked.fnt").c_str(), folder.file("other-name").c_str()), 0);
    folder.write("target.fnt", countingBytes(10, 9));
    ASSERT_EQ(::symlink("target.fnt", folder.file("link.fnt").c_str()), 0);
    ASSERT_EQ(::chmod(folder.file("old.fnt").c_str(), 0640), 0);

    std::vector<Bytes> contents;
    std::vector<std::string> bases{"old.fnt", "linked.fnt", "link.fnt"};
    for (int i = 0; i < 600; ++i) bases.push_back("new" + std::to_string(i) + ".psf");
    for (std::size_t i = 0; i < bases.size(); ++i) contents.push_back(countingBytes(1 + i * 3, static_cast<int>(i)));
    std::vector<files::FolderOutput> outputs;
    for (std::size_t i = 0; i < bases.size(); ++i) outputs.push_back({bases[i], contents[i]});

    const std::vector<Saved> results = saveIntoFolder(folder.path(), outputs);

    ASSERT_EQ(results.size(), bases.size());
    std::set<std::string> expected(bases.begin(), bases.end());
    expected.insert({"other-name", "target.fnt"});
    EXPECT_EQ(namesIn(folder.path()), expected);
    for (std::size_t i = 0; i < bases.size(); ++i) {
        EXPECT_EQ(results[i], written) << bases[i];
        EXPECT_EQ(readBytes(folder.file(bases[i])), contents[i]) << bases[i];
    }
    EXPECT_EQ(readBytes(folder.file("other-name")), contents[1]);
    EXPECT_EQ(readBytes(folder.file("target.fnt")), contents[2]);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.fnt")));
    struct stat info {};
    ASSERT_EQ(::stat(folder.file("old.fnt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
}

struct stat statOf(const std::string& name) {
    struct stat info {};
    ::lstat(name.c_str(), &info);
    return info;
}

// A second batch over the names of a first, each target a plain file now:
// enough files for the batch's threads, some of them with their own mode,
// owner, second name or writing refused.
TEST(FolderSave, ASecondBatchReplacesEveryOldFileKeepingItsModeOwnerAndLinks) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* base;
        mode_t mode;
        bool otherOwner;  // nobody's file, which only root can make
        bool secondName;
    };
    const Case cases[] = {
        {"private.psf", 0600, false, false},  {"shared.psf", 0644, false, false},
        {"group.psf", 0640, false, false},    {"others.psf", 0604, false, false},
        {"setgid.psf", 02640, false, false},  {"read-only.psf", 0444, false, false},
        {"two-names.psf", 0644, false, true}, {"nobodys.psf", 0664, true, false},
    };
    const TempFolder folder;
    std::vector<std::string> bases;
    for (const Case& c : cases) bases.emplace_back(c.base);
    for (int i = 0; i < 300; ++i) bases.push_back("plain" + std::to_string(i) + ".psf");
    const auto batchOf = [&](int seed, std::vector<Bytes>& contents) {
        contents.clear();
        std::vector<files::FolderOutput> outputs;
        for (std::size_t i = 0; i < bases.size(); ++i)
            contents.push_back(countingBytes(50 + i, seed + static_cast<int>(i)));
        for (std::size_t i = 0; i < bases.size(); ++i) outputs.push_back({bases[i], contents[i]});
        return saveIntoFolder(folder.path(), outputs);
    };
    std::vector<Bytes> first;
    ASSERT_EQ(batchOf(1, first), std::vector<Saved>(bases.size(), written));
    for (const Case& c : cases) {
        const std::string name = folder.file(c.base);
        if (c.otherOwner && root) {
            ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(name.c_str(), c.mode), 0);
        if (c.secondName) {
            ASSERT_EQ(::link(name.c_str(), folder.file("other-name").c_str()), 0);
        }
    }
    std::map<std::string, struct stat> before;
    for (const std::string& base : bases) before[base] = statOf(folder.file(base));

    std::vector<Bytes> second;
    const std::vector<Saved> results = batchOf(2, second);

    for (std::size_t i = 0; i < bases.size(); ++i) {
        SCOPED_TRACE(bases[i]);
        const bool refused = bases[i] == "read-only.psf" && !root;
        EXPECT_EQ(results[i], refused ? cannotCreate : written);
        EXPECT_EQ(readBytes(folder.file(bases[i])), refused ? first[i] : second[i]);
        const struct stat after = statOf(folder.file(bases[i]));
        EXPECT_EQ(after.st_mode, before[bases[i]].st_mode);
        EXPECT_EQ(after.st_uid, before[bases[i]].st_uid);
        EXPECT_EQ(after.st_gid, before[bases[i]].st_gid);
        // A file of two names is written in place; any other is replaced, so
        // that a reader who opened the old one reads it whole.
        const bool inPlace = bases[i] == "two-names.psf" || refused;
        EXPECT_EQ(after.st_ino == before[bases[i]].st_ino, inPlace);
    }
    EXPECT_EQ(readBytes(folder.file("other-name")), readBytes(folder.file("two-names.psf")));
    std::set<std::string> expected(bases.begin(), bases.end());
    expected.insert("other-name");
    EXPECT_EQ(namesIn(folder.path()), expected);
}

// What a killed save left is removed, what a living save holds is not; and
// two outputs of one name, both new, leave one of them whole.
TEST(FolderSave, LeftoversAreRemovedAndOneNameTwiceLeavesOneWholeFile) {
    const TempFolder folder;
    // Older than a minute, as a killed save's file of a name without its
    // maker is before it is removed.
    const std::string killed = folder.write(".tessery-killed", countingBytes(10));
    const timespec twoMinutesAgo{::time(nullptr) - 120, 0};
    const timespec times[] = {twoMinutesAgo, twoMinutesAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, killed.c_str(), times, 0), 0);
    const std::string living = folder.write(".tessery-living", countingBytes(10));
    const int held = ::open(living.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const Bytes first = countingBytes(30, 1);
    const Bytes second = countingBytes(40, 2);
    const std::vector<files::FolderOutput> outputs{{"twice.psf", first}, {"twice.psf", second}};

    const std::vector<Saved> results = saveIntoFolder(folder.path(), outputs);

    ::close(held);
    EXPECT_EQ(results, std::vector<Saved>(2, written));
    const Bytes kept = readBytes(folder.file("twice.psf"));
    EXPECT_TRUE(kept == first || kept == second) << kept.size() << " bytes";
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"twice.psf", ".tessery-living"}));
}

bool makeOldFile(const std::string& name) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const timespec twoMinutesAgo{::time(nullptr) - 120, 0};
    const timespec times[] = {twoMinutesAgo, twoMinutesAgo};
    const bool made = fd >= 0 && ::write(fd, "left", 4) == 4 && ::futimens(fd, times) == 0;
    if (fd >= 0) ::close(fd);
    return made;
}

bool makeFreshFile(const std::string& name) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool made = fd >= 0 && ::write(fd, "left", 4) == 4;
    if (fd >= 0) ::close(fd);
    return made;
}

// The number of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// In a sticky folder that anyone may write, as root: a save removes only
// what the saving user's killed saves left, a file of the name of anyone
// else's is kept, and so is one of the user's that may still be a save in
// progress (younger than a minute, its process alive) or that is not a
// plain file of one name; no link is followed.
TEST(FolderSave, OnlyTheSaversOwnOldLeftoversAreRemoved) {
    if (::geteuid() != 0) GTEST_SKIP() << notRootReason();
    const std::string ended = ".tessery-" + std::to_string(endedProcess()) + "-aBc123";
    const std::string living = ".tessery-" + std::to_string(::getpid()) + "-aBc123";
    struct Case {
        std::string base;
        uid_t maker;
        bool old;
        bool removed;
    };
    const std::vector<Case> cases{
        {".tessery-abcdef", 0, true, true},
        {".tessery-abcdef", otherUser, true, false},
        {".tessery-abcdef", 0, false, false},
        {ended, 0, false, true},
        {ended, otherUser, false, false},
        {living, 0, false, false},
        {living, 0, true, true},
    };
    for (const bool batch : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.base << " of " << c.maker << (c.old ? ", old" : "")
                                            << (batch ? ", many files" : ", one file"));
            const TempFolder folder;
            ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
            const std::string shared = folder.file("shared");
            ASSERT_TRUE(makeSharedFolder(shared, 0));
            const std::string name = shared + "/" + c.base;
            const auto make = [&] { return c.old ? makeOldFile(name) : makeFreshFile(name); };
            ASSERT_TRUE(c.maker == 0 ? make() : asUser(c.maker, make));
            const Bytes bytes = countingBytes(8);
            if (batch) {
                const std::vector<files::FolderOutput> outputs{{"out.psf", bytes}};
                ASSERT_EQ(saveIntoFolder(shared, outputs)[0], written);
            } else {
                ASSERT_TRUE(files::saveWholeFile(shared + "/out.psf", bytes).ok());
            }
            EXPECT_EQ(std::filesystem::exists(name), !c.removed);
        }
    }
}

// A link or a second name of the leftover's name is not what a save left:
// neither it nor what it names is touched.
TEST(FolderSave, ALeftoverRemovalFollowsNoLinkAndKeepsFilesOfManyNames) {
    const TempFolder folder;
    ASSERT_TRUE(makeOldFile(folder.file("target")));
    ASSERT_EQ(::symlink("target", folder.file(".tessery-linked").c_str()), 0);
    ASSERT_EQ(::link(folder.file("target").c_str(), folder.file(".tessery-second").c_str()), 0);
    const Bytes bytes = countingBytes(8);
    ASSERT_TRUE(files::saveWholeFile(folder.file("out.psf"), bytes).ok());
    EXPECT_EQ(namesIn(folder.path()),
              (std::set<std::string>{"target", ".tessery-linked", ".tessery-second", "out.psf"}));
    EXPECT_EQ(readBytes(folder.file("target")), (Bytes{'l', 'e', 'f', 't'}));
}

// A start of tessery-cli removes what ended saves left in the folders they
// marked in the state folder, and their marks; a mark that a living process
// holds is left with its folder, as that process may be saving there. The
// journal is on: off, the state folder is left alone.
TEST(FolderSave, AStartOfTheToolRemovesWhatEndedSavesLeftInTheFoldersTheyMarked) {
    const TempFolder folder;
    const TempFolder state;
    const std::string marks = state.file("tessery/saves/");
    ASSERT_TRUE(std::filesystem::create_directories(marks));
    const std::string leftover = "/.tessery-" + std::to_string(endedProcess()) + "-aBc123";
    struct Case {
        std::string mark;
        bool held;
    };
    const Case cases[] = {{"ended", false}, {"living", true}};
    std::vector<int> held;
    for (const Case& c : cases) {
        const std::string marked = folder.file(c.mark);
        ASSERT_TRUE(std::filesystem::create_directory(marked));
        ASSERT_TRUE(makeFreshFile(marked + leftover));
        ASSERT_TRUE(makeFreshFile(marked + "/font.fnt"));
        const int mark = ::open((marks + c.mark).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string line = marked + "\n";
        ASSERT_EQ(::write(mark, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        if (c.held) {
            ASSERT_EQ(::flock(mark, LOCK_EX), 0);
            held.push_back(mark);
        } else {
            ::close(mark);
        }
    }

    const CliRun run = runShell(
        folder, "env -u TESSERY_JOURNAL XDG_STATE_HOME=" + shellQuoted(state.path()) + " \"$CLI\" builtin --list");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        EXPECT_EQ(std::filesystem::exists(folder.file(c.mark) + leftover), c.held);
        EXPECT_TRUE(std::filesystem::exists(folder.file(c.mark + "/font.fnt")));
        EXPECT_EQ(std::filesystem::exists(marks + c.mark), c.held);
    }
    for (const int mark : held) ::close(mark);
}

TEST(FolderSave, AFailedFileKeepsItsOldContentAndTheOthersAreWritten) {
    const TempFolder folder;
    std::filesystem::create_directory(folder.file("a-folder.psf"));
    folder.write("a-folder.psf/inside", countingBytes(7));
    folder.write("kept.psf", countingBytes(50, 2));
    const Bytes first = countingBytes(30, 4);
    const Bytes second = countingBytes(40, 6);
    const std::vector<files::FolderOutput> outputs{
        {"first.psf", first}, {"a-folder.psf", second}, {"missing/x.psf", second}, {"kept.psf", second}};

    const std::vector<Saved> results = saveIntoFolder(folder.path(), outputs);

    const std::vector<Saved> expected{written, cannotCreate, cannotCreate, written};
    EXPECT_EQ(results, expected);
    EXPECT_EQ(readBytes(folder.file("first.psf")), first);
    EXPECT_EQ(readBytes(folder.file("kept.psf")), second);
    EXPECT_EQ(readBytes(folder.file("a-folder.psf/inside")), countingBytes(7));
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"first.psf", "a-folder.psf", "kept.psf"}));
    EXPECT_EQ(namesIn(folder.file("a-folder.psf")), std::set<std::string>{"inside"});
}

TEST(FolderSave, AFolderThatCannotBeOpenedFailsEveryFile) {
    const TempFolder folder;
    const Bytes bytes = countingBytes(8);
    const std::vector<files::FolderOutput> outputs{{"a.psf", bytes}, {"b.psf", bytes}};
    const std::vector<Saved> results = saveIntoFolder(folder.file("none"), outputs);
    EXPECT_EQ(results, std::vector<Saved>(2, cannotCreate));
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

}  // namespace
