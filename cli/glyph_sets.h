#pragma once

// Inputs read into a set of 256 glyphs, as the editor's loads place them,
// and runs of the set's glyphs written in a format.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format_registry.h"
#include "formats/project_data.h"
#include "model/character_set.h"
#include "model/range.h"

struct LoadedSet {
    model::CharacterSet set;           // glyphs the input did not reach are blank
    model::GlyphRange filled;          // the codes the input wrote
    std::string format;                // what it was read as: "raw", "psf2", "bdf"...
    bool cutOutsideCell = false;       // set pixels of a BDF glyph fell outside the cell
    std::vector<std::string> notes{};  // the reader's sentences for the user, as a short last glyph
    std::optional<Project> project{};  // the whole project, where the input is a project file
};

// Reads the content, in the format asked for or else the detected one, into
// a blank set from the code at on, clamped to the end of the set; a short
// raw file fills only what it has. A problem names the file.
formats::Outcome<LoadedSet> loadGlyphs(std::span<const std::uint8_t> content, std::string_view fileName,
                                       const FileFormat* from, int at);

// What an export takes besides the glyphs; the colours are 0xRRGGBB, those
// not given are the set's.
struct ExportSettings {
    std::optional<std::uint32_t> ink;
    std::optional<std::uint32_t> paper;
    int scale = 1;
    std::string name = "charset";
};

// The range of the set as a format's writer takes it; it refers to the set
// and the settings' name.
ExportInput exportInputOf(const model::CharacterSet& set, model::GlyphRange range, const ExportSettings& settings);
