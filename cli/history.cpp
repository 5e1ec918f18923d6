/*
 * Lists the kept versions of a file or brings one of them back. The versions are looked up in the
 * store under the name derived from the file, and the restore number decides which of the two
 * happens: 0 lists, anything higher restores. The listing numbers versions from 1 in the order of
 * the lookup, and restoring counts in the same way, so both must go on using the same vector
 * order.
 */
#include <cstdio>
#include <string>

#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/streams.h"
#include "formats/save_keeping.h"

namespace {

// What the version reads as with the registry's rule for the file's name:
// its format and how many glyphs it holds.
std::string whatItIs(const std::string& store, const versions::Version& version, const std::string& file) {
    // A version that cannot be read or holds no glyphs yields its problem as the description, so
    // one bad version does not stop the listing of the others.
    const formats::Outcome<std::vector<std::uint8_t>> bytes = versions::readVersion(store, version);
    if (!bytes.ok()) return bytes.problem().text;
    const formats::Outcome<LoadedSet> loaded = loadGlyphs(bytes.value(), file, nullptr, ReadSettings{}, 0);
    if (!loaded.ok()) return "no glyphs: " + loaded.problem().text;
    const model::GlyphRange filled = loaded.value().filled;
    // Both ends of the range count, so codes 65 to 67 are 3 glyphs.
    const int count = filled.last - filled.first + 1;
    return loaded.value().format + ", " + std::to_string(count) + (count == 1 ? " glyph" : " glyphs");
}

ExitStatus listVersions(const HistoryOptions& options, const std::string& store,
                        const std::vector<versions::Version>& kept) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // The size is cast to match %llu, whatever integer type the field has.
        std::printf("%zu  %s  %llu bytes  %s\n", i + 1, versions::keptAtText(kept[i].keptAt).c_str(),
                    static_cast<unsigned long long>(kept[i].size), whatItIs(store, kept[i], options.file).c_str());
    }
    return ExitStatus::Done;
}

// Expects a restore number of at least 1, which runHistory ensures; with 0 the index below would
// wrap around.
ExitStatus restoreVersion(const HistoryOptions& options, const std::string& store,
                          const std::vector<versions::Version>& kept) {
    if (options.restore > kept.size()) {
        reportInput(options.file, "has " + std::to_string(kept.size()) + " kept versions, no version " +
                                      std::to_string(options.restore));
        return ExitStatus::Usage;
    }
    // The version is read completely before the output is opened. The output may be the file
    // itself, and a failed read must leave that as it was.
    formats::Outcome<std::vector<std::uint8_t>> bytes = versions::readVersion(store, kept[options.restore - 1]);
    if (!bytes.ok()) {
        reportInput(options.file, "version " + std::to_string(options.restore) + " " + bytes.problem().text);
        return ExitStatus::BadInput;
    }
    // Without an output name the restored version replaces the file's present content.
    const std::string output = options.output.empty() ? options.file : options.output;
    if (const formats::Outcome<void> written = writeOutput(output, bytes.value()); !written.ok()) {
        reportOutput(written.problem());
        return ExitStatus::BadOutput;
    }
    return ExitStatus::Done;
}

}  // namespace

ExitStatus runHistory(const HistoryOptions& options) {
    const std::string store = versions::storeFolder();
    // An empty folder name means there is no store. It is treated as having no versions, and the
    // message below then leaves out the folder.
    const std::vector<versions::Version> kept = store.empty()
                                                    ? std::vector<versions::Version>{}
                                                    : versions::versionsOf(store, versions::keptName(options.file));
    if (kept.empty()) {
        reportInput(options.file, "has no kept versions" + (store.empty() ? std::string() : " in " + store));
        // Having nothing to list is a valid answer, but asking for a version that cannot exist is
        // a wrong request.
        return options.restore > 0 ? ExitStatus::Usage : ExitStatus::Done;
    }
    return options.restore > 0 ? restoreVersion(options, store, kept) : listVersions(options, store, kept);
}
