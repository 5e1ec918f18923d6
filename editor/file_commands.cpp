/*
 * Moves fonts and maps between files and the model, for the dialogs, dropped files and the command
 * line. Loads pass through loadFontFile or loadMapFile, which call the readers, report a problem
 * and return what changed; saves check the size, ask for a name and choose the writer by length.
 * The dialogs start from the shared lastDirectory, which is updated as files are chosen or opened.
 */
#include "editor/file_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "editor/command_line.h"
#include "editor/history_commands.h"
#include "editor/messages.h"
#include "editor/run_journal.h"
#include "formats/font_file.h"
#include "formats/map_file.h"
#include "toolkit/toolkit.h"

namespace {

// The order of the two filters is fixed by openCommand, which takes index 0 as a font and index 1
// as a map.
constexpr std::string_view openFilters = "Font (*.fnt)|*.fnt|Character map (*.map)|*.map";
constexpr std::string_view fontFilter = "Font (*.fnt)|*.fnt";
constexpr std::string_view mapFilter = "Character map (*.map)|*.map";

// A font load redraws every view whatever it read, as it always has (the
// data field then shows the listing again): it names every glyph that a
// font file can reach from the current one.
model::Changed reachOfFontLoad(const EditorState& state) {
    return model::glyphRange(state.currentCode, model::glyphCount - 1);
}

model::Changed loadMapFile(EditorState& state, const std::string& name) {
    const formats::Outcome<model::Changed> read = formats::readMapFile(name, state.map);
    if (read.ok()) return read.value();
    reportMapLoadProblem(read.problem());
    return model::Changed{};
}

// The map must be tested for first: mapSaveLength is -1, a marker and not a byte count that the
// font writer could use.
formats::Outcome<void> save(const EditorState& state, const std::string& name, std::int32_t length) {
    if (length == mapSaveLength) return formats::writeMapFile(name, state.map);
    return formats::writeFontFile(name, state.set.glyphs, state.currentCode, length);
}

}  // namespace

model::Changed loadFontFile(EditorState& state, const std::string& name) {
    const formats::Outcome<model::Changed> read = formats::readFontFile(name, state.set.glyphs, state.currentCode);
    // A file that was opened becomes the folder of the next dialog, even where its read failed.
    if (read.ok() || read.problem().kind == formats::ProblemKind::ReadFailed) {
        state.lastDirectory = formats::directoryPart(name);
    }
    if (read.ok()) return read.value();
    reportFontLoadProblem(read.problem());
    return model::Changed{};
}

model::Changed loadDroppedFont(EditorState& state, const std::string& name) {
    // The result is dropped because the wider reach is returned instead, after a failed load too;
    // loadFontFile has already reported any problem.
    loadFontFile(state, name);
    return reachOfFontLoad(state);
}

model::Changed openCommand(EditorState& state) {
    const tk::FileChoice choice = tk::openFileDialog("Please choose file to load", state.lastDirectory, openFilters);
    if (choice.name.empty()) return model::nothing();
    // Set before the load, so the chosen folder is kept for the next dialog even when the file
    // cannot be read.
    state.lastDirectory = formats::directoryPart(choice.name);
    // The filter chosen decides, not the name's extension.
    if (choice.filterIndex == 0) {
        loadFontFile(state, choice.name);
        return reachOfFontLoad(state);
    }
    // Unlike a font load, a map load returns just what the reader changed, and a failed one
    // returns an empty change.
    if (choice.filterIndex == 1) return loadMapFile(state, choice.name);
    return model::nothing();
}

model::Changed saveCommand(EditorState& state, std::int32_t length) {
    const bool map = length == mapSaveLength;
    const std::string_view filter = map ? mapFilter : fontFilter;
    const std::string_view extension = map ? ".map" : ".fnt";
    // Refuses a font save that would run past the end of the set, before the dialog opens. At
    // eight bytes a glyph, code 200 starts at byte 1600, and 1600 + 768 = 2368 exceeds the 2048 of
    // a full set. The sum is taken in 64 bits so that it cannot overflow, and a map save skips the
    // test because its length is only a marker.
    if (!map && static_cast<std::int64_t>(model::glyphOffset(state.currentCode)) + length > model::setBytes) {
        report(Failure::OutOfSize);
        return model::nothing();
    }
    const tk::FileChoice choice = tk::saveFileDialog("Please choose file to save", state.lastDirectory, filter);
    if (choice.name.empty()) return model::nothing();
    state.lastDirectory = formats::directoryPart(choice.name);
    // The writer and the journal both get this name, not the one the dialog returned, so the
    // journal names the file that was written.
    const std::string name = formats::withExtension(choice.name, extension);
    const formats::Outcome<void> saved = save(state, name, length);
    if (!saved.ok()) {
        reportSaveProblem(saved.problem());
    } else if (map) {
        journalSaved(state, journal::SavedPart::Map, name);
    } else if (state.currentCode == 0 && length == model::setBytes) {
        // Only a save of the whole set from glyph 0 is journalled as the glyphs being saved. A
        // save of 768 bytes leaves part of the set out of the file, so it is not noted.
        journalSaved(state, journal::SavedPart::Glyphs, name);
    }
    tellStateFolderProblem(state);
    return model::nothing();
}

// buildEditor calls this after clearing the glyphs and before startHistory, so the font belongs to
// the state that the history starts from and is not a step to undo. It also needs initEditorState
// to have run, since a load writes lastDirectory.
void loadCommandLineFont(EditorState& state) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(tk::argumentCount()));
    for (int i = 0; i < tk::argumentCount(); ++i) arguments.push_back(tk::argument(i));
    const std::optional<std::string> font = commandLineFont(arguments);
    if (!font) return;
    // A read that went through wrote glyphs; a failed one wrote none.
    if (model::kindOf(loadFontFile(state, *font)) != model::ChangeKind::Nothing) state.journal.source = *font;
}
