#pragma once

// The project file (.tessery): a JSON text a person can read and diff,
// whose layout formats/README.md describes.

#include <cstdint>
#include <span>
#include <string>

#include "formats/glyph_data.h"
#include "formats/outcome.h"
#include "formats/project_data.h"

// Whether the bytes begin as a project file does: a JSON object whose first
// member is "format": "tessery project".
bool looksLikeProject(std::span<const std::uint8_t> bytes);

// The project, or a problem (BadContent) that names the place: the line and
// column where the JSON is cut or broken, or the member that is missing or
// out of range, with its value.
formats::Outcome<Project> parseProject(std::span<const std::uint8_t> bytes);

std::string projectText(const Project& project);

// The registry row's reader: a project's glyphs.
formats::Outcome<GlyphsRead> readProjectGlyphs(std::span<const std::uint8_t> bytes);
