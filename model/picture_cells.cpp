/*
 * Cuts a picture of matched shades into cells of 8 x 8 pixels, tallies the shades in each, and
 * passes the cells to the planner of a screen mode. The tallies made by pictureCells are what
 * shadesByUse and mostCommonShade read, the one over the whole picture and the other within a
 * cell, so neither goes back to the pixels.
 */
#include "model/picture_cells.h"

#include <algorithm>
#include <bit>

#include "model/picture_modes.h"

namespace model {

std::vector<PictureCell> pictureCells(const MatchedPicture& picture) {
    const int columns = picture.width / 8;
    const int rows = picture.height / 8;
    std::vector<PictureCell> cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // With 40 columns, pixel (17, 9) falls in cell 1 * 40 + 2 = 42, at place 1 * 8 + 1 = 9
            // within it. Sides that are not multiples of 8 would give indices past the last cell.
            const int index = y / 8 * columns + x / 8;
            PictureCell& cell = cells[static_cast<std::size_t>(index)];
            const std::uint8_t shade =
                picture.shades[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                               static_cast<std::size_t>(x)];
            cell.shades[static_cast<std::size_t>(y % 8 * 8 + x % 8)] = shade;
            ++cell.counts[shade];
            cell.present |= static_cast<std::uint16_t>(1u << shade);
            // The left pixel of the pair is already stored, as x runs upwards.
            if (x % 2 == 1 && cell.shades[static_cast<std::size_t>(y % 8 * 8 + x % 8 - 1)] != shade) {
                cell.pairedPixels = false;
            }
        }
    }
    return cells;
}

void addColouring(CellPlan& plan, const CellColouring& colouring) {
    // A colouring beyond the array's four places is dropped without notice.
    if (plan.count < static_cast<int>(plan.colourings.size()))
        plan.colourings[static_cast<std::size_t>(plan.count++)] = colouring;
}

std::vector<int> shadesByUse(const std::vector<PictureCell>& cells, const Shades& shades) {
    std::array<long, shadeCount> totals{};
    for (const PictureCell& cell : cells) {
        for (std::size_t s = 0; s < shadeCount; ++s) totals[s] += cell.counts[s];
    }
    std::vector<int> order;
    for (int s = 0; s < shadeCount; ++s) {
        if (shades.available & (1u << s)) order.push_back(s);
    }
    // Stable, so shades used equally often stay in order of their number.
    std::stable_sort(order.begin(), order.end(), [&totals](int a, int b) {
        return totals[static_cast<std::size_t>(a)] > totals[static_cast<std::size_t>(b)];
    });
    return order;
}

int mostCommonShade(const PictureCell& cell, std::uint16_t allowed) {
    int best = -1;
    for (int s = 0; s < shadeCount; ++s) {
        if (!(cell.present & allowed & (1u << s))) continue;
        // Strictly greater, so the lowest shade number wins a tie.
        if (best < 0 || cell.counts[static_cast<std::size_t>(s)] > cell.counts[static_cast<std::size_t>(best)])
            best = s;
    }
    return best;
}

ModePlan planCells(ScreenMode mode, const std::vector<PictureCell>& cells, const Shades& shades) {
    switch (mode) {
        case ScreenMode::Plain: return planPlain(cells);
        case ScreenMode::C64Multicolour: return planMulticolour(cells, shades);
        case ScreenMode::C64ExtendedBackground: return planExtendedBackground(cells, shades);
        case ScreenMode::ZxAttributes: return planZx(cells, shades);
        default: return planHires(cells, shades);
    }
}

}  // namespace model
