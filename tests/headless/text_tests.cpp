/*
 * Pins the exact strings that the editor shows for a character code and for the rows of a glyph,
 * and the character that each sampled code stands for. The functions under test are called
 * directly, with no program started.
 */
#include <gtest/gtest.h>

#include "editor/code_page.h"
#include "editor/status_texts.h"

TEST(StatusTexts, CodeText) {
    // 31 has no quoted character, while 32 has one. 128 and 150 give the euro sign and the en
    // dash, as in Windows-1252.
    const std::pair<int, const char*> cases[] = {
        {0, "0($00)"},        {31, "31($1F)"},      {32, "32($20)' '"},   {65, "65($41)'A'"},
        {126, "126($7E)'~'"}, {128, "128($80)'€'"}, {150, "150($96)'–'"}, {160, "160($A0)'\u00A0'"},
        {233, "233($E9)'é'"}, {255, "255($FF)'ÿ'"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(codeText(static_cast<std::uint8_t>(code)), text) << code;
}

TEST(StatusTexts, LabelText) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {31, "31"}, {32, "32: "}, {65, "65:A"}, {163, "163:£"}, {255, "255:ÿ"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(labelText(static_cast<std::uint8_t>(code)), text) << code;
}

// Windows-1252 leaves 129 and 157 undefined, so they map to U+0081 and U+009D; 159 is defined and
// gives its letter.
TEST(CodePage, UndefinedBytesKeepTheirCodePoint) {
    EXPECT_EQ(characterOfCode(127), "\x7F");
    EXPECT_EQ(characterOfCode(129), "\u0081");
    EXPECT_EQ(characterOfCode(157), "\u009D");
    EXPECT_EQ(characterOfCode(159), "Ÿ");
}

TEST(StatusTexts, RowListing) {
    model::GlyphBytes glyphs{};
    const std::uint8_t rows[] = {0, 24, 60, 102, 126, 102, 102, 0};
    // A glyph takes eight bytes, so code 65 starts at byte 520 and code 255 at byte 2040.
    std::copy(std::begin(rows), std::end(rows), glyphs.begin() + 8 * 65);
    std::fill(glyphs.begin() + 8 * 255, glyphs.end(), 255);
    EXPECT_EQ(rowListing(glyphs, 65), "0,24,60,102,126,102,102,0");
    EXPECT_EQ(rowListing(glyphs, 0), "0,0,0,0,0,0,0,0");
    EXPECT_EQ(rowListing(glyphs, 255), "255,255,255,255,255,255,255,255");
}
