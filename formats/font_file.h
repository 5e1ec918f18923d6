#pragma once

// Raw font files: the row bytes of consecutive glyphs, 8 per glyph, with
// nothing before or after them.

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/files.h"
#include "model/changed.h"
#include "model/character_set.h"

namespace formats {

enum class FontRead {
    Read,
    BlankName,   // empty or only spaces: nothing is tried
    NoFile,      // missing, empty or a folder
    CannotOpen,  // there, but it cannot be opened
    ReadFailed,  // opened, but the read failed halfway
};

struct FontReadResult {
    FontRead status = FontRead::Read;
    model::Changed changed;  // the glyphs that took bytes of the file
};

// Reads the file into the set from the glyph firstCode on, clamped to the end
// of the set. A read that fails halfway leaves the set as it was.
FontReadResult readFontFile(const std::string& name, model::GlyphBytes& glyphs, int firstCode);

// Writes length bytes of the set from the glyph firstCode on; the caller
// keeps firstCode * 8 + length within the set.
files::WriteResult writeFontFile(const std::string& name, const model::GlyphBytes& glyphs, int firstCode,
                                 std::int32_t length);

// The leading part of a name up to and including its last "/"; empty when it
// has none. A backslash is an ordinary character of a name.
std::string directoryPart(const std::string& name);

// A name that does not end in the extension, in any mix of cases, gets it
// appended.
std::string withExtension(std::string name, std::string_view extension);

}  // namespace formats
