#pragma once

// The cell under a pointer coordinate: the coordinate divided by the cell
// size as a real number and truncated toward zero, so -15..-1 give 0 and
// -16 gives -1 for 16-pixel cells. C++ integer division truncates the same way.
constexpr int cellUnder(int coordinate, int cellSize) { return coordinate / cellSize; }

constexpr int gridCellSize = 16;
constexpr int editorCellSize = 16;
constexpr int mapCellSize = 8;
