/*
 * Holds tables of malformed contents, each paired with the reader it goes to and the exact message
 * expected. Most are made from a sound file by changing one thing: small builders here or in the
 * fixtures make the file, then a helper cuts it, sets a byte or passes it to a lambda that
 * overwrites a field. Checksums are made right again where the damage under test lies behind them,
 * so that the intended check answers. Functions return the lists, so the contents are built when a
 * test asks for them. Pictures for conversion have a case type of their own.
 */
#pragma once

// What users and attackers send, with the message each reader answers: the
// cases of the readers' own tests and of the command-line tool's.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "binary_font_fixtures.h"
#include "formats/bdf.h"
#include "formats/c64_program.h"
#include "formats/cpi.h"
#include "formats/format_registry.h"
#include "formats/glyph_data.h"
#include "formats/machine_fonts.h"
#include "formats/pcf.h"
#include "formats/png_sheet.h"
#include "formats/project_text.h"
#include "formats/psf.h"
#include "formats/source_code.h"
#include "formats/text_fonts.h"
#include "formats/windows_font.h"
#include "interchange_fixtures.h"

namespace bad_inputs {

using fixtures::Bytes;

// The tables fill this by position, so the order of the fields must stay.
struct BadCase {
    // Also the end of a test's name, hence a single word, unique in its list.
    std::string name;
    // A plain function pointer, which lets readers and the wrapper readAnyContent stand in the
    // same table.
    formats::Outcome<GlyphsRead> (*read)(std::span<const std::uint8_t>);
    // Takes a byte list, a finished vector or a lambda. The lambdas are used for the contents that
    // are large to make, such as 5 MiB of zeros packed with gzip.
    fixtures::CaseBytes content;
    // The whole message, numbers included, since the tests compare for equality.
    std::string error;
};

// gtest finds this by the argument's namespace and prints the name of a failing case instead of
// the raw bytes of the object.
inline void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

// Writes the four bytes of the signature and seven numbers of 32 bits, 32 bytes in all. The two
// fixed zeros are the version and the flags, the latter meaning that no Unicode table follows. The
// values are written as given, even when they contradict each other, since that is what the cases
// are for.
inline Bytes psf2Header(std::uint32_t headerSize, std::uint32_t count, std::uint32_t charSize, std::uint32_t height,
                        std::uint32_t width) {
    Bytes font{0x72, 0xB5, 0x4A, 0x86};
    for (std::uint32_t field : {0U, headerSize, 0U, count, charSize, height, width}) {
        // Lowest byte first: a header size of 32 becomes 0x20, 0, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) font.push_back(static_cast<std::uint8_t>(field >> shift));
    }
    return font;
}

// Appends count glyphs of eight bytes, whatever the header in front claims. That gap between claim
// and content is what the cases with a false count use.
inline Bytes withGlyphs(Bytes font, std::size_t count) {
    font.resize(font.size() + count * 8, 0x81);
    return font;
}

// The body is put directly before ENDFONT, so it must be empty or end with a newline. The font
// says CHARS 1 even when the body has no glyph.
inline Bytes bdf(std::string_view fontBox, std::string_view body) {
    return fixtures::bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX " + std::string(fontBox) + "\nCHARS 1\n" +
                             std::string(body) + "ENDFONT\n");
}

inline Bytes pngWithBadChecksum() {
    Bytes png = fixtures::rgbPng(8, 8, std::vector<std::uint32_t>(64, 0));
    // The closing IEND chunk is 12 bytes long: length, type and checksum of four bytes each, with
    // no data. The byte just before it is therefore the end of the chunk in front.
    png[png.size() - 12 - 1] ^= 0xFF;  // the last byte of the IDAT checksum
    return png;
}

inline Bytes pngWithBadHeaderChecksum() {
    Bytes png = fixtures::rgbPng(8, 8, std::vector<std::uint32_t>(64, 0));
    // The signature takes 8 bytes, IHDR's length and type 8 more and its data 13, so byte 29 is
    // the first of its checksum. The width, height and other fields stay sound, and only the
    // checksum can give the damage away.
    png[8 + 8 + 13] ^= 0x01;
    return png;
}

// A whole picture with a zTXt chunk of 17 MiB of text packed small, in
// front of its image data or behind it.
inline Bytes pngWithLargeText(bool beforeImage) {
    const Bytes png = fixtures::rgbPng(8, 8, std::vector<std::uint32_t>(64, 0));
    // One MiB over the 16 MiB that the expected message gives as the limit. Equal letters pack to
    // a small fraction, so the size of the file gives no hint of it.
    const Bytes text(17 << 20, 'x');
    Bytes packed(compressBound(static_cast<uLong>(text.size())));
    // Goes in as the room in packed and comes out as the length used, so packed must be cut to it
    // afterwards. compressBound gives room enough for the worst case.
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, text.data(), static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    // A zTXt chunk is a keyword, a zero byte that ends it, a zero byte for the compression method,
    // and then the packed text. The two zeros on the next line are these.
    Bytes chunk = fixtures::bytesOf("Comment");
    chunk.insert(chunk.end(), {0, 0});
    chunk.insert(chunk.end(), packed.begin(), packed.end());
    Bytes withText;
    fixtures::appendChunk(withText, "zTXt", chunk);
    // After the signature and IHDR (8 + 25 bytes), or in front of IEND.
    const std::size_t at = beforeImage ? 33 : png.size() - 12;
    // The picture is split at a border between chunks and the new chunk goes in between, so
    // everything around it stays valid. Only the text's unpacked size is left as a reason to
    // refuse the file.
    Bytes result(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
    result.insert(result.end(), withText.begin(), withText.end());
    result.insert(result.end(), png.begin() + static_cast<std::ptrdiff_t>(at), png.end());
    return result;
}

// Keeps the first keep bytes. It must not be more than there are, since resize would then add
// zeros instead of cutting.
inline Bytes truncated(Bytes bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// Eight blank rows of a glyph 8 pixels wide. ENDCHAR is left out so that a case can add it or, as
// NoEndChar does, go without it.
inline const std::string glyphRows = "BITMAP\n00\n00\n00\n00\n00\n00\n00\n00\n";

// The file starts with a load address of two bytes, low byte first, so {0x00, 0x30} is $3000 and
// complete. That case has an address but no glyph after it, and gets the other message.
inline std::vector<BadCase> badProgramInputs() {
    return {BadCase{"Empty", readC64Program, {}, "The file is too short to hold a load address."},
            BadCase{"OneByte", readC64Program, {0x00}, "The file is too short to hold a load address."},
            BadCase{"OnlyTheAddress", readC64Program, {0x00, 0x30}, "The program file holds no glyphs."}};
}

// The older format has a header of four bytes: two of signature, a mode and the glyph height. Mode
// 0 means 256 glyphs and mode 1 means 512, so 255 and 300 glyphs are too few. A height of 0 has to
// be refused as a size, before anything is counted with it. In the newer format the header gives
// its own length, and 31 bytes are one less than its 32.
inline std::vector<BadCase> badPsfInputs() {
    // The large numbers aim at sums that wrap. A header size of 0xFFFFFFF0 plus 2048 bytes of
    // glyphs is 2032 in 32 bits, which would seem to lie inside the file of 2080 bytes. Psf2Huge
    // has no glyphs at all and must be answered from its header. Packed files are unpacked once:
    // the content is then checked like any other, and a second gzip layer is refused rather than
    // followed.
    return {
        BadCase{"Empty", readPsf, {}, "The file is not a PSF console font."},
        BadCase{"NotPsf", readPsf, fixtures::bytesOf("hello"), "The file is not a PSF console font."},
        BadCase{"Psf1HeaderCut", readPsf, {0x36, 0x04, 0}, "The PSF header is cut short."},
        BadCase{"Psf1GlyphsCut", readPsf, withGlyphs({0x36, 0x04, 0, 8}, 255),
                "The font says it holds 256 glyphs, but the file ends before."},
        BadCase{"Psf1Of512Cut", readPsf, withGlyphs({0x36, 0x04, 1, 8}, 300),
                "The font says it holds 512 glyphs, but the file ends before."},
        BadCase{"Psf1ZeroHigh", readPsf, withGlyphs({0x36, 0x04, 0, 0}, 0),
                "The font's glyphs are 8 x 0 pixels; only 8 x 8 glyphs import."},
        BadCase{"Psf2HeaderCut", readPsf, truncated(psf2Header(32, 1, 8, 8, 8), 31), "The PSF header is cut short."},
        BadCase{"Psf2CountLies", readPsf, withGlyphs(psf2Header(32, 0xFFFFFFFF, 8, 8, 8), 256),
                "The font says it holds 4294967295 glyphs, but the file ends before."},
        BadCase{"Psf2NoGlyphs", readPsf, psf2Header(32, 0, 8, 8, 8), "The font holds no glyphs."},
        BadCase{"Psf2HeaderPastTheEnd", readPsf, withGlyphs(psf2Header(0xFFFFFFF0, 256, 8, 8, 8), 256),
                "The PSF header says it is 4294967280 bytes long, which cannot be."},
        BadCase{"Psf2HeaderTooSmall", readPsf, withGlyphs(psf2Header(4, 256, 8, 8, 8), 256),
                "The PSF header says it is 4 bytes long, which cannot be."},
        BadCase{"Psf2CharSizeLies", readPsf, withGlyphs(psf2Header(32, 256, 0xFFFFFFFF, 8, 8), 256),
                "The font's glyphs take 4294967295 bytes, not 8."},
        BadCase{"Psf2Huge", readPsf, psf2Header(32, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF),
                "The font's glyphs are 4294967295 x 4294967295 pixels; only 8 x 8 glyphs import."},
        BadCase{"GzipCut", readPsf, truncated(fixtures::gzipOf(withGlyphs({0x36, 0x04, 0, 8}, 256)), 30),
                "The packed data is damaged or cut short."},
        BadCase{"GzipOfNothing", readPsf, fixtures::gzipOf({}), "The file is not a PSF console font."},
        BadCase{"GzipBomb", readPsf, [] { return fixtures::gzipOf(Bytes(5 * 1024 * 1024, 0)); },
                "The file unpacks to more than a console font can hold."},
        BadCase{"GzipTwice", readPsf, fixtures::gzipOf(fixtures::gzipOf(withGlyphs({0x36, 0x04, 0, 8}, 256))),
                "The file is packed twice."}};
}

// Each glyph is sound but for the point its case names. Two cases use bytesOf directly to have no
// ENDFONT or no FONTBOUNDINGBOX, which bdf() would write. Cases with a bad font box pass an empty
// body, so that the box is the only thing to refuse.
inline std::vector<BadCase> badBdfInputs() {
    // BBX is width, height and the offsets of the lower left corner. In ShortRow a row of 16
    // pixels needs four hex digits and has two, and in TooFewRows a height of 3 meets one row. The
    // offsets go one step past the range of 16 bits, 32768 and -32769, as well as to its far
    // extremes. Code 256 is the first that does not fit into a set of 256 glyphs, so a font with
    // only that glyph counts as having none.
    return {
        BadCase{"Empty", readBdf, {}, "The file is not a BDF font."},
        BadCase{"NoEndChar", readBdf, bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nBBX 8 8 0 -1\n" + glyphRows),
                "A glyph has no ENDCHAR."},
        BadCase{"NoEndCharAtTheEnd", readBdf,
                fixtures::bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX 8 8 0 -1\nSTARTCHAR a\nENCODING 1\nBITMAP\n00\n"),
                "A glyph has no ENDCHAR."},
        BadCase{"NoBitmap", readBdf, bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nENDCHAR\n"),
                "A glyph has no BITMAP and ENDCHAR."},
        BadCase{"BadHex", readBdf, bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nBBX 8 1 0 0\nBITMAP\n0G\nENDCHAR\n"),
                "A glyph's BITMAP has a character that is not a hex digit."},
        BadCase{"ShortRow", readBdf, bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nBBX 16 1 0 0\nBITMAP\nFF\nENDCHAR\n"),
                "A glyph's BITMAP has a bad row."},
        BadCase{"TooFewRows", readBdf, bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nBBX 8 3 0 0\nBITMAP\nFF\nENDCHAR\n"),
                "A glyph's BITMAP has fewer rows than its BBX."},
        BadCase{"HugeBbx", readBdf, bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nBBX 10000 10000 0 0\nBITMAP\nENDCHAR\n"),
                "A glyph's BBX is not four sensible numbers."},
        BadCase{"NegativeBbx", readBdf, bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nBBX -8 8 0 0\nBITMAP\nENDCHAR\n"),
                "A glyph's BBX is not four sensible numbers."},
        BadCase{"HugeOffset", readBdf,
                bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nBBX 8 8 9223372036854775807 0\n" + glyphRows + "ENDCHAR\n"),
                "A glyph's BBX is not four sensible numbers."},
        // Offsets past the 16-bit metrics, down to the lowest 64-bit number,
        // are refused before any sum is made of them.
        BadCase{"LowestBottom", readBdf,
                bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nBBX 8 8 0 -9223372036854775808\n" + glyphRows + "ENDCHAR\n"),
                "A glyph's BBX is not four sensible numbers."},
        BadCase{"LowestLeft", readBdf,
                bdf("8 8 1 -1", "STARTCHAR a\nENCODING 65\nBBX 8 8 -9223372036854775808 0\n" + glyphRows + "ENDCHAR\n"),
                "A glyph's BBX is not four sensible numbers."},
        BadCase{"OffsetPast16Bits", readBdf,
                bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nBBX 8 8 32768 0\n" + glyphRows + "ENDCHAR\n"),
                "A glyph's BBX is not four sensible numbers."},
        BadCase{"FontBoxLowestOffset", readBdf, bdf("8 8 -9223372036854775808 -1", ""),
                "The FONTBOUNDINGBOX is not four sensible numbers."},
        BadCase{"FontBoxOffsetPast16Bits", readBdf, bdf("8 8 0 -32769", ""),
                "The FONTBOUNDINGBOX is not four sensible numbers."},
        BadCase{"ShortBbx", readBdf, bdf("8 8 0 -1", "STARTCHAR a\nENCODING 65\nBBX 8 8\n" + glyphRows + "ENDCHAR\n"),
                "A glyph's BBX is not four sensible numbers."},
        BadCase{"HugeFontBox", readBdf, bdf("10000 10000 0 0", ""),
                "The FONTBOUNDINGBOX is not four sensible numbers."},
        BadCase{"NegativeFontBox", readBdf, bdf("8 -8 0 0", ""), "The FONTBOUNDINGBOX is not four sensible numbers."},
        BadCase{"NoFontBox", readBdf,
                fixtures::bytesOf("STARTFONT 2.1\nSTARTCHAR a\nENCODING 1\nBITMAP\nENDCHAR\nENDFONT\n"),
                "A glyph comes before the FONTBOUNDINGBOX."},
        BadCase{"BadEncoding", readBdf, bdf("8 8 0 -1", "STARTCHAR a\nENCODING x\nBITMAP\nENDCHAR\n"),
                "A glyph's ENCODING is not a number."},
        BadCase{"NoGlyphInRange", readBdf,
                bdf("8 8 0 -1", "STARTCHAR a\nENCODING 256\nBBX 8 8 0 -1\n" + glyphRows + "ENDCHAR\n"),
                "The font has no glyph with a code from 0 to 255."},
        BadCase{"PropertiesNotEnded", readBdf, fixtures::bytesOf("STARTFONT 2.1\nSTARTPROPERTIES 1\nFOUNDRY \"x\"\n"),
                "The font's properties have no ENDPROPERTIES."}};
}

// A picture goes through its header, its checksums and its size before its pixels count, and there
// is a case for each. The signature alone is enough to be taken for a PNG, so that file is told
// about its header instead.
inline std::vector<BadCase> badPngInputs() {
    // DataCut keeps 45 bytes: 33 for signature and IHDR, 8 for the length and type of the next
    // chunk and 4 of its data. Huge and TooWide are given no pixels, so the message has to come
    // from the sides in the header, before memory is taken for them. 4104 is 4096 + 8, a multiple
    // of 8, so that it breaks the limit and not the rule for the sides.
    return {BadCase{"Empty", readPngSheet, {}, "The file is not a PNG picture."},
            BadCase{"SignatureOnly",
                    readPngSheet,
                    {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
                    "The picture's header is damaged."},
            BadCase{"BadChecksum", readPngSheet, pngWithBadChecksum(), "The picture is damaged."},
            BadCase{"BadHeaderChecksum", readPngSheet, pngWithBadHeaderChecksum(), "The picture is damaged."},
            BadCase{"DataCut", readPngSheet, truncated(fixtures::rgbPng(8, 8, std::vector<std::uint32_t>(64, 0)), 45),
                    "The picture is damaged."},
            BadCase{"LargeTextBeforeTheImage", readPngSheet, [] { return pngWithLargeText(true); },
                    "The picture's text or other extra data unpacks to more than 16 MiB, more than is read."},
            BadCase{"LargeTextAfterTheImage", readPngSheet, [] { return pngWithLargeText(false); },
                    "The picture's text or other extra data unpacks to more than 16 MiB, more than is read."},
            BadCase{"OddSides", readPngSheet, fixtures::rgbPng(9, 8, std::vector<std::uint32_t>(72, 0)),
                    "The picture is 9 x 8 pixels; its sides must be multiples of 8."},
            BadCase{"Huge", readPngSheet, fixtures::rgbPng(20000, 20000, {}),
                    "The picture is 20000 x 20000 pixels; at most 4096 x 4096 import."},
            BadCase{"TooWide", readPngSheet, fixtures::rgbPng(4104, 8, {}),
                    "The picture is 4104 x 8 pixels; at most 4096 x 4096 import."}};
}

// A number over 255 is repeated in the message as it was written, $100 or 0x1FF, not as 256 or
// 511. In DirectivesOnly the text does have numbers, $3000 and 6502, but they belong to directives
// and are not glyph data, so the answer is the same as for an empty text.
inline std::vector<BadCase> badSourceInputs() {
    return {BadCase{"Empty", readSource, {}, "There are no numbers in the text."},
            BadCase{"OverByte", readSource, fixtures::bytesOf("\t.byte $18,$100 ; code 0\n"),
                    "The number $100 is over 255."},
            BadCase{"Binary", readSource, {0x00, 0xFF, 0x10}, "There are no numbers in the text."},
            BadCase{"OverByteInInitializer", readSource,
                    fixtures::bytesOf("const int count = 2;\nconst unsigned char f[] = { 1, 0x1FF };\n"),
                    "The number 0x1FF is over 255."},
            BadCase{"DirectivesOnly", readSource, fixtures::bytesOf("\t.org $3000\n\tprocessor 6502\n"),
                    "There are no numbers in the text."}};
}

// A PCF font of little-endian numbers whose tables are, in order, the
// accelerators, metrics, bitmaps and encodings, changed by change.
template <typename Change>
Bytes pcfWith(Change change) {
    // Starts from a sound font of four glyphs, so that the one change made by the case is the only
    // fault to find.
    Bytes font =
        binary_fonts::pcfFont(binary_fonts::pcfFaceOf(fixtures::patternGlyphs(4)), {false, false, 1, 1, true, true});
    // The change gets the font and a function that gives the start of a table, read from the table
    // of contents. The function joins only the two low bytes of the offset, so 0x34, 0x01 gives
    // 308, which is enough while the font stays below 64 KiB. It reads the font at the time of the
    // call, so it follows an offset that the change has already overwritten.
    change(font, [&font](std::size_t table) {
        return static_cast<std::size_t>(font[binary_fonts::pcfOffsetField(table)] |
                                        font[binary_fonts::pcfOffsetField(table) + 1] << 8);
    });
    return font;
}

// The file starts with the signature and the number of tables, 8 bytes, followed by an entry of 16
// bytes for each table. Cutting at 40 therefore leaves two of the four entries. Byte 8 + 2 * 16 is
// the type of the third entry: with another type there the data is still in the file, but the font
// no longer has a bitmaps table.
inline std::vector<BadCase> badPcfInputs() {
    using binary_fonts::set16;
    using binary_fonts::set32;
    using TableAt = std::function<std::size_t(std::size_t)>;
    // Just the signature, with not even the number of tables after it.
    const Bytes signature{0x01, 'f', 'c', 'p'};
    // Places within a table count from its start. Bitmaps have their count at 4, the glyphs'
    // offsets from 8 and, after the four of them, the data sizes. Encodings have the lowest code
    // at 4, which 200 lifts above the highest, and the glyph numbers from 14. Glyph 50 is past the
    // four the font holds.
    return {
        BadCase{"Empty", readPcf, {}, "The file is not a PCF font."},
        BadCase{"SignatureOnly", readPcf, signature, "The PCF font's table of contents is cut short."},
        BadCase{"ContentsCut", readPcf, truncated(pcfWith([](Bytes&, const TableAt&) {}), 40),
                "The PCF font's table of contents is cut short."},
        BadCase{"CountsAllTables", readPcf, pcfWith([](Bytes& f, const TableAt&) { set32(f, 4, 0xFFFFFFFF); }),
                "The PCF font says it has 4294967295 tables, more than a font has."},
        BadCase{"TableOffsetPastTheEnd", readPcf,
                pcfWith([](Bytes& f, const TableAt&) { set32(f, binary_fonts::pcfOffsetField(2), 0xFFFFFF00); }),
                "A table of the PCF font lies past the end of the file."},
        BadCase{"TableOverTheContents", readPcf,
                pcfWith([](Bytes& f, const TableAt&) { set32(f, binary_fonts::pcfOffsetField(1), 8); }),
                "A table of the PCF font overlaps its table of contents."},
        BadCase{"TablesOverlap", readPcf, pcfWith([](Bytes& f, const TableAt& at) {
                    // Puts the start of the bitmaps four bytes into the metrics. Both tables still
                    // lie inside the file, so only a comparison of the tables with each other
                    // finds this.
                    set32(f, binary_fonts::pcfOffsetField(2), static_cast<std::uint32_t>(at(1) + 4));
                }),
                "Two tables of the PCF font overlap."},
        BadCase{"MetricsCountLies", readPcf, pcfWith([](Bytes& f, const TableAt& at) { set16(f, at(1) + 4, 0xFFFF); }),
                "The PCF font's metrics table ends before the glyphs it counts."},
        BadCase{"BitmapsCountLies", readPcf,
                pcfWith([](Bytes& f, const TableAt& at) { set32(f, at(2) + 4, 0x7FFFFFFF); }),
                "The PCF font's bitmaps table ends before the glyphs it counts."},
        BadCase{"BitmapsDataLies", readPcf,
                pcfWith([](Bytes& f, const TableAt& at) { set32(f, at(2) + 8 + 4 * 4, 0xFFFFFFFF); }),
                "The PCF font's bitmaps table ends before its glyphs' data."},
        BadCase{"GlyphPastItsBitmaps", readPcf,
                pcfWith([](Bytes& f, const TableAt& at) { set32(f, at(2) + 8, 0xFFFFFF); }),
                "A glyph of the PCF font lies outside its bitmaps."},
        BadCase{"EncodingOfAMissingGlyph", readPcf,
                pcfWith([](Bytes& f, const TableAt& at) { set16(f, at(3) + 14, 50); }),
                "An encoding of the PCF font names glyph 50, which the font does not hold."},
        BadCase{"EncodingsRangeUpsideDown", readPcf,
                pcfWith([](Bytes& f, const TableAt& at) { set16(f, at(3) + 4, 200); }),
                "The PCF font's encodings table has a range of codes that cannot be."},
        BadCase{"NoGlyphInRange", readPcf, pcfWith([](Bytes& f, const TableAt& at) {
                    // 0xFFFF says that a code has no glyph. Written over all four entries of two
                    // bytes each, it leaves a font that is well formed but reaches none of its
                    // glyphs.
                    for (std::size_t i = 0; i < 4; ++i) set16(f, at(3) + 14 + 2 * i, 0xFFFF);
                }),
                "The font has no glyph with a code from 0 to 255."},
        BadCase{"NoBitmaps", readPcf, pcfWith([](Bytes& f, const TableAt&) { set32(f, 8 + 2 * 16, 0x40); }),
                "The PCF font lacks its metrics, bitmaps or encodings table."}};
}

template <typename Change>
Bytes windowsFontWith(Change change) {
    // A version 3.0 font of four glyphs of 8 x 8. The change works on its bytes in place, at the
    // fixed offsets of the font header.
    Bytes font = binary_fonts::windowsFont({0x300, 8, 8, 0, fixtures::patternGlyphs(4)});
    change(font);
    return font;
}

template <typename Change>
Bytes fontProgramWith(Change change) {
    // Wraps a version 2.0 font into a 16-bit Windows program, so the changes here can reach the
    // program's headers and resource table as well.
    Bytes program =
        binary_fonts::fontProgram({binary_fonts::windowsFont({0x200, 8, 8, 0, fixtures::patternGlyphs(4)})});
    change(program);
    return program;
}

// In a bare font the version is at 0, the size at 2, the type at 66, and the first and last
// character at 95 and 96. The table of characters starts at 148, with an offset 2 bytes into each
// entry. In a program the field at 0x3C leads to the header at 0x40. Replacing its N by P makes
// the signature of a 32-bit program, and by X one that is unknown. 40 at 0x80 is a shift, too
// large for a 32-bit number, and 0x8007 at 0x82 turns the font type into another resource type.
inline std::vector<BadCase> badWindowsFontInputs() {
    using binary_fonts::set16;
    using binary_fonts::set32;
    // The program's parts: the NE header at 0x40, its resource table at
    // 0x80 (the alignment, then the font type's count at 0x84 and its first
    // entry at 0x8A).
    return {
        BadCase{"Empty", readWindowsFont, {}, "The file is not a Windows font."},
        BadCase{"HeaderCut", readWindowsFont, truncated(windowsFontWith([](Bytes&) {}), 100),
                "The Windows font's header is cut short."},
        BadCase{"Version1", readWindowsFont, windowsFontWith([](Bytes& f) { set16(f, 0, 0x100); }),
                "The Windows font is of version 1.0; only versions 2.0 and 3.0 import."},
        BadCase{"SizeLies", readWindowsFont, windowsFontWith([](Bytes& f) { set32(f, 2, 0xFFFFFFFF); }),
                "The Windows font says it is 4294967295 bytes long, but the file ends before."},
        BadCase{"Vector", readWindowsFont, windowsFontWith([](Bytes& f) { set16(f, 66, 1); }),
                "The Windows font is a vector font; only raster fonts import."},
        BadCase{"FirstAfterLast", readWindowsFont, windowsFontWith([](Bytes& f) { f[95] = 200; }),
                "The Windows font's first character comes after its last."},
        BadCase{"CharactersCountLies", readWindowsFont, windowsFontWith([](Bytes& f) { f[96] = 255; }),
                "The Windows font's table of characters runs past its end."},
        BadCase{"CharacterPastTheEnd", readWindowsFont,
                windowsFontWith([](Bytes& f) { set32(f, 148 + 2, 0xFFFFFFF0); }),
                "A character of the Windows font lies past its end."},
        BadCase{"Of8x16", readWindowsFont, binary_fonts::windowsFont({0x300, 8, 16, 0, Bytes(64, 1)}),
                "The font's glyphs are 8 x 16 pixels; only 8 x 8 glyphs import."},
        BadCase{"NewHeaderPastTheEnd", readWindowsFont, fontProgramWith([](Bytes& p) { set32(p, 0x3C, 0xFFFFFFF0); }),
                "The Windows program's header lies past the end of the file."},
        BadCase{"Program32Bits", readWindowsFont, fontProgramWith([](Bytes& p) { p[0x40] = 'P'; }),
                "The file is a 32-bit Windows program; only 16-bit (NE) font files import."},
        BadCase{"DosProgram", readWindowsFont, fontProgramWith([](Bytes& p) { p[0x40] = 'X'; }),
                "The file is a DOS program, not a Windows font file."},
        BadCase{"ResourceTablePastTheEnd", readWindowsFont,
                fontProgramWith([](Bytes& p) { set16(p, 0x40 + 0x24, 0xFFFF); }),
                "The font file's resource table runs past the end of the file."},
        BadCase{"ResourceCountLies", readWindowsFont, fontProgramWith([](Bytes& p) { set16(p, 0x84, 0xFFFF); }),
                "The font file's resource table runs past the end of the file."},
        BadCase{"ResourcePastTheEnd", readWindowsFont, fontProgramWith([](Bytes& p) { set16(p, 0x8A, 0xFFFF); }),
                "A font in the file lies past the end of the file."},
        BadCase{"AlignmentCannotBe", readWindowsFont, fontProgramWith([](Bytes& p) { set16(p, 0x80, 40); }),
                "The font file's resource alignment cannot be."},
        BadCase{"NoFonts", readWindowsFont, fontProgramWith([](Bytes& p) { set16(p, 0x82, 0x8007); }),
                "The Windows program holds no fonts."}};
}

template <typename Change>
Bytes cpiWith(Change change, std::vector<binary_fonts::CodePageFonts> pages = {{437, {8}}}) {
    // Without a second argument the file has one code page, 437, with one font 8 pixels high. The
    // cases about the chain ask for two pages, since with one there is no next entry to follow.
    Bytes file = binary_fonts::cpiFile(pages);
    change(file);
    return file;
}

inline std::vector<BadCase> badCodePageInputs() {
    using binary_fonts::set16;
    using binary_fonts::set32;
    // The file's parts: the count of code pages at 0x17, the first entry at
    // 0x19 (its next entry at 0x1B, its font data at 0x31), the font data
    // header at 0x35 and the first font's header at 0x3B.
    Bytes drFont = cpiWith([](Bytes& f) {
        // Replaces the eight bytes of the file's signature: the first byte and the seven
        // characters behind it, the space included. The rest of the file stays that of an ordinary
        // one, so the refusal can only rest on the signature.
        f[0] = 0x7F;
        std::copy_n("DRFONT ", 7, f.begin() + 1);
    });
    // ChainTurnsBack lets the first entry name itself, 0x19, as the next. A reader that just
    // followed the chain would read page 437 again instead of reaching 850. FontCountLies and
    // CharacterCountLies get the same message as a wrong pointer, because the size they claim is
    // checked against the end of the file. A character count of 0 lies within the file and needs
    // an answer of its own. HeaderCut keeps 10 bytes, enough for the signature but not for the
    // rest.
    return {
        BadCase{"Empty", readCodePagesOfFirst, {}, "The file is not a DOS code page file."},
        BadCase{"HeaderCut", readCodePagesOfFirst, truncated(cpiWith([](Bytes&) {}), 10),
                "The CPI file's header is cut short."},
        BadCase{"CountsAllCodePages", readCodePagesOfFirst, cpiWith([](Bytes& f) { set16(f, 0x17, 0xFFFF); }),
                "The CPI file says it holds 65535 code pages, but the file ends before."},
        BadCase{"NoCodePages", readCodePagesOfFirst, cpiWith([](Bytes& f) { set16(f, 0x17, 0); }),
                "The CPI file holds no code pages."},
        BadCase{"InformationPastTheEnd", readCodePagesOfFirst, cpiWith([](Bytes& f) { set32(f, 0x13, 0xFFFFFFFF); }),
                "The CPI file's font information lies past the end of the file."},
        BadCase{"ChainTurnsBack", readCodePagesOfFirst,
                cpiWith([](Bytes& f) { set32(f, 0x1B, 0x19); }, {{437, {8}}, {850, {8}}}),
                "The CPI file's chain of code pages is damaged."},
        BadCase{"EntryPastTheEnd", readCodePagesOfFirst,
                cpiWith([](Bytes& f) { set32(f, 0x1B, 0xFFFFFF00); }, {{437, {8}}, {850, {8}}}),
                "A code page entry of the CPI file lies past the end of the file."},
        BadCase{"FontDataPastTheEnd", readCodePagesOfFirst, cpiWith([](Bytes& f) { set32(f, 0x31, 0xFFFFFF00); }),
                "The fonts of code page 437 lie past the end of the file."},
        BadCase{"FontCountLies", readCodePagesOfFirst, cpiWith([](Bytes& f) { set16(f, 0x37, 0xFFFF); }),
                "The fonts of code page 437 lie past the end of the file."},
        BadCase{"CharacterCountLies", readCodePagesOfFirst, cpiWith([](Bytes& f) { set16(f, 0x3F, 0xFFFF); }),
                "The fonts of code page 437 lie past the end of the file."},
        BadCase{"NoCharacters", readCodePagesOfFirst, cpiWith([](Bytes& f) { set16(f, 0x3F, 0); }),
                "The 8 x 8 font of code page 437 is empty."},
        BadCase{"NotTheFontLayout", readCodePagesOfFirst, cpiWith([](Bytes& f) { set16(f, 0x35, 2); }),
                "The fonts of code page 437 are not in the FONT layout."},
        BadCase{"DrFont", readCodePagesOfFirst, drFont,
                "The file is a DR-DOS code page file of packed fonts (DRFONT), which does not import."}};
}

// Writes the label on its own line and each row below it, indented by four spaces. No blank line
// follows, so a case can append a further row, or the next label, directly.
inline std::string yaffGlyph(std::string_view label, std::size_t rows, std::string_view row = "........") {
    std::string text = std::string(label) + ":\n";
    for (std::size_t i = 0; i < rows; ++i) text += "    " + std::string(row) + "\n";
    return text;
}

// The glyph is named in the messages by its label as written, which is why 65 and 0x41 both occur.
// Where the text cannot be given to a glyph, the line number is named instead, counted from 1.
inline std::vector<BadCase> badYaffInputs() {
    // RowsOfDifferentLengths has the right number of rows, seven of 8 pixels and one of 3, so only
    // the width is wrong. A label may lack its rows in two ways, followed by a property or by the
    // end of the file, and the second must not be lost when the text runs out. 0x100 is 256, one
    // past the last code that is taken. An empty file gets that same message, as it has no glyph
    // either.
    return {
        BadCase{"Empty", readYaff, {}, "The font has no glyph with a code from 0 to 255."},
        BadCase{"NineRows", readYaff, fixtures::bytesOf(yaffGlyph("0x41", 9)),
                "The glyph 0x41 is 8 x 9 pixels; only 8 x 8 glyphs import."},
        BadCase{"SevenColumns", readYaff, fixtures::bytesOf(yaffGlyph("65", 8, ".......")),
                "The glyph 65 is 7 x 8 pixels; only 8 x 8 glyphs import."},
        BadCase{"RowsOfDifferentLengths", readYaff, fixtures::bytesOf(yaffGlyph("0x41", 7) + "    ...\n"),
                "The glyph 0x41 has rows of different lengths."},
        BadCase{"OtherInk", readYaff, fixtures::bytesOf(yaffGlyph("0x41", 8, "...##...")),
                "The glyph 0x41 has a character other than '.' and '@' in its rows."},
        BadCase{"LabelWithoutRows", readYaff, fixtures::bytesOf("0x41:\nname: x\n"), "The glyph 0x41 has no rows."},
        BadCase{"LastLabelWithoutRows", readYaff, fixtures::bytesOf(yaffGlyph("0x40", 8) + "0x41:\n"),
                "The glyph 0x41 has no rows."},
        BadCase{"StrayLine", readYaff, fixtures::bytesOf("name: x\n%%%\n"),
                "Line 2 is neither a property, a glyph's label nor a comment."},
        BadCase{"IndentedAlone", readYaff, fixtures::bytesOf("    ........\n"),
                "Line 1 is indented but belongs to no glyph or property."},
        BadCase{"OnlyPastCode255", readYaff, fixtures::bytesOf(yaffGlyph("0x100", 8)),
                "The font has no glyph with a code from 0 to 255."},
        BadCase{
            "Binary", readYaff, {0x00, 0xFF, 0x10}, "Line 1 is neither a property, a glyph's label nor a comment."}};
}

// The glyph as hexdraw writes it, with the blank line after it unless a row
// is to follow.
inline std::string drawnGlyph(std::string_view code, std::size_t rows, std::string_view row = "--------",
                              bool blankAfter = true) {
    // The first row stands on the line of the code and the others on lines of their own, each
    // after a tab: the code, a colon, a tab, a row, then a tab and a row on each further line.
    // With no rows the text would end at the colon, without a newline.
    std::string text = std::string(code) + ":";
    for (std::size_t i = 0; i < rows; ++i) text += "\t" + std::string(row) + "\n";
    return blankAfter ? text + "\n" : text;
}

// The default row has 8 dashes, so a glyph of 16 rows is 8 x 16, the size of the narrow Unifont
// glyphs.
inline std::vector<BadCase> badHexdrawInputs() {
    // RowsOfDifferentLengths switches the blank line off so that its short row still belongs to
    // the same glyph. CodeWithoutRows is written out by hand, since drawnGlyph with no rows would
    // give no newline after the colon.
    return {BadCase{"Empty", readHexdraw, {}, "The file has no glyph with a code from 0 to 255."},
            BadCase{"Unifont8x16", readHexdraw, fixtures::bytesOf(drawnGlyph("0041", 16) + drawnGlyph("0042", 16)),
                    "The font's glyphs are 8 x 16 pixels; only 8 x 8 glyphs import."},
            BadCase{"OtherInk", readHexdraw, fixtures::bytesOf(drawnGlyph("0041", 8, "---@@---")),
                    "The glyph 0041 has a character other than '-' and '#' in its rows."},
            BadCase{"RowsOfDifferentLengths", readHexdraw,
                    fixtures::bytesOf(drawnGlyph("0041", 7, "--------", false) + "\t---\n"),
                    "The glyph 0041 has rows of different lengths."},
            BadCase{"RowBeforeAnyCode", readHexdraw, fixtures::bytesOf("\t--------\n"),
                    "Line 1 is neither a glyph's code nor one of its rows."},
            BadCase{"CodeWithoutRows", readHexdraw, fixtures::bytesOf("0041:\n\n"), "The glyph 0041 has no rows."},
            BadCase{"OnlyPastCode255", readHexdraw, fixtures::bytesOf(drawnGlyph("0100", 8)),
                    "The file has no glyph with a code from 0 to 255."}};
}

// Two hex digits make one row of 8 pixels, so an 8 x 8 glyph has 16. 32 and 64 digits are the
// regular Unifont sizes, 8 x 16 and 16 x 16, and get a message with the size in pixels. Other
// counts, such as 12, are only counted.
inline std::vector<BadCase> badUnifontHexInputs() {
    // In OtherCount the first line is a whole glyph, which shows that the right line is named and
    // that one good glyph does not save the file. 110000 is one past 10FFFF, the last Unicode
    // code. A line that starts with its colon is told apart as Intel HEX instead of being called a
    // line without a code.
    return {
        BadCase{"Empty", readUnifontHex, {}, "The file has no glyph with a code from 0 to 255."},
        BadCase{"OddDigits", readUnifontHex, fixtures::bytesOf("0041:183C667E6666660\n"),
                "Line 1 has 15 hex digits, an odd number, which make no whole rows."},
        BadCase{"OtherCount", readUnifontHex, fixtures::bytesOf("0040:183C667E66666600\n0041:183C667E6666\n"),
                "Line 2 has 12 hex digits; an 8 x 8 glyph has 16."},
        BadCase{"NotHex", readUnifontHex, fixtures::bytesOf("0041:183C667E6666660G\n"),
                "Line 1 has a character that is not a hex digit."},
        BadCase{"NoColon", readUnifontHex, fixtures::bytesOf("0041 183C667E66666600\n"),
                "Line 1 is not a hex code, ':' and hex digits."},
        BadCase{"CodePastUnicode", readUnifontHex, fixtures::bytesOf("110000:183C667E66666600\n"),
                "Line 1 is not a hex code, ':' and hex digits."},
        BadCase{"IntelHex", readUnifontHex, fixtures::bytesOf(":10000000183C667E6666660000000000000000001E\n"),
                "The file is an Intel HEX file of memory, not a Unifont .hex font."},
        BadCase{"NoDigits", readUnifontHex, fixtures::bytesOf("0041:\n"), "Line 1 has no hex digits after its code."},
        BadCase{"Unifont8x16", readUnifontHex, fixtures::bytesOf("0041:" + std::string(32, '0') + "\n"),
                "The font's glyphs are 8 x 16 pixels (32 hex digits); only 8 x 8 glyphs (16 digits) import."},
        BadCase{"Unifont16x16", readUnifontHex, fixtures::bytesOf("4E00:" + std::string(64, 'F') + "\n"),
                "The font's glyphs are 16 x 16 pixels (64 hex digits); only 8 x 8 glyphs (16 digits) import."},
        BadCase{"OnlyPastCode255", readUnifontHex, fixtures::bytesOf("0100:183C667E66666600\n"),
                "The file has no glyph with a code from 0 to 255."}};
}

// Only numbers after DATA count. The 24 in the PRINT line and the line numbers themselves must not
// be taken for glyph bytes, so NoData gets the message of an empty file.
inline std::vector<BadCase> badBasicListingInputs() {
    return {
        BadCase{"Empty", readBasicListing, {}, "The file is no BASIC listing: no numbered line holds DATA."},
        BadCase{"NoData", readBasicListing, fixtures::bytesOf("10 PRINT 24\n20 GOTO 10\n"),
                "The file is no BASIC listing: no numbered line holds DATA."},
        BadCase{"OverByte", readBasicListing, fixtures::bytesOf("10 DATA 24,256\n"), "The number 256 is over 255."}};
}

inline std::vector<BadCase> badBbcSoftFontInputs() {
    // One sequence of 10 bytes: the 23, the code 65 and eight rows. Cut to 9 bytes it is no whole
    // sequence.
    const Bytes glyph = fixtures::bbcSoftFont(65, Bytes(8, 0x18));
    Bytes secondNotVdu23 = fixtures::bbcSoftFont(65, Bytes(16, 0x18));
    // Sixteen row bytes make two sequences, and byte 10 is the first of the second. The first
    // sequence is good, so the reader has to check each start and not just that of the file.
    secondNotVdu23[10] = 22;
    return {
        BadCase{"Empty", readBbcSoftFont, {}, "The file holds no VDU 23 sequence."},
        BadCase{"Cut", readBbcSoftFont, truncated(glyph, 9),
                "The file's 9 bytes are no whole number of VDU 23 sequences of 10 bytes."},
        BadCase{"NotVdu23", readBbcSoftFont, secondNotVdu23, "The sequence at byte 10 starts with 22, not VDU 23."}};
}

// Replaces one byte and keeps the length. The index is not checked, so it must lie inside the
// content.
inline Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

inline std::vector<BadCase> badPlus3Inputs() {
    // 768 bytes of CODE, 96 glyphs of eight bytes, behind a header of 128 make the 896 that the
    // messages below name.
    const Bytes file = fixtures::plus3File(Bytes(768, 0x18));
    Bytes longer = file;
    longer.push_back(0);
    // The checksum is the header's last byte, 127. Cases that change another header byte compute
    // it anew, or the checksum would be refused first. Byte 14 is the highest of the file's
    // length: 0xFF000000 + 896 = 4278190976. Byte 17 is the high byte of the CODE's length, so
    // 0x08 turns 0x0300 into 0x0800, which is 2048. The file's length can be wrong in both
    // directions, and 500 bytes still hold the whole header.
    return {BadCase{"Empty", readPlus3Code, {}, "The file is not a +3DOS file."},
            BadCase{"NotPlus3", readPlus3Code, fixtures::bytesOf("PLUS3DOX"), "The file is not a +3DOS file."},
            BadCase{"HeaderCut", readPlus3Code, truncated(file, 127), "The +3DOS header is cut short."},
            BadCase{"ChecksumWrong", readPlus3Code, withByte(file, 127, static_cast<std::uint8_t>(file[127] + 1)),
                    "The +3DOS header's checksum is wrong: the header is damaged."},
            BadCase{"FileCut", readPlus3Code, truncated(file, 500),
                    "The +3DOS header says the file is 896 bytes long, but it is 500."},
            BadCase{"FileLonger", readPlus3Code, longer,
                    "The +3DOS header says the file is 896 bytes long, but it is 897."},
            BadCase{"HugeLength", readPlus3Code, fixtures::withPlus3Checksum(withByte(file, 14, 0xFF)),
                    "The +3DOS header says the file is 4278190976 bytes long, but it is 896."},
            BadCase{"Program", readPlus3Code, fixtures::plus3File(Bytes(8, 0), 0),
                    "The +3DOS file holds a BASIC program, not CODE."},
            BadCase{"CharacterArray", readPlus3Code, fixtures::plus3File(Bytes(8, 0), 2),
                    "The +3DOS file holds a character array, not CODE."},
            BadCase{"OtherType", readPlus3Code, fixtures::plus3File(Bytes(8, 0), 7),
                    "The +3DOS file's type is 7, not CODE (3)."},
            BadCase{"CodeLengthLies", readPlus3Code, fixtures::withPlus3Checksum(withByte(file, 17, 0x08)),
                    "The +3DOS header says the CODE is 2048 bytes long, but the file holds 768 after the header."},
            BadCase{"NoCode", readPlus3Code, fixtures::plus3File({}), "The +3DOS file holds no glyphs."}};
}

// Any content through the registry's rule, nameless, as standard input
// comes: the gzip layer and the refusal of contents no format reads.
inline formats::Outcome<GlyphsRead> readAnyContent(std::span<const std::uint8_t> bytes) {
    // The empty name gives no ending to go by, so the format has to be found from the bytes alone.
    formats::Outcome<ContentRead> read = readContent(bytes, "", nullptr, {});
    if (!read.ok()) return read.problem();
    // Takes only the glyphs out of the result, so that this has the signature of a single reader
    // and fits BadCase.
    return std::move(read.value().glyphs);
}

// A zip archive's first local header for a member that claims 4 GiB packed
// and unpacked, followed by a few bytes of it.
inline Bytes zipClaiming4GiB() {
    // The signature, the version needed (2.0), no flags, method 8 for deflate, and zeros for time,
    // date and checksum: 18 bytes.
    Bytes zip{'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The packed and the unpacked size, each 0xFFFFFFFF, the largest number the four bytes can
    // hold. The content after it is only 64 bytes, so a reader that took memory by this claim
    // would be found out.
    for (int size = 0; size < 2; ++size) zip.insert(zip.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    // The length of the name, which matches the 8 letters of font.fnt, and of an extra field,
    // which is absent.
    zip.insert(zip.end(), {8, 0, 0, 0});
    const Bytes name = fixtures::bytesOf("font.fnt");
    zip.insert(zip.end(), name.begin(), name.end());
    zip.resize(zip.size() + 64, 0x5A);
    return zip;
}

// 20 x 16 pixels with two strokes of ink: two cells of 8 x 8 within a margin
// or two with a gap between them; nothing tells which.
inline Bytes pngOfAmbiguousGrid() {
    constexpr std::uint32_t width = 20;
    constexpr std::uint32_t height = 16;
    std::vector<std::uint32_t> pixels(width * height, 0);
    for (std::uint32_t y = 4; y < 12; ++y) {
        // The strokes stand in columns 4 and 15. With a margin of 2 the cells are columns 2 to 9
        // and 10 to 17. With a gap of 4 they are 0 to 7 and 12 to 19. Either way there is one
        // stroke in each cell, and both ways use up the 20 columns, so neither can be preferred.
        // Moving a stroke could make one reading win and the case would lose its point.
        for (std::uint32_t x : {4U, 15U}) pixels[y * width + x] = 0xFFFFFF;
    }
    return fixtures::rgbPng(width, height, pixels);
}

inline std::vector<BadCase> badContainerInputs() {
    // 256 glyphs of eight bytes, a raw font that is good in itself, so that in the cases using it
    // only the packing is at fault.
    const Bytes rawFont = fixtures::patternGlyphs(256);
    // The common end of the messages for containers that are recognised but not opened.
    const std::string unpackIt = " Unpack it and read the font inside.";
    // 17 MiB is just over the limit of 16 for unpacked content. GzipOfGarbage has a sound gzip
    // header of ten bytes and then bytes that are no packed data, so it fails while unpacking and
    // not at the signature. GzippedZip shows that what comes out of gzip is examined again: the
    // message is the one for the zip inside. A second gzip layer is refused, as it is by the PSF
    // reader, but an empty one is told here as unpacking to nothing.
    return {
        BadCase{"GzipBomb", readAnyContent, [] { return fixtures::gzipOf(Bytes(17 * 1024 * 1024, 0)); },
                "The file unpacks to more than 16 MiB, more than any font file holds."},
        BadCase{"GzipCut", readAnyContent, truncated(fixtures::gzipOf(rawFont), 40),
                "The packed data is damaged or cut short."},
        BadCase{"GzipOfGarbage",
                readAnyContent,
                {0x1F, 0x8B, 8,    0,    0,    0,    0,    0,    0,    3,    0xFF,
                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                "The packed data is damaged or cut short."},
        BadCase{"GzipOfNothing", readAnyContent, fixtures::gzipOf({}), "The file unpacks to nothing."},
        BadCase{"GzipTwice", readAnyContent, fixtures::gzipOf(fixtures::gzipOf(rawFont)), "The file is packed twice."},
        BadCase{"ZipOf4GiB", readAnyContent, zipClaiming4GiB(), "The file is a zip archive." + unpackIt},
        BadCase{"GzippedZip", readAnyContent, fixtures::gzipOf(zipClaiming4GiB()),
                "The file is a zip archive." + unpackIt},
        BadCase{"Xz",
                readAnyContent,
                {0xFD, '7', 'z', 'X', 'Z', 0, 0, 4, 0xE6, 0xD6, 0xB4, 0x46},
                "The file is packed with xz." + unpackIt},
        BadCase{"PngOfAmbiguousGrid", readAnyContent, pngOfAmbiguousGrid(),
                "The picture is 20 x 16 pixels, and its cells could lie in more than one way; say how with "
                "--cell WxH."}};
}

inline std::vector<BadCase> badProjectInputs() {
    // A sound project with one glyph, left without its closing brace. Each case that uses it
    // appends one more member and the brace, so the appended part is the only fault.
    const std::string start = R"({"format": "tessery project", "version": 1, "glyphs": ["00 00 00 00 00 00 00 00"])";
    // Lines and columns count from 1, and a cut is reported one past the last character. In Cut
    // the second line has 24 characters, hence column 25. In Broken the second comma is the 30th
    // character. The colour limits are met one step outside: 16 for the border, 256 and -1 for
    // colour bytes. DeepNesting opens 100000 arrays, which would use up the stack of a parser that
    // calls itself for each level without a limit.
    return {BadCase{"Empty",
                    readProjectGlyphs,
                    {},
                    "The project file is cut short: it ends at line 1, column 1 before its JSON does."},
            BadCase{"Cut", readProjectGlyphs, fixtures::bytesOf("{\n  \"format\": \"tessery pro"),
                    "The project file is cut short: it ends at line 2, column 25 before its JSON does."},
            BadCase{"Broken", readProjectGlyphs, fixtures::bytesOf("{\"format\": \"tessery project\",,}"),
                    "The project file is no valid JSON at line 1, column 30."},
            BadCase{"Newer", readProjectGlyphs, fixtures::bytesOf(R"({"format": "tessery project", "version": 2})"),
                    "The project is of version 2, newer than this tessery reads (1)."},
            BadCase{"BorderOutOfRange", readProjectGlyphs, fixtures::bytesOf(start + R"(, "screen": {"border": 16}})"),
                    "screen.border is 16, not a colour from 0 to 15."},
            BadCase{"ColourByteOutOfRange", readProjectGlyphs,
                    fixtures::bytesOf(start + R"(, "screen": {"colours": [[256]]}})"),
                    "screen.colours row 0, column 0 is 256, not a colour byte from 0 to 255."},
            BadCase{"GlyphColourOutOfRange", readProjectGlyphs, fixtures::bytesOf(start + R"(, "glyphColours": [-1]})"),
                    "glyphColours entry 0 is -1, not a colour byte from 0 to 255."},
            BadCase{"DeepNesting", readProjectGlyphs,
                    fixtures::bytesOf(std::string(100000, '[') + std::string(100000, ']')),
                    "The file is no tessery project: it is no JSON object."}};
}

// Pictures to make into characters (formats/picture_file.h): the bytes and
// the message.
struct PictureCase {
    // Names the case when a test prints it. There is no reader in this struct, since all these
    // contents go the one way of the picture conversion.
    std::string name;
    // Plain bytes rather than CaseBytes, so each content is built along with the list.
    Bytes content;
    std::string error;
};

// Does for this type what the overload for BadCase does, as gtest chooses by the argument's type.
inline void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

// An indexed picture of 8 x 8 pixels whose palette has count entries.
inline Bytes pngWithPalette(std::size_t count) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    // Width and height, 8 each. PNG numbers have their highest byte first.
    fixtures::appendBigEndian32(header, 8);
    fixtures::appendBigEndian32(header, 8);
    // Bit depth 8, colour type 3 for pixels that are palette indices, then compression, filter and
    // interlace methods, all 0.
    header.insert(header.end(), {8, 3, 0, 0, 0});
    fixtures::appendChunk(png, "IHDR", header);
    // Three bytes for each entry. PNG allows 256 entries, 768 bytes, so 300 entries give a chunk
    // of 900, longer than it may be though its checksum fits.
    fixtures::appendChunk(png, "PLTE", Bytes(count * 3, 0x40));
    // Eight rows of one filter byte and eight pixels, 72 bytes. All pixels are index 0, so they
    // stay within the palette and cannot be the reason for a refusal.
    const Bytes raw(8 * 9, 0);
    Bytes packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    // The palette has to come before the image data, as an indexed picture needs it to give its
    // pixels their colours.
    fixtures::appendChunk(png, "IDAT", packed);
    fixtures::appendChunk(png, "IEND", {});
    return png;
}

// Other kinds of picture are told by their first bytes, and where the kind is known the message
// names it. A short text such as P3 is just not a PNG.
inline std::vector<PictureCase> badPictureInputs() {
    const Bytes small = fixtures::rgbPng(16, 16, std::vector<std::uint32_t>(256, 0x352879));
    // The greatest size is 81 x 51 cells of 8 pixels, 648 x 408. 321 x 200 is within it, but 321
    // is 40 * 8 + 1. The pictures with wrong sides are given no pixels, so their headers must be
    // enough for the answer. CutShort takes off 30 bytes, the 12 of IEND and 18 before it, and is
    // told as cut short, while a wrong checksum in a picture of full length is told as damage.
    return {
        PictureCase{"NotAPicture", fixtures::bytesOf("P3\n8 8\n"), "The file is not a PNG picture."},
        PictureCase{"Gif", fixtures::bytesOf("GIF89a"),
                    "The file is a GIF picture; only PNG pictures convert (ImageMagick's convert makes one)."},
        PictureCase{"Jpeg",
                    {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'},
                    "The file is a JPEG picture; only PNG pictures convert (ImageMagick's convert makes one)."},
        PictureCase{"SignatureOnly", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "The picture's header is damaged."},
        PictureCase{"BombHeader", fixtures::rgbPng(100000, 100000, {}),
                    "The picture is 100000 x 100000 pixels; at most 648 x 408 (81 x 51 cells) convert."},
        PictureCase{"SidesNotOfCells", fixtures::rgbPng(321, 200, {}),
                    "The picture is 321 x 200 pixels; its sides must be multiples of 8 (or 384 x 272, a "
                    "screenshot with its border)."},
        PictureCase{"PaletteOver256", pngWithPalette(300),
                    "The picture is damaged: a part of it is longer than it may be, such as a palette of more "
                    "than 256 colours."},
        PictureCase{"CutShort", truncated(small, small.size() - 30), "The picture is cut short."},
        PictureCase{"BadChecksum", pngWithBadChecksum(), "The picture is damaged."}};
}

}  // namespace bad_inputs
