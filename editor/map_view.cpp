#include "editor/map_view.h"

#include <algorithm>
#include <array>

#include "editor/cell_geometry.h"
#include "editor/handles.h"
#include "editor/messages.h"
#include "editor/row_patterns.h"
#include "editor/stroke.h"
#include "model/map_picture.h"

namespace {

// Writes each glyph row of each cell as one span of eight pixels, clipped
// to the canvas.
void renderMap(Raster& canvas, const EditorState& state) {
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

// The glyphs a redraw looks for, as a table by code; a painting move has one.
struct SoughtGlyphs {
    std::array<bool, model::glyphCount> sought{};
    int count = 0;
    std::int32_t last = 0;
};

SoughtGlyphs soughtGlyphs(const model::GlyphSet& glyphs) {
    SoughtGlyphs found;
    for (int code = 0; code < model::glyphCount; ++code) {
        if (!glyphs.test(static_cast<std::size_t>(code))) continue;
        found.sought[static_cast<std::size_t>(code)] = true;
        ++found.count;
        found.last = code;
    }
    return found;
}

// Whether a cell of the column's first rows shows one of the glyphs. Asked
// of every column on every painting move; one glyph is compared with four
// cells at a time, four lanes that the compiler turns into one vector.
bool columnShows(const model::ScreenMap& map, int x, int rows, const SoughtGlyphs& glyphs) {
    const std::int32_t* cells = &map.cells[static_cast<std::size_t>(x) * model::mapMaxRows];
    if (glyphs.count != 1) {
        return std::any_of(cells, cells + rows,
                           [&](std::int32_t cell) { return glyphs.sought[static_cast<std::size_t>(cell & 0xFF)]; });
    }
    constexpr int lanes = 4;
    std::array<int, lanes> found{};
    int y = 0;
    for (; y + lanes <= rows; y += lanes) {
        for (int lane = 0; lane < lanes; ++lane) {
            found[static_cast<std::size_t>(lane)] |= static_cast<int>((cells[y + lane] & 0xFF) == glyphs.last);
        }
    }
    int any = found[0] | found[1] | found[2] | found[3];
    for (; y < rows; ++y) any |= static_cast<int>((cells[y] & 0xFF) == glyphs.last);
    return any != 0;
}

// Renders the visible cells that show one of the given glyphs, looking
// through the cells column by column, as the map holds them.
void renderMapCellsShowing(tk::Drawing& drawing, const EditorState& state, const model::GlyphSet& glyphs) {
    const SoughtGlyphs sought = soughtGlyphs(glyphs);
    // An empty box: only the canvas's size is read here.
    const Raster& canvas = drawing.raster(Box{});
    const int columns = std::min(state.map.columns, canvas.width / mapCellSize);
    const int rows = std::min(state.map.rows, canvas.height / mapCellSize);
    for (int x = 0; x < columns; ++x) {
        if (!columnShows(state.map, x, rows, sought)) continue;
        for (int y = 0; y < rows; ++y) {
            const int code = model::mapCell(state.map, x, y) & 0xFF;
            if (!sought.sought[static_cast<std::size_t>(code)]) continue;
            Raster& written = drawing.raster(Box{mapCellSize * x, mapCellSize * y, mapCellSize, mapCellSize});
            renderMapCell(written, state, x, y, code);
        }
    }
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
    tk::createCanvas(mapWindow, mapCanvas, Box{0, 0, 640, 400}, tk::CanvasOptions{false, false});
    state.mapWindowAvailable = true;
}

void drawMap(EditorState& state) {
    if (!state.mapWindowAvailable) return;
    state.shown.mapCurrent = false;
    {
        tk::Drawing drawing(mapCanvas);
        if (!drawing.open()) {
            report(Failure::DrawCharMap);
            return;
        }
        renderMap(drawing.raster(), state);
    }
    state.shown.mapCurrent = true;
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
}

void showResizedMap(EditorState& state) {
    if (!state.mapWindowAvailable) return;
    const int width = mapCellSize * state.map.columns;
    const int height = mapCellSize * state.map.rows;
    const tk::Point corner = tk::windowOuterPosition(mapWindow);
    tk::resizeWindow(mapWindow, corner.x, corner.y, width, height);
    tk::resizeWidget(mapCanvas, Box{0, 0, width, height});
    drawMap(state);
    tk::showWindow(mapWindow);
}

void hideMapWindow() { tk::hideWindow(mapWindow); }

model::Changed handleMapEvent(EditorState& state, const tk::Event& event) {
    const bool press = event.type == tk::CanvasEvent::LeftButtonDown;
    const bool move = event.type == tk::CanvasEvent::PointerMove && (event.buttons & tk::leftButton) != 0;
    if (!press && !move) {
        endStrokeOnRelease(state, event);
        return model::nothing();
    }
    const std::uint8_t code = state.currentCode;
    return strokeTo(state, event, press, [&state, code](int x, int y) {
        return model::paintMapCell(state.map, cellUnder(x, mapCellSize), cellUnder(y, mapCellSize), code);
    });
}
