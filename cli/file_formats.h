#pragma once

// Where tessery-cli writes an input's output in --out-dir.

#include <string>
#include <string_view>

#include "formats/format_registry.h"

// The input's base name with its extension replaced by the format's; a
// packed input's name loses its ".gz" first.
std::string nameInFolder(const std::string& folder, std::string_view input, const FileFormat& format);
