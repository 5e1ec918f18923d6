/*
 * Shows any file's bytes as glyphs, offers the likely character sets in it and copies glyphs into
 * the edited set. findInBinaryCommand loads and searches a file, fills state.browser and shows the
 * window. From then on handleBrowserEvent turns keys, slider and check boxes into a new offset,
 * bit order or inversion, and returns a StateChange instead of repainting. drawBrowser paints the
 * grid and sets the widgets from the same fields. Closing hides the window and frees the bytes but
 * leaves the offset, so code that reads the bytes has to allow for an offset past their end.
 */
#include "editor/binary_browser.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "editor/editor_state.h"
#include "editor/handles.h"
#include "editor/row_patterns.h"
#include "editor/set_picture.h"
#include "editor/state_change.h"
#include "formats/d64_image.h"
#include "formats/file_names.h"
#include "formats/import_file.h"

namespace {

constexpr std::string_view title = "Find in Binary";
constexpr int cellPixels = 16;  // a glyph at two screen pixels a dot
constexpr int gridSide = 16 * cellPixels;
constexpr std::size_t glyphBytes = 8;
constexpr std::size_t candidatesShown = 20;
constexpr int lowestScore = 40;

// Only an ASCII capital counts as the start of a sentence: "is 5 bytes" gives "a.bin is 5 bytes",
// while "The disk image" gives "a.d64: The disk image".
void tell(std::string_view name, const std::string& problem) {
    // A reader's sentence stands after a colon; a file's trouble reads on.
    const bool sentence = !problem.empty() && problem[0] >= 'A' && problem[0] <= 'Z';
    tk::messageBox(title, std::string(baseName(name)) + (sentence ? ": " : " ") + problem);
}

// The file of a disk image the user picks from its directory, each shown
// with its first 256 glyphs; nullopt when none is picked or readable.
std::optional<std::pair<std::string, std::vector<std::uint8_t>>> fileOfImage(const std::string& name,
                                                                             const std::vector<std::uint8_t>& image,
                                                                             const model::CharacterSet& colours) {
    const formats::Outcome<std::vector<formats::DiskFile>> directory = formats::readD64Directory(image);
    if (!directory.ok()) {
        tell(name, directory.problem().text);
        return std::nullopt;
    }
    std::vector<tk::PictureEntry> entries;
    // Runs parallel to entries: a file that cannot be read is left out of both, so the chosen
    // index fits either.
    std::vector<std::vector<std::uint8_t>> contents;
    for (const formats::DiskFile& file : directory.value()) {
        formats::Outcome<std::vector<std::uint8_t>> bytes = formats::readD64File(image, file);
        if (!bytes.ok()) continue;
        // The copy brings the set's colours to the picture; its glyphs are overwritten as far as
        // the file's bytes go.
        model::CharacterSet shown = colours;
        std::copy_n(bytes.value().begin(), std::min(bytes.value().size(), shown.glyphs.size()), shown.glyphs.begin());
        entries.push_back(
            {file.name + "\n" + file.type + ", " + std::to_string(bytes.value().size()) + " bytes", setPicture(shown)});
        // Moved last, because the picture and the size in the entry are still taken from these
        // bytes.
        contents.push_back(std::move(bytes.value()));
    }
    if (entries.empty()) {
        tell(name, "The disk image holds no file that can be read.");
        return std::nullopt;
    }
    const std::optional<std::size_t> chosen = tk::pictureListDialog(title, "The files of the disk image:", entries);
    if (!chosen) return std::nullopt;
    // The name is what stands before the line break in the entry's text: "FONT\nPRG, 2050 bytes"
    // gives "FONT", and the browser is then named "disk.d64:FONT".
    const std::string file = entries[*chosen].text.substr(0, entries[*chosen].text.find('\n'));
    return std::make_pair(std::string(baseName(name)) + ":" + file, std::move(contents[*chosen]));
}

std::optional<std::pair<std::string, std::vector<std::uint8_t>>> chosenBinary(EditorState& state) {
    const tk::FileChoice choice = tk::openFileDialog(title, state.lastDirectory, "Any file (*)|*");
    if (choice.name.empty()) return std::nullopt;
    formats::Outcome<std::vector<std::uint8_t>> bytes = formats::readImportFile(choice.name);
    if (!bytes.ok()) {
        tell(choice.name, bytes.problem().text);
        return std::nullopt;
    }
    // The file's name decides whether it is treated as a disk image, not its contents.
    if (matchesPattern(choice.name, "*.d64")) return fileOfImage(choice.name, bytes.value(), state.set);
    return std::make_pair(std::string(baseName(choice.name)), std::move(bytes.value()));
}

model::BitOrder orderOf(const BinaryBrowser& browser) {
    return browser.lsbFirst ? model::BitOrder::LsbFirst : model::BitOrder::MsbFirst;
}

// Takes over all three settings together, so the grid reads the bytes just as the finder did for
// this result.
void jumpTo(BinaryBrowser& browser, const model::FoundSet& found) {
    browser.offset = found.offset;
    browser.lsbFirst = found.bitOrder == model::BitOrder::LsbFirst;
    browser.inverted = found.inverted;
}

// Needed only while browser.open is false. Closing hides the window and leaves that flag set, so
// later commands reuse these widgets.
void openBrowserWindow() {
    const tk::Point corner = tk::windowOuterPosition(mainWindow);
    tk::openWindow(browserWindow, corner.x + 80, corner.y + 60, 276, 396, title, tk::WindowOptions{false, true, true});
    tk::createCanvas(browserWindow, browserCanvas, Box{8, 8, gridSide + 4, gridSide + 4},
                     tk::CanvasOptions{true, true});
    tk::createLabel(browserWindow, browserOffsetLabel, Box{8, 272, 260, 20}, "");
    tk::createSlider(browserWindow, browserSlider, Box{8, 296, 260, 24}, 0, browserSliderSteps);
    tk::createCheckBox(browserWindow, browserLsbCheck, Box{8, 326, 126, 22}, "LSB first");
    tk::createCheckBox(browserWindow, browserInvertCheck, Box{142, 326, 126, 22}, "Inverted");
    tk::createPushButton(browserWindow, browserCandidatesButton, Box{8, 356, 126, 28}, "Candidates...");
    tk::createPushButton(browserWindow, browserTakeButton, Box{142, 356, 126, 28}, "Take");
    tk::setTooltip(browserCanvas, "Left and Right: a byte; Up and Down: a glyph; Page Up and Page Down: 256 glyphs");
    tk::setTooltip(browserTakeButton, "Copy the glyphs into the set from the current glyph on, or into the range");
}

StateChange browserChange() { return screenChange(&StateChange::browser); }

// Where the last whole glyph begins: 100 bytes give 92. With eight bytes or fewer it is 0, which
// also keeps the unsigned subtraction from wrapping.
std::size_t lastOffset(const BinaryBrowser& browser) {
    return browser.bytes.size() > glyphBytes ? browser.bytes.size() - glyphBytes : 0;
}

// The offset moved by steps bytes, kept where a glyph still begins.
void step(BinaryBrowser& browser, long long steps) {
    // Signed, so that going back 8 from offset 3 gives -5 and is clamped to 0 instead of wrapping
    // to a huge offset.
    const auto moved = static_cast<long long>(browser.offset) + steps;
    browser.offset = static_cast<std::size_t>(std::clamp(moved, 0LL, static_cast<long long>(lastOffset(browser))));
}

std::string candidateText(const BinaryBrowser& browser, const model::FoundSet& found) {
    char offset[32];
    // At least six hex digits: offset 2050 reads 0x000802.
    std::snprintf(offset, sizeof offset, "0x%06zX", found.offset);
    return std::string(offset) + ", " + (found.bitOrder == model::BitOrder::LsbFirst ? "LSB" : "MSB") + " first" +
           (found.inverted ? ", inverted" : "") + "\nscore " + std::to_string(found.score) + ", " +
           std::string(found.layout->name) + " codes: " + model::previewLetters(browser.bytes, found);
}

StateChange chooseCandidate(EditorState& state) {
    BinaryBrowser& browser = state.browser;
    if (browser.found.empty()) {
        tk::messageBox(title, "No character set was found in " + browser.name + ".");
        return {};
    }
    std::vector<tk::PictureEntry> entries;
    // Entries follow the order of browser.found, so the chosen index can be used in it directly.
    for (const model::FoundSet& found : browser.found) {
        model::CharacterSet shown = state.set;
        model::glyphsAt(browser.bytes, found.offset, found.bitOrder, found.inverted, shown.glyphs);
        entries.push_back({candidateText(browser, found), setPicture(shown)});
    }
    const std::optional<std::size_t> chosen =
        tk::pictureListDialog(title, "Character sets found in " + browser.name + ", the best first:", entries);
    if (!chosen) return {};
    jumpTo(browser, browser.found[*chosen]);
    return browserChange();
}

// The grid's glyphs into the set: from the current glyph to the end of the
// set, or into the range where it is ticked, as far as the file goes.
StateChange take(EditorState& state) {
    const BinaryBrowser& browser = state.browser;
    // The ends of the range may stand in either order, hence the minimum here and the maximum
    // below.
    const int first = state.range.ticked ? std::min(state.range.begin, state.range.end) : state.currentCode;
    const int last = state.range.ticked ? std::max(state.range.begin, state.range.end) : model::glyphCount - 1;
    // Limiting the offset to the size gives 0 for an emptied browser instead of wrapping. A
    // partial glyph is not counted: 100 bytes from offset 8 leave 92, which is 11 glyphs.
    const std::size_t whole = (browser.bytes.size() - std::min(browser.offset, browser.bytes.size())) / glyphBytes;
    // Both ends are included, so 65 to 90 is 26 glyphs. The whole glyphs are capped before the
    // cast, so a huge file cannot overflow the int.
    const int count = std::min(last - first + 1, static_cast<int>(std::min<std::size_t>(whole, model::glyphCount)));
    if (count <= 0) return {};
    model::glyphsAt(
        browser.bytes, browser.offset, orderOf(browser), browser.inverted,
        std::span(state.set.glyphs).subspan(model::glyphOffset(first), static_cast<std::size_t>(count) * glyphBytes));
    // Names just the glyphs written: 10 glyphs from 65 on report 65 to 74.
    return {model::glyphRange(first, first + count - 1)};
}

StateChange keyStep(BinaryBrowser& browser, int key) {
    // A page is the 2048 bytes of one full grid, so paging shows the next 256 glyphs unless the
    // end of the file stops it.
    const auto page = static_cast<long long>(browserPage);
    switch (key) {
        case tk::keyLeft: step(browser, -1); break;
        case tk::keyRight: step(browser, 1); break;
        case tk::keyUp: step(browser, -static_cast<long long>(glyphBytes)); break;
        case tk::keyDown: step(browser, static_cast<long long>(glyphBytes)); break;
        case tk::keyPageUp: step(browser, -page); break;
        case tk::keyPageDown: step(browser, page); break;
        default: return {};
    }
    return browserChange();
}

}  // namespace

StateChange findInBinaryCommand(EditorState& state) {
    std::optional<std::pair<std::string, std::vector<std::uint8_t>>> chosen = chosenBinary(state);
    if (!chosen) return {};
    // Tested before state.browser is touched, so a refused file leaves the one already shown in
    // place.
    if (chosen->second.size() < glyphBytes) {
        tell(chosen->first, "is " + std::to_string(chosen->second.size()) + " bytes, less than one 8 x 8 glyph.");
        return {};
    }
    BinaryBrowser& browser = state.browser;
    browser.name = std::move(chosen->first);
    browser.bytes = std::move(chosen->second);
    // The results hold offsets into browser.bytes, so both must be replaced together, bytes first.
    browser.found = model::findSets(browser.bytes, candidatesShown, lowestScore);
    // Plain settings for a file in which nothing is found; otherwise the best result replaces
    // them.
    browser.offset = 0;
    browser.lsbFirst = false;
    browser.inverted = false;
    if (!browser.found.empty()) jumpTo(browser, browser.found.front());
    if (!browser.open) openBrowserWindow();
    browser.open = true;
    tk::setWindowCaption(browserWindow, std::string(title) + " - " + browser.name);
    tk::showWindow(browserWindow);
    // Steps by key are taken from the canvas alone, so it gets the focus at once.
    tk::setFocus(browserCanvas);
    return browserChange();
}

// Relies on the browser's widgets being numbered in one run, with the canvas lowest and the Take
// button highest. A new one must be numbered between them, and no other window's widget may be.
bool isBrowserWidget(tk::WidgetId widget) {
    const int number = tk::numberOf(widget);
    return number >= tk::numberOf(browserCanvas) && number <= tk::numberOf(browserTakeButton);
}

StateChange handleBrowserEvent(EditorState& state, const tk::Event& event) {
    BinaryBrowser& browser = state.browser;
    if (event.widget == browserCanvas) {
        // Keys act on release; other canvas events change nothing.
        return event.type == tk::CanvasEvent::KeyUp ? keyStep(browser, event.key) : StateChange{};
    }
    if (event.widget == browserSlider) {
        // Maps the slider's 0 to 4096 onto 0 to the last offset, rounding down: with 100 bytes,
        // position 2048 gives 46. In a file whose last offset is 65536 a slider step is 16 bytes,
        // and the arrow keys reach those between.
        browser.offset = static_cast<std::size_t>(static_cast<double>(event.position) / browserSliderSteps *
                                                  static_cast<double>(lastOffset(browser)));
        return browserChange();
    }
    // The two check boxes store their value and go on to the return at the end, which asks for the
    // redraw.
    if (event.widget == browserLsbCheck) browser.lsbFirst = event.checked;
    if (event.widget == browserInvertCheck) browser.inverted = event.checked;
    if (event.widget == browserCandidatesButton) return chooseCandidate(state);
    if (event.widget == browserTakeButton) return take(state);
    return browserChange();
}

void closeBrowser(EditorState& state) {
    tk::hideWindow(browserWindow);
    state.browser.bytes.clear();
    // Clearing alone keeps the vector's memory, so this asks for it to be given back.
    state.browser.bytes.shrink_to_fit();
    state.browser.found.clear();
}

void drawBrowserGrid(const BinaryBrowser& browser, const EditorState& state, Raster& into) {
    std::array<std::uint8_t, browserPage> rows{};
    model::glyphsAt(browser.bytes, browser.offset, orderOf(browser), browser.inverted, rows);
    // Past the end of the file the grid shows paper, not zeros read.
    const std::size_t shown =
        std::min(browserPage, browser.bytes.size() - std::min(browser.offset, browser.bytes.size()));
    std::fill(rows.begin() + static_cast<std::ptrdiff_t>(shown), rows.end(), 0);
    // Kept between steps: the patterns change only with the colours.
    static Pixel patternsInk = 0;
    static Pixel patternsPaper = 0;
    // Empty at first, so the first call builds the patterns even when both colours equal the
    // starting zeros. As they are shared between calls, only one thread may draw at a time.
    static std::optional<RowPatterns<2>> patterns;
    const Pixel ink = pixelOf(state.set.ink);
    const Pixel paper = pixelOf(state.set.paper);
    if (!patterns || patternsInk != ink || patternsPaper != paper) {
        patterns.emplace(ink, paper);
        patternsInk = ink;
        patternsPaper = paper;
    }
    // Each dot is two pixels high, so every second line is composed and then copied to the one
    // below.
    for (int y = 0; y < gridSide; y += 2) {
        Pixel* line = into.row(y);
        const int glyphRow = y / cellPixels;
        const int row = (y % cellPixels) / 2;
        for (int column = 0; column < 16; ++column) {
            const std::uint8_t bits =
                rows[static_cast<std::size_t>(glyphRow * 16 + column) * 8 + static_cast<std::size_t>(row)];
            std::copy_n(patterns->of(bits), RowPatterns<2>::width, line + column * cellPixels);
        }
        std::copy_n(line, gridSide, into.row(y + 1));
    }
}

void drawBrowser(EditorState& state) {
    const BinaryBrowser& browser = state.browser;
    if (!browser.open) return;
    {
        // The braces end the drawing before the label and the other widgets are set. If the canvas
        // cannot be opened, these are still brought up to date.
        tk::Drawing drawing(browserCanvas);
        if (drawing.open()) drawBrowserGrid(browser, state, drawing.raster());
    }
    char text[96];
    std::snprintf(text, sizeof text, "Offset 0x%06zX (%zu) of %zu bytes", browser.offset, browser.offset,
                  browser.bytes.size());
    tk::setWidgetText(browserOffsetLabel, text);
    const std::size_t last = lastOffset(browser);
    // The reverse of the slider's formula: offset 46 of 92 gives 2048. A last offset of 0 is
    // handled apart, as it would divide by zero.
    tk::setSliderPosition(browserSlider, last == 0 ? 0
                                                   : static_cast<int>(static_cast<double>(browser.offset) /
                                                                      static_cast<double>(last) * browserSliderSteps));
    tk::setChecked(browserLsbCheck, browser.lsbFirst);
    tk::setChecked(browserInvertCheck, browser.inverted);
}
