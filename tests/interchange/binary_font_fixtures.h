#pragma once

// Small binary fonts made in the tests: X11 PCF fonts in any layout of
// their bitmaps, Windows font resources and NE font programs, DOS code page
// files.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace binary_fonts {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& bytes, std::uint32_t value, bool bigEndian = false) {
    if (bigEndian) {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
    } else {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
    }
}

inline void put32(Bytes& bytes, std::uint32_t value, bool bigEndian = false) {
    if (bigEndian) {
        put16(bytes, value >> 16, true);
        put16(bytes, value & 0xFFFF, true);
    } else {
        put16(bytes, value & 0xFFFF);
        put16(bytes, value >> 16);
    }
}

inline void set16(Bytes& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void set32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    set16(bytes, at, value & 0xFFFF);
    set16(bytes, at + 2, value >> 16);
}

// How a PCF font stores its numbers and bitmaps.
struct PcfLayout {
    bool bigEndian = true;
    bool mostSignificantBitFirst = true;
    int padding = 1;   // bytes a row is padded to: 1, 2, 4 or 8
    int scanUnit = 1;  // bytes swapped together: 1, 2 or 4
    bool compressedMetrics = true;
    bool accelerators = true;
};

// A font of glyphs at codes firstCode onwards, each a cell of width x
// (ascent + descent) pixels whose rows are 16-bit words, bit 15 the leftmost
// pixel.
struct PcfFace {
    int width = 8;
    int left = 0;  // the first column from the origin
    int ascent = 7;
    int descent = 1;
    int firstCode = 0;
    std::vector<std::vector<std::uint16_t>> glyphs;
};

// A face of 8 x 8 glyphs from 8 bytes each.
inline PcfFace pcfFaceOf(const Bytes& glyphs, int firstCode = 0) {
    PcfFace face;
    face.firstCode = firstCode;
    for (std::size_t at = 0; at + 8 <= glyphs.size(); at += 8) {
        std::vector<std::uint16_t> rows;
        for (std::size_t row = 0; row < 8; ++row) rows.push_back(static_cast<std::uint16_t>(glyphs[at + row] << 8));
        face.glyphs.push_back(rows);
    }
    return face;
}

inline std::uint8_t reversedBits(std::uint8_t byte) {
    std::uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) reversed = static_cast<std::uint8_t>(reversed | ((byte >> bit) & 1) << (7 - bit));
    return reversed;
}

// A glyph's rows padded, in the order of bits asked, then swapped in scan
// units across the glyph where the bytes run in the other order than the
// bits (as X11 swaps the whole bitmap data).
inline Bytes pcfBitmapRows(const std::vector<std::uint16_t>& rows, int width, const PcfLayout& layout) {
    const int stride = ((width + 7) / 8 + layout.padding - 1) / layout.padding * layout.padding;
    Bytes bytes;
    for (std::uint16_t row : rows) {
        Bytes line(static_cast<std::size_t>(stride), 0);
        line[0] = static_cast<std::uint8_t>(row >> 8);
        if (stride > 1) line[1] = static_cast<std::uint8_t>(row);
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    if (!layout.mostSignificantBitFirst) {
        for (std::uint8_t& byte : bytes) byte = reversedBits(byte);
    }
    if (layout.bigEndian != layout.mostSignificantBitFirst) {
        bytes.resize((bytes.size() + static_cast<std::size_t>(layout.scanUnit) - 1) /
                         static_cast<std::size_t>(layout.scanUnit) * static_cast<std::size_t>(layout.scanUnit),
                     0);
        for (std::size_t unit = 0; unit < bytes.size(); unit += static_cast<std::size_t>(layout.scanUnit)) {
            std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(unit),
                         bytes.begin() + static_cast<std::ptrdiff_t>(unit) + layout.scanUnit);
        }
    }
    return bytes;
}

inline std::uint32_t pcfFormatWord(const PcfLayout& layout, std::uint32_t kind) {
    std::uint32_t format = kind;
    if (layout.bigEndian) format |= 1U << 2;
    if (layout.mostSignificantBitFirst) format |= 1U << 3;
    format |= static_cast<std::uint32_t>(layout.padding == 1   ? 0
                                         : layout.padding == 2 ? 1
                                         : layout.padding == 4 ? 2
                                                               : 3);
    format |= static_cast<std::uint32_t>(layout.scanUnit == 1 ? 0 : layout.scanUnit == 2 ? 1 : 2) << 4;
    return format;
}

inline void putMetric(Bytes& bytes, const PcfFace& face, const PcfLayout& layout) {
    if (layout.compressedMetrics) {
        for (int value : {face.left, face.left + face.width, face.width, face.ascent, face.descent}) {
            bytes.push_back(static_cast<std::uint8_t>(value + 0x80));
        }
        return;
    }
    for (int value : {face.left, face.left + face.width, face.width, face.ascent, face.descent, 0}) {
        put16(bytes, static_cast<std::uint32_t>(value), layout.bigEndian);
    }
}

inline Bytes pcfMetricsTable(const PcfFace& face, const PcfLayout& layout) {
    Bytes table;
    put32(table, pcfFormatWord(layout, layout.compressedMetrics ? 0x100 : 0) & ~0x33U);
    if (layout.compressedMetrics)
        put16(table, static_cast<std::uint32_t>(face.glyphs.size()), layout.bigEndian);
    else
        put32(table, static_cast<std::uint32_t>(face.glyphs.size()), layout.bigEndian);
    for (std::size_t i = 0; i < face.glyphs.size(); ++i) putMetric(table, face, layout);
    return table;
}

inline Bytes pcfBitmapsTable(const PcfFace& face, const PcfLayout& layout) {
    Bytes table;
    put32(table, pcfFormatWord(layout, 0));
    put32(table, static_cast<std::uint32_t>(face.glyphs.size()), layout.bigEndian);
    Bytes data;
    for (const std::vector<std::uint16_t>& rows : face.glyphs) {
        put32(table, static_cast<std::uint32_t>(data.size()), layout.bigEndian);
        Bytes glyph = pcfBitmapRows(rows, face.width, layout);
        data.insert(data.end(), glyph.begin(), glyph.end());
    }
    for (int i = 0; i < 4; ++i) put32(table, static_cast<std::uint32_t>(data.size()), layout.bigEndian);
    table.insert(table.end(), data.begin(), data.end());
    return table;
}

inline Bytes pcfEncodingsTable(const PcfFace& face, const PcfLayout& layout) {
    Bytes table;
    put32(table, pcfFormatWord(layout, 0) & ~0x33U);
    const auto last = static_cast<std::uint32_t>(face.firstCode + static_cast<int>(face.glyphs.size()) - 1);
    for (std::uint32_t value : {static_cast<std::uint32_t>(face.firstCode), last, 0U, 0U, 0U}) {
        put16(table, value, layout.bigEndian);
    }
    for (std::size_t i = 0; i < face.glyphs.size(); ++i) put16(table, static_cast<std::uint32_t>(i), layout.bigEndian);
    return table;
}

inline Bytes pcfAcceleratorsTable(const PcfFace& face, const PcfLayout& layout) {
    Bytes table;
    put32(table, pcfFormatWord(layout, 0) & ~0x33U);
    table.insert(table.end(), {1, 1, 1, 1, 1, 0, 0, 0});
    put32(table, static_cast<std::uint32_t>(face.ascent), layout.bigEndian);
    put32(table, static_cast<std::uint32_t>(face.descent), layout.bigEndian);
    put32(table, 0, layout.bigEndian);
    for (int bounds = 0; bounds < 2; ++bounds) {
        for (int value : {0, face.width, face.width, face.ascent, face.descent, 0}) {
            put16(table, static_cast<std::uint32_t>(value), layout.bigEndian);
        }
    }
    return table;
}

struct PcfTable {
    std::uint32_t type;
    Bytes bytes;
};

// The tables in the order given, each after the one before, with the table
// of contents in front.
inline Bytes pcfOf(const std::vector<PcfTable>& tables) {
    Bytes font{0x01, 'f', 'c', 'p'};
    put32(font, static_cast<std::uint32_t>(tables.size()));
    std::uint32_t offset = 8 + static_cast<std::uint32_t>(tables.size()) * 16;
    for (const PcfTable& table : tables) {
        put32(font, table.type);
        put32(font, static_cast<std::uint32_t>(table.bytes[0]) | static_cast<std::uint32_t>(table.bytes[1]) << 8 |
                        static_cast<std::uint32_t>(table.bytes[2]) << 16 |
                        static_cast<std::uint32_t>(table.bytes[3]) << 24);
        put32(font, static_cast<std::uint32_t>(table.bytes.size()));
        put32(font, offset);
        offset += static_cast<std::uint32_t>(table.bytes.size());
    }
    for (const PcfTable& table : tables) font.insert(font.end(), table.bytes.begin(), table.bytes.end());
    return font;
}

inline Bytes pcfFont(const PcfFace& face, const PcfLayout& layout = {}) {
    std::vector<PcfTable> tables;
    if (layout.accelerators) tables.push_back({1U << 8, pcfAcceleratorsTable(face, layout)});
    tables.push_back({1U << 2, pcfMetricsTable(face, layout)});
    tables.push_back({1U << 3, pcfBitmapsTable(face, layout)});
    tables.push_back({1U << 5, pcfEncodingsTable(face, layout)});
    return pcfOf(tables);
}

// Where the table of contents puts a table: its entry's offset field.
inline std::size_t pcfOffsetField(std::size_t table) { return 8 + table * 16 + 12; }

// A Windows font resource of version 0x200 or 0x300 whose characters
// firstChar onwards are the glyphs, each width x height pixels with rows of
// 8 pixels (column-major bitmaps of one column).
struct WindowsFace {
    std::uint16_t version = 0x300;
    int width = 8;
    int height = 8;
    int firstChar = 0;
    Bytes glyphs;  // height bytes a character
    std::uint16_t type = 0;
};

inline Bytes windowsFont(const WindowsFace& face) {
    const std::size_t headerBytes = face.version == 0x200 ? 118 : 148;
    const std::size_t entryBytes = face.version == 0x200 ? 4 : 6;
    const std::size_t count = face.glyphs.size() / static_cast<std::size_t>(face.height);
    const int columns = (face.width + 7) / 8;
    Bytes font(headerBytes, 0);
    set16(font, 0, face.version);
    set16(font, 66, face.type);
    set16(font, 86, static_cast<std::uint32_t>(face.width));
    set16(font, 88, static_cast<std::uint32_t>(face.height));
    set16(font, 93, static_cast<std::uint32_t>(face.width));
    font[95] = static_cast<std::uint8_t>(face.firstChar);
    font[96] = static_cast<std::uint8_t>(face.firstChar + static_cast<int>(count) - 1);
    const std::size_t bitsAt = headerBytes + (count + 1) * entryBytes;
    set32(font, 113, static_cast<std::uint32_t>(bitsAt));
    for (std::size_t i = 0; i <= count; ++i) {
        put16(font, static_cast<std::uint32_t>(face.width));
        const auto offset = static_cast<std::uint32_t>(bitsAt + i * static_cast<std::size_t>(columns * face.height));
        if (face.version == 0x200)
            put16(font, offset);
        else
            put32(font, offset);
    }
    for (std::size_t i = 0; i < count; ++i) {
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < face.height; ++row) {
                font.push_back(
                    column == 0 ? face.glyphs[i * static_cast<std::size_t>(face.height) + static_cast<std::size_t>(row)]
                                : 0xFF);
            }
        }
    }
    set32(font, 2, static_cast<std::uint32_t>(font.size()));
    return font;
}

// A 16-bit Windows library (MZ, then NE) whose only resources are the
// fonts given, aligned to 16 bytes.
inline Bytes fontProgram(const std::vector<Bytes>& fonts) {
    Bytes program(0x40, 0);
    program[0] = 'M';
    program[1] = 'Z';
    set16(program, 0x18, 0x40);  // the relocations past the DOS header: a new executable
    set32(program, 0x3C, 0x40);
    Bytes newHeader(0x40, 0);
    newHeader[0] = 'N';
    newHeader[1] = 'E';
    set16(newHeader, 0x0C, 0x8000);  // a library
    set16(newHeader, 0x24, 0x40);
    newHeader[0x36] = 2;  // for Windows
    set16(newHeader, 0x3E, 0x030A);
    program.insert(program.end(), newHeader.begin(), newHeader.end());
    put16(program, 4);  // resources in units of 16 bytes
    put16(program, 0x8008);
    put16(program, static_cast<std::uint32_t>(fonts.size()));
    put32(program, 0);
    const std::size_t entriesAt = program.size();
    program.resize(entriesAt + fonts.size() * 12, 0);
    put16(program, 0);
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        program.resize((program.size() + 15) / 16 * 16, 0);
        set16(program, entriesAt + i * 12, static_cast<std::uint32_t>(program.size() / 16));
        set16(program, entriesAt + i * 12 + 2, static_cast<std::uint32_t>((fonts[i].size() + 15) / 16));
        program.insert(program.end(), fonts[i].begin(), fonts[i].end());
    }
    program.resize((program.size() + 15) / 16 * 16, 0);
    return program;
}

// A code page of a DOS code page file: its number and its screen fonts'
// heights, each font of 256 characters of width 8 whose glyph bytes are
// codePageByte(code page, height, byte number), or for the 8 x 8 font the
// glyphs given.
struct CodePageFonts {
    std::uint16_t number = 437;
    std::vector<int> heights{16, 14, 8};
    std::uint16_t device = 1;
    Bytes eightByEight{};
};

inline std::uint8_t codePageByte(std::uint16_t number, int height, std::size_t at) {
    return static_cast<std::uint8_t>(at * 7 + number + height * 3);
}

inline Bytes codePageFontData(const CodePageFonts& page) {
    Bytes data;
    put16(data, 1);
    put16(data, static_cast<std::uint32_t>(page.heights.size()));
    put16(data, 0);
    for (int height : page.heights) {
        data.insert(data.end(), {static_cast<std::uint8_t>(height), 8, 0, 0});
        put16(data, 256);
        if (height == 8 && page.eightByEight.size() == 2048) {
            data.insert(data.end(), page.eightByEight.begin(), page.eightByEight.end());
            continue;
        }
        for (std::size_t at = 0; at < 256 * static_cast<std::size_t>(height); ++at) {
            data.push_back(codePageByte(page.number, height, at));
        }
    }
    set16(data, 4, static_cast<std::uint32_t>(data.size() - 6));
    return data;
}

inline Bytes codePageEntry(const CodePageFonts& page, std::uint32_t next, std::uint32_t fontData) {
    Bytes entry;
    put16(entry, 0x1C);
    put32(entry, next);
    put16(entry, page.device);
    for (char c : std::string_view("EGA     ")) entry.push_back(static_cast<std::uint8_t>(c));
    put16(entry, page.number);
    entry.resize(entry.size() + 6, 0);
    put32(entry, fontData);
    return entry;
}

// A CPI file of the code pages, each entry followed by its fonts; offsets
// from the file's start, or in a FONT.NT file from each entry's.
inline Bytes cpiFile(const std::vector<CodePageFonts>& pages, bool windowsNt = false) {
    Bytes file{0xFF};
    for (char c : std::string_view(windowsNt ? "FONT.NT" : "FONT   ")) file.push_back(static_cast<std::uint8_t>(c));
    file.resize(0x10, 0);
    put16(file, 1);
    file.push_back(1);
    put32(file, 0x17);
    put16(file, static_cast<std::uint32_t>(pages.size()));
    for (const CodePageFonts& page : pages) {
        const auto at = static_cast<std::uint32_t>(file.size());
        const Bytes data = codePageFontData(page);
        const auto next = static_cast<std::uint32_t>(0x1C + data.size());
        const std::uint32_t base = windowsNt ? 0 : at;
        const Bytes entry = codePageEntry(page, &page == &pages.back() ? 0 : base + next, base + 0x1C);
        file.insert(file.end(), entry.begin(), entry.end());
        file.insert(file.end(), data.begin(), data.end());
    }
    return file;
}

// A .cp file: one code page's entry and fonts, its pointers those it had in
// the CPI file it came from.
inline Bytes cpFile(const CodePageFonts& page) {
    Bytes file = codePageEntry(page, 0, 0x1234);
    const Bytes data = codePageFontData(page);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

}  // namespace binary_fonts
