// A save killed at any moment leaves the target whole, old or new, and the
// next save, or the next start of either program, leaves no temporary file
// behind.

#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>

#include "formats/files.h"
#include "formats/save_marks.h"
#include "scoped_variable.h"
#include "temp_folder.h"

namespace {

std::set<std::string> namesIn(const TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Saves the two contents in turn until it is killed; the first byte on the
// pipe says the first save is done.
[[noreturn]] void saveForever(const std::string& target, const std::vector<std::uint8_t>& first,
                              const std::vector<std::uint8_t>& second, int readyPipe) {
    for (long i = 0;; ++i) {
        files::saveWholeFile(target, i % 2 == 0 ? first : second);
        if (i == 0 && ::write(readyPipe, "r", 1) != 1) ::_exit(1);
    }
}

pid_t startSaver(const std::string& target, const std::vector<std::uint8_t>& first,
                 const std::vector<std::uint8_t>& second) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t saver = ::fork();
    if (saver == 0) {
        ::close(ready[0]);
        saveForever(target, first, second, ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = saver > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return started ? saver : -1;
}

// Ends the process at its first rename, as a kill at that moment would:
// just before it, a replacing save has named its new file.
bool dieAtRename() {
#if defined(__x86_64__)
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_rename, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#else
    return false;
#endif
}

// Runs the save in a child that dies at its first rename; the child's
// number, and whether it lived.
pid_t dyingAtRename(const std::function<bool()>& save, bool& lived) {
    const pid_t saver = ::fork();
    if (saver == 0) {
        if (!dieAtRename()) ::_exit(2);
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    lived = ::waitpid(saver, &status, 0) == saver && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return saver;
}

pid_t saveDyingAtRename(const std::string& target, const std::vector<std::uint8_t>& bytes, bool& lived) {
    return dyingAtRename([&] { return files::saveWholeFile(target, bytes).ok(); }, lived);
}

pid_t saveIntoFolderDyingAtRename(const TempFolder& folder, std::span<const files::FolderOutput> outputs, bool& lived) {
    return dyingAtRename(
        [&] {
            const std::vector<formats::Outcome<void>> outcomes = files::saveFilesIntoFolder(folder.path(), outputs);
            return std::all_of(outcomes.begin(), outcomes.end(), [](const auto& outcome) { return outcome.ok(); });
        },
        lived);
}

// A state folder of the test's own, so that no other test's start of the
// tool removes what the killed saves leave before it is looked at; the
// journal's setting on (the folders are marked, the replaced files kept)
// or off.
struct OwnStateFolder {
    explicit OwnStateFolder(bool journalOn)
        : journal("TESSERY_JOURNAL", journalOn ? std::nullopt : std::optional("off")) {}
    TempFolder state;
    ScopedVariable home{"XDG_STATE_HOME", state.path()};
    ScopedVariable journal;
};

}  // namespace

// A kill can come between any two calls of a save. A new file is linked
// under its name whole, so a killed save of one leaves nothing; a replacing
// save names its new file just before the rename, and what a kill then
// leaves carries the killed process's number, so the next save removes it
// at once.
TEST(SaveKillTest, AKillBeforeTheRenameLeavesNothingForANewFileAndForAnOldOneWhatTheNextSaveRemoves) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the seccomp filter is written for x86-64";
#endif
    const OwnStateFolder state(false);
    TempFolder folder;
    const std::string target = folder.file("font.fnt");
    const std::vector<std::uint8_t> oldBytes(2048, 'o');
    const std::vector<std::uint8_t> newBytes(768, 'n');
    bool lived = false;
    saveDyingAtRename(target, oldBytes, lived);
    EXPECT_TRUE(lived) << "a save of a new file renamed";
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"font.fnt"});
    EXPECT_EQ(readBytes(target), oldBytes);

    const pid_t killed = saveDyingAtRename(target, newBytes, lived);
    EXPECT_FALSE(lived);
    EXPECT_EQ(readBytes(target), oldBytes);
    const std::set<std::string> left = namesIn(folder);
    ASSERT_EQ(left.size(), 2u);
    const std::string leftover = *left.begin();
    EXPECT_TRUE(leftover.starts_with(".tessery-" + std::to_string(killed) + "-")) << leftover;
    EXPECT_EQ(readBytes(folder.file(leftover)), newBytes);

    ASSERT_TRUE(files::saveWholeFile(folder.file("other.fnt"), newBytes).ok());
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"font.fnt", "other.fnt"}));
}

// What a save killed just before its rename leaves goes at the next start
// of either program too, where no save comes into its folder again: the
// folder is marked in the state folder first. A single save leaves one
// file; a save of many files into a folder one for each of its threads
// that was renaming, here the first of them. The saves write the bytes the
// file holds, so that no version is kept, whose store renames first.
TEST(SaveKillTest, WhatAKillBeforeTheRenameLeavesGoesAtTheNextStart) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the seccomp filter is written for x86-64";
#endif
    const OwnStateFolder state(true);
    const std::vector<std::uint8_t> bytes(2048, 'o');
    for (const bool intoFolder : {false, true}) {
        SCOPED_TRACE(intoFolder ? "a save of many files into a folder" : "a single save");
        TempFolder folder;
        const std::string target = folder.write("font.fnt", bytes);
        const files::FolderOutput outputs[] = {{"font.fnt", bytes}};
        bool lived = true;
        const pid_t killed =
            intoFolder ? saveIntoFolderDyingAtRename(folder, outputs, lived) : saveDyingAtRename(target, bytes, lived);
        ASSERT_FALSE(lived);
        const std::set<std::string> left = namesIn(folder);
        ASSERT_EQ(left.size(), 2u);
        EXPECT_TRUE(left.begin()->starts_with(".tessery-" + std::to_string(killed) + "-")) << *left.begin();

        files::removeLeftoversOfEndedSaves();
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"font.fnt"});
        EXPECT_EQ(readBytes(target), bytes);
        EXPECT_TRUE(std::filesystem::is_empty(state.state.file("tessery/saves")));
    }
}

TEST(SaveKillTest, AKilledSaveLeavesAWholeFileAndTheNextSaveNoTemporaryOne) {
    TempFolder folder;
    const std::string target = folder.file("killed.fnt");
    const std::vector<std::uint8_t> oldBytes(2048, 'o');
    const std::vector<std::uint8_t> newBytes(768, 'n');
    ASSERT_TRUE(files::saveWholeFile(target, oldBytes).ok());
    std::mt19937 random(11);
    std::set<std::string> leftAfterKills;
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t saver = startSaver(target, newBytes, oldBytes);
        ASSERT_GT(saver, 0);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        ::kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself";
        const std::vector<std::uint8_t> kept = readBytes(target);
        ASSERT_TRUE(kept == oldBytes || kept == newBytes) << "kill " << kill << ": " << kept.size() << " bytes";
        for (const std::string& name : namesIn(folder)) {
            if (name != "killed.fnt") leftAfterKills.insert(name);
        }
    }
    std::printf("files left beside the target right after 200 kills: %zu\n", leftAfterKills.size());
    ASSERT_TRUE(files::saveWholeFile(target, newBytes).ok());
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"killed.fnt"});
    EXPECT_EQ(readBytes(target), newBytes);
}
