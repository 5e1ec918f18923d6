// builtin, apply, info, render and diff on small sets made here, with their
// exit statuses; the help of every command.
#include <gtest/gtest.h>
#include <spng.h>

#include "cli_runner.h"
#include "model/builtin_sets.h"
#include "model/glyph_transforms.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Four glyphs: blank, full, full again, one pixel at the top left.
Bytes fourGlyphs() {
    // Eight bytes a glyph, top row first: bytes 8 to 23 fill glyphs 1 and 2, and byte 24 is the
    // top row of glyph 3, whose highest bit is the leftmost pixel.
    Bytes glyphs(32, 0);
    std::fill(glyphs.begin() + 8, glyphs.begin() + 24, 0xFF);
    glyphs[24] = 0x80;
    return glyphs;
}

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
};

// If the header or the pixels cannot be decoded, the picture stays 0 x 0 and the size check in
// expectPicture fails. The context reads from the caller's bytes without copying them, so they
// must live until it is freed, as they do here.
Picture decodePng(const Bytes& png) {
    spng_ctx* context = spng_ctx_new(0);
    spng_set_png_buffer(context, png.data(), png.size());
    spng_ihdr header{};
    Picture picture;
    if (spng_get_ihdr(context, &header) == 0) {
        // Widened to size_t before multiplying, so that the product is not worked out in 32 bits.
        std::vector<std::uint8_t> rgb(std::size_t{header.width} * header.height * 3);
        if (spng_decode_image(context, rgb.data(), rgb.size(), SPNG_FMT_RGB8, 0) == 0) {
            picture.width = header.width;
            picture.height = header.height;
            for (std::size_t i = 0; i < rgb.size(); i += 3) {
                // Packs red, green and blue into one number: 10, 20, 30 in hex become 0x102030,
                // the form in which the tests write colours.
                picture.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
            }
        }
    }
    spng_ctx_free(context);
    return picture;
}

// The map window's rule: each cell the glyph of its code, bit 7 leftmost, a
// set bit ink; every picture pixel repeated scale times.
Picture expectedPicture(const Bytes& glyphs, const std::vector<std::vector<int>>& cells, std::uint32_t ink,
                        std::uint32_t paper, std::uint32_t scale) {
    // Works backwards from each output pixel to its cell and glyph bit. At scale 3, x = 26 is
    // unscaled column 8, the leftmost pixel of the second cell. There must be at least one row of
    // cells, all rows must be equally long, and glyphs must hold 8 bytes for every code used.
    Picture picture;
    picture.width = static_cast<std::uint32_t>(cells[0].size()) * 8 * scale;
    picture.height = static_cast<std::uint32_t>(cells.size()) * 8 * scale;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const std::uint32_t px = x / scale;
            const std::uint32_t py = y / scale;
            const auto code = static_cast<std::size_t>(cells[py / 8][px / 8]);
            const bool set = ((glyphs[code * 8 + py % 8] >> (7 - px % 8)) & 1) != 0;
            picture.pixels.push_back(set ? ink : paper);
        }
    }
    return picture;
}

void expectPicture(const Picture& got, const Picture& expected) {
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.height, expected.height);
    // Compared inside EXPECT_TRUE, so a mismatch does not print two long lists of pixels.
    EXPECT_TRUE(got.pixels == expected.pixels);
}

TEST(Builtin, ListsTheSetsAsTheMenuNamesThem) {
    TempFolder folder;
    const CliRun run = runCli(folder, {"builtin", "--list"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "cga         IBM PC CGA\n"
              "cp866       IBM PC 866\n"
              "zxspectrum  ZX Spectrum\n"
              "zx80        ZX80\n"
              "jupiterace  Jupiter Ace\n"
              "c64         C64 CAPS\n"
              "atari       Atari XL\n"
              "microsha    Microsha(USSR)\n");
}

TEST(Builtin, WritesTheCodesTheSetFills) {
    TempFolder folder;
    // By short name or menu caption; the ZX80 table and its inverse copies.
    for (const std::string& name : {std::string("zx80"), std::string("ZX80")}) {
        const CliRun run = runCli(folder, {"builtin", name, "-o", "zx80.fnt"});
        EXPECT_EQ(run.status, 0) << run.err;
        model::CharacterSet set;
        model::loadBuiltInSet(set, model::BuiltIn::Zx80);
        // Whole files are compared, so the output must be exactly 128 glyphs long and not the full
        // set of the model.
        EXPECT_EQ(readBytes(folder.file("zx80.fnt")), Bytes(set.glyphs.begin(), set.glyphs.begin() + 1024));
    }
    const CliRun spectrum = runCli(folder, {"builtin", "ZX Spectrum", "-o", "zx.fnt"});
    EXPECT_EQ(spectrum.status, 0);
    EXPECT_EQ(readBytes(folder.file("zx.fnt")), readBytes(std::string(TESSERY_CHARSET_DATA_DIR) + "/zxspectrum.bin"));
    const CliRun unknown = runCli(folder, {"builtin", "amiga", "-o", "x.fnt"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "tessery-cli: amiga: is no built-in set; --list names them\n");
}

TEST(Builtin, APictureTakesTheSetsColours) {
    TempFolder folder;
    ASSERT_EQ(runCli(folder, {"builtin", "c64", "--range", "1-1", "-o", "a.png"}).status, 0);
    const Bytes c64 = readBytes(std::string(TESSERY_CHARSET_DATA_DIR) + "/c64.bin");
    // A blank glyph 0 stands in front so that code 1 finds its rows at bytes 8 to 15, as it does
    // in the full set.
    Bytes glyphs(16, 0);
    std::copy(c64.begin() + 8, c64.begin() + 16, glyphs.begin() + 8);
    expectPicture(decodePng(readBytes(folder.file("a.png"))), expectedPicture(glyphs, {{1}}, 0x706DEB, 0x2E2C9B, 1));
}

TEST(Apply, TransformsTheRangeInOrder) {
    TempFolder folder;
    const Bytes glyphs = countingBytes(32);
    folder.write("four.fnt", glyphs);
    const CliRun run =
        runCli(folder, {"apply", "shift-left,invert,mirror-up-down", "four.fnt", "--range", "1-2", "-o", "out.fnt"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The model's array has a fixed size, larger than the input, so the glyphs are copied to its
    // front and only the first 32 bytes are compared.
    model::GlyphBytes expected{};
    std::copy(glyphs.begin(), glyphs.end(), expected.begin());
    // The same three steps in the order of the command's list, on glyphs 1 and 2 with both ends
    // included. The command's mirror-up-down is RevertUpDown in the model.
    for (auto transform :
         {model::GlyphTransform::ShiftLeft, model::GlyphTransform::Invert, model::GlyphTransform::RevertUpDown}) {
        model::transformGlyphs(expected, {1, 2}, transform);
    }
    EXPECT_EQ(readBytes(folder.file("out.fnt")), Bytes(expected.begin(), expected.begin() + 32));
    // Makes sure that the operations changed something, since the comparison above would also hold
    // if neither side did anything.
    EXPECT_NE(readBytes(folder.file("out.fnt")), glyphs);
    // A range past the input's glyphs writes them too.
    EXPECT_EQ(runCli(folder, {"apply", "invert", "four.fnt", "--range", "5-5", "-o", "six.fnt"}).status, 0);
    Bytes six = glyphs;
    // Code 5 needs six glyphs, 48 bytes. Glyph 4 lies outside the range and stays blank, while
    // glyph 5 starts blank and is inverted to all ones.
    six.resize(48, 0);
    std::fill(six.begin() + 40, six.end(), 0xFF);
    EXPECT_EQ(readBytes(folder.file("six.fnt")), six);
}

TEST(Apply, AnUnknownOperationIsAUsageError) {
    TempFolder folder;
    folder.write("a.fnt", countingBytes(8));
    // One unknown name refuses the whole list; the valid invert before it is not carried out
    // either.
    const CliRun run = runCli(folder, {"apply", "invert,rotate", "a.fnt", "-o", "b.fnt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("'invert,rotate' is not a list of invert, clear"), std::string::npos) << run.err;
    EXPECT_FALSE(exists(folder.file("b.fnt")));
}

TEST(Info, DescribesTheGlyphsAndTheMapAsTextAndJson) {
    TempFolder folder;
    folder.write("four.fnt", fourGlyphs());
    // Three cells for a 2x2 map: the missing fourth counts as code 0, which is why the text lists
    // 0 among the codes used. The 2x1 map further down takes only the first two cells, so just
    // code 1 is used there.
    folder.write("screen.map", {1, 1, 3});
    const CliRun text = runCli(folder, {"info", "four.fnt", "--map", "screen.map", "--map-size", "2x2"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "file: four.fnt\n"
              "format: raw\n"
              "glyphs: 4 (codes 0-3)\n"
              "blank: 0 (1)\n"
              "repeats: 2 of 1\n"
              "ink per glyph:\n"
              "    0:  0 64 64  1\n"
              "map: 2x2\n"
              "map uses: 0-1, 3 (3)\n"
              "glyphs the map never uses: 2 (1)\n");
    const CliRun json =
        runCli(folder, {"info", "-", "--json", "--map", "screen.map", "--map-size", "2x1"}, folder.file("four.fnt"));
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"file\":\"standard input\",\"format\":\"raw\",\"glyphs\":4,\"first\":0,\"blank\":[0],"
              "\"repeats\":[{\"code\":2,\"of\":1}],\"ink\":[0,64,64,1],"
              "\"map\":{\"columns\":2,\"rows\":1,\"used\":[1],\"unused\":[0,2,3]}}\n");
}

TEST(Info, NamesTheFormatReadAndFailsOnBadFiles) {
    TempFolder folder;
    folder.write("four.fnt", fourGlyphs());
    // A PSF version 1 font has 256 or 512 glyphs, so the four glyphs come back as 256.
    ASSERT_EQ(runCli(folder, {"convert", "four.fnt", "-o", "four.psf", "--to", "psf1"}).status, 0);
    const CliRun psf = runCli(folder, {"info", "four.psf", "--json"});
    EXPECT_NE(psf.out.find("\"format\":\"psf1\",\"glyphs\":256"), std::string::npos) << psf.out;
    // A file that cannot be read gives 3, whether it is the font or the map. A bad map size, or a
    // map without a size, gives 2.
    EXPECT_EQ(runCli(folder, {"info", "missing.psf"}).status, 3);
    EXPECT_EQ(runCli(folder, {"info", "four.fnt", "--map", "missing.map", "--map-size", "2x2"}).status, 3);
    const CliRun size = runCli(folder, {"info", "four.fnt", "--map", "four.fnt", "--map-size", "82x2"});
    EXPECT_EQ(size.status, 2);
    EXPECT_NE(size.err.find("'82x2' is not a map size"), std::string::npos) << size.err;
    EXPECT_EQ(runCli(folder, {"info", "four.fnt", "--map", "four.fnt"}).status, 2);
}

TEST(Render, DrawsTextAsTheMapWindowDrawsCells) {
    TempFolder folder;
    // The four glyphs at the codes of "ABCD".
    Bytes set(65 * 8, 0);
    // 'A' is code 65, so 65 blank glyphs come first and the four land on codes 65 to 68. The text
    // BDCA then draws full, single pixel, full, blank, an order that would show up cells drawn in
    // the wrong place.
    const Bytes four = fourGlyphs();
    set.insert(set.end(), four.begin(), four.end());
    folder.write("letters.fnt", set);
    const CliRun run = runCli(
        folder, {"render", "letters.fnt", "--text", "BDCA", "-o", "line.png", "--ink", "102030", "--paper", "C0C0C0"});
    EXPECT_EQ(run.status, 0) << run.err;
    expectPicture(decodePng(readBytes(folder.file("line.png"))),
                  expectedPicture(set, {{'B', 'D', 'C', 'A'}}, 0x102030, 0xC0C0C0, 1));
}

TEST(Render, DrawsAMapAtAScale) {
    TempFolder folder;
    folder.write("four.fnt", fourGlyphs());
    // Three columns of two rows; the map file's last cell is missing and
    // holds code 0.
    folder.write("screen.map", {3, 1, 0, 2, 3});
    // With -o - the PNG goes to standard output and is decoded from the caught bytes. No colours
    // are given, so the picture must be white on black, and 3 x 2 cells at scale 3 make 72 x 48
    // pixels.
    const CliRun run =
        runCli(folder, {"render", "four.fnt", "--map", "screen.map", "--map-size", "3x2", "--scale", "3", "-o", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    expectPicture(decodePng(Bytes(run.out.begin(), run.out.end())),
                  expectedPicture(fourGlyphs(), {{3, 1, 0}, {2, 3, 0}}, 0xFFFFFF, 0x000000, 3));
}

TEST(Render, NeedsOneThingToDraw) {
    TempFolder folder;
    folder.write("four.fnt", fourGlyphs());
    folder.write("screen.map", {1});
    // Neither a text nor a map, both at once, or no output: each is a usage error. Only the
    // missing font gives 3.
    EXPECT_EQ(runCli(folder, {"render", "four.fnt", "-o", "a.png"}).status, 2);
    EXPECT_EQ(
        runCli(folder, {"render", "four.fnt", "--text", "A", "--map", "screen.map", "--map-size", "1x1", "-o", "a.png"})
            .status,
        2);
    EXPECT_EQ(runCli(folder, {"render", "four.fnt", "--text", "A"}).status, 2);
    EXPECT_EQ(runCli(folder, {"render", "missing.fnt", "--text", "A", "-o", "a.png"}).status, 3);
    EXPECT_FALSE(exists(folder.file("a.png")));
}

// A picture too large to make is refused before its pixels are made: the
// whole map at the largest scale, and a text too long for one line.
TEST(Render, RefusesAPictureTooLargeToMake) {
    TempFolder folder;
    folder.write("four.fnt", fourGlyphs());
    // 80 x 50 cells of 8 pixels at scale 64 give the 40960 x 25600 of the message.
    folder.write("screen.map", Bytes(80 * 50, 1));
    const CliRun map = runCli(
        folder, {"render", "four.fnt", "--map", "screen.map", "--map-size", "80x50", "--scale", "64", "-o", "a.png"});
    EXPECT_EQ(map.status, 4);
    EXPECT_NE(map.err.find("a.png: The picture cannot be made: 40960 x 25600 pixels are too many."), std::string::npos)
        << map.err;
    // 8193 characters are 65544 pixels wide and refused; the 8192 below make 65536 and still pass,
    // so the two calls mark the limit from both sides.
    const CliRun text = runCli(folder, {"render", "four.fnt", "--text", std::string(8193, 'A'), "-o", "a.png"});
    EXPECT_EQ(text.status, 4) << text.err;
    // Has to come before the last call, which does write a.png.
    EXPECT_FALSE(exists(folder.file("a.png")));
    EXPECT_EQ(runCli(folder, {"render", "four.fnt", "--text", std::string(8192, 'A'), "-o", "a.png"}).status, 0);
}

TEST(Diff, NamesTheCodesThatDifferLikeCmp) {
    TempFolder folder;
    folder.write("a.fnt", fourGlyphs());
    Bytes changed = fourGlyphs();
    // Byte 2 is the third row of glyph 0, and byte 30 = 3 * 8 + 6 is the seventh row of glyph 3.
    // Glyphs 1 and 2 stay equal, which the run with --range 1-2 relies on.
    changed[2] = 0x18;
    changed[30] = 0x01;
    folder.write("b.fnt", changed);
    ASSERT_EQ(runCli(folder, {"convert", "a.fnt", "-o", "a.bdf"}).status, 0);
    // The same glyphs in another format are no difference.
    const CliRun same = runCli(folder, {"diff", "a.fnt", "a.bdf"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "");
    const CliRun differ = runCli(folder, {"diff", "a.bdf", "-"}, folder.file("b.fnt"));
    // As with cmp, 0 means equal and 1 means different, so a script can tell a difference from a
    // failure, which gives 2 or 3.
    EXPECT_EQ(differ.status, 1);
    EXPECT_EQ(differ.out,
              "0: 00 00 00 00 00 00 00 00 | 00 00 18 00 00 00 00 00\n"
              "3: 80 00 00 00 00 00 00 00 | 80 00 00 00 00 00 01 00\n");
    EXPECT_EQ(runCli(folder, {"diff", "a.fnt", "b.fnt", "--range", "1-2"}).status, 0);
    EXPECT_EQ(runCli(folder, {"diff", "a.fnt", "missing.fnt"}).status, 3);
    EXPECT_EQ(runCli(folder, {"diff", "a.fnt"}).status, 2);
}

TEST(Help, EveryCommandHasItsUsage) {
    TempFolder folder;
    for (const char* command : {"convert", "builtin", "apply", "info", "render", "diff", "export-screen"}) {
        const CliRun run = runCli(folder, {command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(std::string("Usage: tessery-cli ") + command), std::string::npos) << run.out;
    }
    const CliRun version = runCli(folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix and leaves the version number open.
    EXPECT_EQ(version.out.rfind("tessery-cli ", 0), 0U);
}

}  // namespace
