/*
 * Reads and writes console fonts with either of two headers, unpacks gzip when reading, and tells
 * whether a file is such a font. Recognizing and reading are separate paths: the accept functions
 * work out a PsfLayout from the header and hold it against the file's size, for glyphs of any
 * size, while readPsf makes its own checks and takes just 8 x 8 glyphs. A font of another size is
 * thus recognized first and then refused with its size named. The two writers share
 * glyphsAtTheirCodes and differ in the header before the glyphs.
 */
#include "formats/psf.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "formats/file_format.h"
#include "formats/gzip.h"

namespace {

constexpr std::array<std::uint8_t, 2> psf1Magic{0x36, 0x04};
constexpr std::array<std::uint8_t, 4> psf2Magic{0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t psf1HeaderBytes = 4;
constexpr std::size_t psf2HeaderBytes = 32;
constexpr std::uint8_t psf1Mode512 = 0x01;
constexpr std::uint8_t psf1ModesWithTable = 0x06;
constexpr std::uint8_t psf1KnownModes = 0x07;
constexpr std::uint32_t psf2HasTable = 0x01;
// More than any real console font with its Unicode table needs.
constexpr std::size_t unpackedLimit = 4 * 1024 * 1024;

std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as an int
    // would reach the sign bit. The bytes 20 00 00 00 give 32. The caller makes sure that four
    // bytes are there.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void appendLittleEndian32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::string sizeMessage(std::uint64_t width, std::uint64_t height) {
    return "The font's glyphs are " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; only 8 x 8 glyphs import.";
}

// The first 256 glyphs of a font whose glyph data starts at offset, once the
// data is known to be there.
formats::Outcome<GlyphsRead> glyphsAt(std::span<const std::uint8_t> bytes, std::uint64_t offset, std::uint64_t count) {
    if (count == 0) return readError("The font holds no glyphs.");
    // Both numbers come from fields of at most 32 bits, so the 64-bit sum cannot overflow. For 256
    // glyphs after a 4-byte header the file needs 2052 bytes; more, such as a table, is allowed
    // and not read.
    if (offset + count * glyphBytes > bytes.size()) {
        return readError("The font says it holds " + std::to_string(count) + " glyphs, but the file ends before.");
    }
    std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, maxGlyphs)) * glyphBytes;
    auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    return GlyphsRead{{first, first + static_cast<std::ptrdiff_t>(taken)}};
}

formats::Outcome<GlyphsRead> readPsf1(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < psf1HeaderBytes) return readError("The PSF header is cut short.");
    std::uint8_t charSize = bytes[3];
    // A PSF1 header gives no width: its glyphs are 8 pixels wide, so the bytes a glyph takes are
    // its height.
    if (charSize != glyphBytes) return readError(sizeMessage(8, charSize));
    std::uint64_t count = (bytes[2] & psf1Mode512) != 0 ? 512 : 256;
    return glyphsAt(bytes, psf1HeaderBytes, count);
}

formats::Outcome<GlyphsRead> readPsf2(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < psf2HeaderBytes) return readError("The PSF header is cut short.");
    std::uint64_t headerSize = littleEndian32(bytes, 8);
    std::uint64_t count = littleEndian32(bytes, 16);
    std::uint64_t charSize = littleEndian32(bytes, 20);
    std::uint64_t height = littleEndian32(bytes, 24);
    std::uint64_t width = littleEndian32(bytes, 28);
    // A header longer than 32 bytes is accepted, and the glyphs start where it ends.
    if (headerSize < psf2HeaderBytes || headerSize > bytes.size()) {
        return readError("The PSF header says it is " + std::to_string(headerSize) + " bytes long, which cannot be.");
    }
    // Width and height are tested before the byte count, so that an 8 x 16 font gets the message
    // about its size.
    if (width != 8 || height != 8) return readError(sizeMessage(width, height));
    if (charSize != glyphBytes)
        return readError("The font's glyphs take " + std::to_string(charSize) + " bytes, not 8.");
    return glyphsAt(bytes, headerSize, count);
}

std::vector<std::uint8_t> glyphsAtTheirCodes(const ExportInput& input) {
    // With firstCode 32 the copy below starts at byte 256. It does not check its own end: the
    // first code and the glyphs together must fit in maxGlyphs. Both writers call checkExportInput
    // before they come here.
    std::vector<std::uint8_t> glyphs(maxGlyphs * glyphBytes, 0);
    std::copy(input.glyphs.begin(), input.glyphs.end(),
              glyphs.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(input.firstCode) * glyphBytes));
    return glyphs;
}

// Where a font's parts lie, as its header says.
struct PsfLayout {
    std::uint64_t glyphEnd = 0;
    std::uint64_t count = 0;
    bool hasTable = false;
    bool twoByteTable = false;  // PSF1's table of 16-bit values, not PSF2's UTF-8
};

std::optional<PsfLayout> psf1Layout(std::span<const std::uint8_t> header) {
    if (header.size() < psf1HeaderBytes || !hasPsf1Signature(header)) return std::nullopt;
    const std::uint8_t mode = header[2];
    const std::uint8_t charSize = header[3];
    if ((mode & ~psf1KnownModes) != 0 || charSize == 0) return std::nullopt;
    const std::uint64_t count = (mode & psf1Mode512) != 0 ? 512 : 256;
    // Mode 0x03 with a height of 16 gives 512 glyphs that end at 4 + 512 * 16 = 8196, and a table
    // after them.
    return PsfLayout{psf1HeaderBytes + count * charSize, count, (mode & psf1ModesWithTable) != 0, true};
}

std::optional<PsfLayout> psf2Layout(std::span<const std::uint8_t> header) {
    if (header.size() < psf2HeaderBytes || !hasPsf2Signature(header)) return std::nullopt;
    const std::uint64_t headerSize = littleEndian32(header, 8);
    const std::uint32_t flags = littleEndian32(header, 12);
    const std::uint64_t count = littleEndian32(header, 16);
    const std::uint64_t charSize = littleEndian32(header, 20);
    // Rows are padded to whole bytes: a width of 12 gives 2, so a height of 24 needs a charSize of
    // 48. The 7 is 64 bits wide so that a width near the 32-bit limit does not wrap to a small
    // number.
    const std::uint64_t rowBytes = (littleEndian32(header, 28) + std::uint64_t{7}) / 8;
    if (littleEndian32(header, 4) != 0 || headerSize < psf2HeaderBytes || (flags & ~psf2HasTable) != 0 || count == 0 ||
        charSize == 0 || charSize != littleEndian32(header, 24) * rowBytes) {
        return std::nullopt;
    }
    // The factors and the header size are 32-bit values, so this stays below 2 to the 64th and
    // cannot wrap to a small size that happens to match the file.
    return PsfLayout{headerSize + count * charSize, count, (flags & psf2HasTable) != 0, false};
}

std::optional<PsfLayout> psfLayout(std::span<const std::uint8_t> header) {
    if (std::optional<PsfLayout> layout = psf1Layout(header)) return layout;
    return psf2Layout(header);
}

// Whether the glyphs end where the file does or, with a Unicode table, its
// entries (each ended by 0xFFFF in PSF1, 0xFF in PSF2) fill the rest.
bool tableFits(const PsfLayout& layout, std::span<const std::uint8_t> bytes) {
    if (!layout.hasTable) return layout.glyphEnd == bytes.size();
    // This also keeps the cast and the subspan below in range. A table that is announced but empty
    // does not fit.
    if (layout.glyphEnd >= bytes.size()) return false;
    const std::span<const std::uint8_t> table = bytes.subspan(static_cast<std::size_t>(layout.glyphEnd));
    const std::size_t step = layout.twoByteTable ? 2 : 1;
    if (table.size() % step != 0) return false;
    std::uint64_t entries = 0;
    bool endsAnEntry = false;
    for (std::size_t at = 0; at < table.size(); at += step) {
        // PSF1 is walked two bytes at a time, so an 0xFF that ends one value and an 0xFF that
        // starts the next are not taken for an end mark.
        endsAnEntry = table[at] == 0xFF && (step == 1 || table[at + 1] == 0xFF);
        if (endsAnEntry) ++entries;
    }
    // The last mark must close the file, and there must be one for each glyph, even a glyph
    // without characters: in PSF1, 256 glyphs need a table of at least 512 bytes.
    return endsAnEntry && entries == layout.count;
}

// A packed font is looked at from its first bytes and the size its trailer
// gives, without unpacking it all.
bool isPackedPsf(std::span<const std::uint8_t> bytes) {
    // A file with the signature but fewer bytes than the smallest gzip file counts as a packed
    // font cut short, left for readPsf to report.
    if (!hasGzipHeader(bytes)) return hasGzipSignature(bytes) && bytes.size() < gzipSmallestFile;
    const std::optional<PsfLayout> layout = psfLayout(gunzipStart(bytes, psf2HeaderBytes));
    const std::uint64_t size = gzipUnpackedSize(bytes);
    // The table's entries are not counted here, as that would need the whole content; it just has
    // to take up some bytes.
    return layout && (layout->hasTable ? layout->glyphEnd < size : layout->glyphEnd == size);
}

// A file that ends within the header after the signature is taken for a
// font cut short, which its reader names; a whole header must agree with the
// file's size, so that no raw font is taken for a PSF.
bool isPsf1File(std::span<const std::uint8_t> bytes) {
    if (hasPsf1Signature(bytes) && bytes.size() < psf1HeaderBytes) return true;
    const std::optional<PsfLayout> layout = psf1Layout(bytes);
    // Packed fonts of both versions are claimed here and not by isPsf2File. The glyphs come out
    // the same, as both formats read with readPsf.
    return (layout && tableFits(*layout, bytes)) || isPackedPsf(bytes);
}

bool isPsf2File(std::span<const std::uint8_t> bytes) {
    if (hasPsf2Signature(bytes) && bytes.size() < psf2HeaderBytes) return true;
    const std::optional<PsfLayout> layout = psf2Layout(bytes);
    return layout && tableFits(*layout, bytes);
}

// A packed file shows neither signature, so for a file already accepted the last case is the gzip
// one.
std::string_view psfVariant(std::span<const std::uint8_t> bytes) {
    if (hasPsf1Signature(bytes)) return "psf1";
    if (hasPsf2Signature(bytes)) return "psf2";
    return "psf (gzip)";
}

constexpr std::array<std::string_view, 4> psf1Patterns{"*.psf", "*.psfu", "*.psf.gz", "*.psfu.gz"};
constexpr std::array<std::string_view, 1> psfPattern{"*.psf"};

}  // namespace

bool hasPsf1Signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= psf1Magic.size() && std::equal(psf1Magic.begin(), psf1Magic.end(), bytes.begin());
}

bool hasPsf2Signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= psf2Magic.size() && std::equal(psf2Magic.begin(), psf2Magic.end(), bytes.begin());
}

formats::Outcome<GlyphsRead> readPsf(std::span<const std::uint8_t> bytes) {
    if (hasGzipSignature(bytes)) {
        const formats::Outcome<std::vector<std::uint8_t>> unpacked = gunzip(bytes, unpackedLimit);
        if (!unpacked.ok()) return unpacked.problem();
        // Refusing a second gzip layer means that the call below goes no deeper than one level.
        if (hasGzipSignature(unpacked.value())) return readError("The file is packed twice.");
        return readPsf(unpacked.value());
    }
    if (hasPsf1Signature(bytes)) return readPsf1(bytes);
    if (hasPsf2Signature(bytes)) return readPsf2(bytes);
    return readError("The file is not a PSF console font.");
}

formats::Outcome<std::vector<std::uint8_t>> writePsf1(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    // Mode 0 stands for 256 glyphs and no table. With 2048 glyph bytes the file has 2052, the end
    // that psf1Layout works out.
    std::vector<std::uint8_t> bytes{psf1Magic[0], psf1Magic[1], 0, static_cast<std::uint8_t>(glyphBytes)};
    std::vector<std::uint8_t> glyphs = glyphsAtTheirCodes(input);
    bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
    return bytes;
}

formats::Outcome<std::vector<std::uint8_t>> writePsf2(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    std::vector<std::uint8_t> bytes(psf2Magic.begin(), psf2Magic.end());
    // In header order: version, header size, flags, glyph count, bytes a glyph, height, width.
    // With the signature these seven make up the 32 bytes, and the 256 must agree with the glyphs
    // appended below.
    for (std::uint32_t field : {0U, static_cast<std::uint32_t>(psf2HeaderBytes), 0U, 256U, 8U, 8U, 8U}) {
        appendLittleEndian32(bytes, field);
    }
    std::vector<std::uint8_t> glyphs = glyphsAtTheirCodes(input);
    bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
    return bytes;
}

// Both read either version and packed fonts; ".psf" exports as PSF2, the
// newer, unless PSF1 is chosen.
extern const FileFormat psf1Format{
    .name = "psf1",
    .label = "PSF1 console font",
    .family = "PSF console font",
    .patterns = psf1Patterns,
    .accepts = isPsf1File,
    .variantOf = psfVariant,
    .read = readPsf,
    .write = writePsf1,
    .readsGzip = true,
};

extern const FileFormat psf2Format{
    .name = "psf2",
    .label = "PSF2 console font",
    .family = "PSF console font",
    .patterns = psfPattern,
    .exportPatterns = psfPattern,
    .accepts = isPsf2File,
    .variantOf = psfVariant,
    .read = readPsf,
    .write = writePsf2,
    .readsGzip = true,
};
