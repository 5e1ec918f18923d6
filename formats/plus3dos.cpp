// ZX Spectrum +3DOS files: a 128-byte header, "PLUS3DOS", 0x1A, 1 and 0
// (the header's revision), the file's length with the header (32 bits, low byte first),
// BASIC's 8 bytes (type 3 for CODE, its length, its load address, 32768),
// zeros, and last the sum of the 127 bytes before; then the CODE.

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

#include "formats/c64_program.h"
#include "formats/coded_glyphs.h"
#include "formats/file_format.h"
#include "formats/machine_fonts.h"

namespace {

// The length is the eight letters and 0x1A. The two revision bytes after them are not part of it,
// so startsWithSignature does not compare them.
constexpr std::string_view signature{"PLUS3DOS\x1A", 9};
constexpr std::size_t fileLengthAt = 11;
constexpr std::size_t basicHeaderAt = 15;
constexpr std::size_t checksumAt = 127;
constexpr std::uint8_t codeType = 3;
constexpr std::uint16_t codeSecondParameter = 32768;

// Goes from the last byte to the first, so that the last ends up highest: 0x80, 0x01 gives 384.
// The test i-- > 0 compares before it decrements, which lets the unsigned index reach 0 and stop.
// More than four bytes would push the first ones shifted in out of the value.
std::uint32_t littleEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

// Overwrites bytes in place and does not grow the vector, so at + count must lie within it. Bits
// of the value above count bytes are dropped.
void putLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Adds bytes 0 to 126 and keeps the sum modulo 256. The header must hold at least 127 bytes, and
// the checksum's own byte is left out.
std::uint8_t checksumOf(std::span<const std::uint8_t> header) {
    return static_cast<std::uint8_t>(std::accumulate(header.begin(), header.begin() + checksumAt, 0U));
}

bool startsWithSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

std::string typeProblem(std::uint8_t type) {
    constexpr std::array<std::string_view, 3> names{"a BASIC program", "a number array", "a character array"};
    // Types 0 to 2 index the names directly; the caller has already let type 3 pass.
    if (type < names.size()) return "The +3DOS file holds " + std::string(names[type]) + ", not CODE.";
    return "The +3DOS file's type is " + std::to_string(type) + ", not CODE (3).";
}

// What is wrong with the header, else empty.
std::string headerProblem(std::span<const std::uint8_t> bytes) {
    if (!startsWithSignature(bytes)) return "The file is not a +3DOS file.";
    // The order of the checks matters: this one makes every header index below valid, and the
    // checksum comes before the fields so that a damaged header is named as damaged, not as having
    // a wrong length or type.
    if (bytes.size() < plus3HeaderBytes) return "The +3DOS header is cut short.";
    if (checksumOf(bytes) != bytes[checksumAt]) return "The +3DOS header's checksum is wrong: the header is damaged.";
    const std::uint32_t fileLength = littleEndian(bytes.subspan(fileLengthAt, 4));
    if (fileLength != bytes.size()) {
        return "The +3DOS header says the file is " + std::to_string(fileLength) + " bytes long, but it is " +
               std::to_string(bytes.size()) + ".";
    }
    if (bytes[basicHeaderAt] != codeType) return typeProblem(bytes[basicHeaderAt]);
    const std::uint32_t codeLength = littleEndian(bytes.subspan(basicHeaderAt + 1, 2));
    // Both lengths must match exactly, so bytes after the CODE are refused like missing ones. A
    // CODE of 768 bytes needs 896 as the file's length and 768 here.
    if (codeLength != bytes.size() - plus3HeaderBytes) {
        return "The +3DOS header says the CODE is " + std::to_string(codeLength) + " bytes long, but the file holds " +
               std::to_string(bytes.size() - plus3HeaderBytes) + " after the header.";
    }
    if (codeLength == 0) return "The +3DOS file holds no glyphs.";
    return {};
}

// Call it only for a length that is above the limit or no multiple of 8; for a smaller whole
// multiple, missing would come out as 8. With 770 bytes the remainder is 2, so 6 rows are missing.
// A length that is both too long and uneven gets the first text only, since its tail is dropped
// and no glyph is filled up.
std::string codeNote(std::size_t length) {
    if (length > maxGlyphs * glyphBytes) {
        return "The CODE holds " + std::to_string(length) + " bytes; the first 256 glyphs came in and " +
               std::to_string(length - maxGlyphs * glyphBytes) + " bytes were left.";
    }
    const std::size_t missing = glyphBytes - length % glyphBytes;
    return "The CODE's " + std::to_string(length) +
           " bytes are no multiple of 8, so the last glyph was filled up with " +
           countOf(missing, "empty row.", "empty rows.");
}

}  // namespace

formats::Outcome<GlyphsRead> readPlus3Code(std::span<const std::uint8_t> bytes) {
    if (std::string problem = headerProblem(bytes); !problem.empty()) return readError(problem);
    const std::span<const std::uint8_t> code = bytes.subspan(plus3HeaderBytes);
    const std::span<const std::uint8_t> taken = code.first(std::min(code.size(), maxGlyphs * glyphBytes));
    GlyphsRead read{{taken.begin(), taken.end()}};
    // Rounds up to whole glyphs and fills the new rows with zeros: 770 bytes become 776, which is
    // 97 glyphs.
    read.glyphs.resize((taken.size() + glyphBytes - 1) / glyphBytes * glyphBytes, 0);
    if (code.size() % glyphBytes != 0 || code.size() > taken.size()) read.notes.push_back(codeNote(code.size()));
    return read;
}

formats::Outcome<std::vector<std::uint8_t>> writePlus3Code(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    std::vector<std::uint8_t> bytes(plus3HeaderBytes, 0);
    std::copy(signature.begin(), signature.end(), bytes.begin());
    // The 0 that follows is already there, because the vector starts out all zeros; the same holds
    // for every header byte not set below.
    bytes[signature.size()] = 1;  // the header's revision: 1, 0
    // This length counts the header and the one at basicHeaderAt + 1 does not: 2048 bytes of
    // glyphs give 2176 here and 2048 there. headerProblem checks both when the file is read back.
    putLittleEndian(bytes, fileLengthAt, static_cast<std::uint32_t>(plus3HeaderBytes + input.glyphs.size()), 4);
    bytes[basicHeaderAt] = codeType;
    putLittleEndian(bytes, basicHeaderAt + 1, static_cast<std::uint32_t>(input.glyphs.size()), 2);
    putLittleEndian(bytes, basicHeaderAt + 3, input.loadAddress, 2);
    putLittleEndian(bytes, basicHeaderAt + 5, codeSecondParameter, 2);
    // Has to follow every other write to the header, as it sums the bytes before it; a field
    // changed later would make headerProblem refuse the file.
    bytes[checksumAt] = checksumOf(bytes);
    bytes.insert(bytes.end(), input.glyphs.begin(), input.glyphs.end());
    return bytes;
}

namespace {

constexpr std::array<std::string_view, 1> plus3Patterns{"*.p3d"};
constexpr std::array<std::string_view, 2> plus3Aliases{"+3dos", "3dos"};

bool isLoadAddress(std::string_view text) { return parseLoadAddress(text).has_value(); }

std::string applyCharsAddress(std::string_view text, ExportInput& input) {
    return applyAddressOfCodeZero(text, input, "type decimal, $ and hex, or 0x and hex");
}

// The address of code 0 is what the Spectrum's CHARS holds (23606/7), so that
// the 96 glyphs of codes 32 to 127 load where CHARS finds them; 63488 keeps
// a whole set of 256 below 65536 and puts code 32 at 63744 (POKE 23607,248).
constexpr std::array<FormatOption, 1> plus3Options{{{
    .name = "load-address",
    .help = "A program file's address of code 0 ($3000, 0x3000, 12288)",
    .valueName = "ADDR",
    .title = "Load address",
    .prompt = "Address of code 0, the CHARS value (decimal, $hex or 0x hex):",
    .defaultText = "63488",
    .wanted = "a load address from 0 to 65535 ($FFFF)",
    .valid = isLoadAddress,
    .apply = applyCharsAddress,
}}};

}  // namespace

// The accepts test looks at the signature alone, so a damaged or non-CODE +3DOS file is still
// claimed here and readPlus3Code can say what is wrong with it. Without extern the const object
// would be visible in this source file only. The initializers must stay in the order in which
// FileFormat declares its members.
extern const FileFormat plus3CodeFormat{
    .name = "plus3",
    .aliases = plus3Aliases,
    .label = "ZX Spectrum +3DOS file",
    .family = "ZX Spectrum +3DOS file",
    .patterns = plus3Patterns,
    .exportPatterns = plus3Patterns,
    .accepts = startsWithSignature,
    .read = readPlus3Code,
    .write = writePlus3Code,
    .options = plus3Options,
};
