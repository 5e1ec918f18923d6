#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "cli/colour_screens.h"
#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/streams.h"
#include "formats/format_registry.h"
#include "formats/png_sheet.h"
#include "formats/project_data.h"
#include "formats/screen_files.h"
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

// The picture made, or why it could not be, into the output.
ExitStatus writtenPng(const std::string& output, const formats::Outcome<std::vector<std::uint8_t>>& png) {
    if (!png.ok()) {
        reportOutput(output, png.problem().text);
        return ExitStatus::BadOutput;
    }
    if (const formats::Outcome<void> written = writeOutput(output, png.value()); !written.ok()) {
        reportOutput(written.problem());
        return ExitStatus::BadOutput;
    }
    return ExitStatus::Done;
}

int drawnSide(int cells, const RenderOptions& options) {
    return options.size > 0 ? scaleToFit(cells, options.size) : options.scale;
}

}  // namespace

namespace {

// The text's bytes are the codes, in one line of cells, in the set's or the
// options' ink and paper.
ExitStatus renderText(const RenderOptions& options, const LoadedSet& loaded, std::uint32_t ink, std::uint32_t paper) {
    const model::RowPixels patterns(ink, paper);
    const int columns = static_cast<int>(options.text.size());
    const int scale = drawnSide(columns, options);
    const std::uint64_t width = std::uint64_t(columns) * model::cellPixels * static_cast<std::uint64_t>(scale);
    const std::uint64_t height = std::uint64_t(model::cellPixels) * static_cast<std::uint64_t>(scale);
    if (!pngPictureFits(width, height)) {
        reportOutput(options.output, "The picture cannot be made: " + std::to_string(width) + " x " +
                                         std::to_string(height) + " pixels are too many.");
        return ExitStatus::BadOutput;
    }
    Picture picture = pictureOfCells(columns, 1);
    std::vector<std::int32_t> bytes;
    for (char c : options.text) bytes.push_back(static_cast<unsigned char>(c));
    model::drawCellLine(loaded.set.glyphs, patterns, bytes.data(), 1, columns, targetOf(picture));
    const Picture shown = scaled(std::move(picture), scale);
    const formats::Outcome<std::vector<std::uint8_t>> png = writePngPicture(
        shown.pixels, static_cast<std::uint32_t>(shown.width), static_cast<std::uint32_t>(shown.height));
    return writtenPng(options.output, png);
}

// The screen in its mode; Plain in the ink and paper, the border's frame
// only where --border is given.
ExitStatus renderScreen(const RenderOptions& options, const LoadedSet& loaded) {
    const std::optional<LoadedScreen> screen = loadScreen(loaded, options.screen);
    if (!screen) return ExitStatus::BadInput;
    const std::uint32_t ink = options.ink.empty() ? model::rrggbbOf(screen->set.ink) : *parseColour(options.ink);
    const std::uint32_t paper =
        options.paper.empty() ? model::rrggbbOf(screen->set.paper) : *parseColour(options.paper);
    const formats::PictureLook look{
        ink, paper, !options.screen.colours[static_cast<std::size_t>(model::ScreenColour::Border)].empty(),
        drawnSide(std::max(screen->map.columns, screen->map.rows), options)};
    // Asked before any pixel is made, so that a size too large is refused
    // rather than run out of memory.
    const std::uint64_t width = formats::screenPictureSide(screen->map, screen->map.columns, look);
    const std::uint64_t height = formats::screenPictureSide(screen->map, screen->map.rows, look);
    if (!pngPictureFits(width, height)) {
        reportOutput(options.output, "The picture cannot be made: " + std::to_string(width) + " x " +
                                         std::to_string(height) + " pixels are too many.");
        return ExitStatus::BadOutput;
    }
    const formats::Outcome<std::vector<std::uint8_t>> png = formats::screenPng(screen->set, screen->map, look);
    return writtenPng(options.output, png);
}

// The whole set as its 16 x 16 grid, at the scale --size leaves.
ExitStatus renderGrid(const RenderOptions& options, const LoadedSet& loaded, std::uint32_t ink, std::uint32_t paper) {
    const int scale = drawnSide(gridSide, options);
    const formats::Outcome<std::vector<std::uint8_t>> png = gridPng(loaded.set.glyphs, ink, paper, scale);
    return writtenPng(options.output, png);
}

// Without --text, --map or --grid only a project can give the screen.
bool mayBeProject(const RenderOptions& options) {
    const FileFormat* named = options.from.empty() ? exportFormatOfName(options.input) : formatNamed(options.from);
    return options.input == "-" || (named != nullptr && named->name == projectRowName);
}

}  // namespace

ExitStatus runRender(const RenderOptions& options) {
    const int sources = int(!options.text.empty()) + int(!options.screen.map.empty()) + int(options.grid);
    const char* oneSource = "render draws either --text, --map or --grid";
    if (sources > 1 || (sources == 0 && !mayBeProject(options)) || options.output.empty()) {
        reportInput(options.input, options.output.empty() ? "render needs -o OUT.png" : oneSource);
        return ExitStatus::Usage;
    }
    ExitStatus failure = ExitStatus::BadInput;
    const std::optional<LoadedSet> loaded = loadInput(options.input, options.from, options.readOptions, failure);
    if (!loaded) return failure;
    if (sources == 0 && !givesScreen(*loaded, options.screen)) {
        reportInput(options.input, oneSource);
        return ExitStatus::Usage;
    }
    const std::uint32_t ink = options.ink.empty() ? model::rrggbbOf(loaded->set.ink) : *parseColour(options.ink);
    const std::uint32_t paper =
        options.paper.empty() ? model::rrggbbOf(loaded->set.paper) : *parseColour(options.paper);
    if (options.grid) return renderGrid(options, *loaded, ink, paper);
    if (options.text.empty()) return renderScreen(options, *loaded);
    return renderText(options, *loaded, ink, paper);
}
