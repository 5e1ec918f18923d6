// The files of a .d64 disk image, through its directory and their chains of
// sectors; and the damage an image can have, each told.
#include <gtest/gtest.h>

#include "d64_fixtures.h"
#include "formats/d64_image.h"

namespace {

using d64_fixtures::Bytes;
using d64_fixtures::ImageFile;
using d64_fixtures::makeImage;

// A disk's track count, whether error bytes follow the sectors, and the size the image must then
// have.
struct Geometry {
    int tracks;
    bool errorBytes;
    std::size_t size;
};

class D64Geometry : public testing::TestWithParam<Geometry> {};

TEST_P(D64Geometry, ReadsEveryFileWhole) {
    const Geometry geometry = GetParam();
    // On 40 tracks the files start past the 35th.
    const int firstTrack = geometry.tracks == 40 ? 36 : 1;
    // The sizes lie around what a sector holds: 256 bytes less 2 for the link, so 254. An empty
    // file still takes a sector, 254 bytes fill one, 255 put a single byte into a second, and 2050
    // need nine (8 * 254 = 2032, then 18). Different seeds keep one file's bytes from passing for
    // another's.
    const std::vector<ImageFile> files{{"empty", {}},
                                       {"one sector", d64_fixtures::counting(254)},
                                       {"just over", d64_fixtures::counting(255, 2)},
                                       {"font", d64_fixtures::counting(2050, 3)}};
    const d64_fixtures::Image image = makeImage(files, geometry.tracks, geometry.errorBytes, firstTrack);
    // Checks the fixture first, so a wrongly built image is not taken for a fault of the reader.
    ASSERT_EQ(image.bytes.size(), geometry.size);
    EXPECT_TRUE(formats::isD64Size(image.bytes.size()));
    const auto directory = formats::readD64Directory(image.bytes);
    ASSERT_TRUE(directory.ok()) << directory.problem().text;
    ASSERT_EQ(directory.value().size(), files.size());
    for (std::size_t f = 0; f < files.size(); ++f) {
        EXPECT_EQ(directory.value()[f].name, files[f].name);
        EXPECT_EQ(directory.value()[f].type, "prg");
        const auto read = formats::readD64File(image.bytes, directory.value()[f]);
        ASSERT_TRUE(read.ok()) << read.problem().text;
        EXPECT_EQ(read.value(), files[f].bytes) << files[f].name;
    }
}

// 35 tracks have 683 sectors, 683 * 256 = 174848 bytes, and one error byte for each makes 175531.
// 40 tracks have 768, which gives 196608 and 197376.
INSTANTIATE_TEST_SUITE_P(TracksAndErrorBytes, D64Geometry,
                         testing::Values(Geometry{35, false, 174848}, Geometry{35, true, 175531},
                                         Geometry{40, false, 196608}, Geometry{40, true, 197376}));

TEST(D64Directory, FollowsItsSectorsAndLeavesOutWhatHoldsNoFile) {
    std::vector<ImageFile> files;
    // A directory sector holds eight entries, so files 8 to 11 are listed only if the link to the
    // second sector is followed.
    for (int i = 0; i < 12; ++i) files.push_back({"file " + std::to_string(i), d64_fixtures::counting(10)});
    files[3].type = 0;     // scratched
    files[4].type = 0x80;  // DEL
    files[5].type = 0x81;  // SEQ
    files[6].type = 0x03;  // USR, left open
    const auto directory = formats::readD64Directory(makeImage(files).bytes);
    ASSERT_TRUE(directory.ok());
    std::vector<std::string> listed;
    for (const formats::DiskFile& file : directory.value()) listed.push_back(file.type + " " + file.name);
    // Files 3 and 4 are gone, and the rest keep their order. The USR file stays although its type
    // byte lacks the 0x80 of a closed file.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"prg file 0", "prg file 1", "prg file 2", "seq file 5", "usr file 6",
                                        "prg file 7", "prg file 8", "prg file 9", "prg file 10", "prg file 11"}));
}

TEST(D64Directory, ShowsNamesAsTheUsualToolsAndFindsThemInEitherCase) {
    d64_fixtures::Image image = makeImage({{"abc", {1}}, {"xyz", {2}}});
    // Shifted capitals, a pound sign and a byte no PC shows.
    const std::size_t name = d64_fixtures::sectorOffset(18, 1) + 32 + 5;
    image.bytes[name] = 0xC1;
    image.bytes[name + 1] = 0x5C;
    image.bytes[name + 2] = 0x12;
    const auto directory = formats::readD64Directory(image.bytes);
    ASSERT_TRUE(directory.ok());
    // 0xC1 shows as a plain capital, 0x5C as a backslash, and 0x12 as a number sign with its two
    // hex digits.
    EXPECT_EQ(directory.value()[1].name, "A\\#12");
    // The result points into the list it was given, so the list must outlive it.
    EXPECT_EQ(formats::d64FileNamed(directory.value(), "ABC"), &directory.value()[0]);
    EXPECT_EQ(formats::d64FileNamed(directory.value(), "a\\#12"), &directory.value()[1]);
    // The start of a name is not enough; the whole name must match.
    EXPECT_EQ(formats::d64FileNamed(directory.value(), "ab"), nullptr);
}

// An image with one thing wrong and the message it must give. An empty error means that the file
// still reads, only shorter.
struct Damage {
    std::string name;
    Bytes image;
    std::string error;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Takes the bytes by value, so the good image stays as it is and calls can be nested to change two
// bytes.
Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

std::vector<Damage> damagedImages() {
    // 600 bytes take three sectors, 254 + 254 + 92, which lie at track 1, sectors 0, 1 and 2.
    const Bytes good = makeImage({{"font", d64_fixtures::counting(600)}}).bytes;
    const Bytes withErrors = makeImage({{"font", d64_fixtures::counting(600)}}, 35, true).bytes;
    const std::size_t directory = d64_fixtures::sectorOffset(18, 1);
    // The link in the file's middle sector, which leads to track 1 sector 2. Changing one of its
    // two bytes leaves the other, which is why a message can name track 40 with sector 2.
    const std::size_t second = d64_fixtures::sectorOffset(1, 1);
    Bytes cut = good;
    cut.pop_back();
    // Error bytes start at 174848, one per sector in disk order: track 18 sector 1 is number 17 *
    // 21 + 1 = 358, and track 1 sector 2 is number 2. Track 18 has sectors 0 to 18, so 19 is the
    // first it lacks. A directory entry keeps its file's first track at byte 3.
    return {
        {"Cut", cut,
         "The disk image is 174847 bytes; a .d64 image is 174848 (35 tracks), 175531 (with error bytes), "
         "196608 (40 tracks) or 197376."},
        {"Empty",
         {},
         "The disk image is 0 bytes; a .d64 image is 174848 (35 tracks), 175531 (with error bytes), "
         "196608 (40 tracks) or 197376."},
        {"DirectoryPastTheDisk", withByte(good, directory, 36),
         "The disk image's directory links to track 36 sector 255, which the disk does not have."},
        {"DirectoryToASectorTheTrackLacks", withByte(withByte(good, directory, 18), directory + 1, 19),
         "The disk image's directory links to track 18 sector 19, which the disk does not have."},
        {"DirectoryInALoop", withByte(withByte(good, directory, 18), directory + 1, 1),
         "The disk image's directory runs in a loop at track 18 sector 1."},
        {"DirectoryUnreadable", withByte(withErrors, 174848 + 358, 5),
         "The disk image's directory: track 18 sector 1 is marked unreadable in the image (error 23)."},
        {"FileOnTrackZero", withByte(good, second, 0), ""},
        {"FilePastTheDisk", withByte(good, second, 40),
         "The file \"font\" of the disk image links to track 40 sector 2, which the disk does not have."},
        {"FileInALoop", withByte(withByte(good, second, 1), second + 1, 0),
         "The file \"font\" of the disk image runs in a loop at track 1 sector 0."},
        {"FileUnreadable", withByte(withErrors, 174848 + 2, 0x0F),
         "The file \"font\" of the disk image: track 1 sector 2 is marked unreadable in the image (error 74)."},
        {"FileStartsPastTheDisk", withByte(good, directory + 3, 41),
         "The file \"font\" of the disk image links to track 41 sector 0, which the disk does not have."},
    };
}

class DamagedD64 : public testing::TestWithParam<Damage> {};

TEST_P(DamagedD64, IsToldWhereTheDamageIs) {
    const Damage& damage = GetParam();
    const auto directory = formats::readD64Directory(damage.image);
    // Damage to the directory shows here and ends the test; damage to a file's chain must leave
    // the directory readable and show in readD64File.
    if (!directory.ok()) {
        EXPECT_EQ(directory.problem().kind, formats::ProblemKind::BadContent);
        EXPECT_EQ(directory.problem().text, damage.error);
        return;
    }
    ASSERT_EQ(directory.value().size(), 1U);
    const auto read = formats::readD64File(damage.image, directory.value()[0]);
    // A chain that ends early is no damage the image shows: the file is
    // shorter.
    if (damage.error.empty()) {
        ASSERT_TRUE(read.ok());
        // With track 0 in its link, the second sector becomes the last, and its sector byte, still
        // 2, now gives the position of the last byte used. Data starts at position 2, so one byte
        // follows the first sector's 254.
        EXPECT_EQ(read.value().size(), 254U + 1U);
        return;
    }
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.problem().kind, formats::ProblemKind::BadContent);
    EXPECT_EQ(read.problem().text, damage.error);
}

INSTANTIATE_TEST_SUITE_P(Images, DamagedD64, testing::ValuesIn(damagedImages()),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
