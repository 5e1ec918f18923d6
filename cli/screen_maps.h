#pragma once

#include <optional>
#include <string>

#include "model/screen_map.h"

// Reads a map file (or standard input for "-") of one byte per cell, the top
// row first, at the size "CxR"; a short file fills the leading cells and the
// others hold code 0. Reports a file that cannot be read.
std::optional<model::ScreenMap> loadMap(const std::string& name, const std::string& size);
