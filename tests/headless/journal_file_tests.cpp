// The journal's records and files: every record comes back as it went in,
// bytes that are not a whole record are refused, and a cut off or damaged
// journal gives every whole record before the damage.

#include <gtest/gtest.h>

#include <functional>

#include "formats/journal_file.h"
#include "formats/journal_records.h"
#include "formats/journal_runs.h"
#include "journal_fixture.h"

namespace {

using journal::Bytes;
using journal::RecordKind;

// Builds sample records, encodes them and checks what the decoders and the journal reader make of
// them, whole and spoiled. The record tests work on the bytes of one record, while the file tests
// put frames behind a header and damage them at offsets noted during building. Those offsets and
// the expected record counts rest on the exact shape of the samples, so a change to a sample can
// shift them. The last tests use real files in a temporary folder, to follow a journal from its
// writer to whoever claims it.
journal::StartState sampleStart() {
    journal::StartState start;
    start.startedAt = 1798282764;
    // Bytes above 0x7F in the path have to come back unchanged.
    start.source = "/home/u/fonts/\xC3\xA9t\xC3\xA9.fnt";
    // The product wraps at 256, so neighbouring bytes differ and a block that is shifted or cut
    // short shows.
    for (std::size_t i = 0; i < start.set.glyphs.size(); ++i) start.set.glyphs[i] = static_cast<std::uint8_t>(i * 7);
    start.set.ink = model::rgb(1, 2, 3);
    start.set.paper = model::rgb(250, 251, 252);
    start.map = model::startingMap();
    // The map below is 81 × 51 = 4131 cells, so index 4130 is the last one. The negative code
    // checks that the sign survives.
    start.map.cells[4130] = -5;
    start.map.columns = 81;
    start.map.rows = 51;
    return start;
}

// Takes the ends of the ranges: glyph codes 0 and 255, cells 0 and 4130. Two glyphs and two cells
// are also what the offset in ValuesOutOfRangeAreRefused counts on.
model::Step sampleStep() {
    model::Step step;
    step.glyphs.push_back({0, {1, 2, 3, 4, 5, 6, 7, 8}});
    step.glyphs.push_back({255, {0x80, 0, 0, 0, 0, 0, 0, 1}});
    step.cells.push_back({0, 7});
    step.cells.push_back({4130, -1});
    step.ink = 0xFFFFFF;
    step.paper = 3;
    return step;
}

// The sizes are compared first, because the loops index b by the length of a. Entries must also
// stand in the same order.
bool sameStep(const model::Step& a, const model::Step& b) {
    if (a.glyphs.size() != b.glyphs.size() || a.cells.size() != b.cells.size()) return false;
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        if (a.glyphs[i].code != b.glyphs[i].code || a.glyphs[i].rows != b.glyphs[i].rows) return false;
    }
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        if (a.cells[i].index != b.cells[i].index || a.cells[i].code != b.cells[i].code) return false;
    }
    return a.ink == b.ink && a.paper == b.paper;
}

TEST(JournalRecords, EveryRecordComesBackAsItWentIn) {
    const journal::StartState start = sampleStart();
    const std::optional<journal::StartState> startBack = journal::decodeStart(journal::encodeStart(start));
    ASSERT_TRUE(startBack.has_value());
    EXPECT_EQ(startBack->startedAt, start.startedAt);
    EXPECT_EQ(startBack->source, start.source);
    EXPECT_EQ(startBack->set.glyphs, start.set.glyphs);
    EXPECT_EQ(startBack->set.ink, start.set.ink);
    EXPECT_EQ(startBack->set.paper, start.set.paper);
    EXPECT_EQ(startBack->map, start.map);

    // The empty step is encoded as well, so that counts of zero make the round trip.
    for (const model::Step& step : {sampleStep(), model::Step{}}) {
        const std::optional<model::Step> back = journal::decodeStep(journal::encodeStep(step));
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(sameStep(*back, step));
    }
    const std::optional<journal::MapSize> size = journal::decodeMapSize(journal::encodeMapSize({64, 30}));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->columns, 64);
    EXPECT_EQ(size->rows, 30);
    const std::optional<journal::SavedNote> saved =
        journal::decodeSaved(journal::encodeSaved({journal::SavedPart::Map, "/tmp/a.map"}));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->part, journal::SavedPart::Map);
    EXPECT_EQ(saved->file, "/tmp/a.map");
    // An empty result compares unequal to the value, so a refused record fails here without a
    // separate check.
    EXPECT_EQ(journal::decodeEnd(journal::encodeEnd(journal::RunEnd::WindowClosed)), journal::RunEnd::WindowClosed);
}

// Whether each decoder takes the bytes.
std::vector<std::pair<const char*, std::function<bool(const Bytes&)>>> decoders() {
    // The order has to match the list of whole records in ShortAndLongBytesAreRefused, which pairs
    // the two by index.
    return {
        {"start", [](const Bytes& b) { return journal::decodeStart(b).has_value(); }},
        {"step", [](const Bytes& b) { return journal::decodeStep(b).has_value(); }},
        {"map size", [](const Bytes& b) { return journal::decodeMapSize(b).has_value(); }},
        {"saved", [](const Bytes& b) { return journal::decodeSaved(b).has_value(); }},
        {"end", [](const Bytes& b) { return journal::decodeEnd(b).has_value(); }},
    };
}

TEST(JournalRecords, ShortAndLongBytesAreRefused) {
    const std::vector<Bytes> whole = {
        journal::encodeStart(sampleStart()), journal::encodeStep(sampleStep()), journal::encodeMapSize({40, 24}),
        journal::encodeSaved({journal::SavedPart::Glyphs, "x.fnt"}), journal::encodeEnd(journal::RunEnd::Escape)};
    const auto decode = decoders();
    for (std::size_t kind = 0; kind < whole.size(); ++kind) {
        // The uncut bytes must be taken first; otherwise a decoder that refuses everything would
        // pass the rest.
        ASSERT_TRUE(decode[kind].second(whole[kind])) << decode[kind].first;
        // Tries every length up to 8 and then widens the stride: 8, 10, 12, 14, 16, 19 and so on.
        // Short cuts are covered closely, and long records don't need a decode for each byte.
        for (std::size_t length = 0; length < whole[kind].size(); length += 1 + length / 8) {
            const Bytes cut(whole[kind].begin(), whole[kind].begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_FALSE(decode[kind].second(cut)) << decode[kind].first << " cut to " << length;
        }
        Bytes longer = whole[kind];
        // Even a single zero at the end is refused, so a decoder has to use up its bytes exactly.
        longer.push_back(0);
        EXPECT_FALSE(decode[kind].second(longer)) << decode[kind].first << " with a byte more";
    }
}

TEST(JournalRecords, ValuesOutOfRangeAreRefused) {
    Bytes cellPastTheMap = journal::encodeStep(sampleStep());
    // The second cell's index, after the count and 2 glyph flips of 9 bytes, the cell count and the first cell.
    const std::size_t secondCell = 2 + 2 * 9 + 2 + 6;
    // The low byte comes first: 4131 is 0x1023, so 0x23 and then 0x10. It is one past the last
    // valid index, 4130.
    cellPastTheMap[secondCell] = 4131 & 0xFF;
    cellPastTheMap[secondCell + 1] = 4131 >> 8;
    Bytes tooManyGlyphs = journal::encodeStep(model::Step{});
    // The first two bytes are the glyph count, low byte first: 1 + 1 × 256 = 257, one more than
    // there are glyph codes.
    tooManyGlyphs[0] = 1;
    tooManyGlyphs[1] = 1;  // 257 flips
    Bytes wideStartMap = journal::encodeStart(sampleStart());
    // The columns are the last byte but one of a start record. 82 is one more than the 81 that the
    // sample gets through with.
    wideStartMap[wideStartMap.size() - 2] = 82;
    const struct {
        const char* name;
        bool taken;
    } cases[] = {
        {"a cell past the map", journal::decodeStep(cellPastTheMap).has_value()},
        {"257 glyph flips", journal::decodeStep(tooManyGlyphs).has_value()},
        {"a start map of 82 columns", journal::decodeStart(wideStartMap).has_value()},
        {"a map of 82 columns", journal::decodeMapSize(Bytes{82, 24}).has_value()},
        {"a map of 52 rows", journal::decodeMapSize(Bytes{40, 52}).has_value()},
        {"a saved part 2", journal::decodeSaved(Bytes{2, 0, 0}).has_value()},
        {"an end 5", journal::decodeEnd(Bytes{5}).has_value()},
    };
    for (const auto& c : cases) EXPECT_FALSE(c.taken) << c.name;
}

// A journal of a start, three steps and an end, and where each record begins.
struct SampleJournal {
    Bytes bytes;
    // Offsets into bytes: entry 0 is the start, 1 to 3 are the steps and 4 is the end.
    std::vector<std::size_t> recordAt;
};

SampleJournal sampleJournal() {
    SampleJournal sample{journal::journalHeader(), {}};
    const auto add = [&](RecordKind kind, const Bytes& bytes) {
        // Taken before the frame is appended, so it points at the first byte of the frame, its
        // length.
        sample.recordAt.push_back(sample.bytes.size());
        const Bytes frame = journal::frameOf(kind, bytes);
        sample.bytes.insert(sample.bytes.end(), frame.begin(), frame.end());
    };
    add(RecordKind::Start, journal::encodeStart(sampleStart()));
    for (int i = 0; i < 3; ++i) add(RecordKind::Step, journal::encodeStep(sampleStep()));
    add(RecordKind::End, journal::encodeEnd(journal::RunEnd::Quit));
    return sample;
}

TEST(JournalFiles, ADamagedJournalGivesEveryWholeRecordBeforeTheDamage) {
    const SampleJournal sample = sampleJournal();
    // The second step. Damage here leaves the start and one step, hence the 2 records in most
    // cases below.
    const std::size_t third = sample.recordAt[2];
    // The end record. Cutting inside it keeps 4 records, while the byte just before it is the last
    // of the third step's checksum, so spoiling that one keeps only 3.
    const std::size_t end = sample.recordAt[4];
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        journal::Verdict verdict;
        std::size_t records;
        bool damaged;
    };
    // The offsets follow the frame: four bytes of length with the low byte first, one byte of
    // kind, the content and then the checksum. An empty file counts as undamaged, but one cut
    // within the header does not. With a wrong magic or a newer version, no records are given at
    // all.
    const std::vector<Case> cases = {
        {"whole", [](Bytes&) {}, journal::Verdict::Ours, 5, false},
        {"cut inside the last record", [&](Bytes& b) { b.resize(end + 6); }, journal::Verdict::Ours, 4, true},
        {"cut after a length", [&](Bytes& b) { b.resize(third + 4); }, journal::Verdict::Ours, 2, true},
        {"cut inside the start", [](Bytes& b) { b.resize(100); }, journal::Verdict::Ours, 0, true},
        {"cut inside the header", [](Bytes& b) { b.resize(5); }, journal::Verdict::Ours, 0, true},
        {"empty", [](Bytes& b) { b.clear(); }, journal::Verdict::Ours, 0, false},
        {"a flipped byte in a step", [&](Bytes& b) { b[third + 9] ^= 0x10; }, journal::Verdict::Ours, 2, true},
        {"a flipped byte in a length", [&](Bytes& b) { b[third] ^= 0x01; }, journal::Verdict::Ours, 2, true},
        {"a flipped byte in a kind", [&](Bytes& b) { b[third + 4] ^= 0x01; }, journal::Verdict::Ours, 2, true},
        {"a flipped checksum", [&](Bytes& b) { b[end - 1] ^= 0x80; }, journal::Verdict::Ours, 3, true},
        {"a huge length", [&](Bytes& b) { b[third + 3] = 0x7F; }, journal::Verdict::Ours, 2, true},
        {"bytes after the end",
         [](Bytes& b) {
             // All five records still count, yet the leftover bytes mark the journal as damaged.
             b.insert(b.end(), {1, 2, 3});
         },
         journal::Verdict::Ours, 5, true},
        {"another magic", [](Bytes& b) { b[0] = 'X'; }, journal::Verdict::NotOurs, 0, false},
        {"a newer version", [](Bytes& b) { b[8] = 2; }, journal::Verdict::NewerFormat, 0, false},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy, so that damage doesn't add up from case to case.
        Bytes bytes = sample.bytes;
        c.spoil(bytes);
        const journal::JournalContent content = journal::readJournal(bytes);
        EXPECT_EQ(content.verdict, c.verdict) << c.name;
        EXPECT_EQ(content.records.size(), c.records) << c.name;
        EXPECT_EQ(content.damaged, c.damaged) << c.name;
        for (std::size_t i = 0; i < content.records.size(); ++i) {
            // Reading stops at the damage and skips nothing, so a record's position alone tells
            // its kind.
            EXPECT_EQ(content.records[i].kind, i == 0   ? RecordKind::Start
                                               : i == 4 ? RecordKind::End
                                                        : RecordKind::Step)
                << c.name << " record " << i;
        }
    }
}

TEST(JournalFiles, AJournalIsInUseWhileItsWriterHoldsIt) {
    TempFolder folder;
    formats::Outcome<journal::JournalWriter> created = journal::createJournal(folder.path() + "journal", "a.journal");
    ASSERT_TRUE(created.ok()) << created.problem().text;
    journal::JournalWriter& writer = created.value();
    ASSERT_TRUE(journal::appendRecord(writer, RecordKind::Start, journal::encodeStart(sampleStart())).ok());
    // Waits for the record to be written, for five seconds at most, so that a stuck writer fails
    // the test instead of hanging it.
    EXPECT_TRUE(journal::flushJournal(writer, std::chrono::seconds(5)));
    EXPECT_TRUE(journal::journalInUse(writer.file));
    // The name is copied while the writer is open; the checks after closing go by this copy.
    const std::string file = writer.file;
    journal::closeJournal(writer, false);
    EXPECT_FALSE(journal::journalInUse(file));
    EXPECT_EQ(journal::readJournal(readBytes(file)).records.size(), 1u);
    // Whoever recovers it holds it alone.
    const int claim = journal::claimJournal(file);
    EXPECT_GE(claim, 0);
    EXPECT_TRUE(journal::journalInUse(file));
    // A second claim fails with -1 even though the same process holds the first one.
    EXPECT_EQ(journal::claimJournal(file), -1);
    journal::releaseClaim(claim);
    EXPECT_FALSE(journal::journalInUse(file));
    // A journal that does not exist can't be claimed either, and gives the same -1.
    EXPECT_EQ(journal::claimJournal(folder.file("none.journal")), -1);
    // A closed writer refuses further records with a problem.
    EXPECT_FALSE(journal::appendRecord(writer, RecordKind::End, journal::encodeEnd(journal::RunEnd::Quit)).ok());
}

TEST(JournalFiles, AFolderThatCannotBeMadeIsAProblemNamingIt) {
    TempFolder folder;
    // A plain file stands where a parent folder is needed, so the journal folder below it can't be
    // made.
    const std::string notAFolder = folder.write("plain", {1});
    const formats::Outcome<journal::JournalWriter> created =
        journal::createJournal(notAFolder + "/journal", "a.journal");
    ASSERT_FALSE(created.ok());
    // The problem names the folder that could not be made, not the journal that was to go into it.
    EXPECT_EQ(created.problem().file, notAFolder + "/journal");
    EXPECT_FALSE(created.problem().text.empty());
}

}  // namespace
