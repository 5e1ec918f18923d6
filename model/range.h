#pragma once

// A run of glyph codes, both ends included.

#include <algorithm>

namespace model {

struct GlyphRange {
    int first = 0;
    int last = 0;
};

// The range between two codes given in either order.
constexpr GlyphRange rangeBetween(int a, int b) { return {std::min(a, b), std::max(a, b)}; }
constexpr GlyphRange singleGlyph(int code) { return {code, code}; }
constexpr bool contains(GlyphRange range, int code) { return range.first <= code && code <= range.last; }
constexpr bool operator==(GlyphRange a, GlyphRange b) { return a.first == b.first && a.last == b.last; }

}  // namespace model
