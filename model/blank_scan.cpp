#include "model/blank_scan.h"

#include <algorithm>
#include <array>
#include <bit>

#include <cstring>

namespace model {

namespace {

using Bits = std::uint64_t;  // bit k for the place 64 w + k

constexpr std::size_t wordPlaces = 64;
// A block's marks stay in the processor's first cache; the words before and
// after it are what its places look back and ahead to (the reach that
// blank_scan.h gives).
constexpr std::size_t blockWords = 512;
constexpr std::size_t behindWords = 8;
constexpr std::size_t aheadWords = 16;
constexpr std::size_t markedWords = behindWords + blockWords + aheadWords;
constexpr int digitCount = 10;
constexpr int letterCount = 26;
constexpr int glyphBytes = 8;

// Which of the 64 bytes from at are 00 and which FF; bytes past the end
// are neither.
void markWord(std::span<const std::uint8_t> bytes, std::size_t at, Bits& zero, Bits& full) {
#if defined(__SSE2__)
    if (at + wordPlaces <= bytes.size()) {
        // The compiler's own vectors and SSE2's byte mask, which every
        // x86-64 processor has, without a header beyond the standard's.
        using Sixteen = char __attribute__((vector_size(16)));
        const auto equal = [](Sixteen sixteen, Sixteen value, int part) {
            const auto same = reinterpret_cast<Sixteen>(sixteen == value);
            return Bits{static_cast<std::uint16_t>(__builtin_ia32_pmovmskb128(same))} << (16 * part);
        };
        std::array<Sixteen, 4> parts{};
        std::memcpy(parts.data(), bytes.data() + at, wordPlaces);
        const Sixteen zeros{};
        const Sixteen fulls = zeros - 1;
        zero = equal(parts[0], zeros, 0) | equal(parts[1], zeros, 1) | equal(parts[2], zeros, 2) |
               equal(parts[3], zeros, 3);
        full = equal(parts[0], fulls, 0) | equal(parts[1], fulls, 1) | equal(parts[2], fulls, 2) |
               equal(parts[3], fulls, 3);
        return;
    }
#endif
    Bits zeros = 0;
    Bits fulls = 0;
    const std::size_t end = std::min(bytes.size(), at + wordPlaces);
    for (std::size_t place = at; place < end; ++place) {
        zeros |= Bits{bytes[place] == 0x00} << (place - at);
        fulls |= Bits{bytes[place] == 0xFF} << (place - at);
    }
    zero = zeros;
    full = fulls;
}

// The marks of the places bit places on (or back) from those of the block's
// word w.
Bits shifted(const Bits* marks, std::size_t w, int bit) {
    const auto from =
        static_cast<std::size_t>(static_cast<std::ptrdiff_t>((behindWords + w) * wordPlaces) + std::ptrdiff_t{bit});
    const std::size_t word = from / wordPlaces;
    const std::size_t within = from % wordPlaces;
    return within == 0 ? marks[word] : (marks[word] >> within) | (marks[word + 1] << (wordPlaces - within));
}

// The places that start eight marked places, as runs of two, of four, of
// eight, from the last word back. Past the marked words nothing is marked,
// so the last words' runs are only those that can be seen.
void markRuns(const std::array<Bits, markedWords + 1>& marks, std::array<Bits, markedWords + 1>& runs) {
    Bits pairsAfter = 0;
    Bits foursAfter = 0;
    runs[markedWords] = 0;
    for (std::size_t w = markedWords; w-- > 0;) {
        const Bits pairs = marks[w] & ((marks[w] >> 1) | (marks[w + 1] << 63));
        const Bits fours = pairs & ((pairs >> 2) | (pairsAfter << 62));
        runs[w] = fours & ((fours >> 4) | (foursAfter << 60));
        pairsAfter = pairs;
        foursAfter = fours;
    }
}

struct Marks {
    std::array<Bits, markedWords + 1> equal{};  // the byte is the blank's
    std::array<Bits, markedWords + 1> runs{};   // eight such bytes start here
};

// The places whose glyph has more than four blank rows, the eight rows'
// marks added up 64 places at a time.
Bits mostlyBlank(const Marks& marks, std::size_t w, int at) {
    std::array<Bits, glyphBytes> rows{};
    for (int row = 0; row < glyphBytes; ++row)
        rows[static_cast<std::size_t>(row)] = shifted(marks.equal.data(), w, at + row);
    const auto add = [](Bits a, Bits b, Bits c, Bits& carry) {
        carry = (a & b) | (c & (a ^ b));
        return a ^ b ^ c;
    };
    Bits carry1 = 0;
    Bits carry2 = 0;
    Bits carry3 = 0;
    const Bits sixAndSeven = rows[6] & rows[7];
    const Bits ones =
        add(add(rows[0], rows[1], rows[2], carry1), add(rows[3], rows[4], rows[5], carry2), rows[6] ^ rows[7], carry3);
    Bits carry5 = 0;
    const Bits twosOfCarries = add(carry1, carry2, sixAndSeven, carry5);
    const Bits twos = twosOfCarries ^ carry3;
    const Bits foursFromTwos = twosOfCarries & carry3;
    const Bits fours = carry5 ^ foursFromTwos;
    const Bits eights = carry5 & foursFromTwos;
    return eights | (fours & (twos | ones));
}

// What the glyphs of a reading have in common so far: each is no blank and
// has at most four blank rows, and one row, the top or the bottom, is blank
// in all of them.
struct Drawn {
    Bits found;
    Bits tops = ~Bits{0};
    Bits bottoms = ~Bits{0};

    void add(const Marks& marks, std::size_t w, int glyph) {
        const int at = glyph * glyphBytes;
        tops &= shifted(marks.equal.data(), w, at);
        bottoms &= shifted(marks.equal.data(), w, at + glyphBytes - 1);
        found &= tops | bottoms;
        if (found != 0) found &= ~mostlyBlank(marks, w, at);
    }
};

// Of the blanks of the block's word w, those whose digits and letters, read
// as asked, are drawn with a common blank row.
Bits readable(const Marks& marks, std::size_t w, Reading reading) {
    Drawn drawn{marks.runs[behindWords + w]};
    for (int digit = 0; digit < digitCount && drawn.found != 0; ++digit) {
        drawn.add(marks, w, reading.digitDistance + digit);
    }
    for (int letter = 0; letter < letterCount && drawn.found != 0; ++letter) {
        drawn.add(marks, w, reading.letterDistance + letter);
    }
    return drawn.found;
}

void markBlock(std::span<const std::uint8_t> bytes, std::size_t firstWord, std::array<Marks, 2>& marks) {
    for (std::size_t w = 0; w < markedWords; ++w) {
        marks[0].equal[w] = 0;
        marks[1].equal[w] = 0;
        if (firstWord + w < behindWords) continue;
        markWord(bytes, (firstWord + w - behindWords) * wordPlaces, marks[0].equal[w], marks[1].equal[w]);
    }
    for (Marks& one : marks) markRuns(one.equal, one.runs);
}

// The block's words where a run of either kind starts: few, as most
// blanks lie in long runs of padding.
std::size_t wordsWithRuns(const std::array<Marks, 2>& marks, std::size_t words,
                          std::array<std::uint16_t, blockWords>& into) {
    std::size_t count = 0;
    for (std::size_t w = 0; w < words; ++w) {
        into[count] = static_cast<std::uint16_t>(w);
        count += (marks[0].runs[behindWords + w] | marks[1].runs[behindWords + w]) != 0 ? 1 : 0;
    }
    return count;
}

void scanBlock(std::span<const std::uint8_t> bytes, std::size_t firstWord, std::span<const Reading> readings,
               std::array<Marks, 2>& marks, std::vector<PossibleBlank>& found) {
    markBlock(bytes, firstWord, marks);
    std::array<std::uint16_t, blockWords> withRuns{};
    const std::size_t words = std::min(blockWords, (bytes.size() + wordPlaces - 1) / wordPlaces - firstWord);
    const std::size_t count = wordsWithRuns(marks, words, withRuns);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t w = withRuns[i];
        for (std::size_t inverted = 0; inverted < 2; ++inverted) {
            if (marks[inverted].runs[behindWords + w] == 0) continue;
            for (std::size_t r = 0; r < readings.size(); ++r) {
                for (Bits starts = readable(marks[inverted], w, readings[r]); starts != 0; starts &= starts - 1) {
                    const std::size_t place =
                        (firstWord + w) * wordPlaces + static_cast<std::size_t>(std::countr_zero(starts));
                    found.push_back({place, inverted == 1, r});
                }
            }
        }
    }
}

}  // namespace

std::vector<PossibleBlank> possibleBlanks(std::span<const std::uint8_t> bytes, std::span<const Reading> readings) {
    std::vector<PossibleBlank> found;
    std::array<Marks, 2> marks{};
    const std::size_t words = (bytes.size() + wordPlaces - 1) / wordPlaces;
    for (std::size_t first = 0; first < words; first += blockWords) scanBlock(bytes, first, readings, marks, found);
    return found;
}

}  // namespace model
