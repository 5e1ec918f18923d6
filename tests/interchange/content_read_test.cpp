// The registry's rule on a file's content: gzip around any format, contents
// no format reads refused by name, and the read options given to the
// reader that takes them.
#include <gtest/gtest.h>

#include "formats/bdf.h"
#include "formats/content_signatures.h"
#include "formats/format_registry.h"
#include "formats/gzip.h"
#include "formats/psf.h"
#include "interchange_fixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::gzipOf;

// A single 8 x 8 glyph, so what the reader gives for it is short and unlike the raw fonts below.
const Bytes oneGlyphBdf = fixtures::bytesOf(
    "STARTFONT 2.1\nFONTBOUNDINGBOX 8 8 0 0\nCHARS 1\nSTARTCHAR a\nENCODING 1\nBBX 8 8 0 0\nBITMAP\n"
    "18\n3C\n7E\nFF\n18\n18\n18\n18\nENDCHAR\nENDFONT\n");
const Bytes rawFont = fixtures::patternGlyphs(4);
// The start of a zip entry, cut to 16 bytes. That is a whole number of 8-byte glyphs, so it can
// also be read as raw when a case asks for that.
const Bytes zipStart{'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46};

// After the four bytes that look like gzip, the fill of 0x3C also lands in the header's time,
// extra flags and system bytes. The 2048 bytes make 256 glyphs, so the raw reader can give back
// the content unchanged.
Bytes rawLikeGzipFont() {
    Bytes font{0x1F, 0x8B, 0x08, 0x00};
    font.resize(2048, 0x3C);
    return font;
}
const Bytes rawLikeGzip = rawLikeGzipFont();

Bytes psf2Font() {
    const Bytes glyphs = fixtures::patternGlyphs(256);
    ExportInput input;
    input.glyphs = glyphs;
    return writePsf2(input).value();
}

// Rounds the size up to whole 8-byte glyphs, as the raw reader's result is expected to be: 9 bytes
// become (9 + 7) / 8 * 8 = 16, while 16 stay 16.
Bytes padded(Bytes bytes) {
    bytes.resize((bytes.size() + 7) / 8 * 8, 0);
    return bytes;
}

// One file that must read well. The field what also becomes the test's name, so it may hold
// letters, digits and underscores and must differ from case to case.
struct ReadCase {
    std::string what;
    Bytes content;
    std::string fileName;
    std::string from;  // empty for the rule
    std::string knownAs;
    Bytes glyphs;  // what the reader of the unpacked content gives
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

class ContentRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ContentRead, ReadsWhatTheFileHolds) {
    const ReadCase& c = GetParam();
    // The leading colons pick the result type of readContent; without them the name would mean the
    // test class above. A null format leaves the choice to the content and the file name, while a
    // named one settles it.
    const formats::Outcome<::ContentRead> read =
        readContent(c.content, c.fileName, c.from.empty() ? nullptr : formatNamed(c.from), {});
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().knownAs, c.knownAs);
    EXPECT_EQ(read.value().glyphs.glyphs, c.glyphs);
}

// The cases pair what the content shows with what the name says. A name inside .gz still counts
// when the content has no mark of its own: font.s.gz is read as ca65 source, and its two bytes are
// filled to one glyph of eight. Asking for raw by name also lets a zip through, which the refusals
// below turn away when no format is asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentRead,
    testing::Values(
        ReadCase{"bdf_gz", gzipOf(oneGlyphBdf), "font.bdf.gz", "", "bdf (gzip)", readBdf(oneGlyphBdf).value().glyphs},
        // The content decides, not the name within: no "not a PSF" message.
        ReadCase{"bdf_gz_named_psf", gzipOf(oneGlyphBdf), "font.psf.gz", "", "bdf (gzip)",
                 readBdf(oneGlyphBdf).value().glyphs},
        ReadCase{"raw_fnt_gz", gzipOf(rawFont), "font.fnt.gz", "", "raw (gzip)", rawFont},
        ReadCase{"raw_of_another_name_gz", gzipOf(rawFont), "FONT.GZ", "", "raw (gzip)", rawFont},
        ReadCase{"source_by_its_inner_name", gzipOf(fixtures::bytesOf("$18,$3C")), "font.s.gz", "", "ca65 (gzip)",
                 Bytes{0x18, 0x3C, 0, 0, 0, 0, 0, 0}},
        ReadCase{"psf_gz_read_by_psf", gzipOf(psf2Font()), "font.psf.gz", "", "psf (gzip)",
                 fixtures::patternGlyphs(256)},
        ReadCase{"bdf_asked_for", gzipOf(oneGlyphBdf), "x", "bdf", "bdf (gzip)", readBdf(oneGlyphBdf).value().glyphs},
        ReadCase{"raw_asked_for_of_a_zip", zipStart, "font.zip", "raw", "raw", padded(zipStart)},
        ReadCase{"raw_without_a_signature", rawFont, "font.bin", "", "raw", rawFont},
        // Glyph rows that begin as gzip's signature and deflate method, but
        // whose header goes on as no gzip writes it.
        ReadCase{"raw_like_gzip", rawLikeGzip, "font.chr", "", "raw", rawLikeGzip}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.what; });

// One file that must be refused, with the whole message expected. The content is given as bytes or
// as a function that makes them, which keeps the large cases out of the table itself.
struct RefusalCase {
    std::string what;
    fixtures::CaseBytes content;
    std::string fileName;
    std::string from;
    std::string error;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

class ContentRefused : public testing::TestWithParam<RefusalCase> {};

TEST_P(ContentRefused, NamesWhatTheFileIs) {
    const RefusalCase& c = GetParam();
    // Makes the content for this case, whichever way the table gives it.
    const Bytes content = c.content.bytes();
    const formats::Outcome<::ContentRead> read =
        readContent(content, c.fileName, c.from.empty() ? nullptr : formatNamed(c.from), {});
    ASSERT_FALSE(read.ok());
    // The fault lies in the file, so the kind is BadContent; a wrongly given option is BadInput,
    // as the ReadOptions test shows.
    EXPECT_EQ(read.problem().kind, formats::ProblemKind::BadContent);
    EXPECT_EQ(read.problem().text, c.error);
}

// Shared by the refusals and the signature message test, so both ways to the message must give the
// same words.
const std::string zipRefused = "The file is a zip archive. Unpack it and read the font inside.";

// The zip is recognized both bare and after unpacking, whatever font extension the name has. Two
// limits are told apart: with psf2 asked for, 5 MiB of zeros already exceed what that reader
// unpacks, while with no format asked for, the general limit applies even to a name ending in
// .psf.gz. The word hello has no mark of any format, so there the inner name chooses PSF, and PSF
// refuses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentRefused,
    testing::Values(RefusalCase{"zip_named_fnt", zipStart, "font.fnt", "", zipRefused},
                    RefusalCase{"zip_named_bdf", zipStart, "font.bdf", "", zipRefused},
                    RefusalCase{"zip_gzipped", gzipOf(zipStart), "font.fnt.gz", "", zipRefused},
                    RefusalCase{"garbage_named_psf_gz", gzipOf(fixtures::bytesOf("hello")), "font.psf.gz", "",
                                "The file is not a PSF console font."},
                    // PSF reads its packed fonts itself, with its own limit.
                    RefusalCase{"psf_asked_for_of_a_bomb", [] { return gzipOf(Bytes(5 * 1024 * 1024, 0)); }, "x",
                                "psf2", "The file unpacks to more than a console font can hold."},
                    RefusalCase{"bomb_of_any_name",
                                [] { return gzipOf(Bytes(5 * 1024 * 1024 + largestUnpackedFile, 0)); }, "font.psf.gz",
                                "", "The file unpacks to more than 16 MiB, more than any font file holds."},
                    RefusalCase{"empty", {}, "font.bdf", "", "The file is empty."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.what; });

TEST(ContentRead, AnUnpackedFileJustUnderTheLimitIsRead) {
    // The unpacked size equals the limit exactly, so the limit itself still passes. Of all these
    // bytes the raw reader keeps the first 256 glyphs, 2048 bytes.
    Bytes large(largestUnpackedFile, 0x18);
    const formats::Outcome<::ContentRead> read = readContent(gzipOf(large), "rom.bin.gz", nullptr, {});
    ASSERT_TRUE(read.ok()) << read.problem().text;
    EXPECT_EQ(read.value().glyphs.glyphs, Bytes(256 * 8, 0x18));
}

TEST(ReadOptions, GoToTheReaderThatTakesThemAndAreRefusedByOthers) {
    // A setting is a pair of the option's name, without dashes, and its text.
    ReadSettings cell;
    cell.values.emplace_back("cell", "16x16");
    const formats::Outcome<::ContentRead> raw = readContent(rawFont, "font.fnt", nullptr, cell);
    ASSERT_FALSE(raw.ok());
    // An option the chosen reader does not take is an error of the user's input, not of the file,
    // and it is refused rather than ignored.
    EXPECT_EQ(raw.problem().kind, formats::ProblemKind::BadInput);
    EXPECT_EQ(raw.problem().text, "The --cell option is for png files; this file is read as raw.");
    // Inside a packed file, the format within decides.
    EXPECT_EQ(readContent(gzipOf(oneGlyphBdf), "x.gz", nullptr, cell).problem().text,
              "The --cell option is for png files; this file is read as bdf.");
    const std::vector<const ReadOption*> options = readOptions();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(options.empty());
    for (const ReadOption* option : options) {
        EXPECT_FALSE(option->help.empty()) << option->name;
        EXPECT_FALSE(option->valueName.empty()) << option->name;
    }
}

// Content and the name its signature must give. An empty name means that unreadContentOf must
// return null, which leaves the content to the formats.
struct SignatureCase {
    std::string what;
    Bytes content;
    std::string_view name;  // empty: no signature
};

void PrintTo(const SignatureCase& c, std::ostream* out) { *out << c.what; }

class Signatures : public testing::TestWithParam<SignatureCase> {};

TEST_P(Signatures, NameTheContentOrLeaveItToTheFormats) {
    const ContentSignature* found = unreadContentOf(GetParam().content);
    // Null is turned into an empty name, so one comparison serves both the recognized contents and
    // the raw ones.
    EXPECT_EQ(found == nullptr ? std::string_view() : found->name, GetParam().name);
}

// Lengthens a signature to a file of the given size. The default fill is an ordinary glyph row,
// not zero, so the bytes after the signature are not taken for empty header fields.
Bytes withSize(Bytes start, std::size_t size, std::uint8_t fill = 0x3C) {
    start.resize(size, fill);
    return start;
}

// Tar has its mark at byte 257 of a 512-byte header block, not at the start; the bytes before it
// stay zero here.
Bytes tarHeader() {
    Bytes tar(512, 0);
    const std::string_view magic = "ustar";
    std::copy(magic.begin(), magic.end(), tar.begin() + 257);
    return tar;
}

// The lookalikes differ from the real ones just after the first bytes. The bmp case states its
// size, 40, in the four bytes after BM and is 40 bytes long; its lookalike has 0x3C there. The
// truetype case has 10 tables, for which the header's search range must be 8 * 16 = 128; its
// lookalike says 0x40, which is 64. An empty zip is nothing but its 22-byte end record.
INSTANTIATE_TEST_SUITE_P(
    Cases, Signatures,
    testing::Values(SignatureCase{"zip", zipStart, "a zip archive"},
                    SignatureCase{"empty_zip", withSize({'P', 'K', 5, 6}, 22, 0), "a zip archive"},
                    SignatureCase{"seven_zip", withSize({'7', 'z', 0xBC, 0xAF, 0x27, 0x1C}, 32), "a 7-Zip archive"},
                    SignatureCase{"rar", withSize({'R', 'a', 'r', '!', 0x1A, 0x07, 0}, 32), "a RAR archive"},
                    SignatureCase{"tar", tarHeader(), "a tar archive"},
                    SignatureCase{"xz", withSize({0xFD, '7', 'z', 'X', 'Z', 0}, 32), "packed with xz"},
                    SignatureCase{"bzip2", withSize({'B', 'Z', 'h', '9', 0x31, 0x41, 0x59, 0x26, 0x53, 0x59}, 40),
                                  "packed with bzip2"},
                    SignatureCase{"zstd", withSize({0x28, 0xB5, 0x2F, 0xFD}, 16), "packed with zstd"},
                    SignatureCase{"gif", withSize(fixtures::bytesOf("GIF89a"), 32), "a GIF picture"},
                    SignatureCase{"jpeg", withSize({0xFF, 0xD8, 0xFF, 0xE0}, 32), "a JPEG picture"},
                    SignatureCase{"bmp", withSize({'B', 'M', 40, 0, 0, 0}, 40), "a BMP picture"},
                    SignatureCase{"truetype", withSize({0, 1, 0, 0, 0, 10, 0, 128, 0, 3, 0, 32}, 64),
                                  "a TrueType or OpenType font"},
                    SignatureCase{"pdf", withSize(fixtures::bytesOf("%PDF-1.4"), 32), "a PDF document"},
                    SignatureCase{"pcf", withSize({1, 'f', 'c', 'p', 8, 0, 0, 0}, 64), "an X11 PCF font"},
                    // Glyph rows that begin like a signature but do not bear it out.
                    SignatureCase{"raw_like_bmp", withSize({'B', 'M'}, 2048), ""},
                    SignatureCase{"raw_like_bzip2", withSize(fixtures::bytesOf("BZh9"), 2048), ""},
                    SignatureCase{"raw_like_truetype", withSize({0, 1, 0, 0, 0, 10, 0, 0x40}, 2048), ""},
                    SignatureCase{"raw_like_zip", withSize({'P', 'K', 1, 2}, 2048), ""},
                    SignatureCase{"raw", fixtures::patternGlyphs(256), ""}),
    [](const testing::TestParamInfo<SignatureCase>& info) { return info.param.what; });

TEST(Signatures, ARefusalSaysWhatTheFileIsAndWhatToDo) {
    // The pointer may be followed here because the zip case above shows that this content is
    // recognized.
    EXPECT_EQ(unreadContentMessage(*unreadContentOf(zipStart)), zipRefused);
}

TEST(GzipWrite, ANameEndingGzIsWrittenPackedAndUnpacksToTheFormatsBytes) {
    const Bytes glyphs = fixtures::patternGlyphs(256);
    ExportInput input;
    input.glyphs = glyphs;
    // What the psf2 writer gives without packing, the measure for every name below.
    const Bytes plain = writePsf2(input).value();
    // The ending counts in either case, and also when no format's extension stands before it.
    for (std::string_view name : {"font.psf.gz", "FONT.PSF.GZ", "font.gz"}) {
        const formats::Outcome<Bytes> written = writeForFile(*formatNamed("psf2"), input, name);
        ASSERT_TRUE(written.ok()) << name;
        // Checked before unpacking, so a file written plain is told as such and not as a failed
        // gunzip.
        ASSERT_TRUE(hasGzipHeader(written.value())) << name;
        EXPECT_EQ(gunzip(written.value(), largestUnpackedFile).value(), plain) << name;
    }
    EXPECT_EQ(writeForFile(*formatNamed("psf2"), input, "font.psf").value(), plain);
    // Only the last extension packs; a .gz in the middle of the name is part of the name.
    EXPECT_EQ(writeForFile(*formatNamed("psf2"), input, "font.gz.psf").value(), plain);
    // The same glyphs give the same file, as gzip -n makes it.
    EXPECT_EQ(writeForFile(*formatNamed("psf2"), input, "a.psf.gz").value(),
              writeForFile(*formatNamed("psf2"), input, "b.psf.gz").value());
}

// A file name typed in the export dialog with the index of the chosen filter, and the format and
// file name that must come of them.
struct GzipNameCase {
    std::string fileName;
    int filter;
    std::string_view format;  // the export dialog's choice
    std::string written;
};

void PrintTo(const GzipNameCase& c, std::ostream* out) { *out << c.fileName; }

class GzipExportName : public testing::TestWithParam<GzipNameCase> {};

TEST_P(GzipExportName, TheNameBeforeGzChooses) {
    const ExportChoice choice = chooseExportFormat(GetParam().fileName, GetParam().filter);
    EXPECT_EQ(choice.format->name, GetParam().format);
    // The name is kept as typed, capitals in .GZ included, with no second extension added.
    EXPECT_EQ(choice.fileName, GetParam().written);
    const FileFormat* byName = exportFormatOfName(GetParam().fileName);
    // Two different dots mean that an extension stands before .gz, as in font.psf.gz, so the name
    // alone must give the format. The name font.gz has one dot and says nothing of a format, so
    // exportFormatOfName is not checked for it.
    if (GetParam().fileName.find('.') != GetParam().fileName.rfind('.')) {
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName->name, GetParam().format);
    }
}

// For font.gz the filter decides: index 0 is the first of exportFormats(), whichever format that
// is.
INSTANTIATE_TEST_SUITE_P(Cases, GzipExportName,
                         testing::Values(GzipNameCase{"font.psf.gz", 0, "psf2", "font.psf.gz"},
                                         GzipNameCase{"font.bdf.GZ", 0, "bdf", "font.bdf.GZ"},
                                         GzipNameCase{"font.gz", 0, exportFormats()[0]->name, "font.gz"}),
                         [](const testing::TestParamInfo<GzipNameCase>& info) {
                             std::string name = info.param.fileName;
                             // Test names may not hold dots, so font.psf.gz becomes font_psf_gz.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
