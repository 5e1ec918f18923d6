#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/glyph_data.h"
#include "formats/outcome.h"

// The numbers of a text, in order, as glyph row bytes: eight per glyph, the
// missing rows of the last glyph 0, and a note saying so. Reads every number
// written in C, assembler or BASIC notation (numberValue). Other words
// (labels, names, mnemonics) are ignored, and so are comments, so that the
// code in a line's comment does not count: ';' and '//' to the end of the
// line, '/* ... */', and a line whose first non-blank character is '#' (C
// preprocessor lines) unless the '#' leads a Z80 hex number; and so is what
// stands in square brackets, a C array's sizes (font[256][8]). A directive
// (org, .org, *=, processor, equ, !to...) is skipped with its operand. Where
// the text has a C initializer (= { ... }), only the numbers of its innermost
// braces count, those holding a name (a struct's fields) only where no other
// braces hold numbers. In a BASIC listing (a line "10 DATA ...") the line
// numbers do not count and, in a numbered line, only the numbers of its DATA.
// A number over 255 fails; so does a text without numbers.
formats::Outcome<GlyphsRead> parseGlyphNumbers(std::string_view text);
