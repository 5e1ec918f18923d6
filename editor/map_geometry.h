#pragma once

// Where things lie on the map canvas. In Plain it holds the cells alone; in
// a colour mode the cells sit inside the border's frame, with a row of the
// palette's colours under it.

#include <optional>

#include "editor/cell_geometry.h"
#include "editor/editor_state.h"
#include "model/colour_picture.h"
#include "toolkit/raster.h"

constexpr int paletteRowHeight = 16;
constexpr int paletteSwatches = 16;

// The border's width around the cells: 0 in Plain.
inline int mapFrame(const EditorState& state) { return model::showsColours(state.map.mode) ? model::borderPixels : 0; }

struct CanvasSize {
    int width = 0;
    int height = 0;
};

// The drawing area the map window needs for the map's size and mode.
inline CanvasSize mapCanvasSize(const EditorState& state) {
    const int frame = mapFrame(state);
    const int palette = frame == 0 ? 0 : paletteRowHeight;
    return {mapCellSize * state.map.columns + 2 * frame, mapCellSize * state.map.rows + 2 * frame + palette};
}

// The cell under a pointer coordinate of the canvas. Without a frame, the
// cell as Plain has always counted it (truncation toward zero); inside a
// frame, a coordinate on the border lies on no cell.
constexpr int mapCellUnder(int coordinate, int frame) {
    if (frame == 0) return cellUnder(coordinate, mapCellSize);
    return coordinate < frame ? -1 : (coordinate - frame) / mapCellSize;
}

// The box of swatch index of the palette row.
inline Box swatchBox(const EditorState& state, int index) {
    const CanvasSize size = mapCanvasSize(state);
    const int width = size.width / paletteSwatches;
    return Box{width * index, size.height - paletteRowHeight, width, paletteRowHeight};
}

// The swatch under a point of the canvas, if it lies on the palette row.
inline std::optional<int> swatchUnder(const EditorState& state, tk::Point at) {
    if (mapFrame(state) == 0) return std::nullopt;
    const CanvasSize size = mapCanvasSize(state);
    const int width = size.width / paletteSwatches;
    if (at.y < size.height - paletteRowHeight || at.y >= size.height || at.x < 0) return std::nullopt;
    const int index = at.x / width;
    if (index >= paletteSwatches) return std::nullopt;
    return index;
}

// The line under the map that names the cell under the pointer.
constexpr int positionLineHeight = 20;
constexpr int largestZoom = 4;

// The map window's inner size at a zoom: the canvas enlarged, and the
// position line under it when it is shown.
inline CanvasSize mapWindowSize(const EditorState& state, int zoom) {
    const CanvasSize canvas = mapCanvasSize(state);
    return {canvas.width * zoom, canvas.height * zoom + (state.view.showPosition ? positionLineHeight : 0)};
}

// Whether the map window at that zoom, frame included, fits on the screen.
inline bool zoomFits(const EditorState& state, int zoom) {
    if (zoom == 1) return true;
    const CanvasSize inner = mapWindowSize(state, zoom);
    const Box room = state.view.screenRoom;
    return inner.width + state.view.frameExtra.x <= room.width && inner.height + state.view.frameExtra.y <= room.height;
}
