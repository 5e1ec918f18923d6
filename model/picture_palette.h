#pragma once

// The colours of a picture matched to the colours a screen mode can show:
// each colour of the picture to its nearest colour of the palette, one to
// one while the palette has colours enough, so that a picture drawn with
// another emulator's palette comes back in this one.

#include <array>
#include <cstdint>
#include <vector>

#include "model/colour_screen.h"

namespace model {

// 0xRRGGBB pixels, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// A palette of at most 16 shades, numbered as the mode numbers its colours:
// the C64's 16, the Spectrum's normal 0-7 and bright 8-15 (bright black,
// the same as black, left out), or for Plain the picture's own colours,
// the most common first (paper, then ink).
constexpr int shadeCount = 16;
struct Shades {
    std::array<std::uint32_t, shadeCount> rgb{};
    std::uint16_t available = 0;
};
Shades modeShades(ScreenMode mode);
Shades plainShades(const Picture& picture);

// The squared distance of two 0xRRGGBB colours.
int colourDistance(std::uint32_t a, std::uint32_t b);
using ShadeDistances = std::array<std::array<int, shadeCount>, shadeCount>;
ShadeDistances shadeDistances(const Shades& shades);
// The available shade of allowed nearest to shade.
int nearestShade(const Shades& shades, int shade, std::uint16_t allowed);

// Each pixel as its shade's number. faithful says that no two colours of the
// picture share a shade and that each is near its shade (as two emulators'
// palettes of one machine are, and two machines' are not), so that the
// picture is the same in the palette.
struct MatchedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> shades;
    bool faithful = true;
};
MatchedPicture matchColours(const Picture& picture, const Shades& shades);

}  // namespace model
