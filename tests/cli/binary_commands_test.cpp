// find and rip: character sets in any binary and in the files of a .d64
// disk image, and every input they refuse, with its message.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "interchange/d64_fixtures.h"
#include "interchange/interchange_fixtures.h"

namespace {

using fixtures::Bytes;

// A linear congruential generator: the same seed gives the same bytes on every run, so the offsets
// and scores expected below are repeatable. The unsigned seed wraps at 32 bits by definition. Bits
// 23 to 30 are taken because the low bits of such a generator repeat after short periods.
Bytes noise(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 23);
    }
    return bytes;
}

// The C64's set 5001 bytes into noise, then more noise.
Bytes hiddenSet(std::size_t at = 5001) {
    // The default offset 5001 is 0x1389 and one more than a multiple of 8, so the set does not lie
    // on a glyph boundary counted from the start of the file.
    Bytes bytes = noise(at, 7);
    const Bytes set = fixtures::builtInSet("c64.bin");
    // 1024 bytes are 128 glyphs of 8 rows, the count that the rip tests ask for.
    bytes.insert(bytes.end(), set.begin(), set.begin() + 1024);
    const Bytes after = noise(3000, 9);
    bytes.insert(bytes.end(), after.begin(), after.end());
    return bytes;
}

Bytes inverted(Bytes bytes) {
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(~byte);
    return bytes;
}

// Mirrors each byte, bit 0 going to bit 7 and so on: 0x06 becomes 0x60. The parameter is a copy,
// so the caller's bytes stay as they are.
Bytes lsbFirst(Bytes bytes) {
    for (std::uint8_t& byte : bytes) {
        std::uint8_t reversed = 0;
        for (int bit = 0; bit < 8; ++bit)
            reversed = static_cast<std::uint8_t>(reversed | (((byte >> bit) & 1) << (7 - bit)));
        byte = reversed;
    }
    return bytes;
}

TEST(FindCommand, PrintsTheBestCandidateFirstWithItsLetters) {
    TempFolder folder;
    folder.write("rom.bin", hiddenSet());
    const CliRun run = runCli(folder, {"find", "rom.bin", "--limit", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "offset     bits inverted score  codes  letters\n"
              "0x001389   msb  no         100  c64    ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789\n");
}

TEST(FindCommand, JsonGivesEachCandidatesReading) {
    struct Case {
        Bytes bytes;
        std::string bitOrder;
        bool inverted;
    };
    // The three dumps hold the same set at the same place and differ only in how its bits are to
    // be read, so offset and score must agree while bit_order and inverted change.
    for (const Case& c : {Case{hiddenSet(), "msb", false}, Case{inverted(hiddenSet()), "msb", true},
                          Case{lsbFirst(hiddenSet()), "lsb", false}}) {
        TempFolder folder;
        folder.write("dump", c.bytes);
        const CliRun run = runCli(folder, {"find", "dump", "--json"});
        // Asserted, not expected: parsing output that is not JSON would throw, and list[0] needs
        // at least one entry.
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json list = nlohmann::json::parse(run.out);
        ASSERT_TRUE(list.is_array());
        ASSERT_GE(list.size(), 1U);
        EXPECT_EQ(list[0]["offset"], 5001);
        EXPECT_EQ(list[0]["bit_order"], c.bitOrder);
        EXPECT_EQ(list[0]["inverted"], c.inverted);
        EXPECT_EQ(list[0]["score"], 100);
        // Each score is compared with the one before it, so the list must be sorted from best to
        // worst; equal scores may follow each other.
        for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i]["score"], list[i - 1]["score"]);
    }
}

// Finding nothing is a success with status 0. Standard output still carries valid JSON for a
// script to parse, and the remark goes to standard error.
TEST(FindCommand, NothingFoundIsAnEmptyListAndSaidSo) {
    TempFolder folder;
    folder.write("noise", noise(100000, 3));
    const CliRun run = runCli(folder, {"find", "noise", "--json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "[]\n");
    EXPECT_EQ(run.err, "tessery-cli: noise: no character set found\n");
}

// The program starts with two bytes, a C64 load address of $3000 with the low byte first, and
// offsets within the file count them. The set is therefore at 2 + 301 = 303, or 0x12F, and the
// file is 2 + 301 + 1024 + 3000 = 4327 bytes long.
d64_fixtures::Image imageWithSet() {
    Bytes program{0x00, 0x30};
    const Bytes set = hiddenSet(301);
    program.insert(program.end(), set.begin(), set.end());
    return d64_fixtures::makeImage({{"intro", noise(3000, 5)}, {"game", program}});
}

TEST(FindCommand, LooksInEveryFileOfADiskImageOrTheOneNamed) {
    TempFolder folder;
    folder.write("disk.d64", imageWithSet().bytes);
    const CliRun all = runCli(folder, {"find", "disk.d64", "--limit", "1"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out,
              "file  offset     bits inverted score  codes  letters\n"
              "game  0x00012F   msb  no         100  c64    ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789\n");
    // The file is called game on the disk; asking for GAME must find it too.
    const CliRun named = runCli(folder, {"find", "disk.d64", "--file", "GAME", "--json"});
    EXPECT_EQ(named.status, 0) << named.err;
    const nlohmann::json list = nlohmann::json::parse(named.out);
    EXPECT_EQ(list[0]["file"], "game");
    EXPECT_EQ(list[0]["offset"], 303);
    // Another name: the image's bytes with --file, whatever the input's name.
    std::filesystem::rename(folder.file("disk.d64"), folder.file("disk.img"));
    EXPECT_EQ(runCli(folder, {"find", "disk.img", "--file", "game", "--limit", "1"}).out, all.out);
}

TEST(RipCommand, WritesTheGlyphsReadAsAsked) {
    const Bytes set = fixtures::builtInSet("c64.bin");
    struct Case {
        Bytes file;
        std::vector<std::string> options;
    };
    // The last case needs both options. The order in which the two changes were made does not
    // matter, since flipping all bits and mirroring them give the same byte either way round.
    for (const Case& c : {Case{hiddenSet(), {}}, Case{inverted(hiddenSet()), {"--invert"}},
                          Case{lsbFirst(hiddenSet()), {"--lsb-first"}},
                          Case{lsbFirst(inverted(hiddenSet())), {"--lsb-first", "--invert"}}}) {
        TempFolder folder;
        folder.write("dump", c.file);
        std::vector<std::string> arguments{"rip", "dump", "--offset", "0x1389", "--count", "128", "-o", "set.fnt"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliRun run = runCli(folder, arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readBytes(folder.file("set.fnt")), Bytes(set.begin(), set.begin() + 1024)) << c.options.size();
    }
}

TEST(RipCommand, WritesAnyFormatAndTakesAFileOfAnImage) {
    TempFolder folder;
    folder.write("disk.d64", imageWithSet().bytes);
    const CliRun run =
        runCli(folder, {"rip", "disk.d64", "--file", "game", "--offset", "$12F", "--count", "128", "-o", "set.psf"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Goes back through convert to compare raw glyphs. The result may hold more than the 128
    // glyphs ripped, so only its first 1024 bytes are compared.
    ASSERT_EQ(runCli(folder, {"convert", "set.psf", "-o", "back.fnt"}).status, 0);
    const Bytes set = fixtures::builtInSet("c64.bin");
    const Bytes back = readBytes(folder.file("back.fnt"));
    ASSERT_GE(back.size(), 1024U);
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 1024), Bytes(set.begin(), set.begin() + 1024));
    // The program is 4327 bytes: 28 glyphs from 4096 on.
    const CliRun nearTheEnd =
        runCli(folder, {"rip", "disk.d64", "--file", "game", "--offset", "4096", "-o", "end.fnt"});
    // Without --count the rest of the file is taken: 4327 - 4096 = 231 bytes, which is 28 whole
    // glyphs and 7 bytes left over. Coming up short is a remark, not a failure.
    EXPECT_EQ(nearTheEnd.status, 0);
    EXPECT_EQ(nearTheEnd.err,
              "tessery-cli: disk.d64: only 28 glyphs lie between --offset 4096 and the end; those are written\n");
    EXPECT_EQ(readBytes(folder.file("end.fnt")).size(), 28U * 8U);
}

// The name does three jobs: the part before the first underscore is the command to run, the part
// after it selects the input, and the whole is the test's name. A new case has to keep this form.
struct Refusal {
    std::string name;
    std::vector<std::string> arguments;  // after the command; the input is "in"
    int status;
    std::string error;  // after "tessery-cli: in: "
};

// GoogleTest finds this by argument type and prints the name in place of the object's raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

// Each input made by its case's name.
void makeInput(const TempFolder& folder, const std::string& name) {
    const Bytes image = imageWithSet().bytes;
    if (name == "Empty") folder.write("in", {});
    if (name == "SevenBytes") folder.write("in", Bytes(7, 0x3C));
    // One byte over the limit: 16 << 20 is 16777216.
    if (name == "LargerThan16MiB") folder.write("in", Bytes((std::size_t{16} << 20) + 1, 0));
    // A plain blocking open of this pipe for reading would wait for a writer that never comes, so
    // the tool has to refuse it by its type.
    if (name == "NamedPipe") ::mkfifo(folder.file("in").c_str(), 0600);
    if (name == "Folder") std::filesystem::create_directory(folder.file("in"));
    // ImageWithoutTheFile matches no damage below and gets the image intact, because there only
    // the file asked for is wrong.
    if (name.starts_with("Image")) {
        Bytes damaged = image;
        if (name == "ImageCut") damaged.resize(100000);
        // The first two bytes of a sector on a .d64 image name the track and sector that follow it
        // in the chain.
        const auto linkTo = [&damaged](std::size_t sector, std::uint8_t track, std::uint8_t to) {
            damaged[sector] = track;
            damaged[sector + 1] = to;
        };
        // The directory sector is made to follow itself; in the next case sector 2 of track 1
        // leads back to sector 0. The messages name the sector that is reached a second time.
        if (name == "ImageDirectoryLoop") linkTo(d64_fixtures::sectorOffset(18, 1), 18, 1);
        if (name == "ImageFileLoop") linkTo(d64_fixtures::sectorOffset(1, 2), 1, 0);
        folder.write("in", damaged);
    }
}

const std::string dirLoop = "The disk image's directory runs in a loop at track 18 sector 1.";

std::vector<Refusal> refusals() {
    std::vector<Refusal> cases;
    for (const std::string command : {"find", "rip"}) {
        const std::vector<std::string> rip{"--offset", "0", "-o", "out.fnt"};
        // rip gets an offset and an output so that the input is all there is to refuse; find takes
        // neither.
        std::vector<std::string> rest = command == "rip" ? rip : std::vector<std::string>{};
        const auto add = [&](const std::string& name, std::vector<std::string> extra, int status,
                             const std::string& error) {
            std::vector<std::string> arguments = rest;
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            cases.push_back({command + "_" + name, arguments, status, error});
        };
        add("Empty", {}, 3, "The file is empty.");
        add("SevenBytes", {}, 3, "The file is 7 bytes, less than one 8 x 8 glyph.");
        add("LargerThan16MiB", {}, 3, "is larger than 16 MiB, more than any font file holds");
        add("NamedPipe", {}, 3, "is a named pipe, not a file; give what it carries on standard input, as -");
        add("Folder", {}, 3, "is a folder, not a file");
        add("ImageCut", {"--file", "game"}, 3,
            "The disk image is 100000 bytes; a .d64 image is 174848 (35 tracks), 175531 (with error bytes), 196608 "
            "(40 tracks) or 197376.");
        add("ImageDirectoryLoop", {"--file", "game"}, 3, dirLoop);
        add("ImageFileLoop", {"--file", "intro"}, 3,
            "The file \"intro\" of the disk image runs in a loop at track 1 sector 0.");
        add("ImageWithoutTheFile", {"--file", "title"}, 3,
            "The disk image holds no file \"title\"; its files: intro, game.");
    }
    // Only rip takes an offset. At 7000 in a file of 7000 bytes nothing at all is left.
    cases.push_back({"rip_PastTheEnd",
                     {"--offset", "7000", "-o", "out.fnt"},
                     3,
                     "--offset 7000 leaves no whole glyph before the end of the 7000 bytes"});
    return cases;
}

class BinaryRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(BinaryRefusal, IsToldAfterTheNameWithNoOutput) {
    const Refusal& refusal = GetParam();
    TempFolder folder;
    const std::string kind = refusal.name.substr(refusal.name.find('_') + 1);
    makeInput(folder, kind);
    // makeInput knows no such kind, so the input is written here, with its length equal to the
    // offset in the case.
    if (kind == "PastTheEnd") folder.write("in", noise(7000, 1));
    std::vector<std::string> arguments{refusal.name.substr(0, refusal.name.find('_')), "in"};
    arguments.insert(arguments.end(), refusal.arguments.begin(), refusal.arguments.end());
    const CliRun run = runCli(folder, arguments);
    EXPECT_EQ(run.status, refusal.status);
    EXPECT_EQ(run.err, "tessery-cli: in: " + refusal.error + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(exists(folder.file("out.fnt")));
}

INSTANTIATE_TEST_SUITE_P(Inputs, BinaryRefusal, testing::ValuesIn(refusals()),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(RipCommand, AnImageWithoutFileIsAUsageErrorNamingItsFiles) {
    TempFolder folder;
    folder.write("disk.d64", imageWithSet().bytes);
    const CliRun run = runCli(folder, {"rip", "disk.d64", "--offset", "0", "-o", "out.fnt"});
    // Status 2 marks a mistake in the command line, unlike the 3 for an unusable input: the image
    // itself is fine, but rip has to be told which of its files to read.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tessery-cli: disk.d64: is a disk image; name the file to rip from with --file: intro, game\n");
    const CliRun badOffset = runCli(folder, {"rip", "disk.d64", "--offset", "0x", "-o", "out.fnt"});
    EXPECT_EQ(badOffset.status, 2);
    EXPECT_FALSE(exists(folder.file("out.fnt")));
}

}  // namespace
