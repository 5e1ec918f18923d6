#pragma once

// The parts of a file name, by one rule for the editor and tessery-cli: "/"
// separates folders, a backslash is an ordinary character.

#include <string>
#include <string_view>

// The part after the last "/".
std::string_view baseName(std::string_view path);
// The last "." of the base name and what follows it, empty for none; a
// leading dot makes a hidden name, not an extension.
std::string_view extensionOf(std::string_view path);
// The base name without its extension.
std::string_view stemOf(std::string_view path);
std::string lowerCase(std::string_view text);
// Whether the base name, in any case, matches a pattern "*.psf.gz": it ends
// in what follows the "*" and has more before it.
bool matchesPattern(std::string_view path, std::string_view pattern);
