/*
 * Turns a character set and a screen map into export data: flat byte rows for the source and
 * program writers, and a drawn picture for PNG. On the byte path screenBytesOf owns the vectors
 * and screenDataOf only views them. On the picture path screenPng works out the sides, refuses
 * those that do not fit, and only then draws unscaled and enlarges. The size check and the drawing
 * both ask framed about the border, so they agree on the sides.
 */
#include "formats/screen_files.h"

#include "formats/map_file.h"
#include "formats/png_sheet.h"
#include "model/colour_picture.h"

namespace formats {

namespace {

// The colour conversion handed to paletteWords; returning the word unchanged keeps the pixels
// 0xRRGGBB.
std::uint32_t sameWord(std::uint32_t rrggbb) { return rrggbb; }

bool framed(const model::ScreenMap& map, const PictureLook& look) {
    return look.border && model::showsColours(map.mode);
}

// Each output pixel reads the source pixel at its coordinates divided by scale, rounded down: at
// scale 3, columns 0 to 2 read column 0 and column 3 reads column 1. The sides are multiplied as
// int, so the caller must have bounded them.
ScreenPicture scaled(ScreenPicture picture, int scale) {
    if (scale == 1) return picture;
    ScreenPicture out{picture.width * scale, picture.height * scale, {}};
    out.pixels.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const std::uint32_t* in =
            &picture.pixels[static_cast<std::size_t>(y / scale) * static_cast<std::size_t>(picture.width)];
        for (int x = 0; x < out.width; ++x) out.pixels.push_back(in[x / scale]);
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> screenCodeBytes(const model::ScreenMap& map) { return mapFileBytes(map); }

std::vector<std::uint8_t> screenColourBytes(const model::ScreenMap& map) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(map.columns) * static_cast<std::size_t>(map.rows));
    for (int y = 0; y < map.rows; ++y) {
        for (int x = 0; x < map.columns; ++x) bytes.push_back(model::mapColour(map, x, y));
    }
    return bytes;
}

std::vector<std::uint8_t> glyphColourBytes(const model::CharacterSet& set) {
    std::vector<std::uint8_t> bytes(model::glyphCount);
    for (std::size_t code = 0; code < bytes.size(); ++code) {
        // The glyphColoured bit decides, so whatever glyphColours holds for a glyph without it
        // stays out of the export.
        bytes[code] = set.glyphColoured.test(code) ? set.glyphColours[code] : 0;
    }
    return bytes;
}

ScreenBytes screenBytesOf(const model::CharacterSet& set, const model::ScreenMap& map) {
    return {map.columns, map.rows, screenCodeBytes(map), screenColourBytes(map), glyphColourBytes(set)};
}

// The result borrows both the vectors and the name, so both must outlive it.
ScreenData screenDataOf(const ScreenBytes& bytes, std::string_view name) {
    return {name, bytes.columns, bytes.rows, bytes.codes, bytes.colours, bytes.charColours};
}

std::uint64_t screenPictureSide(const model::ScreenMap& map, int cells, const PictureLook& look) {
    // The frame counts twice, once for each end, and is scaled with the cells. The sum is made in
    // 64 bits so that a large scale cannot wrap it before the size is tested.
    const std::uint64_t frame = framed(map, look) ? 2 * model::borderPixels : 0;
    return (std::uint64_t(cells) * model::cellPixels + frame) * static_cast<std::uint64_t>(look.scale);
}

ScreenPicture screenPicture(const model::CharacterSet& set, const model::ScreenMap& map, const PictureLook& look) {
    const int frame = framed(map, look) ? model::borderPixels : 0;
    ScreenPicture picture;
    picture.width = map.columns * model::cellPixels + 2 * frame;
    picture.height = map.rows * model::cellPixels + 2 * frame;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    const model::ScreenPatterns patterns(map.mode, map.screen, model::paletteWords(map.mode, sameWord), look.plainInk,
                                         look.plainPaper);
    const auto pitch = static_cast<std::size_t>(picture.width);
    if (frame > 0) {
        model::drawBorderFrame(patterns, map.columns * model::cellPixels, map.rows * model::cellPixels, frame,
                               model::PixelTarget{picture.pixels.data(), pitch});
    }
    // The first pixel inside the frame. The pitch stays the full picture width, so that each row
    // of cells steps over the frame at both ends.
    std::uint32_t* first =
        picture.pixels.data() + static_cast<std::size_t>(frame) * pitch + static_cast<std::size_t>(frame);
    model::drawScreenCells(set.glyphs, patterns, map, map.columns, map.rows, model::PixelTarget{first, pitch});
    return scaled(std::move(picture), look.scale);
}

Outcome<std::vector<std::uint8_t>> screenPng(const model::CharacterSet& set, const model::ScreenMap& map,
                                             const PictureLook& look) {
    const std::uint64_t width = screenPictureSide(map, map.columns, look);
    const std::uint64_t height = screenPictureSide(map, map.rows, look);
    // Tested before drawing: the picture's buffers are sized from these sides, and its int fields
    // must hold them.
    if (!pngPictureFits(width, height)) {
        return Problem{ProblemKind::BadInput,
                       "The picture cannot be made: " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels are too many.",
                       {}};
    }
    const ScreenPicture picture = screenPicture(set, map, look);
    return writePngPicture(picture.pixels, static_cast<std::uint32_t>(picture.width),
                           static_cast<std::uint32_t>(picture.height));
}

}  // namespace formats
