/*
 * Converts a chosen PNG picture into glyphs and a screen map. pictureToScreenCommand asks for the
 * file, then for the options, converts the picture once for each screen mode that accepts them,
 * and shows the results as a list of previews. Until an entry is picked the work is done on
 * separate Conversion values, so cancelling leaves the set and the map as they were;
 * applyConversion then writes the picked one into both. Clashes, cells with more colours than the
 * mode allows, are marked on the map and listed in a message.
 */
#include "editor/picture_command.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/clash_view.h"
#include "editor/messages.h"
#include "editor/screen_look.h"
#include "formats/font_file.h"
#include "formats/import_file.h"
#include "formats/picture_file.h"
#include "model/colour_picture.h"
#include "model/picture_conversion.h"
#include "toolkit/toolkit.h"

namespace {

constexpr std::string_view title = "Picture to Screen";
// Keeps the message box to a readable length; clashList counts the remainder in its last line.
constexpr std::size_t clashesListed = 20;
// A preview wider than this is shown at half size.
constexpr int widestPreview = 200;

std::optional<int> numberIn(std::string_view word, int lowest, int highest) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must fill the whole word and lie in the range: "12a" stops before the end, "+5"
    // is not taken by from_chars, a value too large for int sets error, and "-1" parses but falls
    // below lowest.
    if (error != std::errc{} || end != word.data() + word.size() || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t at = text.find_first_not_of(' '); at != std::string_view::npos;
         at = text.find_first_not_of(' ', at)) {
        // The last word has no space after it, so find gives npos and the minimum turns that into
        // the end of the text. Only spaces separate words, and runs of them count as one.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::optional<model::Picture> readChosenPicture(const std::string& name) {
    const formats::Outcome<std::vector<std::uint8_t>> file = formats::readImportFile(name);
    if (!file.ok()) {
        reportPictureProblem(file.problem());
        return std::nullopt;
    }
    formats::Outcome<model::Picture> picture = formats::readPicture(file.value());
    if (!picture.ok()) {
        // readPicture is given just the bytes, so the name that the message shows is filled in
        // here.
        picture.problem().file = name;
        reportPictureProblem(picture.problem());
        return std::nullopt;
    }
    return std::move(picture.value());
}

std::optional<PictureOptions> askOptions() {
    const std::optional<std::string> typed =
        tk::inputDialog(title,
                        "The first code and at most how many glyphs (c64-ecm: codes 0-63); add keep to keep the "
                        "set's glyphs and match each cell to the best of them:",
                        "0 256");
    // Cancelling gives no message, while text that does not parse is reported below; the caller
    // sees nullopt for both and stops.
    if (!typed) return std::nullopt;
    const std::optional<PictureOptions> options = parsePictureOptions(*typed);
    if (!options) {
        reportPictureOptionProblem(*typed, "is not a code from 0 to 255 and a count from 1 to 256, maybe with keep");
    }
    return options;
}

Raster previewOf(const model::Conversion& conversion) {
    const model::ScreenMap& map = conversion.map;
    const model::ScreenPatterns patterns(map.mode, map.screen, model::paletteWords(map.mode, pixelOfRrggbb),
                                         pixelOf(conversion.ink), pixelOf(conversion.paper));
    // One screen pixel for each glyph pixel, 8 x 8 to a cell; drawScreenCells gets the raster's
    // width as the step from one row to the next.
    Raster drawn(map.columns * 8, map.rows * 8, 0xFF000000);
    model::drawScreenCells(conversion.glyphs, patterns, map, map.columns, map.rows,
                           {drawn.pixels.data(), static_cast<std::size_t>(drawn.width)});
    // A map of 25 columns is exactly 200 wide and stays whole; one of 32 columns is 256 wide and
    // shrinks to 128.
    if (drawn.width <= widestPreview) return drawn;
    Raster half(drawn.width / 2, drawn.height / 2, 0);
    for (int y = 0; y < half.height; ++y) {
        // Takes the top left pixel of each 2 x 2 block without blending, so the preview shows only
        // colours that the screen has, though single-pixel detail can vanish.
        for (int x = 0; x < half.width; ++x) half.row(y)[x] = drawn.at(2 * x, 2 * y);
    }
    return half;
}

std::string summaryOf(const model::Conversion& conversion) {
    // Reads, for instance, "40 glyphs, 3 cells changed (7 pixels), 2 clashes"; a lossless
    // conversion ends after "nothing lost".
    std::string text = std::to_string(conversion.glyphsUsed) + " glyphs, ";
    if (conversion.lossless) return text + "nothing lost";
    text += std::to_string(conversion.cellsChanged) + " cells changed (" + std::to_string(conversion.pixelsChanged) +
            " pixels)";
    if (!conversion.clashes.empty()) text += ", " + std::to_string(conversion.clashes.size()) + " clashes";
    return text;
}

// The picture in each mode, auto first: the entries of the list and what
// each would put in, nothing where the options do not suit the mode.
struct ModeChoices {
    // Both vectors run in step: the dialog gives back an index into entries, which is then used on
    // conversions, so whatever is added to one must be added to the other at the same place.
    std::vector<tk::PictureEntry> entries;
    std::vector<std::optional<model::Conversion>> conversions;
};

tk::PictureEntry entryOf(const std::string& name, const model::Conversion& conversion) {
    return {name + "\n" + summaryOf(conversion), previewOf(conversion)};
}

// Each mode once; auto is the one of them that convertPicture would take.
ModeChoices modeChoices(const model::Picture& picture, const PictureOptions& options, const model::CharacterSet& set) {
    ModeChoices choices;
    std::vector<model::Conversion> possible;
    for (int m = 0; m < model::screenModeCount; ++m) {
        const auto mode = static_cast<model::ScreenMode>(m);
        const model::ConversionOptions asked{mode, options.at, options.max, options.keepSet};
        // A mode that refuses the options still gets its line, with the reason as text and an
        // empty picture, and an empty conversion to keep the two vectors in step.
        if (const std::optional<std::string> problem = model::conversionOptionsProblem(asked)) {
            choices.entries.push_back({std::string(model::screenModeName(mode)) + "\n" + *problem, {}});
            choices.conversions.emplace_back();
            continue;
        }
        choices.conversions.push_back(model::convertPicture(picture, asked, set));
        choices.entries.push_back(entryOf(model::screenModeName(mode), *choices.conversions.back()));
        // Holds accepted modes only, so an index into it is not a mode number once one has been
        // refused; the mode is read from the conversion itself.
        possible.push_back(*choices.conversions.back());
    }
    // At least one mode must have accepted the options, as the choice is made among those. The
    // reference leads into possible, not into choices, so the insertions below cannot invalidate
    // it.
    const model::Conversion& automatic = possible[model::automaticChoice(possible)];
    // Going in front moves the others up by one: mode m ends at index m + 1 in both vectors.
    choices.entries.insert(choices.entries.begin(),
                           entryOf("auto: " + std::string(model::screenModeName(automatic.map.mode)), automatic));
    choices.conversions.insert(choices.conversions.begin(), automatic);
    return choices;
}

std::string colourText(const model::Conversion& conversion, std::uint32_t colour) {
    // In a colour mode the value is printed as a plain number; in Plain it is an RGB colour,
    // printed as six hexadecimal digits. The mask drops the top byte, so 0xFFFF8000 gives
    // "FF8000", and with the closing null that fits the 8 characters.
    if (conversion.map.mode != model::ScreenMode::Plain) return std::to_string(colour);
    char text[8];
    std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFF);
    return text;
}

std::string clashList(const model::Conversion& conversion) {
    const std::size_t count = conversion.clashes.size();
    std::string text = std::to_string(count) + (count == 1 ? " cell has" : " cells have") + " more colours than " +
                       model::screenModeName(conversion.map.mode) + " allows; the nearest allowed ones are taken:";
    // With 23 clashes the first 20 are listed and the text ends "and 3 more".
    for (std::size_t i = 0; i < count && i < clashesListed; ++i) {
        const model::Clash& clash = conversion.clashes[i];
        text += "\ncolumn " + std::to_string(clash.column) + ", row " + std::to_string(clash.row) + ":";
        for (std::uint32_t colour : clash.colours) text += " " + colourText(conversion, colour);
    }
    if (count > clashesListed) text += "\nand " + std::to_string(count - clashesListed) + " more";
    return text;
}

}  // namespace

std::optional<PictureOptions> parsePictureOptions(std::string_view text) {
    const std::vector<std::string_view> words = wordsOf(text);
    // The third word may only be keep, in small letters; anything else there rejects the whole
    // text instead of being ignored.
    if (words.size() < 2 || words.size() > 3 || (words.size() == 3 && words[2] != "keep")) return std::nullopt;
    const std::optional<int> at = numberIn(words[0], 0, model::glyphCount - 1);
    const std::optional<int> max = numberIn(words[1], 1, model::glyphCount);
    if (!at || !max) return std::nullopt;
    // "0 256" gives code 0, at most 256 glyphs and no keep. The two numbers are checked one by
    // one, not against each other, so "200 100" passes here.
    return PictureOptions{*at, *max, words.size() == 3};
}

StateChange pictureToScreenCommand(EditorState& state) {
    const tk::FileChoice choice = tk::openFileDialog(title, state.lastDirectory, "PNG picture (*.png)|*.png");
    if (choice.name.empty()) return {};
    // Set before the file is read, so the next dialog opens in this folder even when the picture
    // turns out unreadable.
    state.lastDirectory = formats::directoryPart(choice.name);
    const std::optional<model::Picture> picture = readChosenPicture(choice.name);
    if (!picture) return {};
    const std::optional<PictureOptions> options = askOptions();
    if (!options) return {};
    ModeChoices choices = modeChoices(*picture, *options, state.set);
    const std::optional<std::size_t> picked =
        tk::pictureListDialog(title, "The picture in each mode:", choices.entries);
    if (!picked) return {};
    const std::optional<model::Conversion>& conversion = choices.conversions[*picked];
    // Entries of refused modes can be picked too and have nothing to apply. The first line of such
    // an entry is the mode's name, which the message quotes; the auto entry always has a
    // conversion.
    if (!conversion) {
        reportPictureOptionProblem(choices.entries[*picked].text.substr(0, choices.entries[*picked].text.find('\n')),
                                   "cannot take the codes asked for");
        return {};
    }
    StateChange change{model::applyConversion(*conversion, state.set, state.map)};
    // Assigned with or without clashes, so that marks from an earlier picture do not stay on the
    // new map.
    state.clashMarks = clashMarksOf(*conversion);
    change.mapPicture = !conversion->clashes.empty();
    if (!conversion->clashes.empty()) reportPictureClashes(clashList(*conversion));
    return change;
}
