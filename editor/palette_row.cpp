/*
 * Paints the palette row and turns a press on a swatch into state.screen.colour. On the Spectrum
 * that byte packs ink, paper and brightness, so one colour puts two marks in the row; in the other
 * colour modes it is the swatch's index. chooseSwatch draws nothing: the marks move when
 * drawPaletteRow next runs.
 */
#include "editor/palette_row.h"

#include "editor/map_geometry.h"
#include "editor/screen_look.h"

namespace {

constexpr Pixel white = pixelOf(rgb(255, 255, 255));
constexpr Pixel black = pixelOf(rgb(0, 0, 0));
constexpr std::uint8_t zxInkBits = 0x07;
constexpr std::uint8_t zxPaperBits = 0x38;
constexpr std::uint8_t zxBrightBit = 0x40;

// A white ring with a black one inside, seen on every colour.
void markFrame(Raster& canvas, Box box) {
    outlineBox(canvas, box, white);
    outlineBox(canvas, Box{box.left + 1, box.top + 1, box.width - 2, box.height - 2}, black);
}

// A small square in the middle, for the Spectrum's paper.
void markCentre(Raster& canvas, Box box) {
    // Centred for the 6-pixel square: in a box 16 wide it starts at 8 - 3 = 5, leaving 5 pixels on
    // each side. Ink and paper on one swatch stay readable, as the ring runs round the edge.
    const Box centre{box.left + box.width / 2 - 3, box.top + box.height / 2 - 3, 6, 6};
    fillBox(canvas, centre, white);
    outlineBox(canvas, centre, black);
}

int brightHalf(std::uint8_t attribute) { return model::zxBright(attribute) ? 8 : 0; }

}  // namespace

void drawPaletteRow(Raster& canvas, const EditorState& state) {
    const model::ScreenMode mode = state.map.mode;
    const Box first = swatchBox(state, 0);
    fillBox(canvas, Box{0, first.top, canvas.width, paletteRowHeight}, black);
    for (int i = 0; i < paletteSwatches; ++i) fillBox(canvas, swatchBox(state, i), pixelOf(paletteColour(mode, i)));
    const std::uint8_t colour = paintingColour(state);
    if (!model::isZx(mode)) {
        markFrame(canvas, swatchBox(state, colour & 15));
        return;
    }
    markFrame(canvas, swatchBox(state, model::zxInk(colour) + brightHalf(colour)));
    markCentre(canvas, swatchBox(state, model::zxPaper(colour) + brightHalf(colour)));
}

StateChange chooseSwatch(EditorState& state, int index, bool rightButton) {
    std::uint8_t& colour = state.screen.colour;
    if (!model::isZx(state.map.mode)) {
        colour = static_cast<std::uint8_t>(index);
    } else {
        const auto bright = static_cast<std::uint8_t>(index >= 8 ? zxBrightBit : 0);
        const auto number = static_cast<std::uint8_t>(index & 7);
        // Clears the half being chosen and the brightness, which ink and paper share; the other
        // half and the top bit stay.
        const std::uint8_t kept =
            colour & static_cast<std::uint8_t>(~(rightButton ? zxPaperBits : zxInkBits) & ~zxBrightBit);
        // With colour 0x07, a right press on swatch 10 gives bright 0x40 and number 2: 0x07 | 0x40
        // | 0x10 = 0x57. The ink's mark moves to the bright half as well.
        colour = static_cast<std::uint8_t>(kept | bright | (rightButton ? number << 3 : number));
    }
    state.screen.colourChosen = true;
    StateChange change;
    change.colourChoice = true;
    return change;
}
