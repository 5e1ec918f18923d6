/*
 * Reads and writes glyphs as a C64 program file, two address bytes followed by raw rows, and
 * handles the load address a user types. That text goes from parseLoadAddress through
 * loadAddressOfGlyphs into the input's loadAddress, which writeC64Program puts at the front of the
 * file. The option therefore has to be applied before writing, and after the input has its first
 * code and glyphs, since both enter the calculation.
 */
#include "formats/c64_program.h"

#include <algorithm>
#include <array>

#include "formats/file_format.h"

namespace {

constexpr std::size_t loadAddressBytes = 2;

// Text of nothing but blanks gives an empty view; past that check the second search always finds a
// character.
std::string_view trimmed(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

// The load address is skipped and not reported. A file of the address alone gets its own error, so
// a successful read has at least one glyph.
formats::Outcome<GlyphsRead> readC64Program(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < loadAddressBytes) return readError("The file is too short to hold a load address.");
    if (bytes.size() == loadAddressBytes) return readError("The program file holds no glyphs.");
    std::span<const std::uint8_t> data = bytes.subspan(loadAddressBytes);
    // Bytes beyond a full set of maxGlyphs glyphs are ignored.
    data = data.first(std::min(data.size(), maxGlyphs * glyphBytes));
    GlyphsRead read{{data.begin(), data.end()}};
    // Rounds up to whole glyphs: 13 data bytes become (13 + 7) / 8 * 8 = 16, the last three of
    // them zero.
    read.glyphs.resize((data.size() + glyphBytes - 1) / glyphBytes * glyphBytes, 0);
    return read;
}

formats::Outcome<std::vector<std::uint8_t>> writeC64Program(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(loadAddressBytes + input.glyphs.size());
    // Low byte first, so $3000 is written as 00 30.
    bytes.push_back(static_cast<std::uint8_t>(input.loadAddress & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(input.loadAddress >> 8));
    bytes.insert(bytes.end(), input.glyphs.begin(), input.glyphs.end());
    return bytes;
}

std::optional<std::uint16_t> parseLoadAddress(std::string_view text) {
    text = trimmed(text);
    int base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    // Catches blank input as well as a prefix with no digits after it, such as "$".
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        // Larger than either base, so a character that matches no branch is refused below, as is a
        // letter in a decimal number.
        int digit = 99;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit >= base) return std::nullopt;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        // Checked after each digit, so value is at most 65535 before the next multiplication and
        // cannot overflow 32 bits however long the text is.
        if (value > 0xFFFF) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

std::optional<std::uint16_t> loadAddressOfGlyphs(std::uint16_t codeZero, const ExportInput& input) {
    constexpr std::size_t highestAddress = 0xFFFF;
    // With code 0 at $3000 and 32 as the first code, the file loads at 12288 + 8 * 32 = 12544, or
    // $3100.
    const std::size_t first = codeZero + glyphBytes * static_cast<std::size_t>(input.firstCode);
    // The sum is the address after the last byte, so 65536 is still allowed: 2048 bytes at $F800
    // end exactly at $FFFF.
    if (first + input.glyphs.size() > highestAddress + 1) return std::nullopt;
    return static_cast<std::uint16_t>(first);
}

std::string applyAddressOfCodeZero(std::string_view text, ExportInput& input, std::string_view howToType) {
    const std::optional<std::uint16_t> codeZero = parseLoadAddress(text);
    if (!codeZero) return "is no address: " + std::string(howToType) + ", from 0 to 65535";
    const std::optional<std::uint16_t> address = loadAddressOfGlyphs(*codeZero, input);
    if (!address) {
        return "is no address for these glyphs: code " +
               std::to_string(static_cast<std::size_t>(input.firstCode) + glyphCount(input) - 1) +
               " would lie past 65535 ($FFFF)";
    }
    // The input is changed only on success, which the empty string returned next stands for.
    input.loadAddress = *address;
    return {};
}

namespace {

constexpr std::array<std::string_view, 2> programPatterns{"*.prg", "*.64c"};

// Judges the notation alone; whether the glyphs fit behind the address depends on the input and is
// checked in applyLoadAddress.
bool isLoadAddress(std::string_view text) { return parseLoadAddress(text).has_value(); }

std::string applyLoadAddress(std::string_view text, ExportInput& input) {
    return applyAddressOfCodeZero(text, input, "type $ and hex, 0x and hex, or decimal");
}

// The address of code 0 rather than of the file's first byte, so that a
// run of codes lands where the whole set would put it.
constexpr std::array<FormatOption, 1> programOptions{{{
    .name = "load-address",
    .help = "A program file's address of code 0 ($3000, 0x3000, 12288)",
    .valueName = "ADDR",
    .title = "Load address",
    .prompt = "Address of code 0 ($hex, 0x hex or decimal):",
    .defaultText = "$3000",
    .wanted = "a load address from 0 to 65535 ($FFFF)",
    .valid = isLoadAddress,
    .apply = applyLoadAddress,
}}};

}  // namespace

// No accepts is given here: the format starts with an address that may be any value, so its
// content has no mark to test for.
extern const FileFormat c64ProgramFormat{
    .name = "prg",
    .label = "C64 program",
    .family = "C64 program",
    .patterns = programPatterns,
    .exportPatterns = programPatterns,
    .read = readC64Program,
    .write = writeC64Program,
    .options = programOptions,
};
