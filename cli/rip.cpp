/*
 * Copies eight-byte glyphs out of a binary, from a byte offset on, into a fresh set and writes
 * that set raw. The input is read first, then the offset is checked against its size and the count
 * cut to what is there. Asking for too many glyphs is only reported; an offset with no whole glyph
 * after it ends the run.
 */
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/binary_input.h"
#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/streams.h"
#include "model/set_finder.h"

namespace {

constexpr std::size_t rowsOfGlyph = 8;

std::string namesOf(const std::vector<Binary>& binaries) {
    std::string names;
    for (const Binary& binary : binaries) names += (names.empty() ? "" : ", ") + binary.file;
    return names;
}

}  // namespace

ExitStatus runRip(const RipOptions& options) {
    ExitStatus failure = ExitStatus::BadInput;
    const std::optional<std::vector<Binary>> binaries = readBinaries(options.input, options.file, failure);
    if (!binaries) return failure;
    if (isDiskImage(options.input, options.file) && options.file.empty()) {
        reportInput(options.input, "is a disk image; name the file to rip from with --file: " + namesOf(*binaries));
        return ExitStatus::Usage;
    }
    const std::vector<std::uint8_t>& bytes = binaries->front().bytes;
    const std::size_t offset = parseOffset(options.offset).value_or(0);
    // The size is compared first, so the unsigned subtraction cannot wrap. In 20 bytes, offset 12
    // leaves one glyph, and 13 is refused.
    if (offset > bytes.size() || bytes.size() - offset < rowsOfGlyph) {
        reportInput(options.input, "--offset " + options.offset + " leaves no whole glyph before the end of the " +
                                       std::to_string(bytes.size()) + " bytes");
        return ExitStatus::BadInput;
    }
    // Rounds down: 20 bytes from offset 3 leave 17, which is two glyphs and an ignored byte.
    const std::size_t whole = (bytes.size() - offset) / rowsOfGlyph;
    const std::size_t count = std::min(whole, static_cast<std::size_t>(options.count));
    if (count < static_cast<std::size_t>(options.count)) {
        reportInput(options.input, "only " + std::to_string(count) + " glyphs lie between --offset " + options.offset +
                                       " and the end; those are written");
    }
    model::CharacterSet set;
    model::glyphsAt(bytes, offset, options.lsbFirst ? model::BitOrder::LsbFirst : model::BitOrder::MsbFirst,
                    options.invert, std::span(set.glyphs).first(count * rowsOfGlyph));
    return writeGlyphs(set, {0, static_cast<int>(count) - 1}, options.out.output, options.out, "raw", options.input);
}
