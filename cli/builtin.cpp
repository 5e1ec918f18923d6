/*
 * Lists the built-in character sets or writes one of them out. One table ties each command-line
 * name to its caption and the model's value, and the listing, the lookup and the help text all
 * read it, so a new row reaches all three. runBuiltin loads the chosen set and leaves format
 * choice and saving to writeGlyphs.
 */
#include <algorithm>
#include <array>
#include <cstdio>

#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/streams.h"
#include "model/builtin_sets.h"

namespace {

struct NamedSet {
    std::string_view name;     // for the command line
    std::string_view caption;  // the editor's menu item
    model::BuiltIn which;
};

// In the order of the editor's "Charset" menu.
constexpr std::array<NamedSet, 8> sets{{
    {"cga", "IBM PC CGA", model::BuiltIn::IbmPcCga},
    {"cp866", "IBM PC 866", model::BuiltIn::IbmPc866},
    {"zxspectrum", "ZX Spectrum", model::BuiltIn::ZxSpectrum},
    {"zx80", "ZX80", model::BuiltIn::Zx80},
    {"jupiterace", "Jupiter Ace", model::BuiltIn::JupiterAce},
    {"c64", "C64 CAPS", model::BuiltIn::C64Caps},
    {"atari", "Atari XL", model::BuiltIn::AtariXl},
    {"microsha", "Microsha(USSR)", model::BuiltIn::Microsha},
}};

// Folds only A to Z, whatever the locale. Given both ends, std::equal also compares lengths, so
// "c6" does not match "c64".
bool sameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
    });
}

// Either column matches: "C64" and "c64 caps" find the same row. The pointer stays good, as the
// table is static.
const NamedSet* setNamed(std::string_view name) {
    const auto* found = std::find_if(sets.begin(), sets.end(), [name](const NamedSet& set) {
        return sameLetters(set.name, name) || sameLetters(set.caption, name);
    });
    return found == sets.end() ? nullptr : found;
}

}  // namespace

std::string builtinNames() {
    std::string names;
    for (const NamedSet& set : sets) names += (names.empty() ? "" : ", ") + std::string(set.name);
    return names;
}

ExitStatus runBuiltin(const BuiltinOptions& options) {
    if (options.list) {
        for (const NamedSet& set : sets) {
            // A string_view need not end in a zero byte, so its length goes along as the
            // precision, which printf takes as an int.
            std::printf("%-11.*s %.*s\n", static_cast<int>(set.name.size()), set.name.data(),
                        static_cast<int>(set.caption.size()), set.caption.data());
        }
        return ExitStatus::Done;
    }
    const NamedSet* named = setNamed(options.name);
    if (named == nullptr || options.out.output.empty()) {
        reportInput(options.name.empty() ? "builtin" : options.name,
                    named == nullptr ? "is no built-in set; --list names them" : "builtin needs -o OUT");
        return ExitStatus::Usage;
    }
    model::CharacterSet set;
    const model::Changed loaded = model::loadBuiltInSet(set, named->which);
    // The default range starts at code 0 and spans as many glyphs as the load changed: 96 of them
    // give 0 to 95.
    const auto last = static_cast<int>(loaded.glyphs.count()) - 1;
    return writeGlyphs(set, rangeOr(options.out.range, {0, last}), options.out.output, options.out, "raw", named->name);
}
