#pragma once

// What users and attackers send, with the message each reader answers: the
// cases of the readers' own tests and of the command-line tool's.

#include <ostream>
#include <string>
#include <vector>

#include "formats/bdf.h"
#include "formats/c64_program.h"
#include "formats/glyph_data.h"
#include "formats/png_sheet.h"
#include "formats/project_text.h"
#include "formats/psf.h"
#include "formats/source_code.h"
#include "interchange_fixtures.h"

namespace bad_inputs {

using fixtures::Bytes;

struct BadCase {
    std::string name;
    formats::Outcome<GlyphsRead> (*read)(std::span<const std::uint8_t>);
    Bytes content;
    std::string error;
};

inline void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

inline Bytes psf2Header(std::uint32_t headerSize, std::uint32_t count, std::uint32_t charSize, std::uint32_t height,
                        std::uint32_t width) {
    Bytes font{0x72, 0xB5, 0x4A, 0x86};
    for (std::uint32_t field : {0U, headerSize, 0U, count, charSize, height, width}) {
        for (int shift = 0; shift < 32; shift += 8) font.push_back(static_cast<std::uint8_t>(field >> shift));
    }
    return font;
}

inline Bytes withGlyphs(Bytes font, std::size_t count) {
    font.resize(font.size() + count * 8, 0x81);
    return font;
}

inline Bytes bdf(std::string_view fontBox, std::string_view body) {
    return fixtures::bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX " + std::string(fontBox) + "\nCHARS 1\n" +
                             std::string(body) + "ENDFONT\n");
}

inline Bytes pngWithBadChecksum() {
    Bytes png = fixtures::rgbPng(8, 8, std::vector<std::uint32_t>(64, 0));
    png[png.size() - 12 - 1] ^= 0xFF;  // the last byte of the IDAT checksum
    return png;
}

inline Bytes pngWithBadHeaderChecksum() {
    Bytes png = fixtures::rgbPng(8, 8, std::vector<std::uint32_t>(64, 0));
    png[8 + 8 + 13] ^= 0x01;
    return png;
}

// A whole picture with a zTXt chunk of 17 MiB of text packed small, in
// front of its image data or behind it.
inline Bytes pngWithLargeText(bool beforeImage) {
    const Bytes png = fixtures::rgbPng(8, 8, std::vector<std::uint32_t>(64, 0));
    const Bytes text(17 << 20, 'x');
    Bytes packed(compressBound(static_cast<uLong>(text.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, text.data(), static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    Bytes chunk = fixtures::bytesOf("Comment");
    chunk.insert(chunk.end(), {0, 0});
    chunk.insert(chunk.end(), packed.begin(), packed.end());
    Bytes withText;
    fixtures::appendChunk(withText, "zTXt", chunk);
    // After the signature and IHDR (8 + 25 bytes), or in front of IEND.
    const std::size_t at = beforeImage ? 33 : png.size() - 12;
    Bytes result(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
    result.insert(result.end(), withText.begin(), withText.end());
    result.insert(result.end(), png.begin() + static_cast<std::ptrdiff_t>(at), png.end());
    return result;
}

inline Bytes truncated(Bytes bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

inline const std::string glyphRows = "BITMAP\n00\n00\n00\n00\n00\n00\n00\n00\n";

inline std::vector<BadCase> badProgramInputs() {
    return {BadCase{"Empty", readC64Program, {}, "The file is too short to hold a load address."},
            BadCase{"OneByte", readC64Program, {0x00}, "The file is too short to hold a load address."},
            BadCase{"OnlyTheAddress", readC64Program, {0x00, 0x30}, "The program file holds no glyphs."}};
}

inline std::vector<BadCase> badPsfInputs() {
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
        BadCase{"GzipBomb", readPsf, fixtures::gzipOf(Bytes(5 * 1024 * 1024, 0)),
                "The file unpacks to more than a console font can hold."},
        BadCase{"GzipTwice", readPsf, fixtures::gzipOf(fixtures::gzipOf(withGlyphs({0x36, 0x04, 0, 8}, 256))),
                "The file is packed twice."}};
}

inline std::vector<BadCase> badBdfInputs() {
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

inline std::vector<BadCase> badPngInputs() {
    return {BadCase{"Empty", readPngSheet, {}, "The file is not a PNG picture."},
            BadCase{"SignatureOnly",
                    readPngSheet,
                    {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
                    "The picture's header is damaged."},
            BadCase{"BadChecksum", readPngSheet, pngWithBadChecksum(), "The picture is damaged."},
            BadCase{"BadHeaderChecksum", readPngSheet, pngWithBadHeaderChecksum(), "The picture is damaged."},
            BadCase{"DataCut", readPngSheet, truncated(fixtures::rgbPng(8, 8, std::vector<std::uint32_t>(64, 0)), 45),
                    "The picture is damaged."},
            BadCase{"LargeTextBeforeTheImage", readPngSheet, pngWithLargeText(true),
                    "The picture's text or other extra data unpacks to more than 16 MiB, more than is read."},
            BadCase{"LargeTextAfterTheImage", readPngSheet, pngWithLargeText(false),
                    "The picture's text or other extra data unpacks to more than 16 MiB, more than is read."},
            BadCase{"OddSides", readPngSheet, fixtures::rgbPng(9, 8, std::vector<std::uint32_t>(72, 0)),
                    "The picture is 9 x 8 pixels; its sides must be multiples of 8."},
            BadCase{"Huge", readPngSheet, fixtures::rgbPng(20000, 20000, {}),
                    "The picture is 20000 x 20000 pixels; at most 4096 x 4096 import."},
            BadCase{"TooWide", readPngSheet, fixtures::rgbPng(4104, 8, {}),
                    "The picture is 4104 x 8 pixels; at most 4096 x 4096 import."}};
}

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

inline std::vector<BadCase> badProjectInputs() {
    const std::string start = R"({"format": "tessery project", "version": 1, "glyphs": ["00 00 00 00 00 00 00 00"])";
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

}  // namespace bad_inputs
