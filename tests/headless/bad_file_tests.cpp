// Font and map files as a user meets them: odd sizes, folders, pipes, odd
// names, and saves that cannot succeed. Every failure gets its message, a
// failed save leaves the old file as it was, and a failed load changes no
// glyph and no map cell.

#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>

#include "editor/command_ids.h"
#include "editor/handles.h"
#include "program_harness.h"
#include "temp_folder.h"

using headless::Message;

namespace {

// The filter decides what command::open loads: glyphs under this one, the map under the next.
constexpr int fontFilter = 0;
constexpr int mapFilter = 1;

}  // namespace

// Starts the program with known glyphs and keeps copies of them and of the map, against which the
// tests compare after a load or save.
class BadFileTest : public ProgramTest {
protected:
    void SetUp() override {
        start();
        // The value wraps at 256, so glyph 1 begins with 8 and neighbouring bytes differ; a byte
        // that is moved or overwritten shows.
        for (std::size_t i = 0; i < state.set.glyphs.size(); ++i) state.set.glyphs[i] = static_cast<std::uint8_t>(i);
        glyphsBefore = state.set.glyphs;
        mapBefore = state.map;
    }

    // Loads a file through the menu. Old messages go first, so that those left afterwards belong
    // to this load, and the dialog's answer must be in place before run() handles the command.
    void open(const std::string& name, int filter) {
        headless::clearMessages();
        headless::answerFileDialog(name, filter);
        headless::chooseMenu(command::open);
        run();
    }

    // Saves in the same way; the name is what the user types, to which the program may add an
    // extension.
    void save(tk::CommandId command, const std::string& name) {
        headless::clearMessages();
        headless::answerFileDialog(name, 0);
        headless::chooseMenu(command);
        run();
    }

    bool unchanged() const { return state.set.glyphs == glyphsBefore && state.map == mapBefore; }

    TempFolder folder;
    model::GlyphBytes glyphsBefore{};
    model::ScreenMap mapBefore{};
};

TEST_F(BadFileTest, LoadsOfEverySizeReadOnlyWhatFits) {
    // Sizes on both sides of the limits: a full set is 256 glyphs of 8 bytes, 2048 in all, and the
    // map shown takes 960.
    const std::size_t sizes[] = {1, 3, 2047, 2048, 2049, 5000};
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        // The size before has overwritten both, so each round starts again from the known state.
        state.set.glyphs = glyphsBefore;
        state.map = mapBefore;
        const auto bytes = countingBytes(size, 200);
        const std::string name = folder.write("sized " + std::to_string(size), bytes);

        open(name, fontFilter);
        const std::size_t fontRead = std::min<std::size_t>(size, 2048);
        // Past the end of a short file the old glyphs stay: with 3 bytes, bytes 0 to 2 are the
        // file's and byte 3 is still 3.
        for (std::size_t i = 0; i < 2048; ++i)
            ASSERT_EQ(state.set.glyphs[i], i < fontRead ? bytes[i] : glyphsBefore[i]);

        open(name, mapFilter);  // 40 x 24 cells
        const std::size_t mapRead = std::min<std::size_t>(size, 960);
        for (std::size_t i = 0; i < 960; ++i) {
            // The file runs row by row but the cells are stored by column, mapMaxRows apart: byte
            // 41 belongs to x 1, y 1. Cells the file does not reach keep their starting value, x +
            // y.
            const int x = static_cast<int>(i % 40);
            const int y = static_cast<int>(i / 40);
            ASSERT_EQ(state.map.cells[static_cast<std::size_t>(x) * model::mapMaxRows + y],
                      i < mapRead ? bytes[i] : x + y);
        }
        EXPECT_TRUE(headless::messages().empty());
    }
}

TEST_F(BadFileTest, AHugeSparseFileIsReadWithoutReadingItAll) {
    const std::string name = folder.file("huge");
    {
        // The inner block closes the stream, so the eight bytes are in the file before it is
        // resized.
        std::ofstream out(name, std::ios::binary);
        out << "tessery!";
    }
    // Grows the file to 4 GiB without writing the added bytes.
    std::filesystem::resize_file(name, std::uintmax_t{4} << 30);
    open(name, fontFilter);
    EXPECT_EQ(std::string(state.set.glyphs.begin(), state.set.glyphs.begin() + 8), "tessery!");
    EXPECT_EQ(glyphRow(1, 0), 0);  // the sparse rest reads as zero bytes
    open(name, mapFilter);
    EXPECT_EQ(state.map.cells[0], 't');
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(BadFileTest, FailedLoadsChangeNothing) {
    folder.write("empty", {});
    std::filesystem::create_directory(folder.file("a folder"));
    ::mkfifo(folder.file("pipe").c_str(), 0600);
    const std::string missing = folder.file("not here");
    // Two files that exist, joined by a line feed: the load must treat this as one name, which
    // does not exist, and read neither.
    const std::string twoNames = folder.write("one", {1}) + "\n" + folder.write("two", {2});
    struct Case {
        std::string name;
        int filter;
        std::vector<Message> expected;
    };
    // The two loads differ: for glyphs an empty file or a pipe is reported as "No file", while for
    // the map it is opened, yields nothing and leaves the cells alone without a message.
    const Case cases[] = {
        {folder.file("empty"), fontFilter, {{"No file", folder.file("empty")}}},
        {folder.file("a folder"), fontFilter, {{"No file", folder.file("a folder")}}},
        {folder.file("pipe"), fontFilter, {{"No file", folder.file("pipe")}}},
        {missing, fontFilter, {{"No file", missing}}},
        {twoNames, fontFilter, {{"No file", twoNames}}},
        {folder.file("a folder"), mapFilter, {{"Open File", "unable to open:" + folder.file("a folder")}}},
        {missing, mapFilter, {{"Open File", "unable to open:" + missing}}},
        {folder.file("empty"), mapFilter, {}},
        {folder.file("pipe"), mapFilter, {}},  // a pipe without a writer reads as empty, and nothing hangs
    };
    for (const Case& c : cases) {
        open(c.name, c.filter);
        EXPECT_EQ(headless::messages(), c.expected) << c.name << " filter " << c.filter;
        EXPECT_TRUE(unchanged()) << c.name << " filter " << c.filter;
    }
}

TEST_F(BadFileTest, NamesWithSpacesQuotesLineFeedsAndNonAscii) {
    const std::string names[] = {"with space.fnt", "it's \"quoted\".fnt", "line\nfeed.fnt", "Übergrößenträger ✓.fnt",
                                 " leading and trailing "};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        state.set.glyphs.fill(0x33);
        const std::string path = folder.file(name);
        save(command::saveZx768, path);
        EXPECT_TRUE(headless::messages().empty());
        // The extension is added unless the name already ends in it, so the last name gets ".fnt"
        // after its trailing space.
        const std::string written = path.size() >= 4 && path.substr(path.size() - 4) == ".fnt" ? path : path + ".fnt";
        EXPECT_EQ(readBytes(written), std::vector<std::uint8_t>(768, 0x33));
        // Cleared between save and load, so that any 0x33 found afterwards came from the file.
        state.set.glyphs.fill(0);
        open(written, fontFilter);
        // 768 bytes are 96 glyphs: the last byte read is row 7 of glyph 95, and glyph 96 stays
        // zero.
        EXPECT_EQ(glyphRow(95, 7), 0x33);
        EXPECT_EQ(glyphRow(96, 0), 0);
        EXPECT_TRUE(headless::messages().empty());
    }
}

TEST_F(BadFileTest, FailedSavesKeepTheOldFile) {
    const std::string plain = folder.write("plain.fnt", {9, 9, 9});
    std::filesystem::create_directory(folder.file("taken.fnt"));
    struct Case {
        tk::CommandId command;
        std::string typed;
        std::string reported;
    };
    // A folder that does not exist, a plain file used as a folder, and a folder sitting at the
    // target's name. The message must name the path with its extension added, not the one typed.
    const Case cases[] = {
        {command::saveIbm2048, folder.file("missing/x"), folder.file("missing/x.fnt")},
        {command::saveIbm2048, plain + "/x", plain + "/x.fnt"},
        {command::saveIbm2048, folder.file("taken"), folder.file("taken.fnt")},
        {command::saveCharacterMap, plain + "/m", plain + "/m.map"},
    };
    for (const Case& c : cases) {
        save(c.command, c.typed);
        EXPECT_EQ(headless::messages(), (std::vector<Message>{{"Save file", "File Error:" + c.reported}})) << c.typed;
    }
    EXPECT_EQ(readBytes(plain), (std::vector<std::uint8_t>{9, 9, 9}));
    EXPECT_TRUE(unchanged());
}

TEST_F(BadFileTest, ASaveOntoAFullFileSystemKeepsTheOldFile) {
    const std::string mountPoint = folder.file("small");
    std::filesystem::create_directory(mountPoint);
    // A file system of 16 KiB can be filled in moments; without the right to mount, the test is
    // skipped.
    if (::mount("tessery-test", mountPoint.c_str(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const std::string old = mountPoint + "/old.fnt";
    {
        std::ofstream out(old, std::ios::binary);
        out << std::string(1000, 'o');
    }
    {
        // Fill the rest of the file system.
        std::ofstream filler(mountPoint + "/filler", std::ios::binary);
        const std::string block(512, 'f');
        // Up to 32 KiB, twice what the file system holds, so writing fails before the count runs
        // out. Each block is flushed so that the failure shows at once and ends the loop.
        for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
    }
    save(command::saveIbm2048, old);
    const std::vector<Message>& messages = headless::messages();
    // Contents and file count are taken before unmounting, which takes the files away, and checked
    // after it, so that a failed check does not leave the mount behind.
    const std::vector<std::uint8_t> kept = readBytes(old);
    const auto leftovers = std::distance(std::filesystem::directory_iterator(mountPoint), {});
    ::umount(mountPoint.c_str());
    EXPECT_EQ(messages, (std::vector<Message>{{"Save file", "File Error:" + old}}));
    EXPECT_EQ(kept, std::vector<std::uint8_t>(1000, 'o'));
    EXPECT_EQ(leftovers, 2);  // old.fnt and the filler: no temporary file left behind
}

TEST_F(BadFileTest, SavesThroughSymbolicLinks) {
    const std::string target = folder.write("target.fnt", {1});
    std::filesystem::create_symlink(target, folder.file("absolute.fnt"));
    std::filesystem::create_directory(folder.file("sub"));
    // A relative target is resolved from the link's own folder, sub, not from the program's
    // working folder.
    std::filesystem::create_symlink("../target.fnt", folder.file("sub/relative.fnt"));
    std::filesystem::create_symlink("nowhere.fnt", folder.file("dangling.fnt"));
    state.set.glyphs.fill(0x44);
    save(command::saveZx768, folder.file("absolute.fnt"));
    EXPECT_EQ(readBytes(target), std::vector<std::uint8_t>(768, 0x44));
    state.set.glyphs.fill(0x55);
    save(command::saveZx768, folder.file("sub/relative.fnt"));
    EXPECT_EQ(readBytes(target), std::vector<std::uint8_t>(768, 0x55));
    // The link points to nothing yet, so the save has to create the file it names.
    save(command::saveZx768, folder.file("dangling.fnt"));
    EXPECT_EQ(readBytes(folder.file("nowhere.fnt")), std::vector<std::uint8_t>(768, 0x55));
    // A save that renamed a new file over the link would leave a plain file here and the target
    // unchanged.
    for (const char* link : {"absolute.fnt", "sub/relative.fnt", "dangling.fnt"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file(link))) << link;
    }
    EXPECT_TRUE(headless::messages().empty());
}
