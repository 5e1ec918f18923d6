/*
 * Writes glyphs as source text in five dialects and reads such text back. writeSource checks the
 * input, then builds a header comment, a label and one line of bytes a glyph; dialectWords
 * supplies the words that differ, while C's array syntax is handled where it occurs. Reading knows
 * no dialect: readSource gives the text to parseGlyphNumbers whatever the format. A format's write
 * entry is a plain function pointer, which cannot carry a dialect, so each dialect has a small
 * function that fixes it, and sourceFormat joins the two into a table.
 */
#include "formats/source_code.h"

#include <array>
#include <string>
#include <string_view>

#include "formats/file_format.h"
#include "formats/glyph_numbers.h"

namespace {

// commentEnd is empty where a comment runs to the end of the line. For C the directive is only
// indentation, as the array's opening line already declares the data.
struct DialectWords {
    std::string_view comment;
    std::string_view commentEnd;
    std::string_view directive;
    std::string_view hexPrefix;
};

DialectWords dialectWords(SourceDialect dialect) {
    switch (dialect) {
        case SourceDialect::C: return {"/* ", " */", "    ", "0x"};
        case SourceDialect::Mos6502: return {"; ", "", "\t.byte ", "$"};
        case SourceDialect::Acme: return {"; ", "", "\t!byte ", "$"};
        case SourceDialect::Z80: return {"; ", "", "\tdefb ", "$"};
        case SourceDialect::Nasm: return {"; ", "", "\tdb ", "0x"};
    }
    // Reached only by a value outside the five; without a default label in the switch, a compiler
    // can warn when a new dialect has no case.
    return {"; ", "", "\tdb ", "0x"};
}

// A name that C and every one of the assemblers take as a label: letters,
// digits and '_', starting with a letter (so that it never reads as a number
// and 64tass does not take it for a local label), and ending in "_glyphs" so
// that no name can be a register or a mnemonic ("a.asm" would give "a").
std::string labelName(std::string_view name) {
    std::string label;
    for (char c : name) {
        // The ranges are spelled out so that the locale has no say. Each other byte becomes one
        // '_', so a character of two UTF-8 bytes gives two.
        bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        label.push_back(allowed ? c : '_');
    }
    bool startsWithLetter =
        !label.empty() && ((label[0] >= 'a' && label[0] <= 'z') || (label[0] >= 'A' && label[0] <= 'Z'));
    // "64 font!" becomes "64_font_" and ends as "font_64_font__glyphs"; an empty name gives
    // "font__glyphs".
    if (!startsWithLetter) label.insert(0, "font_");
    return label + "_glyphs";
}

std::string hexByte(std::string_view prefix, std::uint8_t value) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text(prefix);
    // High digit first, always two digits: 0x3C gives "3c" after the prefix.
    text += digits[value >> 4];
    text += digits[value & 0x0F];
    return text;
}

std::string headerComment(const ExportInput& input, const DialectWords& words) {
    std::size_t count = glyphCount(input);
    std::string text(words.comment);
    // The last code is inclusive, hence the - 1: 96 glyphs from code 32 run to 127.
    text += std::to_string(count) + (count == 1 ? " glyph" : " glyphs") + " of 8 x 8 pixels, 8 bytes each, codes " +
            std::to_string(input.firstCode) + " to " + std::to_string(input.firstCode + static_cast<int>(count) - 1) +
            " (first code " + std::to_string(input.firstCode) + ")";
    text += words.commentEnd;
    text += "\n";
    return text;
}

std::string glyphLine(std::span<const std::uint8_t> rows, int code, bool last, const DialectWords& words, bool isC) {
    std::string text(words.directive);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (row > 0) text += isC ? ", " : ",";
        text += hexByte(words.hexPrefix, rows[row]);
    }
    // C needs a comma between one glyph's line and the next, and it must come before the comment
    // or it would be part of it. The assemblers need none, since each line has its own directive.
    if (isC && !last) text += ",";
    text += isC ? "  " : " ";
    text += words.comment;
    text += "code " + std::to_string(code);
    text += words.commentEnd;
    text += "\n";
    return text;
}

}  // namespace

formats::Outcome<std::vector<std::uint8_t>> writeSource(const ExportInput& input, SourceDialect dialect) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    DialectWords words = dialectWords(dialect);
    bool isC = dialect == SourceDialect::C;
    std::string label = labelName(input.name);
    std::string text = headerComment(input, words);
    text += isC ? "const unsigned char " + label + "[] = {\n" : label + ":\n";
    std::size_t count = glyphCount(input);
    for (std::size_t i = 0; i < count; ++i) {
        text += glyphLine(input.glyphs.subspan(i * glyphBytes, glyphBytes), input.firstCode + static_cast<int>(i),
                          i + 1 == count, words, isC);
    }
    if (isC) text += "};\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

formats::Outcome<GlyphsRead> readSource(std::span<const std::uint8_t> bytes) {
    // A view over the caller's bytes, not a copy, so they must stay alive while the text is
    // parsed.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    formats::Outcome<GlyphsRead> read = parseGlyphNumbers(text);
    if (!read.ok()) return read.problem();
    std::vector<std::uint8_t>& glyphs = read.value().glyphs;
    // A source with more than a full set keeps its first maxGlyphs glyphs, and the rest is dropped
    // without a problem. glyphs refers into read, so the cut shows in the result returned.
    if (glyphs.size() > maxGlyphs * glyphBytes) {
        // The short last glyph is not among those read.
        glyphs.resize(maxGlyphs * glyphBytes);
        read.value().notes.clear();
    }
    return read;
}

namespace {

formats::Outcome<std::vector<std::uint8_t>> writeC(const ExportInput& input) {
    return writeSource(input, SourceDialect::C);
}
formats::Outcome<std::vector<std::uint8_t>> write6502(const ExportInput& input) {
    return writeSource(input, SourceDialect::Mos6502);
}
formats::Outcome<std::vector<std::uint8_t>> writeAcme(const ExportInput& input) {
    return writeSource(input, SourceDialect::Acme);
}
formats::Outcome<std::vector<std::uint8_t>> writeZ80(const ExportInput& input) {
    return writeSource(input, SourceDialect::Z80);
}
formats::Outcome<std::vector<std::uint8_t>> writeNasm(const ExportInput& input) {
    return writeSource(input, SourceDialect::Nasm);
}

// Named arrays at namespace scope, because sourceFormat takes spans, which own nothing and need
// the strings to live on.
constexpr std::array<std::string_view, 2> cPatterns{"*.c", "*.h"};
constexpr std::array<std::string_view, 1> mos6502Patterns{"*.s"};
constexpr std::array<std::string_view, 1> mos6502Aliases{"6502"};
constexpr std::array<std::string_view, 1> acmePatterns{"*.a"};
constexpr std::array<std::string_view, 2> z80Patterns{"*.asm", "*.inc"};
constexpr std::array<std::string_view, 1> asmPattern{"*.asm"};

// patterns and exportPatterns are separate so that a format can read a file ending that does not
// select it for export. aliases are further names for the format and may be left out.
constexpr FileFormat sourceFormat(std::string_view name, std::string_view label,
                                  std::span<const std::string_view> patterns,
                                  std::span<const std::string_view> exportPatterns,
                                  formats::Outcome<std::vector<std::uint8_t>> (*write)(const ExportInput&),
                                  std::span<const std::string_view> aliases = {}) {
    return FileFormat{.name = name,
                      .aliases = aliases,
                      .label = label,
                      .family = "Source code",
                      .patterns = patterns,
                      .exportPatterns = exportPatterns,
                      .read = readSource,
                      .write = write};
}

}  // namespace

// Every dialect reads all the others; ".asm" exports as Z80 unless NASM is
// chosen, and ".inc" chooses none, as it is included in any of them.
extern const FileFormat cSourceFormat = sourceFormat("c", "C source", cPatterns, cPatterns, writeC);
// A const at namespace scope is local to its file by default; extern on the definition lets other
// files link to the table.
extern const FileFormat mos6502SourceFormat = sourceFormat("ca65", "6502 assembler, ca65/64tass/dasm", mos6502Patterns,
                                                           mos6502Patterns, write6502, mos6502Aliases);
extern const FileFormat acmeSourceFormat =
    sourceFormat("acme", "ACME assembler", acmePatterns, acmePatterns, writeAcme);
extern const FileFormat z80SourceFormat = sourceFormat("z80", "Z80 assembler", z80Patterns, asmPattern, writeZ80);
// The empty list keeps ".asm" from choosing NASM on export. Sharing that pattern with Z80 for
// reading changes nothing in the glyphs, as both use readSource.
extern const FileFormat nasmSourceFormat = sourceFormat("nasm", "x86 assembler, NASM", asmPattern, {}, writeNasm);
