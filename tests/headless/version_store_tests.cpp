/*
 * Tests the version store through keepVersion, versionsOf and readVersion, and the SHA-256 that
 * names its files. A kept version is an entry in its file's list under paths, while its bytes lie
 * once under objects, so tests count the entries of both folders as well as reading versions back.
 * Contents come from countingBytes with a seed, and where keptAt equals the seed a test can
 * rebuild what a version must hold. Two tests fork children that work on the same store, and wait
 * for them before reading it. The last group damages a small store by hand, then reads it and
 * keeps more in it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "formats/sha256.h"
#include "formats/version_index.h"
#include "formats/version_store.h"
#include "temp_folder.h"

namespace {

using versions::Limits;
using versions::Version;
using Contents = std::vector<std::vector<std::uint8_t>>;

struct DigestCase {
    std::size_t length;
    const char* digest;
};

// Answers of an independent SHA-256 for countingBytes(length), around the
// lengths where the padding takes one more block.
TEST(Sha256, GivesTheKnownDigests) {
    // The padding adds one byte and an eight-byte length, so 55 bytes fill one block of 64 exactly
    // (55 + 1 + 8) and 56 need a second. 119 is the same edge one block later: 119 + 9 = 128.
    const DigestCase cases[] = {
        {0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {3, "ce562c676ea7aba9812f54db146b0096011bf3e423edfb0a6f8fb2b02674a801"},
        {55, "16fa57a0a3423a715d594516339f36189d6b5f93754a9714fef202616a9fabfe"},
        {56, "c37b44e5f1b18554b36966f4f8e08bfbf3164c4b6c10374d12d89850892073c5"},
        {63, "bbba992d2c85af960fb2987a1fd05e0aa82a3db3c740dd8982a9e273b75e36a3"},
        {64, "66bd4633ed6f71c4ecfa4763bf7ba1c8ec7612de9aa6c0578a7b675207c71e0b"},
        {65, "9f7dc47107b750a1f3d35db5d9547f24ef40da5b731b9540d4f43710a154f6c9"},
        {119, "a3ed307b730fa77c07531300c6e4a282330011d4d4caf6bb7b63ae05950f4b66"},
        {1000, "095ecb62e30793ab4b954cd6a0586d0cc91f7ea5b1332694d8da780e98676d78"},
    };
    for (const DigestCase& c : cases) {
        EXPECT_EQ(versions::hexOf(versions::sha256(countingBytes(c.length))), c.digest) << c.length;
    }
    // The braces below build the byte view from a pointer and a length, so the string's closing
    // NUL is not hashed.
    const std::string abc = "abc";
    EXPECT_EQ(versions::hexOf(versions::sha256({reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()})),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Counts the entries of a folder. The error_code overload gives the end iterator when the folder
// cannot be opened, so a folder that is not there counts as 0 instead of throwing. Whatever lies
// in the folder is counted, so an exact count also shows that no leftover file stays beside the
// expected ones.
std::size_t filesIn(const std::string& folder) {
    std::error_code ignored;
    const auto entries = std::filesystem::directory_iterator(folder, ignored);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// A version that cannot be read comes back as no bytes, which differs from the contents kept in
// these tests, none of which is empty. The comparison then fails in the calling test with the
// versions side by side.
std::vector<std::uint8_t> readBack(const std::string& store, const Version& version) {
    auto bytes = versions::readVersion(store, version);
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

// The contents of the file's versions, the newest first.
Contents contentsOf(const std::string& store, const std::string& file) {
    Contents contents;
    for (const Version& version : versions::versionsOf(store, file)) contents.push_back(readBack(store, version));
    return contents;
}

// gtest makes a new object for each test, so each starts with a store of its own. The folder must
// stay declared before store, whose initialiser calls it.
class VersionStore : public testing::Test {
protected:
    TempFolder folder;
    std::string store = folder.file("state/tessery/versions");

    // keepVersion returns something that tests false on success and otherwise holds the reason.
    // The ASSERT only leaves this helper: after a failure the calling test still runs on, and its
    // own checks then fail too.
    void keep(const std::string& file, const std::vector<std::uint8_t>& bytes, std::int64_t at, Limits limits = {}) {
        const auto problem = versions::keepVersion(store, file, bytes, at, limits);
        ASSERT_FALSE(problem) << problem->reason;
    }
};

// Content a is kept three times and b once, for two files. A content is compared with the newest
// version of its own file only, so a can return after b and gives the list a, b, a.
TEST_F(VersionStore, KeepsEachContentOnceAndEachFileItsOwnList) {
    const auto a = countingBytes(2048, 1);
    const auto b = countingBytes(2048, 2);
    keep("/fonts/one.fnt", a, 1);
    keep("/fonts/two.fnt", a, 2);
    keep("/fonts/one.fnt", b, 3);
    keep("/fonts/one.fnt", a, 4);
    // Four versions need just two objects, as the three of a share one.
    EXPECT_EQ(filesIn(store + "/objects"), 2U);
    EXPECT_EQ(filesIn(store + "/paths"), 2U);
    EXPECT_EQ(contentsOf(store, "/fonts/one.fnt"), (Contents{a, b, a}));
    EXPECT_EQ(contentsOf(store, "/fonts/two.fnt"), (Contents{a}));
    const std::vector<Version> one = versions::versionsOf(store, "/fonts/one.fnt");
    ASSERT_EQ(one.size(), 3U);
    EXPECT_EQ(one[0].keptAt, 4);
    EXPECT_EQ(one[2].keptAt, 1);
    EXPECT_EQ(one[0].size, 2048U);
    // A file that was never kept has an empty list, which is no error.
    EXPECT_TRUE(versions::versionsOf(store, "/fonts/three.fnt").empty());
}

// The second call succeeds but leaves the list as it was, so the version keeps its first time, 1,
// and is not moved to 2.
TEST_F(VersionStore, AContentEqualToTheNewestVersionAddsNone) {
    keep("/f", countingBytes(10, 1), 1);
    keep("/f", countingBytes(10, 1), 2);
    const std::vector<Version> kept = versions::versionsOf(store, "/f");
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0].keptAt, 1);
}

// Times 0 to 24 go in and the newest twenty, 5 to 24, stay. The limit is for each file, so the
// version of /g does not push out one of /f. The objects left are the 20 of /f and
// countingBytes(64, 0), which /g holds: 21.
TEST_F(VersionStore, KeepsTheNewestTwentyOfEachFile) {
    for (int i = 0; i < 25; ++i) keep("/f", countingBytes(64, i), i);
    keep("/g", countingBytes(64, 0), 100);
    const std::vector<Version> kept = versions::versionsOf(store, "/f");
    ASSERT_EQ(kept.size(), 20U);
    EXPECT_EQ(kept.front().keptAt, 24);
    EXPECT_EQ(kept.back().keptAt, 5);
    EXPECT_EQ(readBack(store, kept.back()), countingBytes(64, 5));
    // The contents of the five removed are gone, but the one /g shares.
    EXPECT_EQ(filesIn(store + "/objects"), 21U);
}

TEST_F(VersionStore, RemovesTheOldestOfAllFilesBeyondTheTotal) {
    // At most 20 versions for each file and 100 bytes of contents in all. The third content brings
    // the sum to 120, so the oldest version of either file, /a at time 1, goes and 80 bytes stay.
    // The fourth call adds a content that is stored already, so the sum is still 80. Counted twice
    // it would be 120, and /b would lose its version of time 2.
    const Limits small{20, 100};
    keep("/a", countingBytes(40, 1), 1, small);
    keep("/b", countingBytes(40, 2), 2, small);
    keep("/a", countingBytes(40, 3), 3, small);
    // A content both files share counts once.
    keep("/b", countingBytes(40, 3), 4, small);
    EXPECT_EQ(contentsOf(store, "/a"), (Contents{countingBytes(40, 3)}));
    EXPECT_EQ(contentsOf(store, "/b"), (Contents{countingBytes(40, 3), countingBytes(40, 2)}));
    EXPECT_EQ(filesIn(store + "/objects"), 2U);
}

TEST_F(VersionStore, TheDefaultTotalIs64MiB) {
    constexpr std::size_t sixteen = std::size_t{16} << 20;
    // Five contents of 16 MiB make 80 MiB, and each has its own fill byte so that none is shared.
    // /big0 gets the times 0, 2 and 4, /big1 gets 1 and 3. Removing time 0 leaves exactly 64 MiB,
    // which shows that a total equal to the limit may stay.
    for (int i = 0; i < 5; ++i)
        keep("/big" + std::to_string(i % 2), std::vector<std::uint8_t>(sixteen, static_cast<std::uint8_t>(i)), i);
    std::size_t kept = 0;
    for (const char* file : {"/big0", "/big1"}) kept += versions::versionsOf(store, file).size();
    EXPECT_EQ(kept, 4U);
    EXPECT_EQ(versions::versionsOf(store, "/big1").back().keptAt, 1);
    EXPECT_EQ(versions::versionsOf(store, "/big0").back().keptAt, 2);
}

TEST_F(VersionStore, NamesOfAnyBytesButNulKeepTheirOwnLists) {
    // The literal is in two pieces because a hex escape takes every hex digit that follows: \x7fd
    // would be one number. The newline matters since the list file holds the name on a line of its
    // own, and %41 would turn into A if it were taken for an escape. /a is kept too, being what is
    // left when the name is cut at its newline.
    const std::string odd =
        "/a\nb%41\tc\x7f"
        "d";
    keep(odd, countingBytes(8, 1), 1);
    keep("/a", countingBytes(8, 2), 2);
    EXPECT_EQ(contentsOf(store, odd), (Contents{countingBytes(8, 1)}));
    EXPECT_EQ(contentsOf(store, "/a"), (Contents{countingBytes(8, 2)}));
}

// Four processes each keep eight versions of a file of their own and eight of a shared one, all in
// one store. A lost update would show as a gap in a list or as a wrong count of objects. The seeds
// do not meet: own contents use 0 to 67, shared ones 100 to 167.
TEST_F(VersionStore, ProgramsKeepingAtOnceLoseNothing) {
    constexpr int programs = 4;
    constexpr int each = 8;
    std::vector<pid_t> children;
    for (int p = 0; p < programs; ++p) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The child reports through its exit status, because a failed gtest check in it would
            // not reach the parent. It leaves with _exit, so that it neither runs on into the rest
            // of the test nor runs the exit handlers and stream buffers copied from the parent.
            bool kept = true;
            for (int i = 0; i < each; ++i) {
                const auto own = countingBytes(512, p * 20 + i);
                kept = kept && !versions::keepVersion(store, "/own" + std::to_string(p), own, i);
                kept = kept &&
                       !versions::keepVersion(store, "/shared", countingBytes(512, p * 20 + i + 100), p * each + i);
            }
            ::_exit(kept ? 0 : 1);
        }
        children.push_back(child);
    }
    // All children must have ended before the lists are read. A child that a signal killed fails
    // WIFEXITED.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < programs; ++p) {
        Contents expected;
        // Counts down because versionsOf gives the newest first.
        for (int i = each - 1; i >= 0; --i) expected.push_back(countingBytes(512, p * 20 + i));
        EXPECT_EQ(contentsOf(store, "/own" + std::to_string(p)), expected) << p;
    }
    // The order in which the programs reach /shared differs from run to run, so only the number of
    // versions and their being readable are checked. Of 32 versions 20 stay.
    const std::vector<Version> shared = versions::versionsOf(store, "/shared");
    EXPECT_EQ(shared.size(), 20U);
    for (const Version& version : shared) EXPECT_TRUE(versions::readVersion(store, version).ok());
    // 4 * 8 contents of the own files and 20 of the shared one make 52, so the contents of the 12
    // removed versions are gone as well. The lists are the four own ones and the shared one.
    EXPECT_EQ(filesIn(store + "/objects"), programs * each + 20U);
    EXPECT_EQ(filesIn(store + "/paths"), programs + 1U);
}

// Each round kills a child in the middle of its endless keeping and then reads the lists. The
// store lives on through the 40 rounds, so later children also work on what earlier kills left
// behind.
TEST_F(VersionStore, AKillAtAnyMomentLeavesEveryListedVersionWhole) {
    // The fixed seed repeats the delays, up to 30 ms, but not the step a child has reached when
    // the signal comes.
    std::mt19937 random(20261226);
    std::uniform_int_distribution<useconds_t> moment(0, 30000);
    std::size_t listed = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Time and seed are the same i, which lets the parent rebuild the content from keptAt
            // alone.
            for (int i = 0;; ++i) versions::keepVersion(store, "/f" + std::to_string(i % 3), countingBytes(4096, i), i);
        }
        // Must come before the kill: a failed fork gives -1, and kill(-1) signals every process
        // the user may signal.
        ASSERT_GT(child, 0);
        ::usleep(moment(random));
        ::kill(child, SIGKILL);
        int status = 0;
        // The signal is not the end of the child. Only after waitpid is it sure that it writes no
        // more.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        for (const char* file : {"/f0", "/f1", "/f2"}) {
            for (const Version& version : versions::versionsOf(store, file)) {
                ASSERT_EQ(readBack(store, version), countingBytes(4096, static_cast<int>(version.keptAt)))
                    << "round " << round << " " << file;
                ++listed;
            }
        }
    }
    // Without this the test would also pass if no child had ever got as far as listing a version.
    EXPECT_GT(listed, 0U);
    // What the killed children left must not keep the next caller out.
    keep("/f0", countingBytes(8, 1), 1000);
    EXPECT_EQ(contentsOf(store, "/f0").front(), countingBytes(8, 1));
}

TEST_F(VersionStore, AFolderThatCannotBeMadeIsTold) {
    // A plain file takes the place where a folder of the store's path would have to be. The
    // problem names the store folder that was asked for, not the file in the way.
    const std::string blocked = folder.write("state", {1, 2, 3});
    const auto problem = versions::keepVersion(blocked + "/tessery/versions", "/f", countingBytes(8), 1);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->folder, blocked + "/tessery/versions");
    EXPECT_EQ(problem->reason, "Not a directory");
}

}  // namespace

namespace {

// What a damage does to the store of one file /f with the versions 1 and
// then 2 of eight bytes each.
struct DamageCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. list is the list file
    // of /f and newest the object file of version 2.
    void (*damage)(const std::string& store, const std::string& list, const std::string& newest);
    // The versions listed and, for each, whether its content reads back.
    std::vector<bool> readable;
};

// Flipping one bit always changes the byte and keeps the file's length. at() throws if the file is
// shorter than the case expects, and the temporary stream is closed at the end of its statement.
void flipByte(const std::string& file, std::size_t at) {
    std::vector<std::uint8_t> bytes = readBytes(file);
    bytes.at(at) ^= 0x10;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// resize_file also lengthens, filling with zeros, which content_grown uses to make 9 bytes of 8.
void cutTo(const std::string& file, std::size_t size) { std::filesystem::resize_file(file, size); }

std::string listText(const std::string& list) {
    const std::vector<std::uint8_t> bytes = readBytes(list);
    return {bytes.begin(), bytes.end()};
}

// The flags stand in the order of versionsOf, newest first: {false, true} is a damaged version 2
// beside a whole version 1. Damage to an object leaves the entry listed but unreadable. Damage to
// the last line of a list costs that one entry, and damage to what stands before the entries costs
// them all.
const DamageCase damageCases[] = {
    {"nothing", [](const std::string&, const std::string&, const std::string&) {}, {true, true}},
    {"content_byte_flipped",
     [](const std::string&, const std::string&, const std::string& newest) { flipByte(newest, 3); },
     {false, true}},
    {"content_cut",
     [](const std::string&, const std::string&, const std::string& newest) { cutTo(newest, 5); },
     {false, true}},
    {"content_grown",
     [](const std::string&, const std::string&, const std::string& newest) { cutTo(newest, 9); },
     {false, true}},
    {"content_removed",
     [](const std::string&, const std::string&, const std::string& newest) { std::filesystem::remove(newest); },
     {false, true}},
    {"list_cut_within_its_last_line",
     [](const std::string&, const std::string& list, const std::string&) {
         // Takes the final newline and two characters of the last line.
         cutTo(list, std::filesystem::file_size(list) - 3);
     },
     {true}},
    {"list_line_garbled",
     [](const std::string&, const std::string& list, const std::string&) {
         std::string text = listText(list);
         // Starting the search at size - 2 skips the newline that ends the text, so the newline
         // found is the one before the last line, and + 1 is that line's first character.
         text[text.rfind('\n', text.size() - 2) + 1] = 'x';
         std::ofstream(list) << text;
     },
     {true}},
    {"list_of_another_format",
     [](const std::string&, const std::string& list, const std::string&) { flipByte(list, 0); },
     {}},
    {"list_cut_within_the_name",
     [](const std::string&, const std::string& list, const std::string&) { cutTo(list, 20); },
     {}},
    {"list_of_another_file",
     [](const std::string&, const std::string& list, const std::string&) {
         std::string text = listText(list);
         // Both names have four characters with their newlines, so nothing but the name changes.
         // Were the name not found, replace would throw, and the case could not pass undamaged.
         text.replace(text.find("\n/f\n"), 4, "\n/g\n");
         std::ofstream(list) << text;
     },
     {}},
    {"list_removed",
     [](const std::string&, const std::string& list, const std::string&) { std::filesystem::remove(list); },
     {}},
};

class DamagedStore : public testing::TestWithParam<DamageCase> {};

// Keeps two versions, applies the damage of the case, compares what can be read with the table,
// and then checks that the store still takes versions.
TEST_P(DamagedStore, ReadsWhatIsWholeAndKeepsGoing) {
    const TempFolder folder;
    const std::string store = folder.file("versions");
    ASSERT_FALSE(versions::keepVersion(store, "/f", countingBytes(8, 1), 1));
    ASSERT_FALSE(versions::keepVersion(store, "/f", countingBytes(8, 2), 2));
    // Pins the layout on disk: a list is named by the hash of the file's name, an object by the
    // hash of its content. A change of either naming must be made here too, or the damage misses
    // its file.
    const std::string list = store + "/paths/" + versions::hexOf(versions::sha256(std::vector<std::uint8_t>{'/', 'f'}));
    const std::string newest = store + "/objects/" + versions::hexOf(versions::sha256(countingBytes(8, 2)));
    GetParam().damage(store, list, newest);
    const std::vector<Version> listed = versions::versionsOf(store, "/f");
    std::vector<bool> readable;
    for (const Version& version : listed) {
        const auto bytes = versions::readVersion(store, version);
        readable.push_back(bytes.ok());
        if (bytes.ok()) {
            EXPECT_EQ(bytes.value(), countingBytes(8, static_cast<int>(version.keptAt)));
        } else {
            EXPECT_TRUE(bytes.problem().text.starts_with("is damaged in the store"));
        }
    }
    EXPECT_EQ(readable, GetParam().readable);
    // Keeping the damaged content again mends it; the store takes new versions.
    ASSERT_FALSE(versions::keepVersion(store, "/f", countingBytes(8, 3), 3));
    // Content 3 had to come in between, since a content equal to the newest version adds none. In
    // the content cases the object of content 2 is still damaged or missing here, so this call has
    // to write it anew.
    ASSERT_FALSE(versions::keepVersion(store, "/f", countingBytes(8, 2), 4));
    const std::vector<Version> after = versions::versionsOf(store, "/f");
    // Older versions may follow: none where the list was lost, up to two where it was not.
    ASSERT_GE(after.size(), 2U);
    EXPECT_EQ(readBack(store, after[0]), countingBytes(8, 2));
    EXPECT_EQ(readBack(store, after[1]), countingBytes(8, 3));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, testing::ValuesIn(damageCases),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
