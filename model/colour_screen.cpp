/*
 * Translates screen colours and modes between their enum values, their stored numbers, their names
 * and their RGB words. The enum values double as array indices here, so the two name tables must
 * keep the enums' order. Lookups by enum do no range check, so a value outside the enum would read
 * past an array; only the search by name can report that it found nothing.
 */
#include "model/colour_screen.h"

namespace model {

namespace {

constexpr std::array<const char*, screenModeCount> modeNames = {"plain", "c64-hires", "c64-multicolour", "c64-ecm",
                                                                "zx"};

constexpr std::array<const char*, screenColourCount> colourNames = {
    "background", "background1", "background2", "background3", "multicolour1", "multicolour2", "border"};

std::uint8_t* colourIn(ScreenColours& colours, ScreenColour which) {
    switch (which) {
        case ScreenColour::Multicolour1: return &colours.multicolour1;
        case ScreenColour::Multicolour2: return &colours.multicolour2;
        case ScreenColour::Border: return &colours.border;
        // The four background enumerators are 0 to 3, so Background2 lands on backgrounds[2]
        // without a case of its own.
        default: return &colours.backgrounds[static_cast<std::size_t>(which)];
    }
}

}  // namespace

std::uint8_t screenColour(const ScreenColours& colours, ScreenColour which) {
    switch (which) {
        case ScreenColour::Multicolour1: return colours.multicolour1;
        case ScreenColour::Multicolour2: return colours.multicolour2;
        case ScreenColour::Border: return colours.border;
        default: return colours.backgrounds[static_cast<std::size_t>(which)];
    }
}

void setScreenColourValue(ScreenColours& colours, ScreenColour which, std::uint8_t value) {
    *colourIn(colours, which) = value;
}

const char* screenColourName(ScreenColour which) { return colourNames[static_cast<std::size_t>(which)]; }

std::uint32_t colourOf(ScreenMode mode, int index, bool bright) {
    // Plain takes this path too, and bright plays no part in it; index 17 gives entry 1.
    if (!isZx(mode)) return c64Palette[static_cast<std::size_t>(index & 15)];
    return (bright ? zxBrightPalette : zxNormalPalette)[static_cast<std::size_t>(index & 7)];
}

const char* screenModeName(ScreenMode mode) { return modeNames[static_cast<std::size_t>(mode)]; }

std::optional<ScreenMode> screenModeNamed(std::string_view name) {
    // The match is exact, case included, and the position found becomes the mode, so "c64-ecm" at
    // 3 gives C64ExtendedBackground.
    for (int m = 0; m < screenModeCount; ++m) {
        if (name == modeNames[static_cast<std::size_t>(m)]) return static_cast<ScreenMode>(m);
    }
    return std::nullopt;
}

}  // namespace model
