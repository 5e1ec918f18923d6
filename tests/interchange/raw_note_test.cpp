// A raw file longer than 256 glyphs (an 8 x 16 font, a ROM) comes in cut to
// its first 256 glyphs, and the read says how much was left.
#include <gtest/gtest.h>

#include "formats/format_registry.h"
#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;

TEST(RawNote, SaysHowManyGlyphsCameInAndHowManyBytesWereLeft) {
    struct Case {
        std::size_t size;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {2047, {}},
        {2048, {}},
        {2049, {"The file holds 2049 bytes: its first 256 glyphs came in and the 1 byte after them was left."}},
        {4096, {"The file holds 4096 bytes: its first 256 glyphs came in and the 2048 bytes after them were left."}},
    };
    for (const Case& c : cases) {
        const Bytes content = fixtures::patternGlyphs((c.size + 7) / 8);
        const Bytes file(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(c.size));
        const formats::Outcome<GlyphsRead> read = rawFormat().read(file);
        ASSERT_TRUE(read.ok()) << c.size;
        EXPECT_EQ(read.value().notes, c.notes) << c.size;
        const std::size_t kept = std::min<std::size_t>(c.size, 2048);
        EXPECT_EQ(Bytes(read.value().glyphs.begin(), read.value().glyphs.begin() + static_cast<std::ptrdiff_t>(kept)),
                  Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kept)));
    }
}

}  // namespace
