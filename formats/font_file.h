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

// Reads the file into the set from the glyph firstCode on, clamped to the end
// of the set; the value is the glyphs that took bytes of the file. A blank
// name (empty or only spaces) is not tried (BlankName); a missing or empty
// file or a folder is NoFile, else CannotOpen or ReadFailed. A read that
// fails halfway leaves the set as it was.
Outcome<model::Changed> readFontFile(const std::string& name, model::GlyphBytes& glyphs, int firstCode);

// Writes length bytes of the set from the glyph firstCode on; the caller
// keeps firstCode * 8 + length within the set.
Outcome<void> writeFontFile(const std::string& name, const model::GlyphBytes& glyphs, int firstCode,
                            std::int32_t length);

// The leading part of a name up to and including its last "/"; empty when it
// has none. A backslash is an ordinary character of a name.
std::string directoryPart(const std::string& name);

// A name that does not end in the extension, in any mix of cases, gets it
// appended.
std::string withExtension(std::string name, std::string_view extension);

}  // namespace formats
