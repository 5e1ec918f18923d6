/*
 * Turns the journal's start state, steps, map sizes, save notes and endings into bytes and back.
 * Each encode function appends its fields to a Writer, and the matching decode function takes them
 * from a Reader in the same order, since the bytes carry no field names or types. Numbers go low
 * byte first, whatever the machine's own order. The decoders leave the verdict to one last call of
 * wholeAndValid, so a value they return has used up its bytes exactly.
 */
#include "formats/journal_records.h"

#include <cstddef>

namespace journal {

namespace {

constexpr std::size_t longestName = 4096;

struct Writer {
    Bytes bytes;

    void unsigned8(std::uint32_t value) { bytes.push_back(static_cast<std::uint8_t>(value)); }
    void unsigned16(std::uint32_t value) {
        unsigned8(value & 0xFFu);
        unsigned8(value >> 8);
    }
    // The value 0x00012345 goes out as the bytes 45 23 01 00.
    void unsigned32(std::uint32_t value) {
        unsigned16(value & 0xFFFFu);
        unsigned16(value >> 16);
    }
    void signed64(std::int64_t value) {
        const auto bits = static_cast<std::uint64_t>(value);
        unsigned32(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
        unsigned32(static_cast<std::uint32_t>(bits >> 32));
    }
    // The length takes two bytes, so a text must stay below 65536 bytes; both callers cut theirs
    // to longestName first.
    void text(const std::string& value) {
        unsigned16(static_cast<std::uint32_t>(value.size()));
        bytes.insert(bytes.end(), value.begin(), value.end());
    }
};

// Reads in order; once a read runs past the end every later one fails too.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool failed = false;

    bool has(std::size_t count) {
        // at never passes bytes.size(), so the subtraction cannot wrap. A refused read leaves at
        // where it was.
        if (!failed && bytes.size() - at >= count) return true;
        failed = true;
        return false;
    }
    std::uint32_t unsigned8() { return has(1) ? bytes[at++] : 0; }
    std::uint32_t unsigned16() {
        // The low byte is read in a statement of its own, because C++ does not fix which operand
        // of | is evaluated first.
        const std::uint32_t low = unsigned8();
        return low | (unsigned8() << 8);
    }
    std::uint32_t unsigned32() {
        const std::uint32_t low = unsigned16();
        return low | (unsigned16() << 16);
    }
    std::int64_t signed64() {
        // Both halves are widened as unsigned numbers, so that a low half with its top bit set
        // does not spread ones over the high half.
        const std::uint64_t low = unsigned32();
        return static_cast<std::int64_t>(low | (static_cast<std::uint64_t>(unsigned32()) << 32));
    }
    std::string text() {
        const std::size_t length = unsigned16();
        if (length > longestName || !has(length)) return {};
        std::string value(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        return value;
    }
    bool wholeAndValid(bool valid) const { return valid && !failed && at == bytes.size(); }
};

bool validSize(MapSize size) {
    return size.columns >= 0 && size.columns <= model::mapMaxColumns && size.rows >= 0 &&
           size.rows <= model::mapMaxRows;
}

void writeSet(Writer& out, const model::CharacterSet& set) {
    out.bytes.insert(out.bytes.end(), set.glyphs.begin(), set.glyphs.end());
    out.unsigned32(set.ink);
    out.unsigned32(set.paper);
}

void readSet(Reader& in, model::CharacterSet& set) {
    // One check covers the whole block, so the loop can index the bytes directly. When they are
    // too few, failed stays set and the decoder refuses the record.
    if (!in.has(set.glyphs.size())) return;
    for (std::uint8_t& byte : set.glyphs) byte = in.bytes[in.at++];
    set.ink = in.unsigned32();
    set.paper = in.unsigned32();
}

void writeMap(Writer& out, const model::ScreenMap& map) {
    // Cells outside the visible columns and rows go out too, and without a count: writer and
    // reader both take the number from map.cells, so changing its size changes the record's
    // layout.
    for (const std::int32_t code : map.cells) out.unsigned32(static_cast<std::uint32_t>(code));
    out.unsigned8(static_cast<std::uint32_t>(map.columns));
    out.unsigned8(static_cast<std::uint32_t>(map.rows));
}

void readMap(Reader& in, model::ScreenMap& map) {
    for (std::int32_t& code : map.cells) code = static_cast<std::int32_t>(in.unsigned32());
    map.columns = static_cast<int>(in.unsigned8());
    map.rows = static_cast<int>(in.unsigned8());
}

}  // namespace

Bytes encodeStart(const StartState& start) {
    Writer out;
    out.signed64(start.startedAt);
    // Cut here because Reader::text gives back an empty string for anything longer.
    out.text(start.source.substr(0, longestName));
    writeSet(out, start.set);
    writeMap(out, start.map);
    return out.bytes;
}

std::optional<StartState> decodeStart(std::span<const std::uint8_t> bytes) {
    Reader in{bytes};
    StartState start;
    start.startedAt = in.signed64();
    start.source = in.text();
    readSet(in, start.set);
    readMap(in, start.map);
    if (!in.wholeAndValid(validSize({start.map.columns, start.map.rows}))) return std::nullopt;
    return start;
}

// Two counted lists, then two colours: an empty step takes 2 + 2 + 4 + 4 = 12 bytes, and each cell
// flip adds 2 + 4 = 6.
Bytes encodeStep(const model::Step& step) {
    Writer out;
    out.unsigned16(static_cast<std::uint32_t>(step.glyphs.size()));
    for (const model::GlyphFlip& flip : step.glyphs) {
        out.unsigned8(flip.code);
        out.bytes.insert(out.bytes.end(), flip.rows.begin(), flip.rows.end());
    }
    out.unsigned16(static_cast<std::uint32_t>(step.cells.size()));
    for (const model::CellFlip& flip : step.cells) {
        out.unsigned16(flip.index);
        out.unsigned32(static_cast<std::uint32_t>(flip.code));
    }
    out.unsigned32(step.ink);
    out.unsigned32(step.paper);
    return out.bytes;
}

std::optional<model::Step> decodeStep(std::span<const std::uint8_t> bytes) {
    Reader in{bytes};
    model::Step step;
    const std::size_t glyphs = in.unsigned16();
    // A count beyond what the model holds skips the loop, so damaged bytes cannot make it build a
    // long list. A count larger than the bytes present stops the loop after the first failed read.
    bool valid = glyphs <= static_cast<std::size_t>(model::glyphCount);
    for (std::size_t i = 0; valid && i < glyphs && !in.failed; ++i) {
        model::GlyphFlip flip;
        flip.code = static_cast<std::uint8_t>(in.unsigned8());
        for (std::uint8_t& row : flip.rows) row = static_cast<std::uint8_t>(in.unsigned8());
        step.glyphs.push_back(flip);
    }
    const std::size_t cells = in.unsigned16();
    valid = valid && cells <= model::MapCells{}.size();
    for (std::size_t i = 0; valid && i < cells && !in.failed; ++i) {
        model::CellFlip flip;
        flip.index = static_cast<std::uint16_t>(in.unsigned16());
        flip.code = static_cast<std::int32_t>(in.unsigned32());
        // The replay uses the index on map.cells without a check of its own, so one out of range
        // has to be refused here.
        valid = flip.index < model::MapCells{}.size();
        step.cells.push_back(flip);
    }
    step.ink = in.unsigned32();
    step.paper = in.unsigned32();
    if (!in.wholeAndValid(valid)) return std::nullopt;
    return step;
}

Bytes encodeMapSize(MapSize size) {
    Writer out;
    out.unsigned8(static_cast<std::uint32_t>(size.columns));
    out.unsigned8(static_cast<std::uint32_t>(size.rows));
    return out.bytes;
}

std::optional<MapSize> decodeMapSize(std::span<const std::uint8_t> bytes) {
    Reader in{bytes};
    MapSize size;
    size.columns = static_cast<int>(in.unsigned8());
    size.rows = static_cast<int>(in.unsigned8());
    if (!in.wholeAndValid(validSize(size))) return std::nullopt;
    return size;
}

Bytes encodeSaved(const SavedNote& note) {
    Writer out;
    out.unsigned8(static_cast<std::uint32_t>(note.part));
    out.text(note.file.substr(0, longestName));
    return out.bytes;
}

std::optional<SavedNote> decodeSaved(std::span<const std::uint8_t> bytes) {
    Reader in{bytes};
    SavedNote note;
    const std::uint32_t part = in.unsigned8();
    // SavedPart has a fixed underlying type, so the cast is defined for any byte; the check on the
    // number itself then refuses values past Map.
    note.part = static_cast<SavedPart>(part);
    note.file = in.text();
    if (!in.wholeAndValid(part <= static_cast<std::uint32_t>(SavedPart::Map))) return std::nullopt;
    return note;
}

Bytes encodeEnd(RunEnd how) { return {static_cast<std::uint8_t>(how)}; }

std::optional<RunEnd> decodeEnd(std::span<const std::uint8_t> bytes) {
    Reader in{bytes};
    const std::uint32_t how = in.unsigned8();
    // Replaced is the highest value, so an ending added after it needs this bound moved. Empty
    // input reads as 0, the number of Unknown, yet is refused because the read failed.
    if (!in.wholeAndValid(how <= static_cast<std::uint32_t>(RunEnd::Replaced))) return std::nullopt;
    return static_cast<RunEnd>(how);
}

}  // namespace journal
