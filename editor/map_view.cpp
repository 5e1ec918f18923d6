#include "editor/map_view.h"

#include <algorithm>
#include <array>
#include <optional>

#include "editor/cell_geometry.h"
#include "editor/clash_view.h"
#include "editor/grid_events.h"
#include "editor/handles.h"
#include "editor/map_geometry.h"
#include "editor/map_typing.h"
#include "editor/messages.h"
#include "editor/palette_row.h"
#include "editor/row_patterns.h"
#include "editor/screen_look.h"
#include "editor/stroke.h"
#include "model/colour_edits.h"
#include "model/colour_picture.h"
#include "model/map_picture.h"

namespace {

// The visible cells that fit on the canvas.
struct ShownCells {
    int columns = 0;
    int rows = 0;
};

ShownCells shownCells(const Raster& canvas, const EditorState& state) {
    const int frame = mapFrame(state);
    const int palette = frame == 0 ? 0 : paletteRowHeight;
    return {std::clamp((canvas.width - 2 * frame) / mapCellSize, 0, state.map.columns),
            std::clamp((canvas.height - 2 * frame - palette) / mapCellSize, 0, state.map.rows)};
}

model::PixelTarget cellTarget(Raster& canvas, int frame, int x, int y) {
    return model::PixelTarget{canvas.row(frame + mapCellSize * y) + frame + mapCellSize * x,
                              static_cast<std::size_t>(canvas.width)};
}

// The border's frame, the cells inside it and the palette row under it.
void renderColourScreen(Raster& canvas, const EditorState& state) {
    const int frame = mapFrame(state);
    if (canvas.width < 2 * frame || canvas.height < 2 * frame + paletteRowHeight) return;
    const model::ScreenPatterns& patterns = screenPatterns(state);
    const ShownCells shown = shownCells(canvas, state);
    const model::PixelTarget whole{canvas.pixels.data(), static_cast<std::size_t>(canvas.width)};
    model::drawBorderFrame(patterns, mapCellSize * shown.columns, mapCellSize * shown.rows, frame, whole);
    model::drawScreenCells(state.set.glyphs, patterns, state.map, shown.columns, shown.rows,
                           cellTarget(canvas, frame, 0, 0));
    drawPaletteRow(canvas, state);
}

// Writes each glyph row of each cell as one span of eight pixels, clipped
// to the canvas.
void renderMap(Raster& canvas, const EditorState& state) {
    if (colourMode(state)) {
        renderColourScreen(canvas, state);
        return;
    }
    const model::RowPixels patterns(pixelOf(state.set.ink), pixelOf(state.set.paper));
    const int columns = std::min(state.map.columns, canvas.width / mapCellSize);
    const int rows = std::min(state.map.rows, canvas.height / mapCellSize);
    model::drawMapCells(state.set.glyphs, patterns, state.map, columns, rows,
                        model::PixelTarget{canvas.pixels.data(), static_cast<std::size_t>(canvas.width)});
}

void renderMapCell(Raster& canvas, const EditorState& state, int x, int y, int code) {
    const Pixel ink = pixelOf(state.set.ink);
    const Pixel paper = pixelOf(state.set.paper);
    for (int r = 0; r < mapCellSize; ++r) {
        writeGlyphRow<1>(canvas.row(mapCellSize * y + r) + mapCellSize * x, model::glyphRow(state.set.glyphs, code, r),
                         ink, paper);
    }
}

// The glyphs a redraw looks for, as a table by code (in extended background
// mode four codes show each glyph); a painting move has one.
struct SoughtGlyphs {
    std::array<bool, model::glyphCount> sought{};
    int count = 0;          // of codes
    std::int32_t last = 0;  // the last glyph
    int codesPerGlyph = 1;
};

template <std::int32_t Mask>
SoughtGlyphs soughtCodes(const model::GlyphSet& glyphs) {
    SoughtGlyphs found;
    found.codesPerGlyph = model::glyphCount / (Mask + 1);
    for (int code = 0; code < model::glyphCount; ++code) {
        const int glyph = code & Mask;
        if (!glyphs.test(static_cast<std::size_t>(glyph))) continue;
        found.sought[static_cast<std::size_t>(code)] = true;
        ++found.count;
        found.last = glyph;
    }
    return found;
}

// Whether a cell of the column's first rows shows one of the glyphs. Asked
// of every column on every painting move; one glyph is compared with four
// cells at a time, four lanes that the compiler turns into one vector. The
// mask is a constant, so that the loop is the same as without a mask in Plain;
// as a call for every column it cost a painting move 3 % more instructions.
template <std::int32_t Mask>
[[gnu::always_inline]] inline bool columnShows(const model::ScreenMap& map, int x, int rows,
                                               const SoughtGlyphs& glyphs) {
    const std::int32_t* cells = &map.cells[static_cast<std::size_t>(x) * model::mapMaxRows];
    if (glyphs.count != glyphs.codesPerGlyph) {
        return std::any_of(cells, cells + rows,
                           [&](std::int32_t cell) { return glyphs.sought[static_cast<std::size_t>(cell & 0xFF)]; });
    }
    constexpr int lanes = 4;
    std::array<int, lanes> found{};
    int y = 0;
    for (; y + lanes <= rows; y += lanes) {
        for (int lane = 0; lane < lanes; ++lane) {
            found[static_cast<std::size_t>(lane)] |= static_cast<int>((cells[y + lane] & Mask) == glyphs.last);
        }
    }
    int any = found[0] | found[1] | found[2] | found[3];
    for (; y < rows; ++y) any |= static_cast<int>((cells[y] & Mask) == glyphs.last);
    return any != 0;
}

// The visible cells that show one of the given glyphs, looking through the
// cells column by column, as the map holds them; Mask takes the glyph of a
// code.
template <std::int32_t Mask>
void findCellsShowing(std::vector<std::uint16_t>& found, const EditorState& state, const model::GlyphSet& glyphs,
                      ShownCells shown) {
    const SoughtGlyphs sought = soughtCodes<Mask>(glyphs);
    found.clear();
    for (int x = 0; x < shown.columns; ++x) {
        if (!columnShows<Mask>(state.map, x, shown.rows, sought)) continue;
        for (int y = 0; y < shown.rows; ++y) {
            const int code = model::mapCell(state.map, x, y) & 0xFF;
            if (sought.sought[static_cast<std::size_t>(code)])
                found.push_back(static_cast<std::uint16_t>(model::mapCellIndex(x, y)));
        }
    }
}

// Renders the visible cells that show one of the given glyphs. The cells of
// one glyph are kept: a stroke on the editor paints one glyph move after
// move while the map stays.
template <std::int32_t Mask, typename RenderCell>
void renderCellsShowing(tk::Drawing& drawing, EditorState& state, const model::GlyphSet& glyphs,
                        RenderCell renderCell) {
    // An empty box: only the canvas's size is read here.
    const Raster& canvas = drawing.raster(Box{});
    const int frame = mapFrame(state);
    const ShownCells shown = shownCells(canvas, state);
    std::vector<std::uint16_t> several;
    const bool one = glyphs.count() == 1;
    int glyph = -1;
    for (int code = 0; one && glyph < 0; ++code) {
        if (glyphs.test(static_cast<std::size_t>(code))) glyph = code;
    }
    if (!one) {
        findCellsShowing<Mask>(several, state, glyphs, shown);
    } else if (state.shown.mapGlyphFound != glyph) {
        findCellsShowing<Mask>(state.shown.mapGlyphCells, state, glyphs, shown);
        state.shown.mapGlyphFound = glyph;
    }
    for (const std::uint16_t at : one ? state.shown.mapGlyphCells : several) {
        const int x = at / model::mapMaxRows;
        const int y = at % model::mapMaxRows;
        Raster& written =
            drawing.raster(Box{frame + mapCellSize * x, frame + mapCellSize * y, mapCellSize, mapCellSize});
        renderCell(written, x, y, model::mapCell(state.map, x, y) & 0xFF);
    }
}

void renderMapCellsShowing(tk::Drawing& drawing, EditorState& state, const model::GlyphSet& glyphs) {
    if (!colourMode(state)) {
        renderCellsShowing<0xFF>(drawing, state, glyphs, [&state](Raster& canvas, int x, int y, int code) {
            renderMapCell(canvas, state, x, y, code);
        });
        return;
    }
    const model::ScreenPatterns& patterns = screenPatterns(state);
    const int frame = mapFrame(state);
    const auto render = [&](Raster& canvas, int x, int y, int) {
        model::drawScreenCell(state.set.glyphs, patterns, state.map, x, y, cellTarget(canvas, frame, x, y));
    };
    // In extended background mode four codes show each glyph.
    if (state.map.mode == model::ScreenMode::C64ExtendedBackground) {
        renderCellsShowing<63>(drawing, state, glyphs, render);
    } else {
        renderCellsShowing<0xFF>(drawing, state, glyphs, render);
    }
}

void noteShownCells(EditorState& state) {
    state.shown.mapCellsKnown = true;
    state.shown.mapCodes = state.map.cells;
    state.shown.mapColours = state.map.colours;
}

// The cells whose code or colour byte differs from what the canvas shows.
void renderChangedCells(tk::Drawing& drawing, const EditorState& state) {
    const Raster& canvas = drawing.raster(Box{});
    const ShownCells shown = shownCells(canvas, state);
    const int frame = mapFrame(state);
    const model::ScreenPatterns& patterns = screenPatterns(state);
    for (int x = 0; x < shown.columns; ++x) {
        for (int y = 0; y < shown.rows; ++y) {
            const std::size_t at = static_cast<std::size_t>(x) * model::mapMaxRows + static_cast<std::size_t>(y);
            if (state.map.cells[at] == state.shown.mapCodes[at] && state.map.colours[at] == state.shown.mapColours[at])
                continue;
            Raster& written =
                drawing.raster(Box{frame + mapCellSize * x, frame + mapCellSize * y, mapCellSize, mapCellSize});
            model::drawScreenCell(state.set.glyphs, patterns, state.map, x, y, cellTarget(written, frame, x, y));
        }
    }
}

void renderOneCell(Raster& canvas, const EditorState& state, int x, int y) {
    if (!colourMode(state)) {
        renderMapCell(canvas, state, x, y, model::mapCell(state.map, x, y) & 0xFF);
        return;
    }
    model::drawScreenCell(state.set.glyphs, screenPatterns(state), state.map, x, y,
                          cellTarget(canvas, mapFrame(state), x, y));
}

// An outline that shows on any colours: each of its pixels inverted.
void invertOutline(Raster& canvas, Box box) {
    const auto invert = [&canvas](int x, int y) { canvas.row(y)[x] ^= 0x00FFFFFFu; };
    for (int x = box.left; x < box.left + box.width; ++x) {
        invert(x, box.top);
        invert(x, box.top + box.height - 1);
    }
    for (int y = box.top + 1; y < box.top + box.height - 1; ++y) {
        invert(box.left, y);
        invert(box.left + box.width - 1, y);
    }
}

// A zoom that no longer fits the screen, after the map grew, gives way to
// the largest that does.
void keepZoomOnScreen(EditorState& state) {
    while (state.view.zoom > 1 && !zoomFits(state, state.view.zoom)) --state.view.zoom;
    if (state.view.zoom == state.shown.mapScale) return;
    tk::setCanvasScale(mapCanvas, state.view.zoom);
    state.shown.mapScale = state.view.zoom;
}

// An enlarged window is moved left or up as far as it needs to stay on
// the screen; at the start values it stays where it is, as it always has.
tk::Point cornerOnScreen(const EditorState& state, tk::Point corner, CanvasSize inner) {
    if (state.view.zoom == 1 && !state.view.showPosition) return corner;
    const Box room = state.view.screenRoom;
    const int right = room.left + room.width - inner.width - state.view.frameExtra.x;
    const int bottom = room.top + room.height - inner.height - state.view.frameExtra.y;
    return {std::max(room.left, std::min(corner.x, right)), std::max(room.top, std::min(corner.y, bottom))};
}

// The position line lies under the canvas; while it is not shown the
// window ends above it.
void placePositionLine(EditorState& state) {
    if (!state.view.showPosition) return;
    const CanvasSize inner = mapWindowSize(state, state.view.zoom);
    const Box line{0, inner.height - positionLineHeight, inner.width, positionLineHeight};
    if (!state.shown.positionLineMade) {
        state.shown.positionLineMade = tk::createLabel(mapWindow, positionLabel, line, "");
        return;
    }
    tk::resizeWidget(positionLabel, line);
}

// The cells a stroke wrote, each drawn as a full redraw draws it; in a
// colour mode noted as shown, one by one.
void renderListedCells(tk::Drawing& drawing, EditorState& state, const model::WrittenCells& cells) {
    const Raster& canvas = drawing.raster(Box{});
    const ShownCells shown = shownCells(canvas, state);
    const int frame = mapFrame(state);
    const bool colour = colourMode(state);
    for (int i = 0; i < cells.count; ++i) {
        const int index = cells.at[static_cast<std::size_t>(i)];
        const int x = index / model::mapMaxRows;
        const int y = index % model::mapMaxRows;
        if (x >= shown.columns || y >= shown.rows) continue;
        Raster& written =
            drawing.raster(Box{frame + mapCellSize * x, frame + mapCellSize * y, mapCellSize, mapCellSize});
        if (!colour) {
            renderMapCell(written, state, x, y, model::mapCell(state.map, x, y) & 0xFF);
            continue;
        }
        model::drawScreenCell(state.set.glyphs, screenPatterns(state), state.map, x, y,
                              cellTarget(written, frame, x, y));
        const auto at = static_cast<std::size_t>(index);
        state.shown.mapCodes[at] = state.map.cells[at];
        state.shown.mapColours[at] = state.map.colours[at];
    }
}

// The middle button takes the code and the colour of the cell under it.
StateChange pickCell(EditorState& state, tk::Point at) {
    if (!colourMode(state)) return {};
    const int frame = mapFrame(state);
    const int x = mapCellUnder(at.x, frame);
    const int y = mapCellUnder(at.y, frame);
    if (x < 0 || x >= state.map.columns || y < 0 || y >= state.map.rows) return {};
    const int code = model::mapCell(state.map, x, y) & 0xFF;
    StateChange change = placeCursor(state, code % 16, code / 16);
    state.screen.colour = model::mapColour(state.map, x, y);
    state.screen.colourChosen = true;
    change.colourChoice = true;
    return change;
}

model::Changed paintCell(EditorState& state, int x, int y, PaintTarget target, std::uint8_t colour) {
    const std::uint8_t code = state.currentCode;
    switch (target) {
        case PaintTarget::Code: return model::paintMapCell(state.map, x, y, code);
        case PaintTarget::Colour: return model::paintMapColour(state.map, x, y, colour);
        case PaintTarget::Both: return model::paintMapCellAndColour(state.map, x, y, code, colour);
    }
    return model::nothing();
}

// A press on the palette row chooses a colour there and opens no stroke.
std::optional<StateChange> paletteChoice(EditorState& state, const tk::Event& event) {
    const bool left = event.type == tk::CanvasEvent::LeftButtonDown;
    const bool right = event.type == tk::CanvasEvent::RightButtonDown;
    if (!left && !right) return std::nullopt;
    const std::optional<int> swatch = swatchUnder(state, event.pointer);
    if (!swatch) return std::nullopt;
    return chooseSwatch(state, *swatch, right);
}

}  // namespace

void openMapWindow(EditorState& state) {
    const tk::Point corner = tk::windowOuterPosition(mainWindow);
    if (!tk::openWindow(mapWindow, corner.x + 40, corner.y + 40, 640, 400, "Character map",
                        tk::WindowOptions{false, true, true})) {
        state.mapWindowAvailable = false;
        report(Failure::MapNotAvailable);
        return;
    }
    // It reports every key press, but gets the keyboard focus only while
    // "Type into map" is ticked.
    tk::createCanvas(mapWindow, mapCanvas, Box{0, 0, 640, 400}, tk::CanvasOptions{false, false, true});
    state.mapWindowAvailable = true;
}

void drawMap(EditorState& state) {
    if (!state.mapWindowAvailable) return;
    state.shown.mapCurrent = false;
    state.shown.mapCellsKnown = false;
    state.shown.textCursorDrawn = false;
    state.shown.mapGlyphFound = -1;
    {
        tk::Drawing drawing(mapCanvas);
        if (!drawing.open()) {
            report(Failure::DrawCharMap);
            return;
        }
        renderMap(drawing.raster(), state);
        drawClashMarks(drawing, state);
    }
    state.shown.mapCurrent = true;
    if (colourMode(state)) noteShownCells(state);
}

void drawMapCellChanges(EditorState& state, const model::Changed& changed) {
    if (!state.mapWindowAvailable) return;
    state.shown.mapGlyphFound = -1;
    const bool listed = model::cellsListed(changed);
    const bool shownKnown = state.shown.mapCurrent && (!colourMode(state) || state.shown.mapCellsKnown);
    if (!shownKnown || (!listed && !colourMode(state))) {
        drawMap(state);
        return;
    }
    tk::Drawing drawing(mapCanvas);
    if (!drawing.open()) {
        report(Failure::DrawCharMap);
        state.shown.mapCurrent = false;
        return;
    }
    if (listed) {
        renderListedCells(drawing, state, changed.cells);
        return;
    }
    renderChangedCells(drawing, state);
    drawClashMarks(drawing, state);
    noteShownCells(state);
}

void drawMapGlyphs(EditorState& state, const model::GlyphSet& glyphs) {
    if (!state.mapWindowAvailable) return;
    // Many glyphs show in most cells: the whole map costs less then.
    if (!state.shown.mapCurrent || glyphs.count() > fewGlyphs) {
        drawMap(state);
        return;
    }
    tk::Drawing drawing(mapCanvas);
    if (!drawing.open()) {
        report(Failure::DrawCharMap);
        state.shown.mapCurrent = false;
        return;
    }
    renderMapCellsShowing(drawing, state, glyphs);
    drawClashMarks(drawing, state);
}

void drawMapFitted(EditorState& state) {
    if (state.shown.mapFramed != (mapFrame(state) != 0)) {
        showResizedMap(state);
    } else {
        drawMap(state);
    }
}

void redrawPaletteRow(EditorState& state) {
    if (!state.mapWindowAvailable || !colourMode(state)) return;
    if (!state.shown.mapCurrent) {
        drawMap(state);
        return;
    }
    tk::Drawing drawing(mapCanvas);
    if (!drawing.open()) {
        report(Failure::DrawCharMap);
        state.shown.mapCurrent = false;
        return;
    }
    const CanvasSize size = mapCanvasSize(state);
    drawPaletteRow(drawing.raster(Box{0, size.height - paletteRowHeight, size.width, paletteRowHeight}), state);
}

void showResizedMap(EditorState& state) {
    if (!state.mapWindowAvailable) return;
    state.view.screenRoom = tk::screenArea();
    keepZoomOnScreen(state);
    const CanvasSize size = mapCanvasSize(state);
    const int width = size.width;
    const int height = size.height;
    state.shown.mapFramed = mapFrame(state) != 0;
    const CanvasSize inner = mapWindowSize(state, state.view.zoom);
    const tk::Point corner = cornerOnScreen(state, tk::windowOuterPosition(mapWindow), inner);
    tk::resizeWindow(mapWindow, corner.x, corner.y, inner.width, inner.height);
    tk::resizeWidget(mapCanvas, Box{0, 0, width, height});
    placePositionLine(state);
    drawMap(state);
    tk::showWindow(mapWindow);
    state.view.frameExtra = tk::windowFrameExtra(mapWindow);
}

void redrawMapCell(EditorState& state, tk::Point cell, bool outlined) {
    if (!state.mapWindowAvailable || !state.shown.mapCurrent) return;
    tk::Drawing drawing(mapCanvas);
    if (!drawing.open()) {
        report(Failure::DrawCharMap);
        state.shown.mapCurrent = false;
        return;
    }
    const Raster& canvas = drawing.raster(Box{});
    const ShownCells shown = shownCells(canvas, state);
    if (cell.x < 0 || cell.y < 0 || cell.x >= shown.columns || cell.y >= shown.rows) return;
    const int frame = mapFrame(state);
    const Box box{frame + mapCellSize * cell.x, frame + mapCellSize * cell.y, mapCellSize, mapCellSize};
    Raster& written = drawing.raster(box);
    renderOneCell(written, state, cell.x, cell.y);
    if (outlined) invertOutline(written, box);
}

void hideMapWindow() { tk::hideWindow(mapWindow); }

namespace {

// While typing, a press on a cell moves the text cursor there and paints
// nothing; keys type.
std::optional<StateChange> typingAction(EditorState& state, const tk::Event& event) {
    if (event.type == tk::CanvasEvent::KeyDown) {
        if (!state.view.typing) return StateChange{};
        return typingKey(state, event);
    }
    if (!state.view.typing || event.type != tk::CanvasEvent::LeftButtonDown) return std::nullopt;
    const int frame = mapFrame(state);
    const int x = mapCellUnder(event.pointer.x, frame);
    const int y = mapCellUnder(event.pointer.y, frame);
    if (x >= 0 && x < state.map.columns && y >= 0 && y < state.map.rows) placeTextCursor(state, x, y);
    return StateChange{};
}

StateChange paintOrPick(EditorState& state, const tk::Event& event) {
    if (event.type == tk::CanvasEvent::MiddleButtonDown) return pickCell(state, event.pointer);
    if (colourMode(state) && !strokeOpen(state)) {
        if (std::optional<StateChange> chosen = paletteChoice(state, event)) return *chosen;
    }
    if (std::optional<StateChange> typed = typingAction(state, event)) return *typed;
    const bool press = event.type == tk::CanvasEvent::LeftButtonDown;
    const bool move = event.type == tk::CanvasEvent::PointerMove && (event.buttons & tk::leftButton) != 0;
    if (!press && !move) {
        endStrokeOnRelease(state, event);
        return {};
    }
    if (state.view.typing) return {};
    // Plain paints codes alone: colours do not show there.
    const PaintTarget target = colourMode(state) ? state.screen.target : PaintTarget::Code;
    const std::uint8_t colour = paintingColour(state);
    const int frame = mapFrame(state);
    return {strokeTo(state, event, press, [&state, target, colour, frame](int x, int y) {
        return paintCell(state, mapCellUnder(x, frame), mapCellUnder(y, frame), target, colour);
    })};
}

// Whether the cell under the pointer changed; -1, -1 off the map.
bool notePointerCell(EditorState& state, const tk::Event& event) {
    using E = tk::CanvasEvent;
    if (event.type != E::PointerMove && event.type != E::PointerEnter && event.type != E::LeftButtonDown) return false;
    const int frame = mapFrame(state);
    const int x = event.pointer.x < 0 ? -1 : mapCellUnder(event.pointer.x, frame);
    const int y = event.pointer.y < 0 ? -1 : mapCellUnder(event.pointer.y, frame);
    const bool on = x >= 0 && x < state.map.columns && y >= 0 && y < state.map.rows;
    const tk::Point cell = on ? tk::Point{x, y} : tk::Point{-1, -1};
    if (cell.x == state.view.pointerCell.x && cell.y == state.view.pointerCell.y) return false;
    state.view.pointerCell = cell;
    return true;
}

}  // namespace

StateChange handleMapEvent(EditorState& state, const tk::Event& event) {
    StateChange change = paintOrPick(state, event);
    if (state.view.showPosition && notePointerCell(state, event)) change.positionLine = true;
    return change;
}
