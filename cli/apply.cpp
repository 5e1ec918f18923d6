/*
 * Loads a character set, transforms a range of its glyphs in memory and writes the result,
 * returning early with a failure status when there is no output name or no set.
 */
#include <algorithm>

#include "cli/arguments.h"
#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/streams.h"

ExitStatus runApply(const ApplyOptions& options) {
    if (options.out.output.empty()) {
        reportInput(options.input, "apply needs -o OUT");
        return ExitStatus::Usage;
    }
    ExitStatus failure = ExitStatus::BadInput;
    std::optional<LoadedSet> loaded = loadInput(options.input, options.out.from, options.out.readOptions, failure);
    if (!loaded) return failure;
    const model::GlyphRange range = rangeOr(options.out.range, loaded->filled);
    const std::vector<model::GlyphTransform> transforms =
        parseTransforms(options.operations).value_or(std::vector<model::GlyphTransform>{});
    // Each transform works on the result of the one before, so the order of the list matters.
    for (model::GlyphTransform transform : transforms) {
        model::transformGlyphs(loaded->set.glyphs, range, transform);
    }
    // The output holds what the input held, and the glyphs transformed.
    const model::GlyphRange written{std::min(range.first, loaded->filled.first),
                                    std::max(range.last, loaded->filled.last)};
    // With 0-127 filled and 200-210 transformed, the written range is 0-210, the gap included.
    return writeGlyphs(loaded->set, written, options.out.output, options.out, loaded->format, options.input);
}
