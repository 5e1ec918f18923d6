#include "editor/interchange_commands.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/messages.h"
#include "editor/widget_values.h"
#include "formats/c64_program.h"
#include "formats/files.h"
#include "formats/font_file.h"
#include "formats/format_table.h"
#include "formats/import_file.h"
#include "model/set_edits.h"
#include "toolkit/toolkit.h"

namespace {

constexpr std::string_view loadAddressLabel = "Address of code 0 ($hex, 0x hex or decimal):";
constexpr std::string_view firstLoadAddress = "$3000";

// "Label (*.a *.b)|*.a *.b|...": the toolkit's filters take the patterns
// apart from the labels, which hold them in parentheses.
std::string dialogFilters(std::span<const std::string_view> labels) {
    std::string filters;
    for (const std::string_view label : labels) {
        const std::size_t open = label.rfind('(');
        const std::size_t close = label.rfind(')');
        if (!filters.empty()) filters += '|';
        filters.append(label).append("|").append(label.substr(open + 1, close - open - 1));
    }
    return filters;
}

std::string exportFilters() {
    std::vector<std::string_view> labels;
    for (const Format& format : formatTable()) labels.push_back(format.exportFilter);
    return dialogFilters(labels);
}

// The address the file loads at, so that code 0 of the set lies at the
// typed address and every exported glyph where it belongs; nullopt after a
// cancel or a message. The last exported byte must lie at or below $FFFF:
// a machine's loader would wrap the rest round to address 0.
std::optional<std::uint16_t> askLoadAddress(model::GlyphRange range) {
    const std::optional<std::string> typed = tk::inputDialog("Load address", loadAddressLabel, firstLoadAddress);
    if (!typed) return std::nullopt;
    const std::optional<std::uint16_t> address = parseLoadAddress(*typed);
    if (!address) {
        reportBadLoadAddress(*typed);
        return std::nullopt;
    }
    const std::optional<std::uint16_t> loadAddress = loadAddressOfRange(*address, range);
    if (!loadAddress) reportLoadAddressOverflow(*typed, range.last);
    return loadAddress;
}

model::GlyphRange exportRange(const EditorState& state) {
    return rangeEnabled(state) ? sliderRange(state) : model::GlyphRange{0, model::glyphCount - 1};
}

void writeExport(const EditorState& state, const ExportChoice& choice, model::GlyphRange range,
                 std::uint16_t loadAddress) {
    const auto count = static_cast<std::size_t>(range.last - range.first + 1) * glyphBytes;
    ExportInput input;
    input.glyphs = std::span<const std::uint8_t>(state.set.glyphs).subspan(model::glyphOffset(range.first), count);
    input.firstCode = range.first;
    input.ink = model::rrggbbOf(state.set.ink);
    input.paper = model::rrggbbOf(state.set.paper);
    input.loadAddress = loadAddress;
    const WriteResult written = formatOf(choice.format).write(input);
    if (!written.ok()) {
        reportExportProblem(written.error, choice.fileName);
        return;
    }
    if (files::writeWholeFile(choice.fileName, written.bytes) != files::WriteResult::Written) {
        report(FileFailure::SaveFileError, choice.fileName);
    }
}

}  // namespace

model::Changed importCommand(EditorState& state) {
    const tk::FileChoice choice = tk::openFileDialog("Import", state.lastDirectory, dialogFilters(importFilters()));
    if (choice.name.empty()) return model::nothing();
    state.lastDirectory = formats::directoryPart(choice.name);
    const formats::ImportFile file = formats::readImportFile(choice.name);
    if (file.status != formats::ImportRead::Read) {
        report(file.status, choice.name);
        return model::nothing();
    }
    const ReadResult read = importGlyphs(file.bytes, choice.name);
    if (!read.ok()) {
        reportImportProblem(read.error, choice.name);
        return model::nothing();
    }
    const model::Changed changed = model::writeGlyphs(state.set.glyphs, state.currentCode, read.glyphs);
    if (read.cutOutsideCell) reportCutOutsideCell(choice.name);
    return changed;
}

model::Changed exportCommand(EditorState& state) {
    // The range is read before the dialogs, as the user saw it when choosing.
    const model::GlyphRange range = exportRange(state);
    const tk::FileChoice picked = tk::saveFileDialog("Export", state.lastDirectory, exportFilters());
    if (picked.name.empty()) return model::nothing();
    state.lastDirectory = formats::directoryPart(picked.name);
    const ExportChoice choice = chooseExportFormat(picked.name, picked.filterIndex);
    std::uint16_t loadAddress = 0;
    if (choice.format == FormatId::C64Program) {
        const std::optional<std::uint16_t> asked = askLoadAddress(range);
        if (!asked) return model::nothing();
        loadAddress = *asked;
    }
    writeExport(state, choice, range, loadAddress);
    return model::nothing();
}
