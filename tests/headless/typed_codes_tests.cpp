// The code a typed character has in each machine's set, checked against the
// glyphs of the built-in sets.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "model/builtin_sets.h"
#include "model/typed_codes.h"

namespace {

using model::TypingTable;

struct TypedCase {
    TypingTable table;
    char32_t character;
    int code;  // -1: the set has no such character
};

// The rows favour the edges of each mapping. C64Screen, Zx80 and Koi7 fold Latin case, so U'a'
// gives 38 in Zx80 and 65 in Koi7. AtariInternal moves U'A' from 65 to 33 but leaves U'a' at 97.
// Cp866 splits its small letters into two runs, which is why both U'п' at 175 and U'я' at 239 are
// here.
const TypedCase typedCases[] = {
    {TypingTable::Ascii, U'A', 65},         {TypingTable::Ascii, U'~', 126},
    {TypingTable::Ascii, U'£', -1},         {TypingTable::Ascii, U'\t', -1},
    {TypingTable::C64Screen, U'@', 0},      {TypingTable::C64Screen, U'A', 1},
    {TypingTable::C64Screen, U'z', 26},     {TypingTable::C64Screen, U'[', 27},
    {TypingTable::C64Screen, U'£', 28},     {TypingTable::C64Screen, U' ', 32},
    {TypingTable::C64Screen, U'0', 48},     {TypingTable::C64Screen, U'?', 63},
    {TypingTable::C64Screen, U'{', -1},     {TypingTable::AtariInternal, U' ', 0},
    {TypingTable::AtariInternal, U'A', 33}, {TypingTable::AtariInternal, U'_', 63},
    {TypingTable::AtariInternal, U'a', 97}, {TypingTable::AtariInternal, U'|', 124},
    {TypingTable::AtariInternal, U'~', -1}, {TypingTable::Zx80, U' ', 0},
    {TypingTable::Zx80, U'"', 1},           {TypingTable::Zx80, U'£', 12},
    {TypingTable::Zx80, U'$', 13},          {TypingTable::Zx80, U'.', 27},
    {TypingTable::Zx80, U'0', 28},          {TypingTable::Zx80, U'9', 37},
    {TypingTable::Zx80, U'a', 38},          {TypingTable::Zx80, U'Z', 63},
    {TypingTable::Zx80, U'!', -1},          {TypingTable::ZxSpectrum, U'£', 96},
    {TypingTable::ZxSpectrum, U'©', 127},   {TypingTable::ZxSpectrum, U'`', -1},
    {TypingTable::ZxSpectrum, U'a', 97},    {TypingTable::Koi7, U'Ю', 96},
    {TypingTable::Koi7, U'ч', 126},         {TypingTable::Koi7, U'a', 65},
    {TypingTable::Cp866, U'А', 128},        {TypingTable::Cp866, U'я', 239},
    {TypingTable::Cp866, U'п', 175},        {TypingTable::Cp866, U'Ё', 240},
};

TEST(TypedCodesTest, EachTableGivesTheMachinesCode) {
    for (const TypedCase& typed : typedCases) {
        SCOPED_TRACE(static_cast<int>(typed.character));
        const std::optional<std::uint8_t> code = model::typedCode(typed.table, typed.character);
        // A missing code turns into -1, which no byte can equal, so one comparison covers both
        // outcomes.
        EXPECT_EQ(code ? *code : -1, typed.code);
    }
}

// A row is one byte with a bit for each pixel, so the count of set bits is its width in ink: 0x18
// gives 2. The cast is there because std::popcount takes unsigned types only.
int inkOfRow(const model::BuiltInSet& set, int code, int row) {
    return std::popcount(static_cast<unsigned>(set.table[model::glyphOffset(code) + static_cast<std::size_t>(row)]));
}

// The rows of a glyph that hold ink, top to bottom.
std::vector<int> inkedRows(const model::BuiltInSet& set, int code) {
    std::vector<int> rows;
    for (int row = 0; row < model::glyphRows; ++row) {
        if (inkOfRow(set, code, row) > 0) rows.push_back(row);
    }
    return rows;
}

// What a few characters look like in any of these fonts, so that a table
// one code off selects a glyph that fails the test.
std::string shapeProblem(const model::BuiltInSet& set, TypingTable table) {
    // value() throws when the table lacks the character, so the characters used below have to
    // exist in every table under test.
    const auto code = [table](char32_t character) { return model::typedCode(table, character).value(); };
    if (!inkedRows(set, code(U' ')).empty()) return "space has ink";
    // Rows count from 0 at the top, so the highest ink of the full stop has to lie in row 4 or
    // below. The empty check comes first because front() needs an element.
    const std::vector<int> dot = inkedRows(set, code(U'.'));
    if (dot.empty() || dot.front() < 4) return "the full stop is not low";
    // One or two inked rows, all within rows 2 to 5, pass as a hyphen.
    const std::vector<int> dash = inkedRows(set, code(U'-'));
    if (dash.empty() || dash.size() > 2 || dash.front() < 2 || dash.back() > 5) return "the hyphen is no bar";
    const std::vector<int> tee = inkedRows(set, code(U'T'));
    // Rows as wide as the top one are allowed, so a bar two rows thick passes; a wider row further
    // down fails.
    for (const int row : tee) {
        if (inkOfRow(set, code(U'T'), row) > inkOfRow(set, code(U'T'), tee.front())) return "T is not widest on top";
    }
    // The foot of the L has to be strictly wider than each row above it, so a row of equal width
    // fails.
    const std::vector<int> ell = inkedRows(set, code(U'L'));
    for (const int row : ell) {
        if (row != ell.back() && inkOfRow(set, code(U'L'), row) >= inkOfRow(set, code(U'L'), ell.back()))
            return "L is not widest at its foot";
    }
    return {};
}

const model::BuiltIn everySet[] = {model::BuiltIn::IbmPcCga, model::BuiltIn::C64Caps,    model::BuiltIn::AtariXl,
                                   model::BuiltIn::IbmPc866, model::BuiltIn::ZxSpectrum, model::BuiltIn::Zx80,
                                   model::BuiltIn::Microsha, model::BuiltIn::JupiterAce};

TEST(TypedCodesTest, TheCodesSelectGlyphsOfTheRightShapeInEveryBuiltInSet) {
    for (const model::BuiltIn which : everySet) {
        // An empty string means that no problem was found; otherwise the failure shows which shape
        // was wrong and the number of the set.
        EXPECT_EQ(shapeProblem(model::builtInSet(which), model::typingTableOf(which)), "") << static_cast<int>(which);
    }
}

TEST(TypedCodesTest, TheTableOfAFontIsThatOfTheBuiltInSetItStillMostlyIs) {
    const std::pair<model::BuiltIn, TypingTable> sets[] = {
        {model::BuiltIn::IbmPcCga, TypingTable::Ascii},        {model::BuiltIn::C64Caps, TypingTable::C64Screen},
        {model::BuiltIn::AtariXl, TypingTable::AtariInternal}, {model::BuiltIn::IbmPc866, TypingTable::Cp866},
        {model::BuiltIn::ZxSpectrum, TypingTable::ZxSpectrum}, {model::BuiltIn::Zx80, TypingTable::Zx80},
        {model::BuiltIn::Microsha, TypingTable::Koi7},         {model::BuiltIn::JupiterAce, TypingTable::ZxSpectrum},
    };
    for (const auto& [which, table] : sets) {
        // A fresh set for each pair keeps the changes made below out of the next one.
        model::CharacterSet set;
        model::loadBuiltInSet(set, which);
        EXPECT_EQ(model::typingTableOf(set), table) << static_cast<int>(which);
        // A few glyphs redrawn leave the table as it is; a font of its own is ASCII.
        for (int code = 1; code < 20; ++code) model::glyphRow(set.glyphs, code, 0) ^= 0x81;
        EXPECT_EQ(model::typingTableOf(set), table) << static_cast<int>(which);
        // This alters every byte, also those changed above, where 0x81 and 0x18 together make
        // 0x99. No byte then equals the one in the built-in set, and the answer falls back to
        // ASCII.
        for (std::uint8_t& byte : set.glyphs) byte ^= 0x18;
        EXPECT_EQ(model::typingTableOf(set), TypingTable::Ascii) << static_cast<int>(which);
    }
}

// Where both cases type the same code, the capital is given: 38 in Zx80 is U'A', though U'a' types
// it too. A code that no character types gives nullopt.
TEST(TypedCodesTest, TheCharacterOfACodeIsTheOneThatTypesIt) {
    EXPECT_EQ(model::characterOfCode(TypingTable::C64Screen, 1), U'A');
    EXPECT_EQ(model::characterOfCode(TypingTable::C64Screen, 28), U'£');
    EXPECT_EQ(model::characterOfCode(TypingTable::Zx80, 38), U'A');
    EXPECT_EQ(model::characterOfCode(TypingTable::Cp866, 160), U'а');
    EXPECT_EQ(model::characterOfCode(TypingTable::Ascii, 7), std::nullopt);
    EXPECT_EQ(model::characterOfCode(TypingTable::Zx80, 5), std::nullopt);
}

TEST(TypedCodesTest, Utf8DecodesAndEncodesEveryLength) {
    // The characters take 1, 2, 2, 3 and 4 bytes, 12 in all, so each length of UTF-8 sequence
    // occurs.
    const std::u32string characters = U"A£Ю↑😀";
    std::string encoded;
    for (const char32_t character : characters) encoded += model::encodeUtf8(character);
    EXPECT_EQ(encoded, "A\xC2\xA3\xD0\xAE\xE2\x86\x91\xF0\x9F\x98\x80");
    EXPECT_EQ(model::decodeUtf8(encoded), characters);
    // 0xFF cannot occur in UTF-8. It decodes to the code point of the same value, and decoding
    // goes on with the next byte. The literal is split because the hex escape would otherwise take
    // in the b as a further digit.
    EXPECT_EQ(model::decodeUtf8("a\xFF"
                                "b"),
              (std::u32string{U'a', 0xFF, U'b'}));
}

}  // namespace
