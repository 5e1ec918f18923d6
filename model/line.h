#pragma once

// The straight line between two positions of a stroke, so that a stroke
// whose moves arrive far apart paints every pixel of its path.

#include <vector>

namespace model {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The points of the line from `from` to `to` in steps of one pixel along the
// longer axis (Bresenham): `from` left out, since it was painted when it
// arrived, and `to` included; just `to` when the two coincide.
std::vector<Point> lineAfter(Point from, Point to);

}  // namespace model
