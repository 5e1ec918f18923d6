/*
 * Drives the opening, saving and dropping of font files through the editor's commands, and checks
 * the glyphs, the dialogs, the messages and the files on disk. A test queues the answer to a file
 * dialog, queues the menu choice and then runs the program, which works both off; the order
 * matters because the dialog is answered from that queue. The first fixture starts the program
 * without arguments, while the second leaves the start to each test so that it can pass a command
 * line. Both keep their files in a temporary folder, and the set and the last directory are read
 * from the program's shared state.
 */
#include <sys/stat.h>

#include "editor/command_ids.h"
#include "editor/file_commands.h"
#include "editor/handles.h"
#include "formats/font_file.h"
#include "program_harness.h"
#include "temp_folder.h"

using headless::Message;

namespace {}  // namespace

class FontFileTest : public ProgramTest {
protected:
    void SetUp() override { start(); }

    // The filter's position, 0 for a font and 1 for a map, is what tells the command how to read
    // the file.
    void openWith(const std::string& name, int filterIndex) {
        headless::answerFileDialog(name, filterIndex);
        headless::chooseMenu(command::open);
        run();
    }

    // Serves the three font saves, which differ in length alone; their dialog has a single filter,
    // number 0.
    void save(tk::CommandId command, const std::string& name) {
        headless::answerFileDialog(name, 0);
        headless::chooseMenu(command);
        run();
    }

    std::vector<Message> messages() const { return headless::messages(); }

    TempFolder folder;
};

TEST_F(FontFileTest, OpenLoadsAtTheCurrentGlyphAndShowsItEverywhere) {
    // Two glyphs starting with 1 and rising by 7 a byte. They land on codes 65 and 66, so 64 and
    // 67 are checked below as the neighbours that must stay blank.
    const auto bytes = countingBytes(16);
    const std::string name = folder.write("two.fnt", bytes);
    selectCode(65);
    openWith(name, 0);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), state.set.glyphs.begin() + 8 * 65));
    EXPECT_EQ(glyphRow(64, 7), 0);
    EXPECT_EQ(glyphRow(67, 0), 0);
    EXPECT_EQ(headless::widgetText(dataField), "1,8,15,22,29,36,43,50");
    EXPECT_EQ(state.lastDirectory, folder.path());
    ASSERT_EQ(headless::dialogCalls().size(), 1u);
    const headless::DialogCall& call = headless::dialogCalls()[0];
    EXPECT_FALSE(call.save);
    EXPECT_EQ(call.title, "Please choose file to load");
    // The dialog opens in the directory known before this load; the folder of the loaded file
    // counts from the next dialog on.
    EXPECT_EQ(call.startPath, "/");
    EXPECT_EQ(call.filters, "Font (*.fnt)|*.fnt|Character map (*.map)|*.map");
    // Row 0 of glyph 65 is 1: its leftmost grid pixel stays paper, the rightmost is ink.
    EXPECT_EQ(headless::imagePixel(gridImage, 16 + 14, 64), rgb(255, 255, 255));
    EXPECT_TRUE(messages().empty());
}

TEST_F(FontFileTest, LoadsAreClampedToTheEndOfTheSet) {
    struct Case {
        int current;
        std::size_t fileSize;
        std::size_t expectedRead;
    };
    // From code 255 only 2048 - 2040 = 8 bytes fit; from 250 there is room for 48 of the 100.
    // Three bytes at code 3 fill three rows and leave the other five as they were.
    const Case cases[] = {{0, 2048, 2048}, {255, 2048, 8}, {0, 2049, 2048}, {250, 100, 48}, {3, 3, 3}, {0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.fileSize);
        // Filled anew for each case, or the bytes of the case before would pass for untouched
        // ones.
        state.set.glyphs.fill(0xEE);
        const auto bytes = countingBytes(c.fileSize);
        const std::string name = folder.write("f.fnt", bytes);
        selectCode(c.current);
        openWith(name, 0);
        const std::size_t start = 8 * static_cast<std::size_t>(c.current);
        for (std::size_t i = 0; i < state.set.glyphs.size(); ++i) {
            const bool loaded = i >= start && i < start + c.expectedRead;
            ASSERT_EQ(state.set.glyphs[i], loaded ? bytes[i - start] : 0xEE) << i;
        }
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(FontFileTest, TheChosenFilterDecidesNotTheExtension) {
    const std::string mapNamedFont = folder.write("glyphs.map", countingBytes(8, 100));
    openWith(mapNamedFont, 0);
    EXPECT_EQ(glyphRow(0, 0), 100);
    const std::string fontNamedMap = folder.write("screen.fnt", {200, 201, 202});
    openWith(fontNamedMap, 1);
    EXPECT_EQ(state.map.cells[0], 200);                      // cell (0, 0)
    // Cells lie column by column, so the next cell to the right is mapMaxRows further on.
    EXPECT_EQ(state.map.cells[1 * model::mapMaxRows], 201);  // cell (1, 0)
    EXPECT_EQ(glyphRow(0, 0), 100);
    openWith(fontNamedMap, 2);  // no such filter: nothing
    EXPECT_EQ(glyphRow(0, 0), 100);
    EXPECT_TRUE(messages().empty());
}

TEST_F(FontFileTest, CancelledDialogsChangeNothing) {
    // No answer is queued, which the harness takes as cancelling; one run works off both commands.
    headless::chooseMenu(command::open);
    headless::chooseMenu(command::saveIbm2048);
    run();
    EXPECT_EQ(headless::dialogCalls().size(), 2u);
    EXPECT_EQ(state.lastDirectory, "/");
    EXPECT_TRUE(messages().empty());
}

TEST_F(FontFileTest, BadFontFilesAreReportedAndChangeNothing) {
    folder.write("empty.fnt", {});
    // The folder and the pipe exist but are no regular files. Opening a pipe that has no writer
    // would block, so a hanging test points to a missing check of the file's kind.
    std::filesystem::create_directory(folder.file("sub"));
    ::mkfifo(folder.file("pipe").c_str(), 0600);
    const std::string missing = folder.file("missing.fnt");
    // Both files exist, yet the joined text must be taken as one name and not be split at the line
    // feed.
    const std::string joined = folder.write("a.fnt", {1}) + "\n" + folder.write("b.fnt", {2});
    // Quotes, spaces and letters outside ASCII are plain parts of a name; this file has to load.
    const std::string odd = folder.write("it's \"odd\" ä.fnt", {9, 9});
    struct Case {
        std::string name;
        std::vector<Message> expected;
    };
    const Case cases[] = {
        {missing, {{"No file", missing}}},
        {folder.file("empty.fnt"), {{"No file", folder.file("empty.fnt")}}},
        {folder.file("sub"), {{"No file", folder.file("sub")}}},
        {folder.file("pipe"), {{"No file", folder.file("pipe")}}},
        {joined, {{"No file", joined}}},
        {"   ", {}},
        {"", {}},
    };
    state.set.glyphs.fill(0x5A);
    for (const Case& c : cases) {
        headless::clearMessages();
        openWith(c.name, 0);
        EXPECT_EQ(messages(), c.expected) << c.name;
        // Checked after each case, so a partly done load shows at the case that caused it.
        EXPECT_TRUE(std::all_of(state.set.glyphs.begin(), state.set.glyphs.end(), [](auto b) { return b == 0x5A; }));
    }
    headless::clearMessages();
    openWith(odd, 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(glyphRow(0, 0), 9);
}

TEST_F(FontFileTest, AVeryLargeFileIsReadOnlyAsFarAsTheSetReaches) {
    const std::string name = folder.file("huge.fnt");
    {
        // The inner block closes the stream, so the eight letters are in the file before it is
        // resized.
        std::ofstream out(name, std::ios::binary);
        out << "ABCDEFGH";
    }
    // 2 to the 32nd is 0 in a 32-bit size, so such a size would make the file look empty. The
    // added part is a hole and takes next to no disk space.
    std::filesystem::resize_file(name, std::uintmax_t{1} << 32);  // sparse 4 GiB
    selectCode(255);
    openWith(name, 0);
    EXPECT_EQ(std::string(state.set.glyphs.begin() + 2040, state.set.glyphs.end()), "ABCDEFGH");
    EXPECT_TRUE(messages().empty());
}

TEST_F(FontFileTest, SaveLimitsAtTheEndOfTheSet) {
    struct Case {
        int current;
        tk::CommandId command;
        std::size_t length;
        bool allowed;
    };
    // A save is allowed while 8 * current + length stays within 2048. From 160 the 768 bytes end
    // at 1280 + 768 = 2048 exactly; from 161 they would end at 2056.
    const Case cases[] = {
        {0, command::saveZx768, 768, true},       {0, command::saveAtari1024, 1024, true},
        {0, command::saveIbm2048, 2048, true},    {128, command::saveAtari1024, 1024, true},
        {128, command::saveIbm2048, 2048, false}, {160, command::saveZx768, 768, true},
        {161, command::saveZx768, 768, false},    {255, command::saveZx768, 768, false},
    };
    for (std::size_t i = 0; i < state.set.glyphs.size(); ++i) state.set.glyphs[i] = static_cast<std::uint8_t>(i * 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.length);
        headless::clearMessages();
        selectCode(c.current);
        // The record of dialogs grows over all cases, so a refused save is measured against the
        // count just before it.
        const std::size_t dialogsBefore = headless::dialogCalls().size();
        const std::string name =
            folder.file("save" + std::to_string(c.current) + "_" + std::to_string(c.length) + ".fnt");
        save(c.command, name);
        if (c.allowed) {
            EXPECT_TRUE(messages().empty());
            const auto written = readBytes(name);
            ASSERT_EQ(written.size(), c.length);
            EXPECT_TRUE(std::equal(written.begin(), written.end(), state.set.glyphs.begin() + 8 * c.current));
        } else {
            EXPECT_EQ(messages(), (std::vector<Message>{{"Save File", "out of size"}}));
            EXPECT_EQ(headless::dialogCalls().size(), dialogsBefore);  // checked before any dialog
            // The refused save never took its answer; left in the queue, it would name the file of
            // the next case.
            headless::clearDialogAnswers();
            EXPECT_FALSE(std::filesystem::exists(name));
        }
    }
}

TEST_F(FontFileTest, SaveDialogAndTheExtensionRule) {
    struct Case {
        std::string typed;
        std::string written;
    };
    // The ending is compared without regard to case and needs its dot: "fnt" becomes "fnt.fnt".
    // Another ending is kept and .fnt added after it.
    const Case cases[] = {
        {"ab", "ab.fnt"},
        {"font.fnt", "font.fnt"},
        {"FONT.FNT", "FONT.FNT"},
        {"Font.FnT", "Font.FnT"},
        {"x.map", "x.map.fnt"},
        {"fnt", "fnt.fnt"},
        {"name with space", "name with space.fnt"},
    };
    for (const Case& c : cases) {
        save(command::saveZx768, folder.file(c.typed));
        EXPECT_EQ(readBytes(folder.file(c.written)).size(), 768u) << c.typed;
    }
    const headless::DialogCall& call = headless::dialogCalls().back();
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.title, "Please choose file to save");
    EXPECT_EQ(call.filters, "Font (*.fnt)|*.fnt");
    // The earlier saves of the loop have already moved the last directory from "/" to this folder.
    EXPECT_EQ(call.startPath, folder.path());
    EXPECT_TRUE(messages().empty());
}

TEST_F(FontFileTest, SaveOverwritesWithoutAskingAndKeepsTheFileMode) {
    // Longer than the 2048 bytes to come, so leftovers of the old content would show in the size.
    const std::string name = folder.write("old.fnt", countingBytes(5000));
    ::chmod(name.c_str(), 0640);
    state.set.glyphs.fill(0x11);
    save(command::saveIbm2048, name);
    EXPECT_EQ(readBytes(name), std::vector<std::uint8_t>(2048, 0x11));
    struct stat info {};
    ::stat(name.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Counts the entries of the folder: a save that goes through a second file has to remove or
    // rename it before it ends.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);  // no temporary left
}

TEST_F(FontFileTest, SaveThroughASymbolicLinkWritesTheTarget) {
    const std::string target = folder.write("real.fnt", {1, 2, 3});
    // A relative target is resolved from the folder of the link, not from the current directory.
    std::filesystem::create_symlink("real.fnt", folder.file("link.fnt"));
    state.set.glyphs.fill(0x22);
    save(command::saveZx768, folder.file("link.fnt"));
    // Renaming a new file onto the link's name would replace the link itself and leave the target
    // with its old three bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.fnt")));
    EXPECT_EQ(readBytes(target), std::vector<std::uint8_t>(768, 0x22));
}

TEST_F(FontFileTest, FailedSavesAreReportedAndLeaveTheOldFile) {
    const std::string plain = folder.write("plain", {7});
    const std::string missingFolder = folder.file("no/such/folder/x");
    // The name before the slash is a file, so nothing can be created beneath it, whatever the
    // permissions.
    const std::string underFile = plain + "/x";
    std::filesystem::create_directory(folder.file("dir.fnt"));
    struct Case {
        std::string typed;
        std::string reported;
    };
    const Case cases[] = {
        {missingFolder, missingFolder + ".fnt"},
        {underFile, underFile + ".fnt"},
        {folder.file("dir.fnt"), folder.file("dir.fnt")},
    };
    for (const Case& c : cases) {
        headless::clearMessages();
        save(command::saveZx768, c.typed);
        // The message names the file with its ending added, the name that was really tried.
        EXPECT_EQ(messages(), (std::vector<Message>{{"Save file", "File Error:" + c.reported}})) << c.typed;
    }
    EXPECT_EQ(readBytes(plain), std::vector<std::uint8_t>{7});
}

TEST_F(FontFileTest, AWriteThatFailsIsReportedNotTakenForSuccess) {
    // A link to /dev/full: a device is written directly and every write fails.
    std::filesystem::create_symlink("/dev/full", folder.file("full.fnt"));
    save(command::saveZx768, folder.file("full.fnt"));
    EXPECT_EQ(messages(), (std::vector<Message>{{"Save file", "File Error:" + folder.file("full.fnt")}}));
}

TEST_F(FontFileTest, DirectoryPartEndsAtTheLastSlashOnly) {
    // The slash belongs to the part returned, and a name without one gives an empty part. A
    // backslash is an ordinary character here, so "C:\fonts\x.fnt" has no directory part.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b/c.fnt", "/a/b/"},    {"c.fnt", ""}, {"C:\\fonts\\x.fnt", ""},
        {"a\\b/c", "a\\b/"},        {"/", "/"},    {"/home/u/a\\b.fnt", "/home/u/"},
        {"/x/dir\\/", "/x/dir\\/"},
    };
    for (const auto& [name, part] : cases) EXPECT_EQ(formats::directoryPart(name), part) << name;
}

TEST_F(FontFileTest, ABackslashInASavedNameStaysInTheFileName) {
    const std::string name = folder.file("a\\b.fnt");
    state.set.glyphs.fill(0x21);
    save(command::saveZx768, name);
    save(command::saveZx768, "");  // cancelled: only its start path matters
    EXPECT_EQ(readBytes(name), std::vector<std::uint8_t>(768, 0x21));
    EXPECT_EQ(state.lastDirectory, folder.path());
    ASSERT_EQ(headless::dialogCalls().size(), 2u);
    EXPECT_EQ(headless::dialogCalls()[1].startPath, folder.path());
    EXPECT_TRUE(messages().empty());
}

TEST_F(FontFileTest, DropsLoadAtTheCurrentGlyphAndAlwaysRedraw) {
    const std::string name = folder.write("drop me.fnt", countingBytes(8, 40));
    selectCode(2);
    // The dropped name contains a space and must reach the load whole, as one file.
    headless::dropFiles(gridCanvas, name);
    run();
    EXPECT_EQ(glyphRow(2, 0), 40);
    EXPECT_EQ(headless::widgetText(dataField), "40,47,54,61,68,75,82,89");
    EXPECT_EQ(state.lastDirectory, folder.path());
    // Two names joined by a line feed name no file.
    const std::string two = name + "\n" + name;
    headless::dropFiles(gridCanvas, two);
    // An empty drop is silent: after both drops the single message is the one about the joined
    // names.
    headless::dropFiles(gridCanvas, "");
    run();
    EXPECT_EQ(messages(), (std::vector<Message>{{"No file", two}}));
}

// Has no SetUp() that starts the program: each test first makes its files and then calls start()
// with its own arguments.
class CommandLineFontTest : public ProgramTest {
protected:
    TempFolder folder;
};

TEST_F(CommandLineFontTest, OneArgumentLoadsFromGlyphZero) {
    const auto bytes = countingBytes(24, 3);
    const std::string name = folder.write("cli.fnt", bytes);
    start({name});
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), state.set.glyphs.begin()));
    EXPECT_EQ(headless::widgetText(dataField), "3,10,17,24,31,38,45,52");
    EXPECT_EQ(state.lastDirectory, folder.path());
    EXPECT_EQ(headless::imagePixel(gridImage, 14, 0), rgb(255, 255, 255));  // in the first drawing
}

TEST_F(CommandLineFontTest, TwoArgumentsLoadNothingAndSayNothing) {
    // The two arguments joined by a space would name this existing file, and row 0 would then hold
    // 1 instead of 0.
    const std::string name = folder.write("a b.fnt", countingBytes(8));
    start({folder.file("a"), "b.fnt"});
    EXPECT_EQ(glyphRow(0, 0), 0);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(CommandLineFontTest, ANameWithoutFolderLeavesLastDirectoryEmpty) {
    const std::string name = folder.write("here.fnt", {1});
    const auto previous = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is put back before the checks and
    // later tests do not inherit it.
    std::filesystem::current_path(folder.path());
    start({"here.fnt"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(glyphRow(0, 0), 1);
    EXPECT_EQ(state.lastDirectory, "");
}

TEST_F(CommandLineFontTest, AMissingFileIsReportedAndStartUpGoesOn) {
    start({"/no/such/file.fnt"});
    EXPECT_EQ(headless::messages(), (std::vector<Message>{{"No file", "/no/such/file.fnt"}}));
    EXPECT_FALSE(ended);
    // Glyph 0 is still blank, and the data field shows that start-up got as far as filling the
    // widgets.
    EXPECT_EQ(headless::widgetText(dataField), "0,0,0,0,0,0,0,0");
}
