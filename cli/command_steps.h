#pragma once

// The steps the commands share: an input read and loaded, with its problems
// reported; glyphs written in the output's format.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/glyph_sets.h"

// Reads the file (or standard input for "-") into a set; reports a file that
// cannot be read or understood, and the reader's notes. from is a format name
// or empty; readOptions go to its reader. On a failure, failure says how
// grave: BadInput for the file, Usage for an option its format does not take.
std::optional<LoadedSet> loadInput(const std::string& name, const std::string& from, const OptionValues& readOptions,
                                   ExitStatus& failure, int at = 0);

// The range the options name, else the fallback.
model::GlyphRange rangeOr(const std::string& text, model::GlyphRange fallback);

// Writes the range of the set to the output in the format --to names, else
// the one the output's name chooses, else the input's. Reports what fails:
// a format that cannot be told is a usage error, a write that fails an output
// error.
ExitStatus writeGlyphs(const model::CharacterSet& set, model::GlyphRange range, const std::string& output,
                       const OutputOptions& options, const std::string& inputFormat, std::string_view inputName);

// The bytes writeGlyphs would write to the output, for a caller that writes
// many outputs at once; reports what fails as writeGlyphs does.
ExitStatus exportGlyphsFor(const model::CharacterSet& set, model::GlyphRange range, const std::string& output,
                           const OutputOptions& options, const std::string& inputFormat, std::string_view inputName,
                           std::vector<std::uint8_t>& bytes);
