/*
 * Compares two glyph sets code by code and prints a line for each code that differs: the code, the
 * first set's rows in hex, a bar, then the second's. The exit status carries the verdict, so a
 * script can tell equal sets from different ones without parsing the output. Loading comes first,
 * and a failure there ends the run before any glyph is printed.
 */
#include <algorithm>
#include <cstdio>

#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/streams.h"

namespace {

void printRows(const model::GlyphBytes& glyphs, int code) {
    for (int row = 0; row < model::glyphRows; ++row) std::printf(" %02X", model::glyphRow(glyphs, code, row));
}

}  // namespace

// Both inputs are compared as the 256-glyph sets they load into, so a glyph
// that one file lacks counts as blank.
ExitStatus runDiff(const DiffOptions& options) {
    if (options.first == "-" && options.second == "-") {
        reportInput(options.first, "can be only one of the two inputs");
        return ExitStatus::Usage;
    }
    ExitStatus firstFailure = ExitStatus::BadInput;
    ExitStatus secondFailure = ExitStatus::BadInput;
    // The second input is loaded even when the first fails, so the status can weigh both: Usage
    // (2) against BadInput (3) ends as BadInput.
    const std::optional<LoadedSet> first = loadInput(options.first, options.from, options.readOptions, firstFailure);
    const std::optional<LoadedSet> second = loadInput(options.second, options.from, options.readOptions, secondFailure);
    if (!first || !second)
        return graver(first ? ExitStatus::Done : firstFailure, second ? ExitStatus::Done : secondFailure);
    const model::GlyphRange range = rangeOr(options.range, {0, model::glyphCount - 1});
    bool differ = false;
    for (int code = range.first; code <= range.last; ++code) {
        const auto start = static_cast<std::ptrdiff_t>(model::glyphOffset(code));
        if (std::equal(first->set.glyphs.begin() + start, first->set.glyphs.begin() + start + model::glyphRows,
                       second->set.glyphs.begin() + start)) {
            continue;
        }
        differ = true;
        std::printf("%d:", code);
        printRows(first->set.glyphs, code);
        std::printf(" |");
        printRows(second->set.glyphs, code);
        std::printf("\n");
    }
    return differ ? ExitStatus::Differences : ExitStatus::Done;
}
