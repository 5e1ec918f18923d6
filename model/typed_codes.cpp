/*
 * Turns characters into glyph codes and back for seven typing tables, picks the table that fits a
 * font, and converts between UTF-8 and single characters. The forward mapping lives in one
 * function per table, and exactCode selects among them; typedCode adds a second try with the
 * capital letter. The reverse mapping rests on the forward one: characterOfCode proposes
 * characters and keeps the first that the forward function sends to the wanted code, so a change
 * to a forward function alters both directions. Nothing is remembered between calls, as the only
 * shared data are constants.
 */
#include "model/typed_codes.h"

#include <algorithm>
#include <array>
#include <span>

namespace model {

namespace {

// Tables of these pairs are searched from the front in both directions. Two characters may share a
// code, and then the earlier entry is the one the code is shown as: in c64Extra code 30 gives
// U'↑', while a typed U'^' still reaches 30.
struct CodeOf {
    char32_t character;
    std::uint8_t code;
};

// Characters beyond the run of ASCII that a table takes, or where it
// differs from ASCII.
constexpr CodeOf c64Extra[] = {{U'@', 0},  {U'[', 27}, {U'£', 28}, {U']', 29},
                               {U'↑', 30}, {U'^', 30}, {U'←', 31}, {U'_', 31}};
constexpr CodeOf spectrumExtra[] = {{U'£', 96}, {U'©', 127}, {U'↑', 94}};
// Holds all the punctuation of this table, since zx80Code adds only digits and capitals and never
// falls back to ASCII: U'!' has no entry and so no code.
constexpr CodeOf zx80Table[] = {
    {U' ', 0},  {U'"', 1},  {U'£', 12}, {U'$', 13}, {U':', 14}, {U'?', 15}, {U'(', 16}, {U')', 17}, {U'-', 18},
    {U'+', 19}, {U'*', 20}, {U'/', 21}, {U'=', 22}, {U'>', 23}, {U'<', 24}, {U';', 25}, {U',', 26}, {U'.', 27},
};
constexpr CodeOf atariExtra[] = {{U'♥', 64}, {U'♦', 96}, {U'♠', 123}, {U'|', 124}};
// U'$' reaches 36 too, through the ASCII range in koi7Code; being listed here makes U'¤' the
// character that code 36 is shown as.
constexpr CodeOf koi7Extra[] = {{U'¤', 36}};
// KOI-7 N2 puts the Cyrillic capitals where ASCII has its small letters.
constexpr std::u32string_view koi7Cyrillic = U"ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧ";
// The order of the letters is data: cp866Code derives codes from positions, and capitalOf takes
// the capital at the position of the small letter, so this string and cp866Small must stay in
// step, letter for letter.
constexpr std::u32string_view cp866Capitals = U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
constexpr std::u32string_view cp866Small = U"абвгдежзийклмнопрстуфхцчшщъыьэюя";

std::optional<std::uint8_t> lookUp(std::span<const CodeOf> table, char32_t character) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [character](const CodeOf& entry) { return entry.character == character; });
    if (found == table.end()) return std::nullopt;
    return found->code;
}

std::optional<char32_t> lookUpCode(std::span<const CodeOf> table, std::uint8_t code) {
    const auto found =
        std::find_if(table.begin(), table.end(), [code](const CodeOf& entry) { return entry.code == code; });
    if (found == table.end()) return std::nullopt;
    return found->character;
}

// 0x7F is left out, as it is a control code in ASCII.
bool printableAscii(char32_t character) { return character >= 0x20 && character <= 0x7E; }

std::optional<std::uint8_t> asciiCode(char32_t character) {
    if (!printableAscii(character)) return std::nullopt;
    return static_cast<std::uint8_t>(character);
}

// The extras come first because U'@', U'[' and U']' have codes here that differ from ASCII.
// Capitals count from 1, so U'Z' gives 26, and space to U'?' keep their ASCII values 32 to 63.
// Small letters get nothing, which leaves them to the capital retry in typedCode.
std::optional<std::uint8_t> c64Code(char32_t character) {
    if (const auto extra = lookUp(c64Extra, character)) return extra;
    if (character >= U'A' && character <= U'Z') return static_cast<std::uint8_t>(character - U'A' + 1);
    if (character >= U' ' && character <= U'?') return static_cast<std::uint8_t>(character);
    return std::nullopt;
}

// Space to U'_' move down by 32 to 0..63, so U'A' (65) becomes 33, while small letters keep their
// ASCII codes 97 to 122. The extras fill places around them, such as 96 and 123.
std::optional<std::uint8_t> atariCode(char32_t character) {
    if (const auto extra = lookUp(atariExtra, character)) return extra;
    if (character >= U' ' && character <= U'_') return static_cast<std::uint8_t>(character - U' ');
    if (character >= U'a' && character <= U'z') return static_cast<std::uint8_t>(character);
    return std::nullopt;
}

// The Spectrum's and Jupiter Ace's ROMs draw ASCII, but a pound sign at
// 96 and a copyright sign at 127, and an arrow for the caret.
std::optional<std::uint8_t> spectrumCode(char32_t character) {
    if (const auto extra = lookUp(spectrumExtra, character)) return extra;
    // The grave accent would otherwise get its ASCII code 96, which belongs to the pound sign
    // here.
    if (character == U'`') return std::nullopt;
    return asciiCode(character);
}

// Digits take 28 to 37 and capitals 38 to 63, directly after the last listed code, 27 for the full
// stop.
std::optional<std::uint8_t> zx80Code(char32_t character) {
    if (const auto listed = lookUp(zx80Table, character)) return listed;
    if (character >= U'0' && character <= U'9') return static_cast<std::uint8_t>(character - U'0' + 28);
    if (character >= U'A' && character <= U'Z') return static_cast<std::uint8_t>(character - U'A' + 38);
    return std::nullopt;
}

// The code is the position in the string added to first: U'Б' stands at 2 in koi7Cyrillic, so with
// first 96 it gives 98. The sum must stay within 255, since the cast would cut off anything above.
std::optional<std::uint8_t> indexIn(std::u32string_view letters, char32_t character, int first) {
    const std::size_t at = letters.find(character);
    if (at == std::u32string_view::npos) return std::nullopt;
    return static_cast<std::uint8_t>(first + static_cast<int>(at));
}

std::optional<std::uint8_t> koi7Code(char32_t character) {
    if (const auto extra = lookUp(koi7Extra, character)) return extra;
    if (const auto cyrillic = indexIn(koi7Cyrillic, character, 96)) return cyrillic;
    if (character >= U' ' && character <= U'_') return static_cast<std::uint8_t>(character);
    return std::nullopt;
}

// The small letters are split because their codes are not contiguous: the first sixteen take 160
// to 175 and the rest 224 to 239. So U'п' gives 175 and the next letter, U'р', gives 224.
std::optional<std::uint8_t> cp866Code(char32_t character) {
    if (character == U'Ё') return 240;
    if (character == U'ё') return 241;
    if (const auto capital = indexIn(cp866Capitals, character, 128)) return capital;
    if (const auto small = indexIn(cp866Small.substr(0, 16), character, 160)) return small;
    if (const auto small = indexIn(cp866Small.substr(16), character, 224)) return small;
    return asciiCode(character);
}

std::optional<std::uint8_t> exactCode(TypingTable table, char32_t character) {
    switch (table) {
        case TypingTable::Ascii: return asciiCode(character);
        case TypingTable::C64Screen: return c64Code(character);
        case TypingTable::AtariInternal: return atariCode(character);
        case TypingTable::ZxSpectrum: return spectrumCode(character);
        case TypingTable::Zx80: return zx80Code(character);
        case TypingTable::Koi7: return koi7Code(character);
        case TypingTable::Cp866: return cp866Code(character);
    }
    return std::nullopt;
}

// Characters without a capital here come back unchanged, so the retry in typedCode simply fails
// again for them. U'ё' needs its own line because it is not in cp866Small.
char32_t capitalOf(char32_t character) {
    if (character >= U'a' && character <= U'z') return character - U'a' + U'A';
    if (const std::size_t at = cp866Small.find(character); at != std::u32string_view::npos) return cp866Capitals[at];
    if (character == U'ё') return U'Ё';
    return character;
}

// Ascii and Cp866 have no list of extras and yield an empty span, in which lookUpCode finds
// nothing.
std::span<const CodeOf> extrasOf(TypingTable table) {
    switch (table) {
        case TypingTable::C64Screen: return c64Extra;
        case TypingTable::ZxSpectrum: return spectrumExtra;
        case TypingTable::Zx80: return zx80Table;
        case TypingTable::AtariInternal: return atariExtra;
        case TypingTable::Koi7: return koi7Extra;
        default: return {};
    }
}

// Whether a character is one whose code characterOfCode may give: one that
// the table writes itself, not only through its capital.
bool shownBy(TypingTable table, char32_t character, std::uint8_t code) {
    const std::optional<std::uint8_t> typed = exactCode(table, character);
    return typed && *typed == code;
}

// Counts the glyphs of the built-in set that the font holds unaltered at the same codes, all rows
// equal. The font must have at least as many glyph bytes as the built-in table, because std::equal
// checks no end for it.
int glyphsMatching(const CharacterSet& set, const BuiltInSet& builtIn) {
    int matching = 0;
    int drawn = 0;
    const std::size_t glyphs = builtIn.table.size() / glyphRows;
    for (std::size_t glyph = 0; glyph < glyphs; ++glyph) {
        const auto first = builtIn.table.begin() + static_cast<std::ptrdiff_t>(glyph * glyphRows);
        // Blank glyphs are skipped, as they would match in almost any font and say nothing about
        // its origin.
        if (std::all_of(first, first + glyphRows, [](std::uint8_t row) { return row == 0; })) continue;
        ++drawn;
        if (std::equal(first, first + glyphRows, set.glyphs.begin() + static_cast<std::ptrdiff_t>(glyph * glyphRows)))
            ++matching;
    }
    // Below half of the drawn glyphs the likeness counts as none: of 96 drawn, 48 matches return
    // 48, but 47 return 0.
    return 2 * matching >= drawn ? matching : 0;
}

// The order settles ties in typingTableOf: of two sets with equally many matches the earlier one
// wins.
constexpr std::array allBuiltIns = {BuiltIn::IbmPcCga,   BuiltIn::C64Caps, BuiltIn::AtariXl,  BuiltIn::IbmPc866,
                                    BuiltIn::ZxSpectrum, BuiltIn::Zx80,    BuiltIn::Microsha, BuiltIn::JupiterAce};

}  // namespace

TypingTable typingTableOf(BuiltIn which) {
    switch (which) {
        case BuiltIn::IbmPcCga: return TypingTable::Ascii;
        case BuiltIn::C64Caps: return TypingTable::C64Screen;
        case BuiltIn::AtariXl: return TypingTable::AtariInternal;
        case BuiltIn::IbmPc866: return TypingTable::Cp866;
        case BuiltIn::ZxSpectrum:
        case BuiltIn::JupiterAce: return TypingTable::ZxSpectrum;
        case BuiltIn::Zx80: return TypingTable::Zx80;
        case BuiltIn::Microsha: return TypingTable::Koi7;
    }
    return TypingTable::Ascii;
}

TypingTable typingTableOf(const CharacterSet& set) {
    int best = 0;
    TypingTable table = TypingTable::Ascii;
    for (const BuiltIn which : allBuiltIns) {
        const int matching = glyphsMatching(set, builtInSet(which));
        // Compares numbers of matching glyphs, not shares. As best starts at 0, a font that
        // glyphsMatching rejects for each set keeps Ascii.
        if (matching > best) {
            best = matching;
            table = typingTableOf(which);
        }
    }
    return table;
}

// The exact try must come first so that tables with small letters keep them: U'a' is 97 in Ascii,
// but in C64Screen it has no code and takes that of U'A', 1.
std::optional<std::uint8_t> typedCode(TypingTable table, char32_t character) {
    if (const auto exact = exactCode(table, character)) return exact;
    return exactCode(table, capitalOf(character));
}

std::optional<char32_t> characterOfCode(TypingTable table, std::uint8_t code) {
    // Extras go before the ASCII scan so that a shared code shows the machine's own character,
    // such as U'↑' rather than U'^' for 94 in ZxSpectrum.
    if (const auto extra = lookUpCode(extrasOf(table), code); extra && shownBy(table, *extra, code)) return extra;
    for (char32_t character = 0x20; character <= 0x7E; ++character) {
        if (shownBy(table, character, code)) return character;
    }
    for (const std::u32string_view letters : {koi7Cyrillic, cp866Small, std::u32string_view(U"Ёё")}) {
        for (const char32_t character : letters) {
            if (shownBy(table, character, code)) return character;
        }
    }
    return std::nullopt;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string decoded;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The leading one bits of the first byte give the length; 0 marks a byte that cannot start
        // a sequence, such as a continuation byte.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Checking the length against the end of the text here keeps the loop below from reading
        // past it.
        bool valid = length > 0 && at + static_cast<std::size_t>(length) <= text.size();
        // The shift leaves just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two,
        // three or four bytes. For C2 A3 that is 2, and the loop makes it (2 << 6) | 0x23 = 0xA3,
        // the pound sign.
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; valid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
            valid = (next & 0xC0) == 0x80;
            character = (character << 6) | (next & 0x3F);
        }
        // Only the lead byte is consumed, so the bytes after it are tried again as possible starts
        // and the loop still advances.
        if (!valid) {
            decoded.push_back(lead);
            ++at;
            continue;
        }
        decoded.push_back(character);
        at += static_cast<std::size_t>(length);
    }
    return decoded;
}

// Picks the shortest form that holds the value and puts six bits in each byte after the first:
// U'↑' (0x2191) becomes E2 86 91.
std::string encodeUtf8(char32_t character) {
    std::string encoded;
    if (character < 0x80) {
        encoded.push_back(static_cast<char>(character));
    } else if (character < 0x800) {
        encoded.push_back(static_cast<char>(0xC0 | (character >> 6)));
        encoded.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else if (character < 0x10000) {
        encoded.push_back(static_cast<char>(0xE0 | (character >> 12)));
        encoded.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        encoded.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else {
        encoded.push_back(static_cast<char>(0xF0 | (character >> 18)));
        encoded.push_back(static_cast<char>(0x80 | ((character >> 12) & 0x3F)));
        encoded.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        encoded.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    }
    return encoded;
}

}  // namespace model
