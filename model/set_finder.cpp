#include "model/set_finder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "model/blank_scan.h"
#include "model/glyph_tables.h"

namespace model {

namespace {

constexpr std::array<CodeLayout, 4> layouts{{
    {"ascii", 32, 48, 65},
    {"c64", 32, 48, 1},
    {"atari", 0, 16, 33},
    {"zx80", 0, 28, 38},
}};

constexpr int digitCount = 10;
constexpr int letterCount = 26;
constexpr int characterCount = digitCount + letterCount;  // '0'..'9', then 'A'..'Z'
constexpr std::size_t glyphBytes = 8;
// Two candidates closer than this read the same glyphs in part; the worse
// one is left out.
constexpr std::size_t overlap = 1024;

using Glyph = std::uint64_t;  // row 0 in the top byte

int codeOfCharacter(const CodeLayout& layout, int character) {
    return character < digitCount ? layout.digitZero + character : layout.letterA + character - digitCount;
}

char characterName(int character) {
    return static_cast<char>(character < digitCount ? '0' + character : 'A' + character - digitCount);
}

Glyph glyphOf(const std::uint8_t* rows) {
    Glyph glyph = 0;
    std::memcpy(&glyph, rows, sizeof glyph);
    return std::endian::native == std::endian::little ? __builtin_bswap64(glyph) : glyph;
}

// The set pixels of a glyph. std::popcount is a call into the compiler's
// runtime on processors without their own instruction, and the search counts
// pixels of every glyph it looks at.
int inkOf(Glyph glyph) {
    glyph -= (glyph >> 1) & 0x5555555555555555u;
    glyph = (glyph & 0x3333333333333333u) + ((glyph >> 2) & 0x3333333333333333u);
    glyph = (glyph + (glyph >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((glyph * 0x0101010101010101u) >> 56);
}

Glyph reversedBits(Glyph glyph) {
    glyph = ((glyph >> 1) & 0x5555555555555555u) | ((glyph & 0x5555555555555555u) << 1);
    glyph = ((glyph >> 2) & 0x3333333333333333u) | ((glyph & 0x3333333333333333u) << 2);
    return ((glyph >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((glyph & 0x0F0F0F0F0F0F0F0Fu) << 4);
}

// The glyphs of '0'..'9' and 'A'..'Z' in each built-in set, the forms a
// found set is measured against.
struct References {
    std::vector<std::array<Glyph, characterCount>> sets;
};

template <std::size_t Size>
void addReference(References& references, const std::array<std::uint8_t, Size>& table, const CodeLayout& layout) {
    std::array<Glyph, characterCount> glyphs{};
    for (int character = 0; character < characterCount; ++character) {
        const auto code = static_cast<std::size_t>(codeOfCharacter(layout, character));
        glyphs[static_cast<std::size_t>(character)] = glyphOf(&table[code * glyphBytes]);
    }
    references.sets.push_back(glyphs);
}

const References& references() {
    static const References made = [] {
        References r;
        addReference(r, cgaGlyphs, layouts[0]);
        addReference(r, cp866Glyphs, layouts[0]);
        addReference(r, zxSpectrumGlyphs, layouts[0]);
        addReference(r, microshaGlyphs, layouts[0]);
        addReference(r, jupiterAceGlyphs, layouts[0]);
        addReference(r, c64Glyphs, layouts[1]);
        addReference(r, atariGlyphs, layouts[2]);
        addReference(r, zx80Glyphs, layouts[3]);
        return r;
    }();
    return made;
}

// The nine placements of a glyph one pixel apart: fonts draw the same
// letter a row or a column off each other. A moved placement costs a little
// per glyph, so that a set read one byte early (every glyph a row lower)
// scores below the set read where it starts.
constexpr int placements = 9;
constexpr int movedCost = 2;

Glyph placed(Glyph glyph, int placement) {
    constexpr Glyph keepLeft = 0xFEFEFEFEFEFEFEFEu;
    constexpr Glyph keepRight = 0x7F7F7F7F7F7F7F7Fu;
    const int column = placement % 3;
    const int row = placement / 3;
    if (column == 1) glyph = (glyph << 1) & keepLeft;
    if (column == 2) glyph = (glyph >> 1) & keepRight;
    if (row == 1) glyph <<= 8;
    if (row == 2) glyph >>= 8;
    return glyph;
}

int placementCost(int placement) { return movedCost * ((placement % 3 != 0 ? 1 : 0) + (placement / 3 != 0 ? 1 : 0)); }

int agreement(Glyph glyph, Glyph reference) { return 64 - inkOf(glyph ^ reference); }

// The pixels that agree per glyph, on average, with the one built-in set and
// the one placement that the glyphs are most like: a set is drawn in one
// style, so its glyphs are measured against one style at a time.
double bestMeanAgreement(const std::array<Glyph, characterCount>& glyphs) {
    int best = 0;
    for (const auto& set : references().sets) {
        for (int placement = 0; placement < placements; ++placement) {
            int sum = 0;
            for (std::size_t character = 0; character < glyphs.size(); ++character) {
                sum += agreement(placed(glyphs[character], placement), set[character]) - placementCost(placement);
            }
            best = std::max(best, sum);
        }
    }
    return static_cast<double>(best) / characterCount;
}

// The closest character to one glyph, for the preview.
int bestAgreement(Glyph glyph, int character) {
    int best = 0;
    for (const auto& set : references().sets) {
        for (int placement = 0; placement < placements; ++placement) {
            best = std::max(best, agreement(placed(glyph, placement), set[static_cast<std::size_t>(character)]) -
                                      placementCost(placement));
        }
    }
    return best;
}

int blankRows(Glyph glyph) {
    constexpr Glyph low7 = 0x7F7F7F7F7F7F7F7Fu;
    const Glyph blankHighBits = ~(((glyph & low7) + low7) | glyph | low7);
    return inkOf(blankHighBits);
}

// Letters and digits have some ink and some paper, over most of the cell's
// height; a blank, a block or a table of small numbers at their places is no
// set.
bool looksDrawn(Glyph glyph) {
    const int ink = inkOf(glyph);
    return ink >= 4 && ink <= 44 && blankRows(glyph) <= 4;
}

Glyph readGlyph(std::span<const std::uint8_t> bytes, std::size_t offset, int code, BitOrder order, bool inverted) {
    Glyph glyph = glyphOf(&bytes[offset + static_cast<std::size_t>(code) * glyphBytes]);
    if (inverted) glyph = ~glyph;
    return order == BitOrder::LsbFirst ? reversedBits(glyph) : glyph;
}

std::size_t glyphsNeeded(const CodeLayout& layout) {
    const int last = std::max({layout.blank, layout.digitZero + digitCount - 1, layout.letterA + letterCount - 1});
    return static_cast<std::size_t>(last + 1) * glyphBytes;
}

// Capital letters and digits leave a row of the cell blank, at the top or
// the bottom, and all but a few a column, at the left or the right, so that
// text has gaps between its lines and its letters: every 8x8 set does (the
// PC's W fills its row). Code and other data almost never do, which makes
// this the test that turns most candidates down, after a few glyphs.
struct Spacing {
    Glyph inked = 0;
    int left = 0;
    int right = 0;

    bool add(Glyph glyph) {
        constexpr Glyph topRow = 0xFF00000000000000u;
        constexpr Glyph bottomRow = 0xFFu;
        constexpr Glyph leftColumn = 0x8080808080808080u;
        constexpr Glyph rightColumn = 0x0101010101010101u;
        constexpr int fewFilled = 3;
        inked |= glyph;
        left += (glyph & leftColumn) != 0 ? 1 : 0;
        right += (glyph & rightColumn) != 0 ? 1 : 0;
        return ((inked & topRow) == 0 || (inked & bottomRow) == 0) && std::min(left, right) <= fewFilled;
    }
};

// The capital letters and digits of a candidate as stored (row bits as the
// bytes hold them, inverted where asked); false where one of them is a blank
// or a block, or they keep no spacing.
bool readLetters(std::span<const std::uint8_t> bytes, std::size_t offset, const CodeLayout& layout, bool inverted,
                 std::array<Glyph, characterCount>& glyphs) {
    Spacing spacing;
    for (int character = 0; character < characterCount; ++character) {
        const Glyph glyph = readGlyph(bytes, offset, codeOfCharacter(layout, character), BitOrder::MsbFirst, inverted);
        if (!looksDrawn(glyph) || !spacing.add(glyph)) return false;
        glyphs[static_cast<std::size_t>(character)] = glyph;
    }
    return true;
}

// 0..100: how much the letters and digits look like those of the usual sets,
// lowered where several of them are the same glyph.
int scoreOf(std::array<Glyph, characterCount> glyphs, BitOrder order) {
    if (order == BitOrder::LsbFirst) {
        for (Glyph& glyph : glyphs) glyph = reversedBits(glyph);
    }
    const double mean = std::clamp((bestMeanAgreement(glyphs) - 40.0) / 24.0, 0.0, 1.0);
    std::sort(glyphs.begin(), glyphs.end());
    const auto distinct = std::unique(glyphs.begin(), glyphs.end()) - glyphs.begin();
    return static_cast<int>(std::lround(100.0 * mean * static_cast<double>(distinct) / characterCount));
}

// The score can be no higher than its share of distinct glyphs: tables that
// repeat one pattern pass every test of the glyphs one by one.
bool mayScore(std::array<Glyph, characterCount> glyphs, int minimumScore) {
    std::sort(glyphs.begin(), glyphs.end());
    const auto distinct = std::unique(glyphs.begin(), glyphs.end()) - glyphs.begin();
    return std::lround(100.0 * static_cast<double>(distinct) / characterCount) >= minimumScore;
}

// The same bound, first and cheaply, from how many of the letters and digits
// are the first digit's glyph as stored.
bool mayBeDistinct(std::span<const std::uint8_t> bytes, std::size_t offset, const CodeLayout& layout,
                   int minimumScore) {
    const Glyph first = glyphOf(&bytes[offset + static_cast<std::size_t>(layout.digitZero) * glyphBytes]);
    int same = 0;
    for (int character = 0; character < characterCount; ++character) {
        const auto code = static_cast<std::size_t>(codeOfCharacter(layout, character));
        same += glyphOf(&bytes[offset + code * glyphBytes]) == first ? 1 : 0;
    }
    return std::lround(100.0 * (characterCount - same + 1) / characterCount) >= minimumScore;
}

void scoreCandidate(std::span<const std::uint8_t> bytes, std::size_t offset, const CodeLayout& layout, bool inverted,
                    int minimumScore, std::vector<FoundSet>& found) {
    std::array<Glyph, characterCount> glyphs{};
    if (!mayBeDistinct(bytes, offset, layout, minimumScore)) return;
    if (!readLetters(bytes, offset, layout, inverted, glyphs) || !mayScore(glyphs, minimumScore)) return;
    for (const BitOrder order : {BitOrder::MsbFirst, BitOrder::LsbFirst}) {
        const int score = scoreOf(glyphs, order);
        if (score >= minimumScore) found.push_back({offset, order, inverted, &layout, score});
    }
}

Reading readingOf(const CodeLayout& layout) { return {layout.digitZero - layout.blank, layout.letterA - layout.blank}; }

bool sameReading(Reading a, Reading b) {
    return a.digitDistance == b.digitDistance && a.letterDistance == b.letterDistance;
}

// Where the layouts keep their digits and letters from their blank, each
// once: the Atari's codes are ASCII less 32.
std::vector<Reading> readings() {
    std::vector<Reading> distinct;
    for (const CodeLayout& layout : layouts) {
        const Reading reading = readingOf(layout);
        const auto same = [reading](Reading other) { return sameReading(other, reading); };
        if (std::none_of(distinct.begin(), distinct.end(), same)) distinct.push_back(reading);
    }
    return distinct;
}

// Every place where eight equal bytes, 00 or FF, could be a set's blank and
// the digits and letters around it look drawn, in every layout that keeps
// them there.
std::vector<FoundSet> candidates(std::span<const std::uint8_t> bytes, int minimumScore) {
    static const std::vector<Reading> kept = readings();
    std::vector<FoundSet> found;
    for (const PossibleBlank& blank : possibleBlanks(bytes, kept)) {
        for (const CodeLayout& layout : layouts) {
            const std::size_t before = static_cast<std::size_t>(layout.blank) * glyphBytes;
            if (!sameReading(readingOf(layout), kept[blank.reading]) || blank.place < before) continue;
            const std::size_t offset = blank.place - before;
            if (offset + glyphsNeeded(layout) > bytes.size()) continue;
            scoreCandidate(bytes, offset, layout, blank.inverted, minimumScore, found);
        }
    }
    return found;
}

bool overlapping(const FoundSet& a, const FoundSet& b) {
    const std::size_t apart = a.offset > b.offset ? a.offset - b.offset : b.offset - a.offset;
    return apart < overlap;
}

// A candidate that overlaps a better one is the same glyphs read worse. One
// that scores the same in another layout is the same glyphs read as another
// machine's codes (the Atari's are ASCII less 32), and both are offered.
bool outdone(const FoundSet& candidate, const std::vector<FoundSet>& kept) {
    return std::any_of(kept.begin(), kept.end(), [&](const FoundSet& better) {
        return overlapping(candidate, better) && (better.score > candidate.score || better.layout == candidate.layout);
    });
}

}  // namespace

std::span<const CodeLayout> codeLayouts() { return layouts; }

std::vector<FoundSet> findSets(std::span<const std::uint8_t> bytes, std::size_t limit, int minimumScore) {
    std::vector<FoundSet> all = candidates(bytes, minimumScore);
    std::stable_sort(all.begin(), all.end(), [](const FoundSet& a, const FoundSet& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.layout != b.layout ? a.layout < b.layout : a.offset < b.offset;
    });
    std::vector<FoundSet> kept;
    for (const FoundSet& candidate : all) {
        if (kept.size() == limit) break;
        if (!outdone(candidate, kept)) kept.push_back(candidate);
    }
    return kept;
}

std::string previewLetters(std::span<const std::uint8_t> bytes, const FoundSet& found) {
    std::string shown;
    for (int place = 0; place < characterCount; ++place) {
        // Letters first, as a reader looks for them.
        const int character = (place + digitCount) % characterCount;
        if (place == letterCount) shown += ' ';
        const Glyph glyph =
            readGlyph(bytes, found.offset, codeOfCharacter(*found.layout, character), found.bitOrder, found.inverted);
        int best = 0;
        char name = '?';
        for (int other = 0; other < characterCount; ++other) {
            const int agreeing = bestAgreement(glyph, other);
            if (agreeing > best) {
                best = agreeing;
                name = characterName(other);
            }
        }
        shown += best >= 54 ? name : '?';
    }
    return shown;
}

void glyphsAt(std::span<const std::uint8_t> bytes, std::size_t offset, BitOrder order, bool inverted,
              std::span<std::uint8_t> into) {
    for (std::size_t i = 0; i < into.size(); ++i) {
        std::uint8_t value = offset + i < bytes.size() ? bytes[offset + i] : 0;
        if (inverted) value = static_cast<std::uint8_t>(~value);
        // The reversal works on each byte of a word alike.
        if (order == BitOrder::LsbFirst) value = static_cast<std::uint8_t>(reversedBits(value));
        into[i] = value;
    }
}

}  // namespace model
