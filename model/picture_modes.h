#pragma once

// The colours of the cells in each screen mode (see picture_cells.h).

#include <vector>

#include "model/picture_cells.h"

namespace model {

ModePlan planPlain(const std::vector<PictureCell>& cells);
ModePlan planHires(const std::vector<PictureCell>& cells, const Shades& shades);
ModePlan planMulticolour(const std::vector<PictureCell>& cells, const Shades& shades);
ModePlan planExtendedBackground(const std::vector<PictureCell>& cells, const Shades& shades);
ModePlan planZx(const std::vector<PictureCell>& cells, const Shades& shades);

}  // namespace model
