// "Formats > Find in Binary...": the binary as a live grid from an offset,
// its steps, readings and candidates, Take as one undo step, disk images and
// the files it refuses.
#include <sys/stat.h>

#include <filesystem>

#include "d64_fixtures.h"
#include "editor/binary_browser.h"
#include "interchange_fixtures.h"
#include "model/builtin_sets.h"
#include "program_harness.h"
#include "temp_folder.h"

using fixtures::Bytes;
using headless::Message;

namespace {

// Repeatable noise: the same seed gives the same bytes in every run. Bits 23 to 30 are used
// because the low bits of such a generator repeat after short periods.
Bytes noise(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 23);
    }
    return bytes;
}

// The C64's set, its inverted half after it, 5001 bytes into noise.
Bytes dump() {
    // 5001 is no multiple of 8, so the set is found only by a search that tries offsets between
    // whole glyphs.
    Bytes bytes = noise(5001, 7);
    const auto& table = model::builtInSet(model::BuiltIn::C64Caps).table;
    bytes.insert(bytes.end(), table.begin(), table.end());
    const Bytes after = noise(9000, 9);
    bytes.insert(bytes.end(), after.begin(), after.end());
    return bytes;
}

// Starts the program for each test and drives the browser through its menu command, keys and
// buttons.
class BinaryBrowserTest : public ProgramTest {
protected:
    BinaryBrowserTest() { start(); }

    // The answer must be set first, since the command asks for the file as it runs. A disk image
    // also needs its list answer set before this call.
    void open(const std::string& name) {
        headless::answerFileDialog(name, 0);
        choose(command::findInBinary);
    }

    void key(int code) {
        headless::releaseKey(code);
        run();
    }

    // Whether the grid shows the glyphs the bytes hold from the offset, read
    // as asked, two screen pixels a dot.
    bool gridShows(const Bytes& bytes, std::size_t offset, model::BitOrder order, bool inverted) {
        std::array<std::uint8_t, 2048> rows{};
        model::glyphsAt(bytes, offset, order, inverted, rows);
        const Colour ink = state.set.ink;
        // Steps of 37 sample seven glyphs, from 0 to 222, in different rows and columns of the
        // grid.
        for (int code = 0; code < 256; code += 37) {
            for (int row = 0; row < 8; ++row) {
                for (int dot = 0; dot < 8; ++dot) {
                    // Bit 7 is the left dot whatever the order asked for, because glyphsAt has
                    // already applied order and inversion to the rows.
                    const bool set = ((rows[static_cast<std::size_t>(code * 8 + row)] >> (7 - dot)) & 1) != 0;
                    // A glyph takes 16 x 16 pixels, 16 to a row: code 37 starts at 80, 32. The
                    // added 1 samples inside the 2 x 2 dot.
                    const int x = (code % 16) * 16 + dot * 2 + 1;
                    const int y = (code / 16) * 16 + row * 2 + 1;
                    // Fails both for a set dot without ink and for ink where no dot is set.
                    if ((headless::canvasPixel(browserCanvas, x, y) == ink) != set) return false;
                }
            }
        }
        return true;
    }

    TempFolder folder;
};

TEST_F(BinaryBrowserTest, OpensAtTheBestCandidateWithItsOffsetAndReading) {
    const Bytes bytes = dump();
    open(folder.write("dump.bin", bytes));
    ASSERT_TRUE(headless::windowShown(browserWindow));
    EXPECT_EQ(headless::windowCaption(browserWindow), "Find in Binary - dump.bin");
    // The dump is 5001 + 2048 + 9000 = 16049 bytes, and 5001 is 0x1389.
    EXPECT_EQ(headless::widgetText(browserOffsetLabel), "Offset 0x001389 (5001) of 16049 bytes");
    EXPECT_EQ(headless::focusWidget(), browserCanvas);
    EXPECT_TRUE(gridShows(bytes, 5001, model::BitOrder::MsbFirst, false));
    EXPECT_FALSE(tk::isChecked(browserLsbCheck));
}

TEST_F(BinaryBrowserTest, KeysStepByAByteAGlyphOrAPageAndStopAtTheEnds) {
    const Bytes bytes = dump();
    open(folder.write("dump.bin", bytes));
    struct Step {
        int key;
        std::size_t offset;
    };
    // Left and right move 1 byte, up and down 8, a page 256 glyphs or 2048 bytes. From 905 a page
    // up would pass the start, so it stops at 0, where a further left changes nothing.
    for (const Step step :
         {Step{tk::keyRight, 5002}, Step{tk::keyDown, 5010}, Step{tk::keyPageDown, 7058}, Step{tk::keyUp, 7050},
          Step{tk::keyLeft, 7049}, Step{tk::keyPageUp, 5001}, Step{tk::keyPageUp, 2953}, Step{tk::keyPageUp, 905},
          Step{tk::keyPageUp, 0}, Step{tk::keyLeft, 0}}) {
        key(step.key);
        EXPECT_EQ(state.browser.offset, step.offset) << step.key;
        EXPECT_TRUE(gridShows(bytes, step.offset, model::BitOrder::MsbFirst, false)) << step.offset;
    }
    // Eight pages are 16384 bytes, more than the file holds, so the offset stops at 16041, the
    // last one with a whole glyph after it.
    for (int i = 0; i < 8; ++i) key(tk::keyPageDown);
    EXPECT_EQ(state.browser.offset, bytes.size() - 8);
    // The slider goes anywhere in the file, its end the last glyph.
    headless::moveSlider(browserSlider, browserSliderSteps / 2);
    run();
    // Half of the slider's way is half of 16041, rounded down to 8020.
    EXPECT_EQ(state.browser.offset, (bytes.size() - 8) / 2);
    EXPECT_TRUE(gridShows(bytes, state.browser.offset, model::BitOrder::MsbFirst, false));
}

TEST_F(BinaryBrowserTest, TheTogglesReadTheBytesOtherwise) {
    const Bytes bytes = dump();
    open(folder.write("dump.bin", bytes));
    // Only the reading changes: the grid is still expected at offset 5001.
    headless::clickButton(browserLsbCheck);
    run();
    EXPECT_TRUE(gridShows(bytes, 5001, model::BitOrder::LsbFirst, false));
    // The first box stays ticked, so this checks both readings combined.
    headless::clickButton(browserInvertCheck);
    run();
    EXPECT_TRUE(gridShows(bytes, 5001, model::BitOrder::LsbFirst, true));
}

TEST_F(BinaryBrowserTest, ACandidateOfTheListIsJumpedTo) {
    const Bytes bytes = dump();
    open(folder.write("dump.bin", bytes));
    // Moves away from the candidate the browser opened at, so the jump has to set the offset
    // itself.
    key(tk::keyPageDown);
    // The C64's set and its inverted half.
    headless::answerPictureList(1);
    headless::clickButton(browserCandidatesButton);
    run();
    ASSERT_EQ(headless::pictureListCalls().size(), 1u);
    const auto& entries = headless::pictureListCalls()[0].entries;
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "0x001389, MSB first\nscore 100, c64 codes: ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    // The second candidate lies 128 glyphs, or 1024 bytes, after the first. Choosing it sets the
    // inverted reading along with the offset.
    EXPECT_EQ(state.browser.offset, 5001u + 1024u);
    EXPECT_TRUE(state.browser.inverted);
    EXPECT_TRUE(gridShows(bytes, 5001 + 1024, model::BitOrder::MsbFirst, true));
}

TEST_F(BinaryBrowserTest, TakeCopiesFromTheCurrentGlyphOrIntoTheRangeAsOneStep) {
    const Bytes bytes = dump();
    open(folder.write("dump.bin", bytes));
    const model::GlyphBytes before = state.set.glyphs;
    selectCode(200);
    headless::clickButton(browserTakeButton);
    run();
    const auto& table = model::builtInSet(model::BuiltIn::C64Caps).table;
    for (int code = 0; code < 256; ++code) {
        // Glyph 200 gets the first glyph at the offset and 255 the 56th; the rest of the set does
        // not fit and is left out. Codes below 200 stay empty.
        const std::uint8_t expected = code < 200 ? 0 : table[static_cast<std::size_t>((code - 200) * 8)];
        EXPECT_EQ(glyphRow(code, 0), expected) << code;
    }
    // A single undo must bring back all 56 glyphs.
    choose(command::undo);
    EXPECT_EQ(state.set.glyphs, before);
    // The range, ticked, takes as many glyphs as it holds.
    headless::moveSlider(rangeBeginSlider, 65);
    headless::moveSlider(rangeEndSlider, 70);
    headless::clickButton(rangeCheck);
    run();
    headless::clickButton(browserTakeButton);
    run();
    for (int code = 60; code < 80; ++code) {
        // Both ends belong to the range: six glyphs are taken, 65 from the first at the offset,
        // and the codes around them stay empty.
        const bool taken = code >= 65 && code <= 70;
        EXPECT_EQ(glyphRow(code, 3), taken ? table[static_cast<std::size_t>((code - 65) * 8 + 3)] : 0) << code;
    }
}

TEST_F(BinaryBrowserTest, AFileOfADiskImageIsChosenFromItsDirectory) {
    // A C64 program file starts with its load address, low byte first, here 0x3000.
    Bytes program{0x00, 0x30};
    const Bytes bytes = dump();
    program.insert(program.end(), bytes.begin(), bytes.end());
    const d64_fixtures::Image image = d64_fixtures::makeImage({{"intro", noise(3000, 5)}, {"game", program}});
    headless::answerPictureList(1);
    open(folder.write("disk.d64", image.bytes));
    ASSERT_EQ(headless::pictureListCalls().size(), 1u);
    EXPECT_EQ(headless::pictureListCalls()[0].entries[1].text, "game\nprg, 16051 bytes");
    EXPECT_EQ(headless::windowCaption(browserWindow), "Find in Binary - disk.d64:game");
    // The load address counts as part of the file, so the set is found at 5001 + 2, and the list
    // gives 16051 bytes.
    EXPECT_EQ(state.browser.offset, 5003u);
    EXPECT_TRUE(gridShows(program, 5003, model::BitOrder::MsbFirst, false));
}

TEST_F(BinaryBrowserTest, WhatCannotBeBrowsedIsSaidAndNothingOpens) {
    struct Case {
        std::string name;
        Bytes bytes;
        std::string message;
    };
    // A valid image cut to 1000 bytes, to be refused for its size under the .d64 name.
    Bytes cut = d64_fixtures::makeImage({{"game", noise(100, 1)}}).bytes;
    cut.resize(1000);
    // The sizes sit just past the limits: 7 bytes is one short of a glyph, and the large file is
    // one byte over 16 MiB.
    for (const Case& c : {Case{"empty.bin", {}, "empty.bin is empty"},
                          Case{"seven.bin", Bytes(7, 1), "seven.bin is 7 bytes, less than one 8 x 8 glyph."},
                          Case{"large.bin", Bytes((std::size_t{16} << 20) + 1, 0),
                               "large.bin is larger than 16 MiB, more than any font file holds"},
                          Case{"cut.d64", cut,
                               "cut.d64: The disk image is 1000 bytes; a .d64 image is 174848 (35 tracks), 175531 "
                               "(with error bytes), 196608 (40 tracks) or 197376."}}) {
        headless::clearMessages();
        open(folder.write(c.name, c.bytes));
        // Fatal, because the next line reads the first message and there may be none.
        ASSERT_EQ(headless::messages().size(), 1u) << c.name;
        EXPECT_EQ(headless::messages()[0], (Message{"Find in Binary", c.message}));
        EXPECT_FALSE(headless::windowExists(browserWindow)) << c.name;
    }
    // Not cleared between the folder and the pipe, so both messages are checked together and in
    // order. The pipe has no writer, and opening it must not hang.
    headless::clearMessages();
    std::filesystem::create_directory(folder.file("folder"));
    open(folder.file("folder"));
    ::mkfifo(folder.file("pipe").c_str(), 0600);
    open(folder.file("pipe"));
    EXPECT_EQ(headless::messages(), (std::vector<Message>{{"Find in Binary", "folder is a folder, not a file"},
                                                          {"Find in Binary", "pipe is empty"}}));
}

}  // namespace
