// A save killed at any moment leaves the target whole, old or new, and the
// next save leaves no temporary file behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>

#include "formats/files.h"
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
        files::writeWholeFile(target, i % 2 == 0 ? first : second);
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

}  // namespace

TEST(SaveKillTest, AKilledSaveLeavesAWholeFileAndTheNextSaveNoTemporaryOne) {
    TempFolder folder;
    const std::string target = folder.file("killed.fnt");
    const std::vector<std::uint8_t> oldBytes(2048, 'o');
    const std::vector<std::uint8_t> newBytes(768, 'n');
    ASSERT_EQ(files::writeWholeFile(target, oldBytes), files::WriteResult::Written);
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
    ASSERT_EQ(files::writeWholeFile(target, newBytes), files::WriteResult::Written);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"killed.fnt"});
    EXPECT_EQ(readBytes(target), newBytes);
}
