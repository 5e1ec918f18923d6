#pragma once

// Finding character sets in any binary (a ROM, a program, a memory dump):
// the offsets where a set of 8x8 glyphs most likely starts, judged by how
// its blank, digits and capital letters look beside those of the usual sets.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace model {

enum class BitOrder : std::uint8_t { MsbFirst, LsbFirst };

// Where a machine keeps its blank, digits and letters: ASCII for the PC sets
// and most others, the C64's screen codes, the Atari's internal codes, the
// ZX80's own table.
struct CodeLayout {
    std::string_view name;
    int blank;
    int digitZero;
    int letterA;
};

struct FoundSet {
    std::size_t offset = 0;
    BitOrder bitOrder = BitOrder::MsbFirst;
    bool inverted = false;
    const CodeLayout* layout = nullptr;
    int score = 0;  // 0..100
};

std::span<const CodeLayout> codeLayouts();

// The candidates scoring at least minimumScore, best first, at most limit;
// a candidate that overlaps a better one read the same way is left out.
std::vector<FoundSet> findSets(std::span<const std::uint8_t> bytes, std::size_t limit, int minimumScore);

// The capital letters and digits as the found set draws them, each shown by
// the character whose usual glyphs it is most like, '?' where none is close.
std::string previewLetters(std::span<const std::uint8_t> bytes, const FoundSet& found);

// Eight row bytes read in the bit order and inversion asked, as the editor
// keeps them (bit 7 leftmost, a set bit ink).
void glyphsAt(std::span<const std::uint8_t> bytes, std::size_t offset, BitOrder order, bool inverted,
              std::span<std::uint8_t> into);

}  // namespace model
