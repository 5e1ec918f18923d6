/*
 * Turns PNG pictures into 8 x 8 one-bit glyphs and writes glyphs or RGB pixels as PNG, with
 * libspng doing the coding. A sheet being read passes the signature, the settings, the header's
 * size and the full decode before a grid is sought; the grid's cells are then sampled, the
 * commonest colour becoming paper and all others ink. A sheet being written is packed one bit per
 * pixel, enlarged if asked and encoded with a palette of paper, then ink. Each call makes its own
 * libspng context, so calls share no state. The table at the end offers the sheet reader and
 * writer to the format registry.
 */
#include "formats/png_sheet.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "formats/file_format.h"
#include "formats/sheet_grid.h"

namespace {

constexpr std::array<std::uint8_t, 8> pngMagic{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t sheetColumns = 16;
// Given to libspng both as the limit for one chunk and for all it keeps. The error text in
// readPngSheetWith says 16 MiB in words, so the two must change together.
constexpr std::size_t ancillaryMemoryLimit = 16 * 1024 * 1024;

// Lets the unique_ptr free the context on every way out, the early error returns included.
struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

std::string sideText(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The colour that covers most pixels; of equally common ones the preferred
// one, else the lowest.
std::uint32_t mostCommonColour(std::span<const std::uint32_t> picture, std::optional<std::uint32_t> preferred) {
    // Sorting a copy brings equal colours together, so that one pass over the runs counts them.
    // The picture must have at least one pixel, as the first is read before the loop.
    std::vector<std::uint32_t> pixels(picture.begin(), picture.end());
    std::sort(pixels.begin(), pixels.end());
    std::uint32_t best = pixels.front();
    std::size_t bestRun = 0;
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t j = i;
        while (j < pixels.size() && pixels[j] == pixels[i]) ++j;
        // Runs come in ascending order, so the strict comparison keeps the lowest of equal runs,
        // and the second test lets the preferred colour take over from an earlier one. With
        // colours 5, 7 and 9 on 10 pixels each and 7 preferred, 5 is taken first, 7 replaces it
        // and 9 does not. An empty preference equals no colour.
        if (j - i > bestRun || (j - i == bestRun && preferred == pixels[i])) {
            best = pixels[i];
            bestRun = j - i;
        }
        i = j;
    }
    return best;
}

// Reads cells that touch each other at one picture pixel per glyph pixel. The sides must be
// non-zero multiples of 8 and match the number of pixels, which readPictureCells checks before it
// calls.
std::vector<std::uint8_t> cellsToGlyphs(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                        std::uint32_t height, std::optional<std::uint32_t> preferredPaper = {}) {
    std::uint32_t paper = mostCommonColour(pixels, preferredPaper);
    std::size_t columns = width / 8;
    // Only the glyphs are capped; paper was counted over the whole picture, cells past the last
    // glyph included.
    std::size_t count = std::min<std::size_t>(columns * (height / 8), maxGlyphs);
    std::vector<std::uint8_t> glyphs(count * glyphBytes, 0);
    for (std::size_t cell = 0; cell < count; ++cell) {
        // In a picture 128 wide, which has 16 columns, cell 17 starts at left 8, top 8.
        std::size_t left = cell % columns * 8;
        std::size_t top = cell / columns * 8;
        for (std::size_t row = 0; row < 8; ++row) {
            for (std::size_t column = 0; column < 8; ++column) {
                if (pixels[(top + row) * width + left + column] != paper) {
                    // The leftmost pixel is the highest bit: column 0 sets 0x80, column 7 sets
                    // 0x01.
                    glyphs[cell * glyphBytes + row] |= static_cast<std::uint8_t>(0x80 >> column);
                }
            }
        }
    }
    return glyphs;
}

// The glyphs of the grid's cells, left to right, then top to bottom (the
// first 256): each glyph pixel is the top left picture pixel of its block,
// and paper the colour most of all the cells' glyph pixels have.
std::vector<std::uint8_t> gridToGlyphs(const Picture& picture, const SheetGrid& grid,
                                       std::optional<std::uint32_t> preferredPaper) {
    const std::size_t cells = std::size_t{grid.across.count} * grid.down.count;
    // With 16 cells across, margins 0, pitch 16 and scale 2, row 3, column 5 of cell 17 is at x =
    // 16 + 10 = 26 and y = 16 + 6 = 22. The grid must lie within the picture, as the index is used
    // as it stands.
    const auto pixelOf = [&](std::size_t cell, std::size_t row, std::size_t column) {
        const std::size_t x = grid.across.margin + cell % grid.across.count * grid.across.pitch + column * grid.scale;
        const std::size_t y = grid.down.margin + cell / grid.across.count * grid.down.pitch + row * grid.scale;
        return picture.pixels[y * picture.width + x];
    };
    std::vector<std::uint32_t> sampled;
    // Each cell takes 64 samples in a row, the order the lookup by cell * 64 + row * 8 + column
    // below relies on.
    sampled.reserve(cells * 64);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        for (std::size_t row = 0; row < 8; ++row) {
            for (std::size_t column = 0; column < 8; ++column) sampled.push_back(pixelOf(cell, row, column));
        }
    }
    // Counted over the samples rather than the picture, so that margins and gaps in a colour of
    // their own cannot become paper.
    const std::uint32_t paper = mostCommonColour(sampled, preferredPaper);
    const std::size_t count = std::min(cells, maxGlyphs);
    std::vector<std::uint8_t> glyphs(count * glyphBytes, 0);
    for (std::size_t cell = 0; cell < count; ++cell) {
        for (std::size_t row = 0; row < 8; ++row) {
            for (std::size_t column = 0; column < 8; ++column) {
                if (sampled[cell * 64 + row * 8 + column] != paper) {
                    glyphs[cell * glyphBytes + row] |= static_cast<std::uint8_t>(0x80 >> column);
                }
            }
        }
    }
    return glyphs;
}

// A one-bit picture of widthBytes bytes a row with every pixel repeated
// scale times across and down.
std::vector<std::uint8_t> scaledBits(const std::vector<std::uint8_t>& image, std::size_t widthBytes, std::size_t height,
                                     std::size_t scale) {
    // The width is in whole bytes, so an enlarged row is whole bytes too and needs no padding
    // bits.
    std::size_t outWidth = widthBytes * scale;
    std::vector<std::uint8_t> scaled(outWidth * height * scale, 0);
    for (std::size_t y = 0; y < height * scale; ++y) {
        const std::uint8_t* in = &image[y / scale * widthBytes];
        std::uint8_t* out = &scaled[y * outWidth];
        for (std::size_t x = 0; x < widthBytes * 8 * scale; ++x) {
            std::size_t from = x / scale;
            // At scale 3, output pixel 10 comes from input pixel 3: bit 0x10 of input byte 0 sets
            // bit 0x20 of output byte 1. Paper bits need no write, since the output starts as
            // zeros.
            if ((in[from / 8] & (0x80 >> (from % 8))) != 0) out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return scaled;
}

// Encodes the rows of the image, each filtered as the encoder chooses.
formats::Outcome<std::vector<std::uint8_t>> encodePng(spng_ihdr header, spng_plte* palette,
                                                      std::vector<std::uint8_t>& image) {
    Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) return writeError("The picture cannot be made.");
    // Makes libspng collect the file in memory it allocates itself, fetched below; it has to be
    // set before encoding starts.
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_ihdr(context.get(), &header);
    if (palette != nullptr) spng_set_plte(context.get(), palette);
    // SPNG_FMT_PNG says the image already has the layout the header describes, so its size must
    // fit that header: packed bits for a sheet, three bytes a pixel for an RGB picture. Finalizing
    // also writes the end chunk, without which the file would be incomplete.
    if (spng_encode_image(context.get(), image.data(), image.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
        return writeError("The picture cannot be made.");
    }
    std::size_t length = 0;
    int status = 0;
    void* buffer = spng_get_png_buffer(context.get(), &length, &status);
    if (buffer == nullptr) return writeError("The picture cannot be made.");
    const auto* first = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> bytes(first, first + length);
    // The buffer is the caller's to free, with the C allocator.
    std::free(buffer);
    return bytes;
}

// Our sheets put paper first in their palette. A sheet whose ink and paper
// cover equally many pixels (128 glyphs of half ink) would otherwise come
// back inverted, so on a tie palette entry 0 is paper.
std::optional<std::uint32_t> firstPaletteColour(spng_ctx* context, const spng_ihdr& header) {
    spng_plte palette{};
    // A picture without a palette has no preference, and a tie then goes to the lowest colour
    // value.
    if (header.color_type != SPNG_COLOR_TYPE_INDEXED || spng_get_plte(context, &palette) != 0 ||
        palette.n_entries == 0) {
        return std::nullopt;
    }
    const spng_plte_entry& entry = palette.entries[0];
    // The same bytes as the decoded pixels: red, green, blue, alpha in memory.
    const std::array<std::uint8_t, 4> bytes{entry.red, entry.green, entry.blue, 255};
    // Copying the bytes gives the same integer as a decoded pixel on machines of either byte
    // order; building it with shifts would match on one of them only.
    std::uint32_t colour = 0;
    std::memcpy(&colour, bytes.data(), sizeof colour);
    return colour;
}

}  // namespace

bool hasPngSignature(std::span<const std::uint8_t> bytes) {
    // The size is tested first, so that a shorter input is refused without reading past its end.
    return bytes.size() >= pngMagic.size() && std::equal(pngMagic.begin(), pngMagic.end(), bytes.begin());
}

namespace {

// The grid the settings say, each checked; a problem names the option.
std::variant<GridHint, std::string> gridHintOf(const ReadSettings& settings) {
    GridHint hint;
    if (const std::optional<std::string_view> cell = settingOf(settings, "cell")) {
        const std::optional<GridHint> size = parseCellSize(*cell);
        if (!size) return "--cell " + std::string(*cell) + " is not a cell size WxH of 8 to 4096 pixels a side.";
        // This replaces the whole hint, so the cell has to be handled before the scale, or a scale
        // already stored would be lost.
        hint = *size;
    }
    if (const std::optional<std::string_view> scale = settingOf(settings, "scale")) {
        const std::optional<std::uint32_t> value = parseSheetScale(*scale);
        if (!value) return "--scale " + std::string(*scale) + " is not a scale from 1 to 64.";
        hint.scale = *value;
    }
    return hint;
}

}  // namespace

formats::Outcome<GlyphsRead> readPngSheetWith(std::span<const std::uint8_t> bytes, const ReadSettings& settings) {
    if (!hasPngSignature(bytes)) return readError("The file is not a PNG picture.");
    const std::variant<GridHint, std::string> hint = gridHintOf(settings);
    if (const auto* problem = std::get_if<std::string>(&hint)) return readError(*problem);
    Context context(spng_ctx_new(0));
    if (!context) return readError("The picture cannot be read.");
    // The two actions are for critical and ancillary chunks: a wrong checksum in either kind fails
    // the read.
    spng_set_crc_action(context.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_chunk_limits(context.get(), ancillaryMemoryLimit, ancillaryMemoryLimit);
    spng_set_png_buffer(context.get(), bytes.data(), bytes.size());
    spng_ihdr header{};
    if (spng_get_ihdr(context.get(), &header) != 0) return readError("The picture's header is damaged.");
    // Tested before the pixels are allocated, which bounds them to 4096 x 4096 x 4 bytes, or 64
    // MiB.
    if (header.width > largestPictureSide || header.height > largestPictureSide) {
        return readError("The picture is " + sideText(header.width, header.height) +
                         " pixels; at most 4096 x 4096 import.");
    }
    // Only sides too short for one glyph are refused here; findSheetGrid judges all other sizes.
    if (header.width < 8 || header.height < 8) {
        return readError("The picture is " + sideText(header.width, header.height) +
                         " pixels; its sides must be multiples of 8.");
    }
    // One integer per pixel makes comparing colours a single comparison. Alpha is part of it, so
    // pixels that differ only in transparency count as different colours.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(header.width) * header.height);
    int decoded = spng_decode_image(context.get(), pixels.data(), pixels.size() * sizeof(std::uint32_t), SPNG_FMT_RGBA8,
                                    SPNG_DECODE_TRNS);
    // Decoding the image stops at its last byte; the chunks after it (the
    // last checksum, IEND) are checked apart.
    if (decoded == 0) decoded = spng_decode_chunks(context.get());
    // Either decoding call can end with this status. It is tested before the general failure to
    // get a message of its own.
    if (decoded == SPNG_ECHUNK_LIMITS) {
        return readError("The picture's text or other extra data unpacks to more than 16 MiB, more than is read.");
    }
    if (decoded != 0) return readError("The picture is damaged.");
    const Picture picture{pixels, header.width, header.height};
    const std::variant<SheetGrid, std::string> grid = findSheetGrid(picture, std::get<GridHint>(hint));
    if (const auto* problem = std::get_if<std::string>(&grid)) return readError(*problem);
    // The palette is asked of the same context that decoded the picture, so the context must live
    // until here.
    return GlyphsRead{gridToGlyphs(picture, std::get<SheetGrid>(grid), firstPaletteColour(context.get(), header))};
}

formats::Outcome<GlyphsRead> readPngSheet(std::span<const std::uint8_t> bytes) { return readPngSheetWith(bytes, {}); }

formats::Outcome<GlyphsRead> readPictureCells(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                              std::uint32_t height) {
    // Zero is tested by itself because 0 % 8 is 0: an empty picture would otherwise pass and leave
    // no pixel to choose paper from.
    if (width == 0 || height == 0 || width % 8 != 0 || height % 8 != 0 ||
        pixels.size() != static_cast<std::size_t>(width) * height) {
        return readError("The picture's sides must be multiples of 8.");
    }
    return GlyphsRead{cellsToGlyphs(pixels, width, height)};
}

formats::Outcome<std::vector<std::uint8_t>> writePngSheet(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    if (input.scale < 1 || input.scale > largestSheetScale) {
        return writeError("The scale must be from 1 to " + std::to_string(largestSheetScale) + ".");
    }
    std::size_t count = glyphCount(input);
    // 5 glyphs make 5 columns and 1 row; 20 make 16 columns and 2 rows, as (20 + 15) / 16 is 2.
    std::size_t columns = std::min(count, sheetColumns);
    std::size_t rows = (count + sheetColumns - 1) / sheetColumns;
    // One bit per pixel, set for ink: a row of the picture is the same row
    // byte of each glyph in its row of cells.
    std::vector<std::uint8_t> image(columns * rows * 8, 0);
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
        for (std::size_t row = 0; row < 8; ++row) {
            // One byte is one cell's eight pixels, so columns is also the bytes in a row. In a
            // sheet 16 wide, row 3 of glyph 17 goes to (8 + 3) * 16 + 1 = 177.
            image[(glyph / sheetColumns * 8 + row) * columns + glyph % sheetColumns] =
                input.glyphs[glyph * glyphBytes + row];
        }
    }
    auto scale = static_cast<std::size_t>(input.scale);
    if (scale > 1) image = scaledBits(image, columns, rows * 8, scale);
    spng_ihdr header{static_cast<std::uint32_t>(columns * 8 * scale),
                     static_cast<std::uint32_t>(rows * 8 * scale),
                     1,
                     SPNG_COLOR_TYPE_INDEXED,
                     0,
                     0,
                     0};
    spng_plte palette{};
    palette.n_entries = 2;
    // The entries must stay in this order: image bits of 0 are paper, and firstPaletteColour takes
    // entry 0 as paper when a sheet is read back.
    for (std::size_t i = 0; i < 2; ++i) {
        std::uint32_t colour = i == 0 ? input.paper : input.ink;
        palette.entries[i] =
            spng_plte_entry{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                            static_cast<std::uint8_t>(colour), 255};
    }
    return encodePng(header, &palette, image);
}

bool pngPictureFits(std::uint64_t width, std::uint64_t height) {
    // Hides the header's constant of the same name, whose 4096 bounds imports and not the pictures
    // made here.
    constexpr std::uint64_t largestPictureSide = 65536;
    constexpr std::uint64_t largestPicturePixels = std::uint64_t{1} << 26;
    // The sides are tested before the product, which is then at most 2^32 and cannot overflow 64
    // bits. 65536 x 1024 just fits; 65536 x 1025 does not.
    return width > 0 && height > 0 && width <= largestPictureSide && height <= largestPictureSide &&
           width * height <= largestPicturePixels;
}

formats::Outcome<std::vector<std::uint8_t>> writePngPicture(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                                            std::uint32_t height) {
    if (!pngPictureFits(width, height) || pixels.size() != std::size_t{width} * height) {
        return writeError("The picture cannot be made.");
    }
    std::vector<std::uint8_t> image;
    image.reserve(pixels.size() * 3);
    // The top byte of each value is dropped: 0x112233 becomes the bytes 0x11, 0x22, 0x33.
    for (std::uint32_t pixel : pixels) {
        image.insert(image.end(), {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                   static_cast<std::uint8_t>(pixel)});
    }
    spng_ihdr header{width, height, 8, SPNG_COLOR_TYPE_TRUECOLOR, 0, 0, 0};
    return encodePng(header, nullptr, image);
}

namespace {

// The signature, then the header chunk of 13 bytes with its name and
// checksum, then at least the end chunk; a file that ends before is a
// picture cut short, which the reader names.
bool isPngFile(std::span<const std::uint8_t> bytes) {
    constexpr std::array<std::uint8_t, 8> headerChunk{0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    constexpr std::size_t smallestPicture = 8 + 25 + 12;
    if (!hasPngSignature(bytes)) return false;
    // The size test also ensures that bytes 8 to 15 exist before they are compared.
    return bytes.size() < smallestPicture ||
           std::equal(headerChunk.begin(), headerChunk.end(), bytes.begin() + pngMagic.size());
}

constexpr std::array<std::string_view, 1> pngPatterns{"*.png"};

// These use the same parsers as gridHintOf, so an option that passes here is not refused there.
bool validCellSize(std::string_view text) { return parseCellSize(text).has_value(); }
bool validSheetScale(std::string_view text) { return parseSheetScale(text).has_value(); }

// The names must be those gridHintOf looks up, and the ranges in words are repeated in its
// messages.
constexpr std::array<ReadOption, 2> pngReadOptions{{
    {"cell", "A PNG sheet's cell: its glyph with the gap after it, in picture pixels (16x16 for a sheet at scale 2)",
     "WxH", "a cell size WxH of 8 to 4096 pixels a side", validCellSize},
    {"scale", "Picture pixels per glyph pixel of a PNG sheet read", "K", "a scale from 1 to 64", validSheetScale},
}};

}  // namespace

// A const object at namespace scope is private to its source file by default; extern makes it
// visible to others.
extern const FileFormat pngSheetFormat{
    .name = "png",
    .label = "PNG picture",
    .family = "PNG picture",
    .patterns = pngPatterns,
    .exportPatterns = pngPatterns,
    .accepts = isPngFile,
    .read = readPngSheet,
    .readOptions = pngReadOptions,
    .readWith = readPngSheetWith,
    .write = writePngSheet,
};
