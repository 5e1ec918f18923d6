/*
 * Recognises content by magic bytes at fixed offsets and words a refusal for it. A table pairs
 * each recogniser with a name and a hint; unreadContentOf returns the first row that matches, and
 * unreadContentMessage builds the sentence from that row. The recognisers test the length before
 * they index, so empty or short input gives false instead of a read past the end.
 */
#include "formats/content_signatures.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

using Bytes = std::span<const std::uint8_t>;

// The length test must come first: std::equal with three iterators reads as many bytes as start
// has, whatever bytes holds.
bool startsWith(Bytes bytes, std::initializer_list<std::uint8_t> start) {
    return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

// The cast lets a char above 0x7F, negative where char is signed, still compare equal to its byte.
bool startsWithText(Bytes bytes, std::string_view start) {
    return bytes.size() >= start.size() &&
           std::equal(start.begin(), start.end(), bytes.begin(),
                      [](char wanted, std::uint8_t byte) { return static_cast<std::uint8_t>(wanted) == byte; });
}

// The caller must know that at + 3 is in range. Each byte is widened before its shift, since a
// byte of 0x80 or more shifted by 24 would overflow a signed int.
std::uint32_t littleEndian32(Bytes bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint32_t bigEndian16(Bytes bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 8 | static_cast<std::uint32_t>(bytes[at + 1]);
}

// A local file header, the end record of an empty archive, or the marker
// of one split in parts: whatever sizes the records claim, nothing is
// unpacked.
bool isZip(Bytes bytes) {
    return startsWith(bytes, {'P', 'K', 3, 4}) || startsWith(bytes, {'P', 'K', 5, 6}) ||
           startsWith(bytes, {'P', 'K', 7, 8});
}

bool is7z(Bytes bytes) { return startsWith(bytes, {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C}); }
bool isRar(Bytes bytes) { return startsWith(bytes, {'R', 'a', 'r', '!', 0x1A, 0x07}); }
bool isXz(Bytes bytes) { return startsWith(bytes, {0xFD, '7', 'z', 'X', 'Z', 0}); }
bool isZstd(Bytes bytes) { return startsWith(bytes, {0x28, 0xB5, 0x2F, 0xFD}); }
bool isLzip(Bytes bytes) { return startsWith(bytes, {'L', 'Z', 'I', 'P'}); }
// Two magic bytes are weak evidence, so the third must also have both bits of 0x60 clear: 0x90
// passes, 0xB0 does not.
bool isCompress(Bytes bytes) { return startsWith(bytes, {0x1F, 0x9D}) && bytes.size() >= 3 && (bytes[2] & 0x60) == 0; }

// "BZh", the block size 1 to 9, then a block's or the end's magic number.
bool isBzip2(Bytes bytes) {
    // Ten bytes are the three letters, the digit and the six magic bytes, so the subspan below
    // stays in range.
    if (!startsWithText(bytes, "BZh") || bytes.size() < 10 || bytes[3] < '1' || bytes[3] > '9') return false;
    const Bytes magic = bytes.subspan(4, 6);
    return startsWith(magic, {0x31, 0x41, 0x59, 0x26, 0x53, 0x59}) ||
           startsWith(magic, {0x17, 0x72, 0x45, 0x38, 0x50, 0x90});
}

bool isTar(Bytes bytes) {
    constexpr std::size_t magicAt = 257;
    // 257 + 5 = 262 bytes are needed; the size test guards subspan, whose offset must not exceed
    // the span's length.
    return bytes.size() >= magicAt + 5 && startsWithText(bytes.subspan(magicAt), "ustar");
}

bool isGif(Bytes bytes) { return startsWithText(bytes, "GIF87a") || startsWithText(bytes, "GIF89a"); }
bool isJpeg(Bytes bytes) { return startsWith(bytes, {0xFF, 0xD8, 0xFF}); }
bool isPdf(Bytes bytes) { return startsWithText(bytes, "%PDF-"); }
bool isElf(Bytes bytes) { return startsWith(bytes, {0x7F, 'E', 'L', 'F'}); }

// "BM" alone begins many a glyph; the header's file size must agree.
bool isBmp(Bytes bytes) {
    // The match is exact, so a BMP that is cut short or has bytes appended is not recognised here.
    return startsWithText(bytes, "BM") && bytes.size() >= 14 && littleEndian32(bytes, 2) == bytes.size();
}

// X11's compiled fonts; a row that reads them comes first and wins.
bool isPcf(Bytes bytes) { return startsWith(bytes, {1, 'f', 'c', 'p'}); }

bool isWoff(Bytes bytes) { return startsWithText(bytes, "wOFF") || startsWithText(bytes, "wOF2"); }

// The table directory of a TrueType or OpenType font: its version, then a
// count of tables whose search range the header gives exactly.
bool isSfnt(Bytes bytes) {
    if (!(startsWith(bytes, {0, 1, 0, 0}) || startsWithText(bytes, "OTTO") || startsWithText(bytes, "true")) ||
        bytes.size() < 12) {
        return false;
    }
    const std::uint32_t tables = bigEndian16(bytes, 4);
    // Zero is refused because the loop below would leave power at 1 and accept a range of 16 for
    // it.
    if (tables == 0 || tables > 64) return false;
    // Finds the largest power of two not above the table count. With 12 tables it is 8, so the
    // field at offset 6 must hold 8 * 16 = 128.
    std::uint32_t power = 1;
    while (power * 2 <= tables) power *= 2;
    return bigEndian16(bytes, 6) == power * 16;
}

constexpr std::string_view unpackFirst = "Unpack it and read the font inside.";
constexpr std::string_view notAGlyphFile = "It is no font file.";

// Order matters, as the first match wins. The array's size must equal the number of rows: a
// surplus element would have a null matches, which the search would call.
const std::array<ContentSignature, 17> signatures{{
    {"a zip archive", unpackFirst, isZip},
    {"a 7-Zip archive", unpackFirst, is7z},
    {"a RAR archive", unpackFirst, isRar},
    {"packed with xz", unpackFirst, isXz},
    {"packed with bzip2", unpackFirst, isBzip2},
    {"packed with zstd", unpackFirst, isZstd},
    {"packed with lzip", unpackFirst, isLzip},
    {"packed with compress", unpackFirst, isCompress},
    {"a GIF picture", "Save it as PNG to read it as a sheet of glyphs.", isGif},
    {"a JPEG picture", "Save it as PNG to read it as a sheet of glyphs.", isJpeg},
    {"a BMP picture", "Save it as PNG to read it as a sheet of glyphs.", isBmp},
    {"a TrueType or OpenType font", "Its outlines are no 8 x 8 glyphs; export it as BDF at 8 x 8 first.", isSfnt},
    {"a WOFF web font", "Its outlines are no 8 x 8 glyphs; export it as BDF at 8 x 8 first.", isWoff},
    {"an X11 PCF font", "Convert it to BDF with pcf2bdf and read that.", isPcf},
    {"a PDF document", notAGlyphFile, isPdf},
    {"a program (ELF)", notAGlyphFile, isElf},
    // Placed last: its magic sits deep in the file.
    {"a tar archive", unpackFirst, isTar},
}};

}  // namespace

// The pointer leads into the constant table, so the caller neither frees it nor has to keep bytes
// alive for it.
const ContentSignature* unreadContentOf(std::span<const std::uint8_t> bytes) {
    const auto found = std::find_if(signatures.begin(), signatures.end(),
                                    [bytes](const ContentSignature& signature) { return signature.matches(bytes); });
    return found == signatures.end() ? nullptr : &*found;
}

std::string unreadContentMessage(const ContentSignature& signature) {
    return "The file is " + std::string(signature.name) + ". " + std::string(signature.hint);
}
