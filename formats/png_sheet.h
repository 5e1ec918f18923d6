#pragma once

#include <cstdint>
#include <span>

#include "formats/file_format.h"
#include "formats/glyph_data.h"

bool hasPngSignature(std::span<const std::uint8_t> bytes);

// The widest and highest picture that imports.
inline constexpr std::uint32_t largestPictureSide = 4096;

// A picture of sides at most 4096 whose glyph cells lie on a grid (see
// findSheetGrid): its cells left to right, then top to bottom, become glyphs
// (the first 256); the colour most of the cells' pixels have is paper, every
// other colour ink. The size is checked from the header before anything is
// decoded.
formats::Outcome<GlyphsRead> readPngSheet(std::span<const std::uint8_t> bytes);
// The same with the grid said by the settings "cell" (WxH) and "scale" (K).
formats::Outcome<GlyphsRead> readPngSheetWith(std::span<const std::uint8_t> bytes, const ReadSettings& settings);
// The same cells from a picture already decoded: one 32-bit colour value per
// pixel, rows top to bottom. A side of 0 or not a multiple of 8 fails.
formats::Outcome<GlyphsRead> readPictureCells(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                              std::uint32_t height);

// A sheet of 16 columns of glyphs at one pixel per pixel (128 x 128 for 256
// glyphs), as a picture with the two-colour palette paper, ink. Fewer than 16
// glyphs make one row of just those; the cells after the last glyph of the
// last row are paper. A scale above 1 repeats each pixel that many times
// across and down.
formats::Outcome<std::vector<std::uint8_t>> writePngSheet(const ExportInput& input);

// The largest scale of a sheet: 256 glyphs then make 8192 x 8192 pixels.
inline constexpr int largestSheetScale = 64;

// Whether a picture of that size can be made: at most 65536 pixels a side
// and 64 Mi pixels in all (its pixels and their RGB bytes then take 448 MiB).
bool pngPictureFits(std::uint64_t width, std::uint64_t height);

// An 8-bit RGB picture of width x height pixels given row by row as
// 0xRRGGBB, of a size that pngPictureFits.
formats::Outcome<std::vector<std::uint8_t>> writePngPicture(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                                            std::uint32_t height);
