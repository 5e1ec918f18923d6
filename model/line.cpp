/*
 * Steps from pixel to pixel with one integer error term.
 */
#include "model/line.h"

#include <algorithm>
#include <cstdlib>

namespace model {

std::vector<Point> lineAfter(Point from, Point to) {
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    std::vector<Point> points;
    if (from == to) {
        points.push_back(to);
        return points;
    }
    points.reserve(static_cast<std::size_t>(std::max(dx, -dy)));
    int error = dx + dy;
    Point at = from;
    while (!(at == to)) {
        // Both tests use the error from before either step, so one pass can move along both axes:
        // (0, 0) to (3, 1) gives (1, 0), (2, 1), (3, 1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.y += stepY;
        }
        points.push_back(at);
    }
    return points;
}

}  // namespace model
