/*
 * Fuzzes the picture conversion by two ways in. Input with a PNG signature goes through the
 * picture reader; other bytes become a picture and options directly, so the fuzzer reaches the
 * conversion without having to build a valid PNG. Both ways end in checkConversion, which aborts
 * on a broken promise.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/picture_file.h"
#include "formats/png_sheet.h"
#include "model/colour_picture.h"
#include "model/picture_conversion.h"

namespace {

// The conversion's promises for any picture and options: the map is the
// picture's cells, its codes are glyphs the conversion wrote or matched,
// and what it lost is within what there is.
void checkConversion(const model::Picture& picture, const model::ConversionOptions& options) {
    const model::CharacterSet set;
    const model::Conversion conversion = model::convertPicture(picture, options, set);
    const model::Picture screen = model::screenOfPicture(picture);
    const int cells = screen.width / 8 * (screen.height / 8);
    if (conversion.map.columns * 8 != screen.width || conversion.map.rows * 8 != screen.height) std::abort();
    // With keepSet, cells may use the whole range of options.max codes; without it, just the
    // glyphs written: from 32 with 10 written, the last is 41.
    const int last = options.at + (options.keepSet ? options.max : conversion.glyphsWritten) - 1;
    for (int x = 0; x < conversion.map.columns; ++x) {
        for (int y = 0; y < conversion.map.rows; ++y) {
            const int glyph = model::shownGlyph(conversion.map.mode, model::mapCell(conversion.map, x, y));
            if (glyph < options.at || glyph > last) std::abort();
        }
    }
    if (conversion.glyphsWritten > options.max || conversion.cellsChanged > cells ||
        conversion.pixelsChanged > std::int64_t{64} * cells || conversion.clashes.size() > std::size_t(cells)) {
        std::abort();
    }
    if (conversion.lossless && (conversion.pixelsChanged != 0 || !conversion.clashes.empty())) std::abort();
}

// A picture of up to 8 x 8 cells whose pixels take their colours in turn
// from the bytes, and the options from the first bytes.
void convertBytes(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return;
    // One value more than there are modes: the extra one leaves options.mode at its default.
    const int mode = data[0] % (model::screenModeCount + 1);
    model::ConversionOptions options;
    if (mode < model::screenModeCount) options.mode = static_cast<model::ScreenMode>(mode);
    options.at = data[3] % (options.mode == model::ScreenMode::C64ExtendedBackground ? 64 : 256);
    options.max = 1 + data[4] % 256;
    options.keepSet = (data[5] & 1) != 0;
    // Keeps the range within 256 codes: from 200, max is cut to 56 and the last code is 255.
    if (options.keepSet) options.max = std::min(options.max, 256 - options.at);
    // The options made above must be valid, so a new rule in conversionOptionsProblem needs its
    // match here.
    if (model::conversionOptionsProblem(options)) std::abort();
    model::Picture picture{8 * (1 + data[1] % 8), 8 * (1 + data[2] % 8), {}};
    const std::uint8_t* colours = data + 6;
    // At least 2, as shorter input has returned, so the remainders below never divide by zero.
    const std::size_t count = size - 6;
    for (std::size_t i = 0; i < std::size_t(picture.width) * std::size_t(picture.height); ++i) {
        // The bytes wrap around: with 4 of them, successive pixels start at 0, 3, 2 and 1.
        const std::size_t at = i * 3 % count;
        picture.pixels.push_back((std::uint32_t{colours[at]} << 16) | (std::uint32_t{colours[(at + 1) % count]} << 8) |
                                 colours[(at + 2) % count]);
    }
    checkConversion(picture, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!hasPngSignature({data, size})) {
        convertBytes(data, size);
        return 0;
    }
    const formats::Outcome<model::Picture> read = formats::readPicture({data, size});
    if (!read.ok()) {
        if (read.problem().kind != formats::ProblemKind::BadContent || read.problem().text.empty()) std::abort();
        return 0;
    }
    const model::Picture& picture = read.value();
    if (model::pictureSizeProblem(picture.width, picture.height) ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height)) {
        std::abort();
    }
    checkConversion(picture, {});
    return 0;
}
