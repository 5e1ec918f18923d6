/*
 * Fills, outlines, dots and copies rectangles of pixels in memory. Each drawing routine first cuts
 * its box down to the raster's bounds, directly or through another routine here, and then works
 * row by row on raw pixel pointers, which have no bounds check of their own. Copies replace pixels
 * without blending.
 */
#include "toolkit/raster.h"

#include <algorithm>

namespace {

// Intersects a box with the raster; an empty result has width or height <= 0.
Box clipped(const Raster& target, Box box) {
    // A box wholly outside gives a negative size: left 50, width 5 on a raster 10 wide yields 10 -
    // 50 = -40, so callers test for <= 0.
    const int left = std::max(box.left, 0);
    const int top = std::max(box.top, 0);
    const int right = std::min(box.left + box.width, target.width);
    const int bottom = std::min(box.top + box.height, target.height);
    return Box{left, top, right - left, bottom - top};
}

}  // namespace

void fillBox(Raster& target, Box box, Pixel pixel) {
    const Box clip = clipped(target, box);
    if (clip.width <= 0 || clip.height <= 0) return;
    for (int y = clip.top; y < clip.top + clip.height; ++y) {
        Pixel* start = target.row(y) + clip.left;
        std::fill(start, start + clip.width, pixel);
    }
}

void dotBox(Raster& target, Box box, Pixel pixel) {
    const Box clip = clipped(target, box);
    for (int y = clip.top; y < clip.top + clip.height; ++y) {
        Pixel* row = target.row(y);
        // Parity counts from the unclipped corner, so clipping doesn't shift the pattern: with
        // box.left -3, the top row starts at column 0, three steps in.
        const int first = clip.left + ((clip.left - box.left + y - box.top + 1) & 1);
        for (int x = first; x < clip.left + clip.width; x += 2) row[x] = pixel;
    }
}

void outlineBox(Raster& target, Box box, Pixel pixel) {
    // Without this, a box of width 0 would still draw its right edge, at left - 1.
    if (box.width <= 0 || box.height <= 0) return;
    fillBox(target, Box{box.left, box.top, box.width, 1}, pixel);
    fillBox(target, Box{box.left, box.top + box.height - 1, box.width, 1}, pixel);
    fillBox(target, Box{box.left, box.top, 1, box.height}, pixel);
    fillBox(target, Box{box.left + box.width - 1, box.top, 1, box.height}, pixel);
}

void drawRaster(Raster& target, const Raster& source, int left, int top) {
    const Box clip = clipped(target, Box{left, top, source.width, source.height});
    if (clip.width <= 0 || clip.height <= 0) return;
    for (int y = clip.top; y < clip.top + clip.height; ++y) {
        // With left at -5, copying starts at source column 5.
        const Pixel* from = source.row(y - top) + (clip.left - left);
        std::copy(from, from + clip.width, target.row(y) + clip.left);
    }
}

void drawRasterPart(Raster& target, const Raster& source, Box part) {
    const Box clip = clipped(target, clipped(source, part));
    if (clip.width <= 0 || clip.height <= 0) return;
    for (int y = clip.top; y < clip.top + clip.height; ++y) {
        const Pixel* from = source.row(y) + clip.left;
        std::copy(from, from + clip.width, target.row(y) + clip.left);
    }
}

Raster cutRaster(const Raster& source, Box box) {
    // The piece keeps the full box size; whatever lies outside the source stays opaque black.
    Raster piece(std::max(box.width, 0), std::max(box.height, 0), 0xFF000000u);
    const Box clip = clipped(source, box);
    if (clip.width <= 0 || clip.height <= 0) return piece;
    for (int y = clip.top; y < clip.top + clip.height; ++y) {
        const Pixel* from = source.row(y) + clip.left;
        std::copy(from, from + clip.width, piece.row(y - box.top) + (clip.left - box.left));
    }
    return piece;
}

void resizeRaster(Raster& raster, int width, int height, Pixel fill) {
    // Rows are packed by width, so a new width needs a fresh raster; the old picture stays at the
    // top left.
    Raster resized(width, height, fill);
    drawRaster(resized, raster, 0, 0);
    raster = std::move(resized);
}
