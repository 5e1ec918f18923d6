/*
 * Moves glyphs between the current set and files the user picks. Import goes from the dialog
 * through reading and decoding to a write into the set, which happens only once both have
 * succeeded. Export fixes the range, asks for a name and format, fills an ExportInput from the
 * set, lets the format's options alter it, then encodes and saves. A step that fails reports its
 * problem and ends the work, while the chosen directory stays remembered for the next dialog.
 */
#include "editor/interchange_commands.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/history_commands.h"
#include "editor/messages.h"
#include "editor/run_journal.h"
#include "editor/widget_values.h"
#include "formats/files.h"
#include "formats/font_file.h"
#include "formats/format_registry.h"
#include "formats/import_file.h"
#include "model/set_edits.h"
#include "toolkit/toolkit.h"

namespace {

// "Label (*.a *.b)|*.a *.b|...": the toolkit's filters take the patterns
// apart from the labels, which hold them in parentheses.
std::string dialogFilters(const std::vector<std::string>& labels) {
    std::string filters;
    for (const std::string& label : labels) {
        // The last pair of parentheses counts, so a label may hold others before it. For "PNG
        // (*.png)" open is 4 and close is 10, and the 5 characters from 5 on give "*.png".
        const std::size_t open = label.rfind('(');
        const std::size_t close = label.rfind(')');
        if (!filters.empty()) filters += '|';
        filters.append(label).append("|").append(label, open + 1, close - open - 1);
    }
    return filters;
}

std::string exportFilters() {
    std::vector<std::string> labels;
    for (const FileFormat* format : exportFormats()) labels.push_back(exportFilterOf(*format));
    return dialogFilters(labels);
}

model::GlyphRange exportRange(const EditorState& state) {
    // Both ends are inclusive, hence glyphCount - 1.
    return rangeEnabled(state) ? sliderRange(state) : model::GlyphRange{0, model::glyphCount - 1};
}

ExportInput exportInputOf(const EditorState& state, model::GlyphRange range) {
    ExportInput input;
    // A view into the state's glyphs, not a copy: the set must stay unchanged while the input is
    // in use. As the range includes its last glyph, the length runs to the offset of last + 1; a
    // range of 65 to 65 still gives one glyph.
    input.glyphs = std::span<const std::uint8_t>(state.set.glyphs)
                       .subspan(model::glyphOffset(range.first),
                                model::glyphOffset(range.last + 1) - model::glyphOffset(range.first));
    input.firstCode = range.first;
    input.ink = model::rrggbbOf(state.set.ink);
    input.paper = model::rrggbbOf(state.set.paper);
    return input;
}

// Each of the format's options asked for by its dialog and put into the
// input; false after a cancel or a message.
bool askFormatOptions(const FileFormat& format, ExportInput& input) {
    for (const FormatOption& option : format.options) {
        const std::optional<std::string> typed = tk::inputDialog(option.title, option.prompt, option.defaultText);
        if (!typed) return false;
        // An empty string from apply means the value was accepted. Options applied before a cancel
        // stay in the input, so the caller must drop it on false.
        if (const std::string problem = option.apply(*typed, input); !problem.empty()) {
            reportOptionProblem(option.title, *typed, problem);
            return false;
        }
    }
    return true;
}

bool writeExport(const ExportChoice& choice, const ExportInput& input) {
    // The whole file is built in memory first, so a writer that fails leaves a file already under
    // that name untouched.
    formats::Outcome<std::vector<std::uint8_t>> written = writeForFile(*choice.format, input, choice.fileName);
    if (!written.ok()) {
        // A writer is given glyphs, not the file they go to.
        written.problem().file = choice.fileName;
        reportExportProblem(written.problem());
        return false;
    }
    const formats::Outcome<void> saved = files::saveWholeFile(choice.fileName, written.value());
    if (!saved.ok()) reportSaveProblem(saved.problem());
    return saved.ok();
}

}  // namespace

model::Changed importCommand(EditorState& state) {
    const tk::FileChoice choice = tk::openFileDialog("Import", state.lastDirectory, dialogFilters(importFilters()));
    // An empty name is a cancel, and the last directory is kept.
    if (choice.name.empty()) return model::nothing();
    state.lastDirectory = formats::directoryPart(choice.name);
    const formats::Outcome<std::vector<std::uint8_t>> file = formats::readImportFile(choice.name);
    if (!file.ok()) {
        reportImportProblem(file.problem());
        return model::nothing();
    }
    const formats::Outcome<GlyphsRead> read = importGlyphs(file.value(), choice.name);
    if (!read.ok()) {
        reportImportProblem(read.problem());
        return model::nothing();
    }
    const model::Changed changed = model::writeGlyphs(state.set.glyphs, state.currentCode, read.value().glyphs);
    // A reader that says no more of its cut is named by the generic message.
    if (read.value().cutOutsideCell && read.value().notes.empty()) reportCutOutsideCell(choice.name);
    for (const std::string& note : read.value().notes) reportImportNote(note, choice.name);
    return changed;
}

model::Changed exportCommand(EditorState& state) {
    // The range is read before the dialogs, as the user saw it when choosing.
    const model::GlyphRange range = exportRange(state);
    const tk::FileChoice picked = tk::saveFileDialog("Export", state.lastDirectory, exportFilters());
    if (picked.name.empty()) return model::nothing();
    state.lastDirectory = formats::directoryPart(picked.name);
    const ExportChoice choice = chooseExportFormat(picked.name, picked.filterIndex);
    ExportInput input = exportInputOf(state, range);
    // The bounds decide, not the check box: a ticked range that spans every glyph counts as the
    // whole set too.
    const bool wholeSet = range.first == 0 && range.last == model::glyphCount - 1;
    // The order matters: options, then the write, then the range. Only a completed save of all
    // glyphs is journaled, since a partial file does not hold the set's full state.
    if (askFormatOptions(*choice.format, input) && writeExport(choice, input) && wholeSet) {
        journalSaved(state, journal::SavedPart::Glyphs, choice.fileName);
    }
    // Runs after a failed or cancelled export as well as after a good one.
    tellStateFolderProblem(state);
    return model::nothing();
}
