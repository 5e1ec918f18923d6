#pragma once

#include <cstdint>
#include <vector>

// Colours as the editor keeps them: 24-bit RGB with red in bits 0..7, green
// in bits 8..15 and blue in bits 16..23.
using Colour = std::uint32_t;

constexpr Colour rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}

// Pixels as rasters store them: 0xFFRRGGBB, the word layout that Qt's
// QImage::Format_RGB32 shows without any conversion.
using Pixel = std::uint32_t;

constexpr Pixel pixelOf(Colour colour) {
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

constexpr Colour colourOf(Pixel pixel) { return rgb((pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu); }

// An off-screen picture or the back buffer of a canvas: rows top to bottom,
// each row left to right, no padding between rows.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Raster() = default;
    Raster(int w, int h, Pixel fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    Pixel* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const Pixel* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    Pixel at(int x, int y) const { return row(y)[x]; }
};

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// All of these clip to the raster's bounds, so any box or position is safe.
void fillBox(Raster& target, Box box, Pixel pixel);
void outlineBox(Raster& target, Box box, Pixel pixel);
// Every other pixel of the box, a checkerboard: those an odd number of steps
// right and down from its top left corner.
void dotBox(Raster& target, Box box, Pixel pixel);
void drawRaster(Raster& target, const Raster& source, int left, int top);
// Copies one box of the source to the same place in the target.
void drawRasterPart(Raster& target, const Raster& source, Box part);
Raster cutRaster(const Raster& source, Box box);
void resizeRaster(Raster& raster, int width, int height, Pixel fill);
