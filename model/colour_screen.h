#pragma once

// The colours of a screen as a C64 or a ZX Spectrum shows it: the mode that
// turns a cell's code and colour byte into pixels, the screen's own colours,
// and the machines' palettes.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace model {

enum class ScreenMode : std::uint8_t {
    Plain = 0,
    C64Hires = 1,
    C64Multicolour = 2,
    C64ExtendedBackground = 3,
    ZxAttributes = 4,
};
constexpr int screenModeCount = 5;

// Colour numbers into the mode's palette. backgrounds[0] is the background;
// the other three serve the extended background mode.
struct ScreenColours {
    std::array<std::uint8_t, 4> backgrounds{};
    std::uint8_t multicolour1 = 0;
    std::uint8_t multicolour2 = 0;
    std::uint8_t border = 0;

    bool operator==(const ScreenColours&) const = default;
};

// One of the screen colours, in the order the command line and the project
// file list them.
enum class ScreenColour : std::uint8_t {
    Background = 0,
    Background1 = 1,
    Background2 = 2,
    Background3 = 3,
    Multicolour1 = 4,
    Multicolour2 = 5,
    Border = 6,
};
constexpr int screenColourCount = 7;

std::uint8_t screenColour(const ScreenColours& colours, ScreenColour which);
void setScreenColourValue(ScreenColours& colours, ScreenColour which, std::uint8_t value);
// "background", "background1" .. "background3", "multicolour1",
// "multicolour2", "border".
const char* screenColourName(ScreenColour which);

// The palettes as 0xRRGGBB.
constexpr int c64ColourCount = 16;
constexpr int zxColourCount = 8;
constexpr std::array<std::uint32_t, c64ColourCount> c64Palette = {
    0x000000, 0xFFFFFF, 0x68372B, 0x70A4B2, 0x6F3D86, 0x588D43, 0x352879, 0xB8C76F,
    0x6F4F25, 0x433900, 0x9A6759, 0x444444, 0x6C6C6C, 0x9AD284, 0x6C5EB5, 0x959595,
};
constexpr std::array<std::uint32_t, zxColourCount> zxNormalPalette = {
    0x000000, 0x0000D7, 0xD70000, 0xD700D7, 0x00D700, 0x00D7D7, 0xD7D700, 0xD7D7D7,
};
constexpr std::array<std::uint32_t, zxColourCount> zxBrightPalette = {
    0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF,
};

// The C64 modes, and Plain, whose colour bytes are kept in C64 numbers.
constexpr bool isZx(ScreenMode mode) { return mode == ScreenMode::ZxAttributes; }
// The colours a screen colour or a cell's colour can name: 16 on the C64, 8
// (each normal or bright) on the Spectrum.
constexpr int colourCountOf(ScreenMode mode) { return isZx(mode) ? zxColourCount : c64ColourCount; }
// Whether the mode shows the screen colours and a border at all.
constexpr bool showsColours(ScreenMode mode) { return mode != ScreenMode::Plain; }

// The 0xRRGGBB of colour number index in the mode's palette; the number is
// taken modulo the palette's size, as the machines read only those bits.
std::uint32_t colourOf(ScreenMode mode, int index, bool bright);

// The ZX attribute byte's fields.
constexpr int zxInk(std::uint8_t attribute) { return attribute & 7; }
constexpr int zxPaper(std::uint8_t attribute) { return (attribute >> 3) & 7; }
constexpr bool zxBright(std::uint8_t attribute) { return (attribute & 0x40) != 0; }
constexpr bool zxFlash(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

// A C64 multicolour cell is one whose colour has bit 3 set.
constexpr bool multicolourCell(std::uint8_t colour) { return (colour & 8) != 0; }

// The names the command line and the project file use: "plain",
// "c64-hires", "c64-multicolour", "c64-ecm", "zx".
const char* screenModeName(ScreenMode mode);
// Nothing when the name is none of them.
std::optional<ScreenMode> screenModeNamed(std::string_view name);

}  // namespace model
