#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/screen_maps.h"
#include "cli/streams.h"
#include "formats/png_sheet.h"
#include "model/map_picture.h"

namespace {

// 0xRRGGBB pixels, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

Picture pictureOfCells(int columns, int rows) {
    return Picture{columns * model::cellPixels, rows * model::cellPixels,
                   std::vector<std::uint32_t>(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) *
                                              model::cellPixels * model::cellPixels)};
}

model::PixelTarget targetOf(Picture& picture) {
    return {picture.pixels.data(), static_cast<std::size_t>(picture.width)};
}

// Every pixel repeated scale times across and down.
Picture scaled(Picture picture, int scale) {
    if (scale == 1) return picture;
    Picture out{picture.width * scale, picture.height * scale, {}};
    out.pixels.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const std::uint32_t* in =
            &picture.pixels[static_cast<std::size_t>(y / scale) * static_cast<std::size_t>(picture.width)];
        for (int x = 0; x < out.width; ++x) out.pixels.push_back(in[x / scale]);
    }
    return out;
}

constexpr int gridSide = 16;

// The largest whole scale at which cells x cells glyphs fit within size
// pixels, at least 1: a thumbnail is crisp, and a file manager shrinks one
// that is too large.
int scaleToFit(int cells, int size) { return std::max(1, size / (cells * model::cellPixels)); }

// The grid is the PNG export's sheet of all 256 glyphs, two colours at one
// bit a pixel, which packs several times faster than a picture of cells.
formats::Outcome<std::vector<std::uint8_t>> gridPng(const model::GlyphBytes& glyphs, std::uint32_t ink,
                                                    std::uint32_t paper, int scale) {
    ExportInput input;
    input.glyphs = glyphs;
    input.ink = ink;
    input.paper = paper;
    input.scale = scale;
    return writePngSheet(input);
}

// The map's cells, or the text's bytes as codes in one line of cells, as the
// map window draws them.
formats::Outcome<std::vector<std::uint8_t>> cellsPng(const model::GlyphBytes& glyphs, const model::RowPixels& patterns,
                                                     const model::ScreenMap* map, const std::string& text, int scale) {
    const int columns = map != nullptr ? map->columns : static_cast<int>(text.size());
    const int rows = map != nullptr ? map->rows : 1;
    Picture picture = pictureOfCells(columns, rows);
    if (map != nullptr) {
        model::drawMapCells(glyphs, patterns, *map, columns, rows, targetOf(picture));
    } else {
        std::vector<std::int32_t> bytes;
        for (char c : text) bytes.push_back(static_cast<unsigned char>(c));
        model::drawCellLine(glyphs, patterns, bytes.data(), 1, columns, targetOf(picture));
    }
    const Picture shown = scaled(std::move(picture), scale);
    return writePngPicture(shown.pixels, static_cast<std::uint32_t>(shown.width),
                           static_cast<std::uint32_t>(shown.height));
}

int drawnSide(int cells, const RenderOptions& options) {
    return options.size > 0 ? scaleToFit(cells, options.size) : options.scale;
}

}  // namespace

ExitStatus runRender(const RenderOptions& options) {
    const int drawings = int(!options.text.empty()) + int(!options.map.empty()) + int(options.grid);
    if (drawings != 1 || options.output.empty()) {
        reportInput(options.input,
                    options.output.empty() ? "render needs -o OUT.png" : "render draws either --text, --map or --grid");
        return ExitStatus::Usage;
    }
    ExitStatus failure = ExitStatus::BadInput;
    const std::optional<LoadedSet> loaded = loadInput(options.input, options.from, options.readOptions, failure);
    if (!loaded) return failure;
    const std::uint32_t ink = options.ink.empty() ? model::rrggbbOf(loaded->set.ink) : *parseColour(options.ink);
    const std::uint32_t paper =
        options.paper.empty() ? model::rrggbbOf(loaded->set.paper) : *parseColour(options.paper);
    const model::RowPixels patterns(ink, paper);
    std::optional<model::ScreenMap> map;
    if (!options.map.empty()) {
        map = loadMap(options.map, options.mapSize);
        if (!map) return ExitStatus::BadInput;
    }
    // Asked before any pixel is made, so that a size too large is refused
    // rather than run out of memory.
    const int columns = options.grid ? gridSide : map ? map->columns : static_cast<int>(options.text.size());
    const int rows = options.grid ? gridSide : map ? map->rows : 1;
    const int scale = drawnSide(std::max(columns, rows), options);
    const auto side = [scale](int cells) {
        return std::uint64_t(cells) * model::cellPixels * static_cast<std::uint64_t>(scale);
    };
    if (!pngPictureFits(side(columns), side(rows))) {
        reportOutput(options.output, "The picture cannot be made: " + std::to_string(side(columns)) + " x " +
                                         std::to_string(side(rows)) + " pixels are too many.");
        return ExitStatus::BadOutput;
    }
    const formats::Outcome<std::vector<std::uint8_t>> png =
        options.grid ? gridPng(loaded->set.glyphs, ink, paper, scale)
                     : cellsPng(loaded->set.glyphs, patterns, map ? &*map : nullptr, options.text, scale);
    if (!png.ok()) {
        reportOutput(options.output, png.problem().text);
        return ExitStatus::BadOutput;
    }
    if (const formats::Outcome<void> written = writeOutput(options.output, png.value()); !written.ok()) {
        reportOutput(written.problem());
        return ExitStatus::BadOutput;
    }
    return ExitStatus::Done;
}
