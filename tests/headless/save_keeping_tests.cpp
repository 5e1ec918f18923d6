/*
 * Checks that a save puts the bytes it is about to replace into a store of versions, and in which
 * cases it keeps nothing. Each test saves through the files functions, then reads the store back
 * under the file's resolved name, newest version first. The fixture directs the store into a
 * temporary folder, so the tests do not share kept versions. A store problem outlives a single
 * save until it is taken, so it is cleared before each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/files.h"
#include "formats/save_keeping.h"
#include "formats/version_store.h"
#include "other_user.h"
#include "scoped_variable.h"
#include "temp_folder.h"

namespace {

using Contents = std::vector<std::vector<std::uint8_t>>;

// A save with the keeping on, into a state folder of the test's own.
class SaveKeeping : public testing::Test {
protected:
    // Declared first because the members below build their paths from it; it is also destroyed
    // after them.
    TempFolder folder;
    ScopedVariable state{"XDG_STATE_HOME", folder.file("state")};
    ScopedVariable keeping{"TESSERY_JOURNAL", std::nullopt};
    // Spelled out here rather than asked of the program, so the first test can compare storeFolder
    // with it.
    std::string store = folder.file("state/tessery/versions");

    // Taking a problem also clears it. One left by an earlier test in the same process would
    // otherwise be reported in this one.
    void SetUp() override { versions::takeStoreProblem(); }

    // Gives the kept contents in the store's order. A version that cannot be read becomes an empty
    // entry instead of being left out, so the number of versions still shows and the comparison
    // fails.
    Contents keptOf(const std::string& name) const {
        Contents contents;
        for (const versions::Version& version : versions::versionsOf(store, versions::keptName(name))) {
            auto bytes = versions::readVersion(store, version);
            contents.push_back(bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{});
        }
        return contents;
    }
};

// Four saves leave two versions: the first finds no file, the second keeps content 1, the third
// writes the same bytes and keeps nothing, and the fourth keeps content 2. The newest comes first,
// hence 2 before 1.
TEST_F(SaveKeeping, ASaveKeepsTheBytesItReplaces) {
    EXPECT_EQ(versions::storeFolder(), store);
    const std::string font = folder.file("font.fnt");
    ASSERT_TRUE(files::saveWholeFile(font, countingBytes(2048, 1)).ok());
    EXPECT_TRUE(keptOf(font).empty());
    ASSERT_TRUE(files::saveWholeFile(font, countingBytes(2048, 2)).ok());
    // The same bytes again replace nothing that would be lost.
    ASSERT_TRUE(files::saveWholeFile(font, countingBytes(2048, 2)).ok());
    ASSERT_TRUE(files::saveWholeFile(font, countingBytes(16, 3)).ok());
    EXPECT_EQ(readBytes(font), countingBytes(16, 3));
    EXPECT_EQ(keptOf(font), (Contents{countingBytes(2048, 2), countingBytes(2048, 1)}));
    EXPECT_FALSE(versions::takeStoreProblem());
}

// The save through the link keeps content 1 and the save through "sub/.." keeps content 2. Both
// must be listed under real.fnt, or one file's history would be split over its spellings.
TEST_F(SaveKeeping, AFileIsKnownByItsResolvedName) {
    const std::string font = folder.write("real.fnt", countingBytes(8, 1));
    std::filesystem::create_directory(folder.file("sub"));
    std::filesystem::create_symlink("../real.fnt", folder.file("sub/link.fnt"));
    ASSERT_TRUE(files::saveWholeFile(folder.file("sub/link.fnt"), countingBytes(8, 2)).ok());
    ASSERT_TRUE(files::saveWholeFile(folder.file("sub/../real.fnt"), countingBytes(8, 3)).ok());
    EXPECT_EQ(keptOf(font), (Contents{countingBytes(8, 2), countingBytes(8, 1)}));
    EXPECT_EQ(keptOf(folder.file("sub/link.fnt")), keptOf(font));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("sub/link.fnt")));
}

// The store has to agree with the save about links: a refused link must not bring the bytes of its
// target into the store, while a followed one keeps them under the target's name.
TEST_F(SaveKeeping, ALinkThatTheSaveRefusesKeepsNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << notRootReason();
    struct Case {
        const char* what;
        uid_t linkOwner;
        bool follows;
    };
    const Case cases[] = {{"another user's link in a sticky folder", otherUser, false},
                          {"the saver's own link there", 0, true}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string place = folder.file("case" + std::to_string(number++));
        ASSERT_TRUE(std::filesystem::create_directory(place));
        const std::string victim = place + "/victim.fnt";
        std::ofstream(victim) << "old";
        ASSERT_TRUE(makeSharedFolder(place + "/shared", 0));
        ASSERT_TRUE(makeLinkOf(c.linkOwner, victim, place + "/shared/font.fnt"));
        EXPECT_EQ(files::saveWholeFile(place + "/shared/font.fnt", countingBytes(8, 2)).ok(), c.follows);
        EXPECT_EQ(keptOf(victim), c.follows ? (Contents{{'o', 'l', 'd'}}) : Contents{});
    }
}

// A second hard link makes the save write into the existing file, so its old bytes must reach the
// store before they are overwritten. The other name shows the new content.
TEST_F(SaveKeeping, AFileWithOtherNamesWrittenInPlaceIsKept) {
    const std::string font = folder.write("font.fnt", countingBytes(8, 1));
    ASSERT_EQ(::link(font.c_str(), folder.file("other.fnt").c_str()), 0);
    ASSERT_TRUE(files::saveWholeFile(font, countingBytes(8, 2)).ok());
    EXPECT_EQ(readBytes(folder.file("other.fnt")), countingBytes(8, 2));
    EXPECT_EQ(keptOf(font), (Contents{countingBytes(8, 1)}));
}

// Only a.fnt existed before, so b.fnt has nothing to keep.
TEST_F(SaveKeeping, TheFolderSaveKeepsTheFilesItReplaces) {
    folder.write("a.fnt", countingBytes(8, 1));
    const std::vector<std::uint8_t> a = countingBytes(8, 2);
    const std::vector<std::uint8_t> b = countingBytes(8, 3);
    const files::FolderOutput outputs[] = {{"a.fnt", a}, {"b.fnt", b}};
    for (const auto& outcome : files::saveFilesIntoFolder(folder.path(), outputs)) EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(keptOf(folder.file("a.fnt")), (Contents{countingBytes(8, 1)}));
    EXPECT_TRUE(keptOf(folder.file("b.fnt")).empty());
}

// The local variable overrides the fixture's for this test. Not even the store's folder may be
// made.
TEST_F(SaveKeeping, NothingIsKeptWithTheJournalOff) {
    const ScopedVariable off{"TESSERY_JOURNAL", "off"};
    const std::string font = folder.write("font.fnt", countingBytes(8, 1));
    ASSERT_TRUE(files::saveWholeFile(font, countingBytes(8, 2)).ok());
    EXPECT_FALSE(std::filesystem::exists(store));
}

// The limit of 16 MiB is itself still kept, and one byte more is not; the save succeeds either
// way. Resizing an empty file gives the length without writing the data.
TEST_F(SaveKeeping, AFileLargerThanAnyFontIsNotKept) {
    const std::string large = folder.file("large.bin");
    std::filesystem::resize_file(folder.write("large.bin", {}), std::uintmax_t{16} * 1024 * 1024 + 1);
    ASSERT_TRUE(files::saveWholeFile(large, countingBytes(8, 1)).ok());
    EXPECT_TRUE(keptOf(large).empty());
    const std::string limit = folder.file("limit.bin");
    std::filesystem::resize_file(folder.write("limit.bin", {}), std::uintmax_t{16} * 1024 * 1024);
    ASSERT_TRUE(files::saveWholeFile(limit, countingBytes(8, 1)).ok());
    EXPECT_EQ(keptOf(limit).size(), 1U);
}

// A plain file stands where the state folder should be, so the store's folders cannot be made
// below it. Both saves meet the problem and still write the font, yet one report is given, and
// taking it leaves none.
TEST_F(SaveKeeping, AStoreThatCannotBeWrittenLetsTheSaveGoOnAndIsToldOnce) {
    folder.write("state", {0});
    const std::string font = folder.write("font.fnt", countingBytes(8, 1));
    ASSERT_TRUE(files::saveWholeFile(font, countingBytes(8, 2)).ok());
    ASSERT_TRUE(files::saveWholeFile(font, countingBytes(8, 3)).ok());
    EXPECT_EQ(readBytes(font), countingBytes(8, 3));
    const auto problem = versions::takeStoreProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->folder, store);
    EXPECT_EQ(problem->reason, "Not a directory");
    EXPECT_FALSE(versions::takeStoreProblem());
}

}  // namespace
