/*
 * Keeps the clashes of a conversion visible on the map for as long as the cells concerned stay
 * unchanged. clashMarksOf copies each clashing cell's code and colour at conversion time.
 * heldClashMarks compares that copy with the present map and does not edit it, so a cell that gets
 * its old values back can pass again; drawClashMarks draws what passes.
 */
#include "editor/clash_view.h"

#include "editor/cell_geometry.h"
#include "editor/map_geometry.h"

ClashMarks clashMarksOf(const model::Conversion& conversion) {
    ClashMarks marks{conversion.map.mode, conversion.map.columns, conversion.map.rows, {}};
    for (const model::Clash& clash : conversion.clashes) {
        marks.cells.push_back({clash.column, clash.row, model::mapCell(conversion.map, clash.column, clash.row),
                               model::mapColour(conversion.map, clash.column, clash.row)});
    }
    return marks;
}

std::vector<ClashMark> heldClashMarks(const EditorState& state) {
    const ClashMarks& marks = state.clashMarks;
    // Tested before any cell is read: a recorded column or row may lie outside a map of another
    // size.
    if (marks.mode != state.map.mode || marks.columns != state.map.columns || marks.rows != state.map.rows) return {};
    std::vector<ClashMark> held;
    for (const ClashMark& mark : marks.cells) {
        if (model::mapCell(state.map, mark.column, mark.row) != mark.code) continue;
        // A colour byte counts only in a mode that shows colours; in the others the code alone
        // decides.
        if (model::showsColours(state.map.mode) && model::mapColour(state.map, mark.column, mark.row) != mark.colour) {
            continue;
        }
        held.push_back(mark);
    }
    return held;
}

void drawClashMarks(tk::Drawing& drawing, const EditorState& state) {
    constexpr Pixel red = 0xFFFF0000;
    constexpr Pixel white = 0xFFFFFFFF;
    const int frame = mapFrame(state);
    for (const ClashMark& mark : heldClashMarks(state)) {
        const int left = frame + mapCellSize * mark.column;
        const int top = frame + mapCellSize * mark.row;
        Raster& canvas = drawing.raster(Box{left, top, mapCellSize, mapCellSize});
        // A cell that does not fit whole on the canvas is skipped, because the loops below write
        // into its rows without a bounds test.
        if (left + mapCellSize > canvas.width || top + mapCellSize > canvas.height) continue;
        for (int y = top; y < top + mapCellSize; ++y) {
            for (int x = left; x < left + mapCellSize; ++x) {
                const bool edge = y == top || y == top + mapCellSize - 1 || x == left || x == left + mapCellSize - 1;
                if (edge) canvas.row(y)[x] = (x + y) % 2 == 0 ? red : white;
            }
        }
    }
}
