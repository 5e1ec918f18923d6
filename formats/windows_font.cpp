/*
 * Reads the 8 x 8 glyphs of a Windows raster font, given as a bare font resource or inside an NE
 * program. The first two bytes pick the path: a program is first cut into its font resources, and
 * both paths then pass checkedHeader before glyphsOf. That order matters, since glyphsOf reads the
 * table of characters without checking its bounds again. The first problem met ends the read and
 * is handed up as the Outcome. The format entry at the end joins the reader to a stricter test of
 * content.
 */
#include "formats/windows_font.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "formats/binary_fields.h"
#include "formats/file_format.h"

namespace {

using fields::ByteSpan;
using fields::fits;
using fields::littleEndian16;
using fields::littleEndian32;

// The table of characters starts right after the header, so the two sizes are also the offsets of
// its first entry.
constexpr std::size_t version2HeaderBytes = 118;
constexpr std::size_t version3HeaderBytes = 148;
constexpr std::uint16_t version2 = 0x200;
constexpr std::uint16_t version3 = 0x300;
constexpr std::uint16_t vectorType = 0x0001;
constexpr std::uint16_t fontResource = 0x8008;
// A 16-bit value shifted by at most 16 stays below 2^32, so the 64-bit sums of the range checks
// have ample room.
constexpr std::uint16_t largestAlignmentShift = 16;

// The fields of a font resource's header that the read needs.
struct FontHeader {
    std::uint16_t version = 0;
    std::uint32_t size = 0;
    std::uint16_t type = 0;
    std::uint16_t pixelWidth = 0;  // 0 for a font of varying widths
    std::uint16_t pixelHeight = 0;
    std::uint16_t widest = 0;
    std::uint8_t firstChar = 0;
    std::uint8_t lastChar = 0;

    // Takes each version but 2.0 for 3.0, so the version has to be checked before this or
    // entryBytes is relied on.
    std::size_t headerBytes() const { return version == version2 ? version2HeaderBytes : version3HeaderBytes; }
    // An entry is a 2-byte width and then the offset of the glyph's bytes, 2 bytes long in version
    // 2.0 and 4 in 3.0.
    std::size_t entryBytes() const { return version == version2 ? 4 : 6; }
    // Both ends count: 32 to 126 gives 95. A first character after the last would wrap round to a
    // huge number, which checkedHeader rules out beforehand.
    std::size_t characters() const { return std::size_t{lastChar} - firstChar + 1; }
    int faceWidth() const { return pixelWidth != 0 ? pixelWidth : widest; }
    std::string faceSize() const { return std::to_string(faceWidth()) + " x " + std::to_string(pixelHeight); }
    bool isEightByEight() const { return pixelHeight == 8 && faceWidth() == 8; }
};

// Reads as far as byte 96 without a check, so the caller must first know that version2HeaderBytes
// are there. The values stand in the order of FontHeader's fields.
FontHeader headerOf(ByteSpan bytes) {
    return {littleEndian16(bytes, 0),
            littleEndian32(bytes, 2),
            littleEndian16(bytes, 66),
            littleEndian16(bytes, 86),
            littleEndian16(bytes, 88),
            littleEndian16(bytes, 93),
            bytes[95],
            bytes[96]};
}

// The high byte is the major version and the low byte the minor one: 0x300 gives "3.0", 0x30A
// gives "3.10".
std::string versionText(std::uint16_t version) {
    return std::to_string(version >> 8) + "." + std::to_string(version & 0xFF);
}

// The header, once every count in it is known to fit the resource.
formats::Outcome<FontHeader> checkedHeader(ByteSpan bytes) {
    if (bytes.size() < version2HeaderBytes) return readError("The Windows font's header is cut short.");
    const FontHeader header = headerOf(bytes);
    if (header.version != version2 && header.version != version3) {
        return readError("The Windows font is of version " + versionText(header.version) +
                         "; only versions 2.0 and 3.0 import.");
    }
    // Only a font larger than its bytes fails. One from a program may be followed by spare bytes,
    // as the resource's length is a multiple of 1 << shift.
    if (header.size > bytes.size()) {
        return readError("The Windows font says it is " + std::to_string(header.size) +
                         " bytes long, but the file ends before.");
    }
    // The first check proved only the shorter header; one of version 3.0 needs 148 bytes.
    if (header.size < header.headerBytes()) return readError("The Windows font's header is cut short.");
    if ((header.type & vectorType) != 0)
        return readError("The Windows font is a vector font; only raster fonts import.");
    if (header.firstChar > header.lastChar)
        return readError("The Windows font's first character comes after its last.");
    // For version 3.0 and characters 32 to 126 the table takes 95 * 6 = 570 bytes after the
    // header's 148, so the font must be at least 718 bytes long.
    if (!fits(bytes.first(header.size), header.headerBytes(), header.characters() * header.entryBytes())) {
        return readError("The Windows font's table of characters runs past its end.");
    }
    return header;
}

// The glyphs of an 8 x 8 face, whose characters (of a font of varying
// widths, 8 at most) are each one column of 8 bytes, a byte a row.
formats::Outcome<GlyphsRead> glyphsOf(ByteSpan bytes, const FontHeader& header) {
    // Offsets in the table count from the font's own start, and the size in its header bounds
    // them, not the bytes that may follow.
    const ByteSpan font = bytes.first(header.size);
    GlyphsRead read;
    // Codes below firstChar stay blank, so that a glyph's place is its code: a last character of
    // 126 makes 127 glyphs.
    read.glyphs.assign((std::size_t{header.lastChar} + 1) * glyphBytes, 0);
    for (std::size_t i = 0; i < header.characters(); ++i) {
        const std::size_t entry = header.headerBytes() + i * header.entryBytes();
        const std::uint16_t width = littleEndian16(font, entry);
        const std::uint64_t offset =
            header.version == version2 ? littleEndian16(font, entry + 2) : littleEndian32(font, entry + 2);
        // The header's width is only a claim about the characters, so each one is checked; a wider
        // one would need more than one column.
        if (width > 8) return readError("A character of the Windows font is wider than its face.");
        if (!fits(font, offset, width == 0 ? 0 : glyphBytes)) {
            return readError("A character of the Windows font lies past its end.");
        }
        // Clears the bits right of the character: for a width of 5, 0xFF00 >> 5 is 0x07F8, whose
        // low byte 0xF8 keeps the five leftmost pixels.
        const auto mask = static_cast<std::uint8_t>(0xFF00 >> width);
        const std::size_t code = header.firstChar + i;
        for (std::size_t row = 0; row < glyphBytes && width > 0; ++row) {
            read.glyphs[code * glyphBytes + row] = font[static_cast<std::size_t>(offset) + row] & mask;
        }
    }
    return read;
}

formats::Outcome<GlyphsRead> readFontResource(ByteSpan bytes) {
    formats::Outcome<FontHeader> header = checkedHeader(bytes);
    if (!header.ok()) return header.problem();
    if (!header.value().isEightByEight()) {
        return readError("The font's glyphs are " + header.value().faceSize() + " pixels; only 8 x 8 glyphs import.");
    }
    return glyphsOf(bytes, header.value());
}

// The font resources of an NE program, each its own bytes.
formats::Outcome<std::vector<ByteSpan>> fontResources(ByteSpan bytes) {
    if (!fits(bytes, 0, 0x40)) return readError("The Windows program's header is cut short.");
    const std::uint32_t newHeader = littleEndian32(bytes, 0x3C);
    if (!fits(bytes, newHeader, 0x40)) return readError("The Windows program's header lies past the end of the file.");
    if (bytes[newHeader] == 'P' && bytes[newHeader + 1] == 'E') {
        return readError("The file is a 32-bit Windows program; only 16-bit (NE) font files import.");
    }
    if (bytes[newHeader] != 'N' || bytes[newHeader + 1] != 'E') {
        return readError("The file is a DOS program, not a Windows font file.");
    }
    // The table's offset counts from the NE header, not from the start of the file.
    std::uint64_t at = std::uint64_t{newHeader} + littleEndian16(bytes, newHeader + 0x24);
    const std::string pastTheEnd = "The font file's resource table runs past the end of the file.";
    if (!fits(bytes, at, 2)) return readError(pastTheEnd);
    const std::uint16_t shift = littleEndian16(bytes, static_cast<std::size_t>(at));
    if (shift > largestAlignmentShift) return readError("The font file's resource alignment cannot be.");
    std::vector<ByteSpan> fonts;
    // A block is 8 bytes and then 12 for each resource, so a count of 3 moves on by 44. The step
    // reads the count again, which the body has by then proved to lie in the file.
    for (at += 2;; at += 8 + std::uint64_t{littleEndian16(bytes, static_cast<std::size_t>(at + 2))} * 12) {
        // Only the type is asked for at first, as the 0 that ends the table is 2 bytes long and
        // may be the last of the file.
        if (!fits(bytes, at, 2)) return readError(pastTheEnd);
        const std::uint16_t type = littleEndian16(bytes, static_cast<std::size_t>(at));
        if (type == 0) break;
        if (!fits(bytes, at, 8)) return readError(pastTheEnd);
        const std::uint16_t count = littleEndian16(bytes, static_cast<std::size_t>(at + 2));
        if (!fits(bytes, at + 8, std::uint64_t{count} * 12)) return readError(pastTheEnd);
        // Blocks of other types are checked for size like the rest, but their entries are passed
        // over.
        for (std::uint64_t entry = at + 8; type == fontResource && entry < at + 8 + std::uint64_t{count} * 12;
             entry += 12) {
            // Offset and length are stored in units of 1 << shift: with a shift of 4, a stored
            // 0x20 means byte 0x200 of the file.
            const std::uint64_t offset = std::uint64_t{littleEndian16(bytes, static_cast<std::size_t>(entry))} << shift;
            const std::uint64_t length = std::uint64_t{littleEndian16(bytes, static_cast<std::size_t>(entry + 2))}
                                         << shift;
            if (!fits(bytes, offset, length)) return readError("A font in the file lies past the end of the file.");
            fonts.push_back(fields::partOf(bytes, offset, length));
        }
    }
    if (fonts.empty()) return readError("The Windows program holds no fonts.");
    return fonts;
}

std::string sizesText(const std::vector<std::string>& sizes) {
    std::string text;
    for (const std::string& size : sizes) text += (text.empty() ? "" : ", ") + size;
    return text;
}

// The first 8 x 8 face; where none, the sizes found.
formats::Outcome<GlyphsRead> readFontProgram(ByteSpan bytes) {
    formats::Outcome<std::vector<ByteSpan>> fonts = fontResources(bytes);
    if (!fonts.ok()) return fonts.problem();
    std::vector<std::string> sizes;
    std::vector<std::pair<ByteSpan, FontHeader>> faces;
    for (ByteSpan font : fonts.value()) {
        formats::Outcome<FontHeader> header = checkedHeader(font);
        // The headers are all checked before a face is chosen, so one bad font fails the file even
        // where another is 8 x 8.
        if (!header.ok()) return header.problem();
        faces.emplace_back(font, header.value());
        if (std::find(sizes.begin(), sizes.end(), header.value().faceSize()) == sizes.end()) {
            sizes.push_back(header.value().faceSize());
        }
    }
    const auto chosen =
        std::find_if(faces.begin(), faces.end(), [](const auto& face) { return face.second.isEightByEight(); });
    if (chosen == faces.end()) {
        return readError("The font file's faces are " + sizesText(sizes) + " pixels; none is 8 x 8.");
    }
    formats::Outcome<GlyphsRead> read = glyphsOf(chosen->first, chosen->second);
    if (read.ok() && sizes.size() > 1) {
        read.value().notes.push_back("The font file's faces are " + sizesText(sizes) + " pixels; the " +
                                     chosen->second.faceSize() + " face came in.");
    }
    return read;
}

bool isFontProgram(ByteSpan bytes) { return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z'; }

}  // namespace

formats::Outcome<GlyphsRead> readWindowsFont(std::span<const std::uint8_t> bytes) {
    if (isFontProgram(bytes)) return readFontProgram(bytes);
    // Version 1.0 is let through although it cannot import, so that checkedHeader can name the
    // version in its message.
    if (bytes.size() >= 2 && (littleEndian16(bytes, 0) == version2 || littleEndian16(bytes, 0) == version3 ||
                              littleEndian16(bytes, 0) == 0x100)) {
        return readFontResource(bytes);
    }
    return readError("The file is not a Windows font.");
}

namespace {

// A font resource whose size is the file's and whose table of characters
// fits, so that a raw font named .fnt is never taken for one; or an NE
// program, whose reader names what is wrong with its fonts.
bool isWindowsFontFile(std::span<const std::uint8_t> bytes) {
    // A PE or plain DOS program is turned down here, while readWindowsFont, when called for one,
    // tells what it is.
    if (isFontProgram(bytes)) {
        if (!fits(bytes, 0, 0x40)) return false;
        const std::uint32_t newHeader = littleEndian32(bytes, 0x3C);
        return fits(bytes, newHeader, 2) && bytes[newHeader] == 'N' && bytes[newHeader + 1] == 'E';
    }
    if (bytes.size() < version2HeaderBytes) return false;
    const FontHeader header = headerOf(bytes);
    return (header.version == version2 || header.version == version3) && header.size == bytes.size() &&
           checkedHeader(bytes).ok();
}

constexpr std::array<std::string_view, 1> aliases{"fon"};
constexpr std::array<std::string_view, 2> windowsFontPatterns{"*.fon", "*.fnt"};

}  // namespace

extern const FileFormat windowsFontFormat{
    .name = "winfnt",
    .aliases = aliases,
    .family = "Windows font",
    .patterns = windowsFontPatterns,
    .accepts = isWindowsFontFile,
    .read = readWindowsFont,
};
