// The first pass of the search, 64 places at a time, keeps exactly the
// blanks that a plain look at each place, one glyph after another, keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "model/blank_scan.h"
#include "model/builtin_sets.h"

namespace {

using model::Reading;

constexpr std::array<Reading, 3> readings{{{16, 33}, {16, -31}, {28, 38}}};

// The glyph's rows that are the blank's byte, where it lies whole in the
// bytes; eight (a blank) where it does not.
int blankRowsAt(const std::vector<std::uint8_t>& bytes, long long at, std::uint8_t blank) {
    if (at < 0 || static_cast<std::size_t>(at) + 8 > bytes.size()) return -1;
    int rows = 0;
    for (int row = 0; row < 8; ++row)
        rows += bytes[static_cast<std::size_t>(at) + static_cast<std::size_t>(row)] == blank ? 1 : 0;
    return rows;
}

bool rowIs(const std::vector<std::uint8_t>& bytes, long long at, std::uint8_t blank) {
    return at >= 0 && static_cast<std::size_t>(at) < bytes.size() && bytes[static_cast<std::size_t>(at)] == blank;
}

bool keptByEye(const std::vector<std::uint8_t>& bytes, std::size_t place, bool inverted, Reading reading) {
    const std::uint8_t blank = inverted ? 0xFF : 0x00;
    if (blankRowsAt(bytes, static_cast<long long>(place), blank) != 8) return false;
    bool tops = true;
    bool bottoms = true;
    for (int i = 0; i < 36; ++i) {
        const int glyph = i < 10 ? reading.digitDistance + i : reading.letterDistance + i - 10;
        const long long at = static_cast<long long>(place) + 8LL * glyph;
        const int rows = blankRowsAt(bytes, at, blank);
        tops = tops && rowIs(bytes, at, blank);
        bottoms = bottoms && rowIs(bytes, at + 7, blank);
        if (rows < 0 || rows > 4 || !(tops || bottoms)) return false;
    }
    return true;
}

std::vector<std::uint8_t> testBytes() {
    // Noise, runs of padding, tables of small numbers and sets, inverted too,
    // across the blocks' edges.
    std::vector<std::uint8_t> bytes(150000);
    unsigned seed = 17;
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    for (std::size_t at = 1000; at + 64 < bytes.size(); at += 7919)
        std::fill_n(bytes.begin() + static_cast<long>(at), 40 + at % 300, 0);
    for (std::size_t at = 3001; at + 600 < bytes.size(); at += 12007) {
        for (std::size_t i = 0; i < 600; ++i) bytes[at + i] = i % 8 == 2 ? static_cast<std::uint8_t>(i) : 0;
    }
    const auto place = [&bytes](std::size_t at, model::BuiltIn which, bool inverted) {
        const auto& table = model::builtInSet(which).table;
        for (std::size_t i = 0; i < table.size(); ++i)
            bytes[at + i] = static_cast<std::uint8_t>(inverted ? ~table[i] : table[i]);
    };
    place(32509, model::BuiltIn::IbmPcCga, false);  // its blank in the last word of a block
    place(65285, model::BuiltIn::C64Caps, true);    // its blank in the first word of one
    place(98301, model::BuiltIn::Zx80, false);
    place(147000, model::BuiltIn::AtariXl, false);
    return bytes;
}

TEST(PossibleBlanks, AreExactlyThoseAPlainLookKeeps) {
    const std::vector<std::uint8_t> bytes = testBytes();
    std::vector<std::array<std::size_t, 3>> byEye;
    for (std::size_t place = 0; place < bytes.size(); ++place) {
        for (const bool inverted : {false, true}) {
            for (std::size_t r = 0; r < readings.size(); ++r) {
                if (keptByEye(bytes, place, inverted, readings[r])) byEye.push_back({place, inverted ? 1u : 0u, r});
            }
        }
    }
    std::vector<std::array<std::size_t, 3>> scanned;
    for (const model::PossibleBlank& blank : model::possibleBlanks(bytes, readings)) {
        scanned.push_back({blank.place, blank.inverted ? 1u : 0u, blank.reading});
    }
    std::sort(scanned.begin(), scanned.end());
    EXPECT_EQ(scanned, byEye);
    // The sets are among them: the CGA's blank at code 32, the C64's
    // (inverted, its letters before it), the ZX80's and the Atari's at 0.
    for (const std::array<std::size_t, 3> set :
         {std::array<std::size_t, 3>{32509 + 256, 0, 0}, std::array<std::size_t, 3>{65285 + 256, 1, 1},
          std::array<std::size_t, 3>{98301, 0, 2}, std::array<std::size_t, 3>{147000, 0, 0}}) {
        EXPECT_NE(std::find(scanned.begin(), scanned.end(), set), scanned.end()) << set[0];
    }
}

}  // namespace
