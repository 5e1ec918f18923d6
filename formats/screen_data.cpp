/*
 * Turns a character screen into source text for C or an assembler, or into a binary program that
 * starts with its load address. Both writers run checkData first and hand a problem back instead
 * of partial output. The source path picks the dialect's tokens with wordsOf and lets block print
 * each table. The program path has programBlocks settle and check the addresses, then copies the
 * data into one zero-filled image.
 */
#include "formats/screen_data.h"

#include <algorithm>
#include <array>
#include <string>

#include "formats/glyph_data.h"

namespace {

struct Words {
    std::string_view comment;
    std::string_view commentEnd;
    std::string_view directive;
    std::string_view hexPrefix;
};

Words wordsOf(SourceDialect dialect) {
    switch (dialect) {
        case SourceDialect::C: return {"/* ", " */", "    ", "0x"};
        case SourceDialect::Acme: return {"; ", "", "\t!byte ", "$"};
        default: return {"; ", "", "\t.byte ", "$"};
    }
}

// Letters, digits and '_', starting with a letter, as every dialect takes a
// label; the suffixes keep it from being a register or a mnemonic.
std::string labelBase(std::string_view name) {
    std::string label;
    for (char c : name) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        // Replacement goes byte by byte, so "my font-1" becomes "my_font_1" and a character of
        // several UTF-8 bytes becomes as many underscores.
        label.push_back(allowed ? c : '_');
    }
    const bool letterFirst =
        !label.empty() && ((label[0] >= 'a' && label[0] <= 'z') || (label[0] >= 'A' && label[0] <= 'Z'));
    // A leading '_' needs the prefix as much as a digit does: "2nd" becomes "screen_2nd", and an
    // empty name becomes "screen_".
    if (!letterFirst) label.insert(0, "screen_");
    return label;
}

std::string hexByte(std::string_view prefix, std::uint8_t value) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text(prefix);
    text += digits[value >> 4];
    text += digits[value & 0x0F];
    return text;
}

// The bytes under the label, perLine to a line.
std::string block(const std::string& label, std::span<const std::uint8_t> bytes, std::size_t perLine,
                  const std::string& comment, const Words& words, bool isC) {
    std::string text(words.comment);
    text += comment;
    text += words.commentEnd;
    text += "\n";
    text += isC ? "const unsigned char " + label + "[" + std::to_string(bytes.size()) + "] = {\n" : label + ":\n";
    // perLine must be above zero or the loop would not advance; checkData guarantees that for the
    // columns. The last line may be shorter than the others.
    for (std::size_t first = 0; first < bytes.size(); first += perLine) {
        text += words.directive;
        const std::size_t last = std::min(first + perLine, bytes.size());
        for (std::size_t i = first; i < last; ++i) {
            if (i > first) text += isC ? ", " : ",";
            text += hexByte(words.hexPrefix, bytes[i]);
        }
        // A C initializer runs on over the line end and needs the comma, while each assembler line
        // starts a new directive and must not end in one.
        if (isC && last < bytes.size()) text += ",";
        text += "\n";
    }
    if (isC) text += "};\n";
    return text;
}

// Returns an empty text where the data is usable. The product is taken before the signs are
// checked, but a negative size returns before it is used.
std::string checkData(const ScreenData& data) {
    const auto cells = static_cast<std::size_t>(data.columns) * static_cast<std::size_t>(data.rows);
    if (data.columns < 1 || data.rows < 1) return "The screen has no cells.";
    if (data.codes.size() != cells || data.colours.size() != cells) {
        return "The screen's codes and colours do not fill its " + std::to_string(data.columns) + " x " +
               std::to_string(data.rows) + " cells.";
    }
    return {};
}

}  // namespace

formats::Outcome<std::vector<std::uint8_t>> writeScreenSource(const ScreenData& data, SourceDialect dialect) {
    if (std::string problem = checkData(data); !problem.empty()) return writeError(problem);
    const Words words = wordsOf(dialect);
    const bool isC = dialect == SourceDialect::C;
    const std::string base = labelBase(data.name);
    const std::string size = std::to_string(data.columns) + " x " + std::to_string(data.rows) + " cells";
    const auto columns = static_cast<std::size_t>(data.columns);
    std::string text =
        block(base + "_screen", data.codes, columns, "screen codes, " + size + ", row by row", words, isC);
    text +=
        "\n" + block(base + "_colours", data.colours, columns, "colour bytes, " + size + ", row by row", words, isC);
    // The glyph colours follow the glyph count, not the screen's size, so they go 16 to a line:
    // 256 glyphs give 16 lines.
    text += "\n" + block(base + "_charcolours", data.charColours, 16,
                         "colour of each glyph, " + std::to_string(data.charColours.size()) + " glyphs", words, isC);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

namespace {

struct Placed {
    const char* name;
    std::uint32_t first;
    std::size_t size;
};

// Ranges exclude their end, so blocks that only touch do not overlap: $0800 bytes at $2000 leave
// $2800 free. An empty block overlaps nothing.
bool overlap(const Placed& a, const Placed& b) {
    return a.size > 0 && b.size > 0 && a.first < b.first + b.size && b.first < a.first + a.size;
}

std::string hexAddress(std::uint32_t address) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text = "$";
    // Four digits up to $FFFF and five above, so 0x400 gives $0400 and 0x12000 gives $12000.
    for (int shift = address > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4) text += digits[(address >> shift) & 0xF];
    return text;
}

}  // namespace

formats::Outcome<ProgramBlocks> programBlocks(std::size_t charsetBytes, std::size_t screenBytes,
                                              const ProgramLayout& layout) {
    std::array<Placed, 3> blocks{Placed{"charset", layout.charsetAddress, charsetBytes},
                                 Placed{"screen", layout.screenAddress, screenBytes},
                                 Placed{"colour data", layout.colourAddress, screenBytes}};
    const bool toCopy = layout.colourAddress >= colourRamFirst && layout.colourAddress < colourRamEnd;
    if (toCopy) {
        // Colours meant for colour RAM are stored in the program behind whichever of the other two
        // blocks ends last. With $0800 bytes of charset at $2000 and 1000 screen bytes at $0400,
        // they land at $2800.
        blocks[2].first = std::max(blocks[0].first + static_cast<std::uint32_t>(blocks[0].size),
                                   blocks[1].first + static_cast<std::uint32_t>(blocks[1].size));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // A block may end exactly at 0x10000: 1000 bytes at $FC18 still fit.
        if (blocks[i].first + blocks[i].size > 0x10000) {
            return writeError(std::string("The ") + blocks[i].name + " at " + hexAddress(blocks[i].first) +
                              " runs past $FFFF.");
        }
        // Comparing only with earlier blocks meets each pair once.
        for (std::size_t j = 0; j < i; ++j) {
            if (overlap(blocks[i], blocks[j])) {
                return writeError(std::string("The ") + blocks[j].name + " at " + hexAddress(blocks[j].first) +
                                  " and the " + blocks[i].name + " at " + hexAddress(blocks[i].first) + " overlap.");
            }
        }
    }
    // The range starts inverted, so that the first block sets both ends.
    ProgramBlocks placed{blocks[0].first, blocks[1].first, blocks[2].first, 0x10000, 0};
    for (const Placed& b : blocks) {
        placed.first = std::min(placed.first, b.first);
        placed.end = std::max(placed.end, b.first + static_cast<std::uint32_t>(b.size));
    }
    return placed;
}

formats::Outcome<std::vector<std::uint8_t>> writeScreenProgram(std::span<const std::uint8_t> charset,
                                                               const ScreenData& data, const ProgramLayout& layout) {
    if (std::string problem = checkData(data); !problem.empty()) return writeError(problem);
    // The screen's size stands for the colours too, which holds because checkData has found both
    // equal.
    const formats::Outcome<ProgramBlocks> placed = programBlocks(charset.size(), data.codes.size(), layout);
    if (!placed.ok()) return placed.problem();
    const ProgramBlocks& blocks = placed.value();
    // Two bytes for the load address, then everything from the lowest block to the highest end;
    // gaps between blocks stay zero.
    std::vector<std::uint8_t> bytes(2 + blocks.end - blocks.first, 0);
    // Low byte first: a start of $0400 is written as 00 04.
    bytes[0] = static_cast<std::uint8_t>(blocks.first & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(blocks.first >> 8);
    const auto put = [&](std::uint32_t address, std::span<const std::uint8_t> block) {
        // The copy has no bounds check of its own and relies on the range from programBlocks
        // covering each block. With the image starting at $0400, address $0800 is byte 1026.
        std::copy(block.begin(), block.end(), bytes.begin() + 2 + (address - blocks.first));
    };
    put(blocks.charset, charset);
    put(blocks.screen, data.codes);
    put(blocks.colours, data.colours);
    return bytes;
}
