/*
 * Reads the 8 x 8 screen font of one code page out of a DOS code page file. codePagesOf tells the
 * layout by the leading bytes and lists the code pages with their font data resolved to offsets in
 * the file; readCodePages drops the ones for other devices, picks one and has eightByEightOf find
 * the font among those screenFonts walks. Offsets taken from the file are kept in 64 bits and
 * checked against its size before they are followed. A problem found on the way is handed up
 * unchanged.
 */
#include "formats/cpi.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "formats/binary_fields.h"

namespace {

using fields::ByteSpan;
using fields::fits;
using fields::littleEndian16;
using fields::littleEndian32;

// 0x17 ends the four-byte pointer at 0x13, and 0x1C ends the one at 0x18 of an entry, so checking
// these sizes covers the fields read below.
constexpr std::size_t fileHeaderBytes = 0x17;
constexpr std::size_t entryBytes = 0x1C;
constexpr std::size_t fontDataHeaderBytes = 6;
constexpr std::size_t screenFontHeaderBytes = 6;
constexpr std::uint16_t screenDevice = 1;
// The literal is split because a hex escape takes all hex digits that follow: unsplit, the F of
// FONT would join \xFF. The other two ids are split for the same reason.
constexpr std::string_view fontId =
    "\xFF"
    "FONT   ";
constexpr std::string_view ntFontId =
    "\xFF"
    "FONT.NT";
constexpr std::string_view drFontId =
    "\x7F"
    "DRFONT ";

bool startsWith(ByteSpan bytes, std::string_view id) {
    return bytes.size() >= id.size() && std::equal(id.begin(), id.end(), bytes.begin(), [](char a, std::uint8_t b) {
               return static_cast<std::uint8_t>(a) == b;
           });
}

// fontData counts from the file's start whatever the layout, so later code need not know how the
// file counts its offsets. It has 64 bits because an entry's place plus a 32-bit value can exceed
// 32.
struct CodePage {
    std::uint16_t number = 0;
    std::uint16_t device = 0;
    std::uint64_t fontData = 0;  // where its font data header is, in the file
};

std::string numbersText(const std::vector<CodePage>& pages) {
    std::string text;
    for (const CodePage& page : pages) text += (text.empty() ? "" : ", ") + std::to_string(page.number);
    return text;
}

// An entry starts with its own length, 0x1C, which lets offsetOf tell a real entry from a wrong
// guess.
bool isEntryAt(ByteSpan bytes, std::uint64_t at) {
    return fits(bytes, at, entryBytes) && littleEndian16(bytes, static_cast<std::size_t>(at)) == entryBytes;
}

// Font data in the FONT layout starts with 1, the same value screenFonts insists on.
bool isFontDataAt(ByteSpan bytes, std::uint64_t at) {
    return fits(bytes, at, fontDataHeaderBytes) && littleEndian16(bytes, static_cast<std::size_t>(at)) == 1;
}

// A FONT.NT file counts its offsets from each code page's entry; one that
// lands on nothing from there is taken from the file's start, as in FONT
// files, which some FONT.NT files follow.
std::uint64_t offsetOf(ByteSpan bytes, std::uint64_t entry, std::uint32_t value, bool relativeOffsets,
                       bool (*lands)(ByteSpan, std::uint64_t)) {
    // The sum is dropped only if it lands on nothing and the plain value does land. For an entry
    // at 0x19 and a value of 0x35, 0x4E is tried first, then 0x35. If neither lands, the sum is
    // returned and the caller has to check it.
    if (relativeOffsets && (lands(bytes, entry + value) || !lands(bytes, value))) return entry + value;
    return value;
}

// The entries of a CPI file, following each entry's pointer to the next.
formats::Outcome<std::vector<CodePage>> cpiCodePages(ByteSpan bytes, bool relativeOffsets) {
    if (bytes.size() < fileHeaderBytes) return readError("The CPI file's header is cut short.");
    const std::uint64_t info = littleEndian32(bytes, 0x13);
    if (!fits(bytes, info, 2)) return readError("The CPI file's font information lies past the end of the file.");
    const std::uint16_t count = littleEndian16(bytes, static_cast<std::size_t>(info));
    if (count == 0) return readError("The CPI file holds no code pages.");
    // Refuses an impossible count before the loop. It is only a lower bound on the size, since
    // entries may lie apart, so each entry is checked again when reached.
    if (!fits(bytes, info + 2, std::uint64_t{count} * entryBytes)) {
        return readError("The CPI file says it holds " + std::to_string(count) +
                         " code pages, but the file ends before.");
    }
    std::vector<CodePage> pages;
    std::uint64_t at = info + 2;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (!fits(bytes, at, entryBytes)) {
            return readError("A code page entry of the CPI file lies past the end of the file.");
        }
        const std::size_t entry = static_cast<std::size_t>(at);
        pages.push_back({littleEndian16(bytes, entry + 0x10), littleEndian16(bytes, entry + 6),
                         offsetOf(bytes, at, littleEndian32(bytes, entry + 0x18), relativeOffsets, isFontDataAt)});
        // The last entry's pointer is worked out but not judged, as nothing follows it; files may
        // put anything there. For the others, next must lie at least one entry further on, which
        // also guarantees that the loop advances.
        const std::uint64_t next = offsetOf(bytes, at, littleEndian32(bytes, entry + 2), relativeOffsets, isEntryAt);
        // The entries run forward through the file, so a chain that turns
        // back is damaged and would never end.
        if (i + 1 < count && next < at + entryBytes) return readError("The CPI file's chain of code pages is damaged.");
        at = next;
    }
    return pages;
}

// A .cp file: one code page entry, its font data right behind it.
std::vector<CodePage> cpFileCodePage(ByteSpan bytes) {
    // Reads without a length check: isCpFile makes sure of the size before it calls this, and
    // codePagesOf calls it only once isCpFile has agreed.
    return {{littleEndian16(bytes, 0x10), littleEndian16(bytes, 6), entryBytes}};
}

// The glyphs take the bytes from glyphsAt up to, not including, end, where the next font's header
// starts.
struct ScreenFont {
    int width = 0;
    int height = 0;
    std::uint16_t characters = 0;
    std::uint64_t glyphsAt = 0;
    std::uint64_t end = 0;
};

// The screen fonts of a code page, each known to lie in the file.
formats::Outcome<std::vector<ScreenFont>> screenFonts(ByteSpan bytes, const CodePage& page) {
    const std::string pastTheEnd =
        "The fonts of code page " + std::to_string(page.number) + " lie past the end of the file.";
    // cpiCodePages does not refuse a font data offset that leads nowhere, so it is checked here,
    // when the code page is used.
    if (!fits(bytes, page.fontData, fontDataHeaderBytes)) return readError(pastTheEnd);
    const std::size_t header = static_cast<std::size_t>(page.fontData);
    if (littleEndian16(bytes, header) != 1) {
        return readError("The fonts of code page " + std::to_string(page.number) + " are not in the FONT layout.");
    }
    const std::uint16_t count = littleEndian16(bytes, header + 2);
    std::vector<ScreenFont> fonts;
    std::uint64_t at = page.fontData + fontDataHeaderBytes;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (!fits(bytes, at, screenFontHeaderBytes)) return readError(pastTheEnd);
        const std::size_t font = static_cast<std::size_t>(at);
        // The height is stored before the width, hence the crossed indexes. end stays 0 until the
        // size is known to fit.
        ScreenFont screen{bytes[font + 1], bytes[font], littleEndian16(bytes, font + 4), at + screenFontHeaderBytes};
        // Rows are rounded up to whole bytes: 256 characters of 8 x 16 take 256 * 16 * 1 = 4096
        // bytes, and a width of 9 takes two bytes a row. A size of zero still moves the walk on by
        // the font's header.
        const std::uint64_t size = std::uint64_t{screen.characters} * static_cast<std::uint64_t>(screen.height) *
                                   static_cast<std::uint64_t>((screen.width + 7) / 8);
        if (!fits(bytes, screen.glyphsAt, size)) return readError(pastTheEnd);
        screen.end = screen.glyphsAt + size;
        fonts.push_back(screen);
        at = screen.end;
    }
    return fonts;
}

std::string fontSizes(const std::vector<ScreenFont>& fonts) {
    std::string text;
    for (const ScreenFont& font : fonts) {
        text += (text.empty() ? "" : ", ") + std::to_string(font.width) + " x " + std::to_string(font.height);
    }
    return text;
}

formats::Outcome<GlyphsRead> eightByEightOf(ByteSpan bytes, const CodePage& page) {
    formats::Outcome<std::vector<ScreenFont>> fonts = screenFonts(bytes, page);
    if (!fonts.ok()) return fonts.problem();
    // The first 8 x 8 font wins if the code page has several.
    const auto font = std::find_if(fonts.value().begin(), fonts.value().end(),
                                   [](const ScreenFont& f) { return f.width == 8 && f.height == 8; });
    if (font == fonts.value().end()) {
        const std::string held = fonts.value().empty() ? "none" : "only " + fontSizes(fonts.value());
        return readError("Code page " + std::to_string(page.number) + " has no 8 x 8 font; it has " + held + ".");
    }
    if (font->characters == 0)
        return readError("The 8 x 8 font of code page " + std::to_string(page.number) + " is empty.");
    // Characters beyond maxGlyphs are left out. The smaller count also keeps the range within the
    // glyphs screenFonts has checked.
    const std::size_t count = std::min<std::size_t>(font->characters, maxGlyphs);
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(font->glyphsAt);
    return GlyphsRead{{first, first + static_cast<std::ptrdiff_t>(count * glyphBytes)}};
}

// A .cp file's entry and font data header, whose fonts fill the rest of
// the file exactly.
bool isCpFile(ByteSpan bytes) {
    // A .cp file has no id text, so its structure must prove it. The size test comes first because
    // the fields are read directly.
    if (bytes.size() < entryBytes + fontDataHeaderBytes || littleEndian16(bytes, 0) != entryBytes ||
        littleEndian16(bytes, 6) != screenDevice) {
        return false;
    }
    formats::Outcome<std::vector<ScreenFont>> fonts = screenFonts(bytes, cpFileCodePage(bytes).front());
    // The emptiness test protects back(). A single byte after the last font makes this false.
    return fonts.ok() && !fonts.value().empty() && fonts.value().back().end == bytes.size();
}

// DRFONT is recognised only to be refused with a message of its own instead of the general one at
// the end.
formats::Outcome<std::vector<CodePage>> codePagesOf(ByteSpan bytes) {
    if (startsWith(bytes, drFontId)) {
        return readError("The file is a DR-DOS code page file of packed fonts (DRFONT), which does not import.");
    }
    if (startsWith(bytes, fontId)) return cpiCodePages(bytes, false);
    if (startsWith(bytes, ntFontId)) return cpiCodePages(bytes, true);
    if (isCpFile(bytes)) return cpFileCodePage(bytes);
    return readError("The file is not a DOS code page file.");
}

// The whole text must be a decimal number that fits 16 bits: "437" passes, while "437x", "-1", "
// 437" and "70000" give nullopt.
std::optional<std::uint16_t> codePageNumber(std::string_view text) {
    std::uint16_t number = 0;
    const char* end = text.data() + text.size();
    const auto [at, status] = std::from_chars(text.data(), end, number);
    if (text.empty() || status != std::errc() || at != end) return std::nullopt;
    return number;
}

}  // namespace

formats::Outcome<GlyphsRead> readCodePages(std::span<const std::uint8_t> bytes, const ReadSettings& settings) {
    const std::optional<std::string_view> wanted = settingOf(settings, "codepage");
    const std::optional<std::uint16_t> number = wanted ? codePageNumber(*wanted) : std::nullopt;
    // Tells a setting that was not given, which means the first screen code page, from one that is
    // no number, which is refused before the file is looked at.
    if (wanted && !number) {
        return formats::Problem{formats::ProblemKind::BadInput,
                                "--codepage takes a number from 0 to 65535, not \"" + std::string(*wanted) + "\".",
                                {}};
    }
    formats::Outcome<std::vector<CodePage>> pages = codePagesOf(bytes);
    if (!pages.ok()) return pages.problem();
    std::vector<CodePage> screens;
    std::copy_if(pages.value().begin(), pages.value().end(), std::back_inserter(screens),
                 [](const CodePage& page) { return page.device == screenDevice; });
    // codePagesOf never succeeds with an empty list, so no screens means that each code page is
    // for another device.
    if (screens.empty()) {
        return readError("The file holds printer code pages only (" + numbersText(pages.value()) + ").");
    }
    // screens is not empty here, so the end is reached only when a number was given; that makes
    // *number valid in the message below.
    const auto chosen = number ? std::find_if(screens.begin(), screens.end(),
                                              [&](const CodePage& page) { return page.number == *number; })
                               : screens.begin();
    if (chosen == screens.end()) {
        return readError("The file holds no code page " + std::to_string(*number) + "; it holds " +
                         numbersText(screens) + ".");
    }
    formats::Outcome<GlyphsRead> read = eightByEightOf(bytes, *chosen);
    // The note lists only the screen code pages, those the setting could have chosen.
    if (read.ok()) {
        read.value().notes.push_back("Code page " + std::to_string(chosen->number) + " came in; the file holds " +
                                     numbersText(screens) + ".");
    }
    return read;
}

// The registry's plain read takes no settings; empty ones choose the first screen code page.
formats::Outcome<GlyphsRead> readCodePagesOfFirst(std::span<const std::uint8_t> bytes) {
    return readCodePages(bytes, {});
}

namespace {

// Accepts DRFONT files too, so that they reach the reader and get its specific refusal.
bool isCodePageFile(std::span<const std::uint8_t> bytes) {
    return startsWith(bytes, fontId) || startsWith(bytes, ntFontId) || startsWith(bytes, drFontId) || isCpFile(bytes);
}

// Anything without an id is called "cp", so the answer means something only for bytes
// isCodePageFile accepts.
std::string_view codePageVariant(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, ntFontId)) return "cpi (FONT.NT)";
    if (startsWith(bytes, drFontId)) return "cpi (DRFONT)";
    if (startsWith(bytes, fontId)) return "cpi";
    return "cp";
}

// The format row below holds spans over these arrays, so they need static storage.
constexpr std::array<std::string_view, 1> aliases{"cp"};
constexpr std::array<std::string_view, 2> codePagePatterns{"*.cpi", "*.cp"};
constexpr std::array<ReadOption, 1> codePageOptions{{{
    .name = "codepage",
    .help = "The code page of a DOS CPI file to read (the file's first unless given)",
    .valueName = "N",
}}};

}  // namespace

// extern gives the constant external linkage, which a const at namespace scope lacks by default.
// write is left null and label empty, so the format is read but not exported.
extern const FileFormat codePageFormat{
    .name = "cpi",
    .aliases = aliases,
    .family = "DOS code page file",
    .patterns = codePagePatterns,
    .accepts = isCodePageFile,
    .variantOf = codePageVariant,
    .read = readCodePagesOfFirst,
    .readOptions = codePageOptions,
    .readWith = readCodePages,
};
