// File History through the real dispatch: the versions that the editor's
// saves and exports kept, listed with their pictures, loaded as one step or
// put back in place; the state folder's problem told once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/command_ids.h"
#include "formats/format_registry.h"
#include "formats/save_keeping.h"
#include "formats/version_store.h"
#include "program_harness.h"
#include "scoped_variable.h"
#include "temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using headless::Message;

// The filter numbers are positions in the File History dialog's filter list, counted from 0, and
// go to the harness as the dialog's chosen filter.
constexpr int fontFilter = 0;
constexpr int mapFilter = 1;
constexpr int anyFile = 2;
// Rows of the second list, which asks what to do with the chosen version; the first test below
// pins the text of both rows.
constexpr std::size_t loadIt = 0;
constexpr std::size_t putItBack = 1;
// Belongs to the export dialog, whose list is a different one: there 3 is BDF, while File History
// knows 0 to 2 here.
constexpr int bdfExportFilter = 3;

class FileHistoryTest : public ProgramTest {
protected:
    TempFolder folder;
    // Must stay below folder, because members are initialised in declaration order and this one
    // asks folder for its path.
    ScopedVariable stateHome{"XDG_STATE_HOME", folder.file("state")};
    ScopedVariable keeping{"TESSERY_JOURNAL", std::nullopt};

    // The members above are ready before this body runs, so the program starts with the state
    // folder already pointing into the temporary folder. takeStoreProblem() is called for its
    // effect, before start(), so that a problem met by an earlier test in the same process is not
    // reported here.
    FileHistoryTest() {
        versions::takeStoreProblem();
        start();
    }

    // Give a name that ends in .fnt: the save appends that ending to other names, and the version
    // would then be kept under a name the test does not ask for.
    void saveFont(const std::string& name) {
        headless::answerFileDialog(name, 0);
        choose(command::saveIbm2048);
    }

    // File History on the file, choosing the version and what to do with it.
    void history(const std::string& name, int filter, std::optional<std::size_t> version,
                 std::optional<std::size_t> use) {
        // The answers are queued first, in the order the command asks for them: the file, the
        // version, the use. A nullopt cancels that list.
        headless::answerFileDialog(name, filter);
        headless::answerPictureList(version);
        headless::answerPictureList(use);
        choose(command::fileHistory);
    }

    // Asks the store itself rather than the dialog, so a count can be checked without opening File
    // History.
    std::size_t versionsOf(const std::string& name) const {
        return versions::versionsOf(versions::storeFolder(), versions::keptName(name)).size();
    }
};

// The picture of a version: its glyphs as a whole set, 16 a row, a pixel
// for each of theirs, in the set's colours; the glyphs it lacks blank.
void expectPictureOf(const Raster& picture, const Bytes& glyphs, const model::CharacterSet& set) {
    // 16 glyphs of 8 pixels make 128 across, and 256 / 16 = 16 rows of them make 128 down. A
    // failing ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(picture.width, 128);
    ASSERT_EQ(picture.height, 128);
    for (std::size_t code = 0; code < model::glyphCount; ++code) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Glyph 17, row 3 is byte 17 * 8 + 3 = 139; it is drawn from x = 8 and at y = 8 +
                // 3 = 11, its top bit leftmost.
                const std::size_t at = code * 8 + static_cast<std::size_t>(y);
                // The size test comes first, so that a version of fewer than 256 glyphs reads as
                // paper past its end instead of out of bounds.
                const bool ink = at < glyphs.size() && ((glyphs[at] >> (7 - x)) & 1) != 0;
                const int px = static_cast<int>(code % 16) * 8 + x;
                const int py = static_cast<int>(code / 16) * 8 + y;
                ASSERT_EQ(picture.at(px, py), pixelOf(ink ? set.ink : set.paper)) << code << " " << x << "," << y;
            }
        }
    }
}

TEST_F(FileHistoryTest, AnExportOverAFileIsPutBackInPlace) {
    const std::string name = folder.file("font.bdf");
    // Each glyph gets its own code in one row, so code 10 has the value 10 in row 2. A glyph drawn
    // in the wrong place therefore shows.
    for (int code = 0; code < model::glyphCount; ++code) glyphRow(code, code % 8) = static_cast<std::uint8_t>(code);
    const model::CharacterSet first = state.set;
    headless::answerFileDialog(name, bdfExportFilter);
    choose(command::exportGlyphs);
    // The first export replaces nothing, so it leaves no version behind; the second one, over it,
    // keeps these bytes as the single entry expected below.
    const Bytes old = readBytes(name);
    state.set.glyphs.fill(0x3C);
    headless::answerFileDialog(name, bdfExportFilter);
    choose(command::exportGlyphs);
    const Bytes exported = readBytes(name);
    // If both exports were equal, the check after putting back would pass even when nothing was
    // written.
    ASSERT_NE(exported, old);
    history(name, anyFile, 0, putItBack);
    EXPECT_EQ(readBytes(name), old);
    EXPECT_TRUE(headless::messages().empty());
    const auto& lists = headless::pictureListCalls();
    ASSERT_EQ(lists.size(), 2U);
    EXPECT_EQ(lists[0].title, "File History");
    EXPECT_EQ(lists[0].label, "The earlier versions of " + name + ", the newest first:");
    ASSERT_EQ(lists[0].entries.size(), 1U);
    const std::string& text = lists[0].entries[0].text;
    // The first line of the entry differs from run to run, so the comparison begins at the line
    // feed.
    EXPECT_EQ(text.substr(text.find('\n')), "\n" + std::to_string(old.size()) + " bytes, 256 glyphs");
    // The set now holds 0x3C in all rows, so a picture with the first glyphs can come only from
    // the kept file.
    expectPictureOf(lists[0].entries[0].picture, Bytes(first.glyphs.begin(), first.glyphs.end()), state.set);
    EXPECT_EQ(lists[1].label, "The version of " + text.substr(0, text.find('\n')) + ":");
    ASSERT_EQ(lists[1].entries.size(), 2U);
    EXPECT_EQ(lists[1].entries[0].text, "Load it into the editor");
    EXPECT_EQ(lists[1].entries[1].text, "Put it back in place of the file");
    // Putting back kept the export it replaced, now the newest version.
    ASSERT_EQ(versionsOf(name), 2U);
    headless::clearDialogAnswers();
    // Version 0 is now the export that was just replaced, so putting back a second time reverses
    // the first.
    history(name, anyFile, 0, putItBack);
    EXPECT_EQ(readBytes(name), exported);
}

TEST_F(FileHistoryTest, LoadingAVersionIsOneStepFromTheCurrentGlyph) {
    const Bytes old = countingBytes(16, 1);
    const std::string name = folder.write("font.fnt", old);
    choose(command::setIbmPcCga);
    const model::CharacterSet before = state.set;
    // Saving over the 16 bytes is what turns them into a version; the file itself now holds the
    // whole set.
    saveFont(name);
    selectCode(4);
    history(name, fontFilter, 0, loadIt);
    for (int code = 0; code < model::glyphCount; ++code) {
        for (int row = 0; row < 8; ++row) {
            // 16 bytes are two glyphs, so from code 4 they fill 4 and 5, and the other 254 glyphs
            // must be as before.
            const bool loaded = code == 4 || code == 5;
            const std::uint8_t expected = loaded ? old[model::glyphOffset(code - 4) + static_cast<std::size_t>(row)]
                                                 : model::glyphRow(before.glyphs, code, row);
            ASSERT_EQ(glyphRow(code, row), expected) << code << " " << row;
        }
    }
    // The picture starts at code 0, whichever glyph is current when the list opens.
    expectPictureOf(headless::pictureListCalls()[0].entries[0].picture, old, state.set);
    // The set was copied after the CGA set was chosen, so a single undo must land between that
    // choice and the load.
    choose(command::undo);
    EXPECT_EQ(state.set.glyphs, before.glyphs);
    choose(command::redo);
    EXPECT_EQ(glyphRow(5, 7), old[15]);
    // Loading touches the editor alone: the file still has the 2048 bytes of the save, not the 16
    // of the version.
    EXPECT_EQ(readBytes(name).size(), 2048U);
}

TEST_F(FileHistoryTest, AMapVersionLoadsIntoTheMapsCells) {
    const Bytes old = countingBytes(100, 9);
    const std::string name = folder.write("screen.map", old);
    headless::answerFileDialog(name, 0);
    choose(command::saveCharacterMap);
    ASSERT_NE(readBytes(name), old);
    history(name, mapFilter, 0, loadIt);
    ASSERT_EQ(headless::pictureListCalls()[0].entries.size(), 1U);
    // A map holds no glyphs to draw, so its entry comes with an empty picture.
    EXPECT_EQ(headless::pictureListCalls()[0].entries[0].picture.width, 0);
    for (std::size_t i = 0; i < old.size(); ++i) {
        // The file runs row by row: byte i belongs to column i % columns of row i / columns. The
        // cells in memory lie column by column, so they are read through mapCell().
        const int x = static_cast<int>(i) % state.map.columns;
        const int y = static_cast<int>(i) / state.map.columns;
        ASSERT_EQ(model::mapCell(state.map, x, y), old[i]) << i;
    }
    choose(command::undo);
    EXPECT_EQ(model::mapCell(state.map, 0, 0), 0);
}

TEST_F(FileHistoryTest, VersionsListTheNewestFirst) {
    const std::string name = folder.write("font.fnt", countingBytes(8, 1));
    saveFont(name);
    state.set.glyphs.fill(0x11);
    saveFont(name);
    // Two saves over the file kept two versions: 0 is the first save with 2048 bytes, 1 the
    // original 8 bytes.
    history(name, fontFilter, 1, putItBack);
    EXPECT_EQ(readBytes(name), countingBytes(8, 1));
    const auto& entries = headless::pictureListCalls()[0].entries;
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_TRUE(entries[0].text.ends_with("\n2048 bytes, 256 glyphs"));
    EXPECT_TRUE(entries[1].text.ends_with("\n8 bytes, 1 glyph"));
}

struct RefusalCase {
    const char* name;
    std::optional<std::size_t> version;
    std::optional<std::size_t> use;
    bool damaged;
    // Written without the file's name, which the test appends, since the temporary folder is known
    // only at run time.
    std::vector<Message> messages;
};

class FileHistoryRefusal : public FileHistoryTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(FileHistoryRefusal, ChangesNothing) {
    const std::string name = folder.write("font.fnt", countingBytes(8, 1));
    saveFont(name);
    if (GetParam().damaged) {
        const auto kept = versions::versionsOf(versions::storeFolder(), versions::keptName(name));
        // The store names a kept content by its digest. Cutting the object from 8 bytes to 2
        // leaves the digest as it was, so the mismatch has to be noticed on reading.
        std::filesystem::resize_file(versions::storeFolder() + "/objects/" + kept.at(0).digest, 2);
    }
    const model::CharacterSet before = state.set;
    const Bytes saved = readBytes(name);
    history(name, fontFilter, GetParam().version, GetParam().use);
    std::vector<Message> expected = GetParam().messages;
    for (Message& message : expected) message.text += "\n" + name;
    EXPECT_EQ(headless::messages(), expected);
    EXPECT_EQ(state.set.glyphs, before.glyphs);
    EXPECT_EQ(readBytes(name), saved);
    // Neither the save nor the refused load may leave a step to undo.
    EXPECT_FALSE(headless::itemEnabled(command::undo));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileHistoryRefusal,
    testing::Values(RefusalCase{"list_cancelled", std::nullopt, loadIt, false, {}},
                    RefusalCase{"use_cancelled", 0, std::nullopt, false, {}},
                    RefusalCase{"damaged",
                                0,
                                loadIt,
                                true,
                                {{"File History",
                                  "This version is damaged in the store: its content differs from what was kept."}}}),
    [](const auto& info) { return std::string{info.param.name}; });

TEST_F(FileHistoryTest, AFileWithoutVersionsIsSaidSo) {
    const std::string name = folder.write("new.fnt", countingBytes(8, 1));
    // The two list answers stay unused here because no list opens; they are cleared below before
    // the next dialog.
    history(name, fontFilter, 0, loadIt);
    EXPECT_EQ(headless::messages(),
              (std::vector<Message>{{"File History", "No earlier versions of this file are kept.\n" + name}}));
    EXPECT_TRUE(headless::pictureListCalls().empty());
    headless::clearMessages();
    headless::clearDialogAnswers();
    // An empty name stands for a cancelled dialog, which must end without a message.
    headless::answerFileDialog("", 0);
    choose(command::fileHistory);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(FileHistoryTest, AStateFolderThatCannotBeWrittenIsOneMessageAndTheSavesGoOn) {
    // Replaces the fixture's folder for this test. The path is a one-byte file, so no folder can
    // be made beneath it and the system answers "Not a directory".
    const ScopedVariable blocked{"XDG_STATE_HOME", folder.write("blocked", {0})};
    const std::string font = folder.write("font.fnt", countingBytes(8, 1));
    const std::string bdf = folder.write("font.bdf", countingBytes(8, 1));
    saveFont(font);
    state.set.glyphs.fill(0x22);
    saveFont(font);
    headless::answerFileDialog(bdf, bdfExportFilter);
    choose(command::exportGlyphs);
    EXPECT_EQ(readBytes(font), Bytes(2048, 0x22));
    EXPECT_NE(readBytes(bdf), countingBytes(8, 1));
    // Three writes replaced a file and each had a version to keep, yet the whole list of messages
    // is this one.
    EXPECT_EQ(
        headless::messages(),
        (std::vector<Message>{{"Journal", "The earlier versions of the files that saves replace cannot be kept in " +
                                              folder.file("blocked/tessery/versions") +
                                              ": Not a directory.\nFiles are saved as before, without them."}}));
}

}  // namespace
