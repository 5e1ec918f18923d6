#include "formats/pcf.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "formats/binary_fields.h"
#include "formats/file_format.h"

namespace {

using fields::ByteSpan;
using fields::fits;

constexpr std::array<std::uint8_t, 4> pcfMagic{0x01, 'f', 'c', 'p'};
constexpr std::size_t tableEntryBytes = 16;
// A font has nine kinds of table; more entries than this are a damaged file.
constexpr std::uint32_t mostTables = 64;
// Wider or taller glyphs than any real font, so that no product of sides
// grows large.
constexpr int largestSide = 1024;

constexpr std::uint32_t acceleratorsType = 1U << 1;
constexpr std::uint32_t metricsType = 1U << 2;
constexpr std::uint32_t bitmapsType = 1U << 3;
constexpr std::uint32_t encodingsType = 1U << 5;
constexpr std::uint32_t bdfAcceleratorsType = 1U << 8;

constexpr std::uint32_t formatKindMask = 0xFFFFFF00;
constexpr std::uint32_t compressedMetrics = 0x100;
constexpr std::uint32_t acceleratorsWithInkBounds = 0x100;
constexpr std::uint32_t mostSignificantByteFirst = 1U << 2;
constexpr std::uint32_t mostSignificantBitFirst = 1U << 3;
constexpr std::uint16_t noGlyph = 0xFFFF;

constexpr std::array<std::uint8_t, 256> reversedBits = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        for (int bit = 0; bit < 8; ++bit) {
            if ((value >> bit & 1) != 0) table[value] = static_cast<std::uint8_t>(table[value] | 0x80 >> bit);
        }
    }
    return table;
}();

struct Table {
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// A table's own bytes and the format word they begin with, which says the
// order of the numbers after it.
struct TableBytes {
    ByteSpan bytes;
    std::uint32_t format = 0;

    bool bigEndian() const { return (format & mostSignificantByteFirst) != 0; }
    std::uint32_t word32(std::size_t at) const {
        return bigEndian() ? fields::bigEndian32(bytes, at) : fields::littleEndian32(bytes, at);
    }
    std::uint16_t word16(std::size_t at) const {
        return bigEndian() ? fields::bigEndian16(bytes, at) : fields::littleEndian16(bytes, at);
    }
    int signed16(std::size_t at) const { return static_cast<std::int16_t>(word16(at)); }
    bool holds(std::uint64_t at, std::uint64_t size) const { return fits(bytes, at, size); }
};

struct Metric {
    int left = 0;   // left side bearing: the first column from the origin
    int right = 0;  // right side bearing: the column after the last
    int advance = 0;
    int ascent = 0;
    int descent = 0;

    int width() const { return right - left; }
    int height() const { return ascent + descent; }
};

formats::Outcome<std::vector<Table>> tablesOf(ByteSpan bytes) {
    if (bytes.size() < 8) return readError("The PCF font's table of contents is cut short.");
    const std::uint32_t count = fields::littleEndian32(bytes, 4);
    if (count > mostTables) {
        return readError("The PCF font says it has " + std::to_string(count) + " tables, more than a font has.");
    }
    const std::uint64_t contentsEnd = 8 + std::uint64_t{count} * tableEntryBytes;
    if (!fits(bytes, 0, contentsEnd)) return readError("The PCF font's table of contents is cut short.");
    std::vector<Table> tables;
    for (std::size_t at = 8; at < contentsEnd; at += tableEntryBytes) {
        Table table{fields::littleEndian32(bytes, at), fields::littleEndian32(bytes, at + 12),
                    fields::littleEndian32(bytes, at + 8)};
        if (table.offset >= bytes.size()) return readError("A table of the PCF font lies past the end of the file.");
        // bdftopcf gives its accelerator tables more bytes than it writes, so
        // a font that ends with one claims bytes past its end; each table's
        // reader checks that what it needs is there.
        table.size = std::min<std::uint64_t>(table.size, bytes.size() - table.offset);
        if (table.offset < contentsEnd) return readError("A table of the PCF font overlaps its table of contents.");
        tables.push_back(table);
    }
    std::vector<Table> byOffset = tables;
    std::sort(byOffset.begin(), byOffset.end(), [](const Table& a, const Table& b) { return a.offset < b.offset; });
    for (std::size_t i = 1; i < byOffset.size(); ++i) {
        if (byOffset[i - 1].offset + byOffset[i - 1].size > byOffset[i].offset) {
            return readError("Two tables of the PCF font overlap.");
        }
    }
    return tables;
}

// The first table of the type, with its format; nothing where there is none
// or it is too short to hold its format.
std::optional<TableBytes> tableOf(ByteSpan bytes, const std::vector<Table>& tables, std::uint32_t type) {
    for (const Table& table : tables) {
        if (table.type != type || table.size < 4) continue;
        ByteSpan own = fields::partOf(bytes, table.offset, table.size);
        return TableBytes{own, fields::littleEndian32(own, 0)};
    }
    return std::nullopt;
}

struct Metrics {
    TableBytes table;
    std::uint32_t count = 0;
    bool compressed = false;

    Metric at(std::uint32_t index) const {
        if (compressed) {
            const std::size_t at = 6 + std::size_t{index} * 5;
            auto value = [&](std::size_t i) { return int{table.bytes[at + i]} - 0x80; };
            return {value(0), value(1), value(2), value(3), value(4)};
        }
        const std::size_t at = 8 + std::size_t{index} * 12;
        return {table.signed16(at), table.signed16(at + 2), table.signed16(at + 4), table.signed16(at + 6),
                table.signed16(at + 8)};
    }
};

formats::Outcome<Metrics> metricsOf(const TableBytes& table) {
    const std::string cut = "The PCF font's metrics table ends before the glyphs it counts.";
    if ((table.format & formatKindMask) == compressedMetrics) {
        if (!table.holds(4, 2)) return readError(cut);
        const std::uint32_t count = table.word16(4);
        if (!table.holds(6, std::uint64_t{count} * 5)) return readError(cut);
        return Metrics{table, count, true};
    }
    if ((table.format & formatKindMask) != 0) return readError("The PCF font's metrics table has an unknown format.");
    if (!table.holds(4, 4)) return readError(cut);
    const std::uint32_t count = table.word32(4);
    if (!table.holds(8, std::uint64_t{count} * 12)) return readError(cut);
    return Metrics{table, count, false};
}

struct Bitmaps {
    TableBytes table;
    std::uint32_t count = 0;
    ByteSpan data;

    int rowPadding() const { return 1 << (table.format & 3); }
    int scanUnit() const { return 1 << ((table.format >> 4) & 3); }
    bool leastBitFirst() const { return (table.format & mostSignificantBitFirst) == 0; }
    // Bytes in scan units in the other order than the bits.
    bool swapped() const { return table.bigEndian() == leastBitFirst(); }
};

formats::Outcome<Bitmaps> bitmapsOf(const TableBytes& table) {
    const std::string cut = "The PCF font's bitmaps table ends before the glyphs it counts.";
    if ((table.format & formatKindMask) != 0) return readError("The PCF font's bitmaps table has an unknown format.");
    if (!table.holds(4, 4)) return readError(cut);
    const std::uint32_t count = table.word32(4);
    const std::uint64_t sizesAt = 8 + std::uint64_t{count} * 4;
    if (!table.holds(sizesAt, 16)) return readError(cut);
    const std::uint64_t dataSize = table.word32(static_cast<std::size_t>(sizesAt + 4 * (table.format & 3)));
    ByteSpan data = fields::partOf(table.bytes, sizesAt + 16, dataSize);
    if (data.size() != dataSize) return readError("The PCF font's bitmaps table ends before its glyphs' data.");
    return Bitmaps{table, count, data};
}

// The glyph index of each code from 0 to 255, or noGlyph.
formats::Outcome<std::array<std::uint16_t, maxGlyphs>> encodingsOf(const TableBytes& table) {
    std::array<std::uint16_t, maxGlyphs> indices{};
    indices.fill(noGlyph);
    if ((table.format & formatKindMask) != 0) return readError("The PCF font's encodings table has an unknown format.");
    if (!table.holds(4, 10)) return readError("The PCF font's encodings table is cut short.");
    const int firstColumn = table.signed16(4);
    const int lastColumn = table.signed16(6);
    const int firstRow = table.signed16(8);
    const int lastRow = table.signed16(10);
    if (firstColumn < 0 || firstColumn > lastColumn || lastColumn > 255 || firstRow < 0 || firstRow > lastRow ||
        lastRow > 255) {
        return readError("The PCF font's encodings table has a range of codes that cannot be.");
    }
    const auto columns = static_cast<std::uint64_t>(lastColumn) - static_cast<std::uint64_t>(firstColumn) + 1;
    const auto rows = static_cast<std::uint64_t>(lastRow) - static_cast<std::uint64_t>(firstRow) + 1;
    if (!table.holds(14, columns * rows * 2)) return readError("The PCF font's encodings table is cut short.");
    // Codes 0 to 255 are the row of first byte 0; a font of two-byte codes
    // (ISO 10646) has Latin-1 there.
    if (firstRow != 0) return indices;
    for (int code = firstColumn; code <= lastColumn; ++code) {
        indices[static_cast<std::size_t>(code)] = table.word16(14 + static_cast<std::size_t>(code - firstColumn) * 2);
    }
    return indices;
}

// The font's cell: rows above and below the baseline (the accelerators',
// else the glyphs' largest), columns from the origin to the widest advance
// of the glyphs of codes 0 to 255.
struct Cell {
    int ascent = 0;
    int descent = 0;
    int width = 0;
};

// The font's ascent and descent from its accelerators, the BDF ones first;
// the cell's width is the glyphs' own.
std::optional<Cell> acceleratorCell(ByteSpan bytes, const std::vector<Table>& tables, int width) {
    std::optional<TableBytes> table = tableOf(bytes, tables, bdfAcceleratorsType);
    if (!table) table = tableOf(bytes, tables, acceleratorsType);
    // The format, eight flag bytes, ascent, descent, overlap, then the
    // smallest and the largest metrics of 12 bytes each.
    if (!table || (table->format & formatKindMask & ~acceleratorsWithInkBounds) != 0 || !table->holds(0, 48)) {
        return std::nullopt;
    }
    const auto ascent = static_cast<std::int32_t>(table->word32(12));
    const auto descent = static_cast<std::int32_t>(table->word32(16));
    if (ascent < -largestSide || ascent > largestSide || descent < -largestSide || descent > largestSide) {
        return std::nullopt;
    }
    return Cell{ascent, descent, width};
}

struct Placed {
    std::vector<std::uint8_t> glyphs = std::vector<std::uint8_t>(maxGlyphs * glyphBytes, 0);
    int highestCode = -1;
    int glyphsCut = 0;
};

// The byte of a row's pixels from column 8 * group, bit 7 the leftmost.
std::uint8_t pixelsAt(const Bitmaps& bitmaps, std::uint64_t rowStart, int group) {
    std::uint64_t byte = rowStart + static_cast<std::uint64_t>(group);
    if (bitmaps.swapped()) {
        const auto unit = static_cast<std::uint64_t>(bitmaps.scanUnit());
        const std::uint64_t inUnit = byte % unit;
        byte = byte - inUnit + (unit - 1 - inUnit);
        if (byte >= bitmaps.data.size()) return 0;
    }
    const std::uint8_t value = bitmaps.data[static_cast<std::size_t>(byte)];
    return bitmaps.leastBitFirst() ? reversedBits[value] : value;
}

// Where a glyph's bitmap starts, and the bytes of each of its rows.
struct GlyphBitmap {
    std::uint64_t start = 0;
    std::uint64_t stride = 0;
};

// The glyph's bitmap, or what is wrong with the glyph; the text is a
// literal, so that the read of each glyph makes no string.
const char* glyphBitmap(const Bitmaps& bitmaps, std::uint32_t index, const Metric& metric, GlyphBitmap& bitmap) {
    if (metric.width() < 0 || metric.height() < 0 || metric.width() > largestSide || metric.height() > largestSide) {
        return "A glyph of the PCF font has metrics that cannot be.";
    }
    const int padding = bitmaps.rowPadding();
    const int paddedBytes = (metric.width() + padding * 8 - 1) / (padding * 8) * padding;
    bitmap = {bitmaps.table.word32(8 + std::size_t{index} * 4), static_cast<std::uint64_t>(paddedBytes)};
    if (!fits(bitmaps.data, bitmap.start, bitmap.stride * static_cast<std::uint64_t>(metric.height()))) {
        return "A glyph of the PCF font lies outside its bitmaps.";
    }
    return nullptr;
}

// Puts one glyph's pixels into its 8 x 8 glyph; whether some fell outside.
// The eight pixels of a byte whose leftmost is at column x of the cell:
// those inside the cell as a row byte, and whether any fell outside.
struct Shifted {
    std::uint8_t inside = 0;
    bool lost = false;
};

Shifted shiftedTo(std::uint8_t pixels, int x) {
    if (x >= 8 || x <= -8) return {0, pixels != 0};
    if (x >= 0) {
        return {static_cast<std::uint8_t>(pixels >> x), (pixels & ((1U << x) - 1)) != 0};
    }
    const unsigned wide = static_cast<unsigned>(pixels) << -x;
    return {static_cast<std::uint8_t>(wide & 0xFF), (wide >> 8) != 0};
}

bool placeGlyph(const Bitmaps& bitmaps, const GlyphBitmap& bitmap, const Metric& metric, const Cell& cell,
                std::span<std::uint8_t> glyph) {
    bool cut = false;
    const int groups = (metric.width() + 7) / 8;
    for (int row = 0; row < metric.height(); ++row) {
        const int y = cell.ascent - metric.ascent + row;
        const bool rowInside = y >= 0 && y < 8;
        for (int group = 0; group < groups; ++group) {
            const int columns = std::min(8, metric.width() - group * 8);
            const auto used = static_cast<std::uint8_t>(0xFF00 >> columns);
            const auto pixels = static_cast<std::uint8_t>(
                pixelsAt(bitmaps, bitmap.start + bitmap.stride * static_cast<std::uint64_t>(row), group) & used);
            const Shifted shifted = shiftedTo(pixels, metric.left + group * 8);
            cut = cut || shifted.lost || (!rowInside && pixels != 0);
            if (rowInside) glyph[static_cast<std::size_t>(y)] |= shifted.inside;
        }
    }
    return cut;
}

struct Font {
    Metrics metrics;
    Bitmaps bitmaps;
    std::array<std::uint16_t, maxGlyphs> indices{};
};

Cell glyphsCell(const Font& font) {
    Cell cell;
    for (std::uint16_t index : font.indices) {
        if (index == noGlyph || index >= font.metrics.count) continue;
        const Metric metric = font.metrics.at(index);
        cell.ascent = std::max(cell.ascent, metric.ascent);
        cell.descent = std::max(cell.descent, metric.descent);
        cell.width = std::max(cell.width, metric.advance);
    }
    return cell;
}

formats::Outcome<Placed> placeGlyphs(const Font& font, const Cell& cell) {
    Placed placed;
    for (std::size_t code = 0; code < maxGlyphs; ++code) {
        const std::uint16_t index = font.indices[code];
        if (index == noGlyph) continue;
        if (index >= font.metrics.count) {
            return readError("An encoding of the PCF font names glyph " + std::to_string(index) +
                             ", which the font does not hold.");
        }
        std::span<std::uint8_t> glyph{placed.glyphs.data() + code * glyphBytes, glyphBytes};
        const Metric metric = font.metrics.at(index);
        GlyphBitmap bitmap;
        if (const char* problem = glyphBitmap(font.bitmaps, index, metric, bitmap)) return readError(problem);
        if (placeGlyph(font.bitmaps, bitmap, metric, cell, glyph)) ++placed.glyphsCut;
        placed.highestCode = static_cast<int>(code);
    }
    return placed;
}

std::string cellNote(const Cell& cell, int glyphsCut) {
    const std::string size =
        "The font's cells are " + std::to_string(cell.width) + " x " + std::to_string(cell.ascent + cell.descent);
    if (glyphsCut == 0) return size + " pixels; each is placed at the top left of the 8 x 8 cell.";
    return size + " pixels; " + std::to_string(glyphsCut) + (glyphsCut == 1 ? " glyph lost" : " glyphs lost") +
           " pixels outside the 8 x 8 cell.";
}

formats::Outcome<Font> fontOf(ByteSpan bytes, const std::vector<Table>& tables) {
    const std::optional<TableBytes> metricsTable = tableOf(bytes, tables, metricsType);
    const std::optional<TableBytes> bitmapsTable = tableOf(bytes, tables, bitmapsType);
    const std::optional<TableBytes> encodingsTable = tableOf(bytes, tables, encodingsType);
    if (!metricsTable || !bitmapsTable || !encodingsTable) {
        return readError("The PCF font lacks its metrics, bitmaps or encodings table.");
    }
    formats::Outcome<Metrics> metrics = metricsOf(*metricsTable);
    if (!metrics.ok()) return metrics.problem();
    formats::Outcome<Bitmaps> bitmaps = bitmapsOf(*bitmapsTable);
    if (!bitmaps.ok()) return bitmaps.problem();
    if (metrics.value().count != bitmaps.value().count) {
        return readError("The PCF font's metrics and bitmaps count different numbers of glyphs.");
    }
    formats::Outcome<std::array<std::uint16_t, maxGlyphs>> indices = encodingsOf(*encodingsTable);
    if (!indices.ok()) return indices.problem();
    return Font{metrics.value(), bitmaps.value(), indices.value()};
}

}  // namespace

bool hasPcfSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= pcfMagic.size() && std::equal(pcfMagic.begin(), pcfMagic.end(), bytes.begin());
}

formats::Outcome<GlyphsRead> readPcf(std::span<const std::uint8_t> bytes) {
    if (!hasPcfSignature(bytes)) return readError("The file is not a PCF font.");
    formats::Outcome<std::vector<Table>> tables = tablesOf(bytes);
    if (!tables.ok()) return tables.problem();
    formats::Outcome<Font> font = fontOf(bytes, tables.value());
    if (!font.ok()) return font.problem();
    const Cell ofGlyphs = glyphsCell(font.value());
    const Cell cell = acceleratorCell(bytes, tables.value(), ofGlyphs.width).value_or(ofGlyphs);
    formats::Outcome<Placed> placed = placeGlyphs(font.value(), cell);
    if (!placed.ok()) return placed.problem();
    if (placed.value().highestCode < 0) return readError("The font has no glyph with a code from 0 to 255.");
    GlyphsRead read;
    read.glyphs = std::move(placed.value().glyphs);
    read.glyphs.resize(static_cast<std::size_t>(placed.value().highestCode + 1) * glyphBytes);
    if (cell.width != 8 || cell.ascent + cell.descent != 8 || placed.value().glyphsCut > 0) {
        read.notes.push_back(cellNote(cell, placed.value().glyphsCut));
    }
    return read;
}

namespace {

// The signature and a count of tables that a font can have: no raw font
// starts so, and a damaged font is then named by its reader.
bool isPcfFile(std::span<const std::uint8_t> bytes) {
    if (!hasPcfSignature(bytes)) return false;
    if (bytes.size() < 8) return true;
    const std::uint32_t count = fields::littleEndian32(bytes, 4);
    return count > 0 && count <= mostTables;
}

constexpr std::array<std::string_view, 1> pcfPatterns{"*.pcf"};

}  // namespace

extern const FileFormat pcfFormat{
    .name = "pcf",
    .family = "X11 PCF font",
    .patterns = pcfPatterns,
    .accepts = isPcfFile,
    .read = readPcf,
};
