/*
 * Finds the registered format that a name, a content or an export choice belongs to, and runs that
 * format's reader or writer. The searches go through the rows of fileFormats() in order, so the
 * earlier row wins where two match the same test. A read passes from readContent to readFound,
 * which hands the bytes to readAs or sends them through readUnpacked and back to itself. An import
 * adds the demand for a family and puts the file's name on a problem. The format pointers returned
 * point at the registered rows themselves, not at copies.
 */
#include "formats/format_registry.h"

#include <algorithm>

#include "formats/content_signatures.h"
#include "formats/file_names.h"
#include "formats/gzip.h"

namespace {

// "*.prg" gives ".prg". A pattern without a star comes back whole, because npos + 1 wraps round to
// 0.
std::string_view endingOf(std::string_view pattern) { return pattern.substr(pattern.find('*') + 1); }

// The comparison is exact, so callers pass the extension in lower case and with its dot.
bool claims(const FileFormat& format, std::string_view extension) {
    return std::any_of(format.exportPatterns.begin(), format.exportPatterns.end(),
                       [extension](std::string_view pattern) { return endingOf(pattern) == extension; });
}

bool matchesName(const FileFormat& format, std::string_view fileName) {
    return std::any_of(format.patterns.begin(), format.patterns.end(),
                       [fileName](std::string_view pattern) { return matchesPattern(fileName, pattern); });
}

// A template because the rows come as the span of every format or as the vector of those the
// export dialog shows.
template <typename Rows>
const FileFormat* claimantOf(const Rows& rows, std::string_view extension) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [extension](const FileFormat* format) { return claims(*format, extension); });
    return found == rows.end() ? nullptr : *found;
}

// The format's patterns after those of its family's earlier formats, each
// once.
void appendPatterns(std::string& patterns, const FileFormat& format) {
    for (std::string_view pattern : format.patterns) {
        // The spaces on both sides make the search match whole patterns: without them "*.psf"
        // would be found inside "*.psf.gz" and left out.
        if ((" " + patterns + " ").find(" " + std::string(pattern) + " ") != std::string::npos) continue;
        if (!patterns.empty()) patterns += ' ';
        patterns += pattern;
    }
}

}  // namespace

// Only the name asked for is lowered, so a row's name and aliases have to be registered in lower
// case to be found.
const FileFormat* formatNamed(std::string_view name) {
    const std::string lower = lowerCase(name);
    for (const FileFormat* format : fileFormats()) {
        if (format->name == lower) return format;
        if (std::find(format->aliases.begin(), format->aliases.end(), lower) != format->aliases.end()) return format;
    }
    return nullptr;
}

const FileFormat& rawFormat() {
    // Looked up once, on the first call. The result is dereferenced unchecked, so a row named
    // "raw" must stay registered: detectFormat and formatOfName fall back on it.
    static const FileFormat& raw = *formatNamed("raw");
    return raw;
}

std::string formatNames() {
    std::string names;
    for (const FileFormat* format : fileFormats()) names += (names.empty() ? "" : ", ") + std::string(format->name);
    return names;
}

std::vector<const FormatOption*> formatOptions() {
    std::vector<const FormatOption*> options;
    for (const FileFormat* format : fileFormats()) {
        for (const FormatOption& option : format->options) {
            // Where two formats have an option of the same name, the one registered first stands
            // for both. The pointers lead into the rows' own option lists.
            if (std::none_of(options.begin(), options.end(),
                             [&option](const FormatOption* known) { return known->name == option.name; })) {
                options.push_back(&option);
            }
        }
    }
    return options;
}

// The format needs at least one pattern, as front() of an empty list is undefined.
std::string_view defaultEnding(const FileFormat& format) { return endingOf(format.patterns.front()); }

std::vector<const FileFormat*> exportFormats() {
    std::vector<const FileFormat*> shown;
    for (const FileFormat* format : fileFormats()) {
        // A format without a label stays out of the dialog. The position in this list is the
        // filterIndex that chooseExportFormat takes, so both have to use the same list.
        if (!format->label.empty()) shown.push_back(format);
    }
    return shown;
}

std::string exportFilterOf(const FileFormat& format) {
    return std::string(format.label) + " (" + std::string(format.patterns.front()) + ")";
}

std::vector<std::string> importFilters() {
    // The two lists run in parallel: patterns[i] holds the patterns of families[i].
    std::vector<std::string_view> families;
    std::vector<std::string> patterns;
    for (const FileFormat* format : fileFormats()) {
        if (format->family.empty()) continue;
        const auto family = std::find(families.begin(), families.end(), format->family);
        // Taken before push_back, which may invalidate the iterator. For a new family it equals
        // the old size, which is the place the new entry gets.
        const auto index = static_cast<std::size_t>(family - families.begin());
        if (family == families.end()) {
            families.push_back(format->family);
            patterns.emplace_back();
        }
        appendPatterns(patterns[index], *format);
    }
    std::vector<std::string> filters;
    for (std::size_t i = 0; i < families.size(); ++i) {
        filters.push_back(std::string(families[i]) + " (" + patterns[i] + ")");
    }
    filters.emplace_back("All files (*)");
    return filters;
}

const FileFormat& detectFormat(std::span<const std::uint8_t> content, std::string_view fileName) {
    // Two separate passes, so that a content test in a late row still beats a name match in an
    // early one.
    for (const FileFormat* format : fileFormats()) {
        if (format->accepts != nullptr && format->accepts(content)) return *format;
    }
    for (const FileFormat* format : fileFormats()) {
        if (matchesName(*format, fileName)) return *format;
    }
    return rawFormat();
}

std::string_view knownAs(const FileFormat& format, std::span<const std::uint8_t> content) {
    return format.variantOf != nullptr ? format.variantOf(content) : format.name;
}

namespace {

const FileFormat* acceptingFormat(std::span<const std::uint8_t> content) {
    for (const FileFormat* format : fileFormats()) {
        if (format->accepts != nullptr && format->accepts(content)) return format;
    }
    return nullptr;
}

const FileFormat& formatOfName(std::string_view fileName) {
    for (const FileFormat* format : fileFormats()) {
        if (matchesName(*format, fileName)) return *format;
    }
    return rawFormat();
}

bool takesOption(const FileFormat& format, std::string_view name) {
    return std::any_of(format.readOptions.begin(), format.readOptions.end(),
                       [name](const ReadOption& option) { return option.name == name; });
}

std::string formatsTaking(std::string_view name) {
    std::string names;
    for (const FileFormat* format : fileFormats()) {
        if (takesOption(*format, name)) names += (names.empty() ? "" : ", ") + std::string(format->name);
    }
    return names;
}

formats::Outcome<ContentRead> readAs(const FileFormat& format, std::span<const std::uint8_t> content,
                                     const ReadSettings& settings) {
    // Settings are checked before the reader runs, so an option the format does not take is
    // reported even where the content could not be read either.
    for (const auto& [name, value] : settings.values) {
        if (takesOption(format, name)) continue;
        return formats::Problem{formats::ProblemKind::BadInput,
                                "The --" + name + " option is for " + formatsTaking(name) +
                                    " files; this file is read as " + std::string(format.name) + ".",
                                {}};
    }
    formats::Outcome<GlyphsRead> read =
        format.readWith != nullptr ? format.readWith(content, settings) : format.read(content);
    if (!read.ok()) return read.problem();
    return ContentRead{std::move(read.value()), &format, std::string(knownAs(format, content))};
}

// Declared ahead because readFound and readUnpacked call each other.
formats::Outcome<ContentRead> readUnpacked(std::span<const std::uint8_t> content, std::string_view fileName,
                                           const FileFormat* from, const ReadSettings& settings);

// The rule on the content as it is, gzip'ed or not.
formats::Outcome<ContentRead> readFound(std::span<const std::uint8_t> content, std::string_view fileName,
                                        const FileFormat* from, const ReadSettings& settings) {
    // A format asked for gets the bytes as they are, unless they look gzip'ed and it cannot unpack
    // them itself; that case passes on to readUnpacked below, which keeps from.
    if (from != nullptr && (from->readsGzip || !looksGzipped(content))) return readAs(*from, content, settings);
    if (from == nullptr) {
        // Comes before the unpacking, so that a row whose test accepts packed bytes is given them
        // packed.
        if (const FileFormat* accepting = acceptingFormat(content)) return readAs(*accepting, content, settings);
    }
    if (looksGzipped(content)) return readUnpacked(content, fileName, from, settings);
    // From here on no format was asked for: with one, both plain and gzip'ed content have returned
    // above. Known unreadable kinds are refused before the name is tried, as the fallback to raw
    // would otherwise take them for glyph bytes.
    if (const ContentSignature* unread = unreadContentOf(content)) return readError(unreadContentMessage(*unread));
    return readAs(formatOfName(fileName), content, settings);
}

formats::Outcome<ContentRead> readUnpacked(std::span<const std::uint8_t> content, std::string_view fileName,
                                           const FileFormat* from, const ReadSettings& settings) {
    // The limit goes into gunzip itself, and its text is the message for content that unpacks to
    // more.
    const formats::Outcome<std::vector<std::uint8_t>> unpacked =
        gunzip(content, largestUnpackedFile, "The file unpacks to more than 16 MiB, more than any font file holds.");
    if (!unpacked.ok()) return unpacked.problem();
    const std::vector<std::uint8_t>& inner = unpacked.value();
    if (hasGzipSignature(inner)) return readError("The file is packed twice.");
    if (inner.empty()) return readError("The file unpacks to nothing.");
    // The content goes through the whole rule again under the inner name: "font.bdf.gz" is looked
    // up as "font.bdf". The bytes belong to unpacked, which lives until the return.
    formats::Outcome<ContentRead> read = readFound(inner, withoutGzipEnding(fileName), from, settings);
    // Added here because readAs saw only the unpacked bytes: a BDF font read as "bdf" becomes "bdf
    // (gzip)".
    if (read.ok()) read.value().knownAs += " (gzip)";
    return read;
}

formats::Outcome<GlyphsRead> importedGlyphs(std::span<const std::uint8_t> content, std::string_view fileName) {
    if (content.empty()) return readError("The file is empty.");
    formats::Outcome<ContentRead> read = readContent(content, fileName, nullptr, {});
    if (!read.ok()) return read.problem();
    // Formats without a family are the ones importFilters leaves out. The test follows the read,
    // since readContent is what finds the format, so a reader's own problem is reported first.
    if (read.value().format->family.empty()) return readError("The file is in none of the formats that import.");
    return std::move(read.value().glyphs);
}

}  // namespace

formats::Outcome<ContentRead> readContent(std::span<const std::uint8_t> content, std::string_view fileName,
                                          const FileFormat* from, const ReadSettings& settings) {
    // Stops empty content here, so that neither the content tests nor a reader is given it;
    // readUnpacked does the same for what a packed file holds.
    if (content.empty()) return readError("The file is empty.");
    return readFound(content, fileName, from, settings);
}

std::vector<const ReadOption*> readOptions() {
    std::vector<const ReadOption*> options;
    for (const FileFormat* format : fileFormats()) {
        for (const ReadOption& option : format->readOptions) {
            if (std::none_of(options.begin(), options.end(),
                             [&option](const ReadOption* known) { return known->name == option.name; })) {
                options.push_back(&option);
            }
        }
    }
    return options;
}

formats::Outcome<GlyphsRead> importGlyphs(std::span<const std::uint8_t> content, std::string_view fileName) {
    formats::Outcome<GlyphsRead> read = importedGlyphs(content, fileName);
    // Set in one place for each way importedGlyphs can fail, since the problems made there carry
    // no file name.
    if (!read.ok()) read.problem().file = fileName;
    return read;
}

bool namesGzipFile(std::string_view fileName) { return lowerCase(extensionOf(fileName)) == ".gz"; }

std::string_view withoutGzipEnding(std::string_view fileName) {
    // The 3 is the length of ".gz". One ending is taken off: "font.gz.gz" becomes "font.gz".
    return namesGzipFile(fileName) ? fileName.substr(0, fileName.size() - 3) : fileName;
}

formats::Outcome<std::vector<std::uint8_t>> writeForFile(const FileFormat& format, const ExportInput& input,
                                                         std::string_view fileName) {
    formats::Outcome<std::vector<std::uint8_t>> written = format.write(input);
    // A failed write is returned as it is, so a problem is never packed. The name alone decides on
    // packing, whatever the format.
    if (!written.ok() || !namesGzipFile(fileName)) return written;
    return gzipOf(written.value());
}

const FileFormat* exportFormatOfName(std::string_view fileName) {
    const std::string extension = lowerCase(extensionOf(withoutGzipEnding(fileName)));
    // Searches every row, also those without a label, while chooseExportFormat picks only among
    // the shown ones.
    return extension.empty() ? nullptr : claimantOf(fileFormats(), extension);
}

ExportChoice chooseExportFormat(std::string_view fileName, int filterIndex) {
    const std::vector<const FileFormat*> shown = exportFormats();
    // The negative test has to come first, as the cast would turn -1 into a huge number. The
    // fallback to 0 needs at least one format with a label.
    if (filterIndex < 0 || static_cast<std::size_t>(filterIndex) >= shown.size()) filterIndex = 0;
    const FileFormat* chosen = shown[static_cast<std::size_t>(filterIndex)];
    const std::string extension = lowerCase(extensionOf(withoutGzipEnding(fileName)));
    const std::string_view chosenEnding = defaultEnding(*chosen);
    // "font.gz" names no format before its ending, so the filter's format is used and the name
    // kept. Adding the filter's ending here would give "font.gz.prg", which would no longer be
    // written gzip'ed.
    if (namesGzipFile(fileName) && (extension.empty() || extension == "."))
        return ExportChoice{chosen, std::string(fileName)};
    if (extension.empty() || extension == ".") {
        // "font." has no extension; it gets one dot, not two.
        if (fileName.ends_with('.')) fileName.remove_suffix(1);
        return ExportChoice{chosen, std::string(fileName) + std::string(chosenEnding)};
    }
    // Tried before the claimants so that the filter decides between formats sharing an ending; the
    // search below would return the first of them whatever filter is chosen.
    if (extension == chosenEnding) return ExportChoice{chosen, std::string(fileName)};
    const FileFormat* claimant = claimantOf(shown, extension);
    // An extension no shown format claims, as in "font.xyz", keeps the name and takes the filter's
    // format.
    return ExportChoice{claimant != nullptr ? claimant : chosen, std::string(fileName)};
}
