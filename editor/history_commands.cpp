/*
 * Lets the user pick a file, lists its kept versions and either loads the chosen one into the
 * editor or writes it back over the file. fileHistoryCommand runs the dialogs in turn; each
 * version is read once into a Shown, which then supplies the list entry as well as the bytes or
 * glyphs to use. Only loading can return a model change, since putting back touches the file and
 * not the editor's contents.
 */
#include "editor/history_commands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "editor/messages.h"
#include "editor/set_picture.h"
#include "formats/files.h"
#include "formats/font_file.h"
#include "formats/format_registry.h"
#include "formats/map_file.h"
#include "formats/save_keeping.h"
#include "model/set_edits.h"
#include "toolkit/toolkit.h"

namespace {

constexpr std::string_view historyFilters = "Font (*.fnt)|*.fnt|Character map (*.map)|*.map|Any file (*)|*";
// Position of the map entry in historyFilters, counted from 0; the two must be changed together.
constexpr int mapFilterIndex = 1;
constexpr std::string_view title = "File History";

// The filter picked in the dialog decides map, not the file's name: a map file opened under "Any
// file" is handled as a font.
struct Chosen {
    std::string name;
    bool map = false;
};

// A version as the list shows it: its bytes and, for a font, its glyphs.
struct Shown {
    versions::Version version;
    // A failed read is kept here rather than dropped, so the version still appears in the list
    // with its problem as text.
    formats::Outcome<std::vector<std::uint8_t>> bytes;
    std::optional<GlyphsRead> glyphs;
};

Shown showVersion(const std::string& store, const versions::Version& version, const Chosen& chosen) {
    Shown shown{version, versions::readVersion(store, version), std::nullopt};
    if (!chosen.map && shown.bytes.ok()) {
        // As a file is found to be a font anywhere: content, then name, else raw.
        formats::Outcome<ContentRead> read = readContent(shown.bytes.value(), chosen.name, nullptr, {});
        if (read.ok()) shown.glyphs = std::move(read.value().glyphs);
    }
    return shown;
}

// The glyphs as a whole set in the current colours, those it lacks blank.
Raster glyphPicture(const std::vector<std::uint8_t>& glyphs, const model::CharacterSet& colours) {
    model::CharacterSet set;
    set.ink = colours.ink;
    set.paper = colours.paper;
    // The smaller size limits the copy: 800 bytes fill codes 0 to 99 at 8 bytes a glyph, and bytes
    // beyond a whole set are left out.
    std::copy_n(glyphs.begin(), std::min(glyphs.size(), set.glyphs.size()), set.glyphs.begin());
    return setPicture(set);
}

// The first line must hold the time alone, because chooseUse cuts the text at the first line break
// to name the version.
std::string entryText(const Shown& shown, bool map) {
    std::string text =
        versions::keptAtText(shown.version.keptAt) + "\n" + std::to_string(shown.version.size) + " bytes";
    if (!shown.bytes.ok()) return text + ", " + shown.bytes.problem().text;
    if (shown.glyphs) {
        const std::size_t count = shown.glyphs->glyphs.size() / 8;
        return text + ", " + std::to_string(count) + (count == 1 ? " glyph" : " glyphs");
    }
    return text + (map ? ", a character map" : ", no glyphs");
}

tk::PictureEntry entryOf(const Shown& shown, const Chosen& chosen, const model::CharacterSet& set) {
    return {entryText(shown, chosen.map), shown.glyphs ? glyphPicture(shown.glyphs->glyphs, set) : Raster{}};
}

// Needs bytes that were read successfully; fileHistoryCommand checks this before it calls here.
model::Changed loadVersion(EditorState& state, const Shown& shown, const Chosen& chosen) {
    if (chosen.map) return formats::readMapBytes(shown.bytes.value(), state.map);
    if (!shown.glyphs) {
        reportHistoryProblem("This version holds no glyphs to load.", chosen.name);
        return model::nothing();
    }
    // The current code is passed as the place to write, while the picture in the list lays the
    // same glyphs out from code 0.
    return model::writeGlyphs(state.set.glyphs, state.currentCode, shown.glyphs->glyphs);
}

// Writes the version's bytes as they were kept, not the decoded glyphs, so this also works for
// maps and for fonts in which no glyphs were found.
void putBack(EditorState& state, const Shown& shown, const Chosen& chosen) {
    if (const formats::Outcome<void> saved = files::saveWholeFile(chosen.name, shown.bytes.value()); !saved.ok()) {
        reportSaveProblem(saved.problem());
    }
    tellStateFolderProblem(state);
}

// What to do with the version chosen, as a list of two without pictures:
// the version's picture was in the list before.
std::optional<std::size_t> chooseUse(const tk::PictureEntry& entry) {
    // The order matters: fileHistoryCommand takes index 0 as loading and the other as putting
    // back.
    const std::vector<tk::PictureEntry> uses{{"Load it into the editor", {}}, {"Put it back in place of the file", {}}};
    return tk::pictureListDialog(title, "The version of " + entry.text.substr(0, entry.text.find('\n')) + ":", uses);
}

}  // namespace

model::Changed fileHistoryCommand(EditorState& state) {
    const tk::FileChoice choice = tk::openFileDialog(title, state.lastDirectory, historyFilters);
    if (choice.name.empty()) return model::nothing();
    state.lastDirectory = formats::directoryPart(choice.name);
    const Chosen chosen{choice.name, choice.filterIndex == mapFilterIndex};
    const std::string store = versions::storeFolder();
    std::vector<Shown> shown;
    std::vector<tk::PictureEntry> entries;
    // Without a store folder the list stays empty, and the user gets the same message as for a
    // file with no versions.
    const std::vector<versions::Version> kept =
        store.empty() ? std::vector<versions::Version>{} : versions::versionsOf(store, versions::keptName(chosen.name));
    for (const versions::Version& version : kept) {
        // Both lists grow together, so the index picked from entries also finds its version in
        // shown.
        shown.push_back(showVersion(store, version, chosen));
        entries.push_back(entryOf(shown.back(), chosen, state.set));
    }
    if (shown.empty()) {
        reportHistoryProblem("No earlier versions of this file are kept.", chosen.name);
        return model::nothing();
    }
    const std::optional<std::size_t> picked =
        tk::pictureListDialog(title, "The earlier versions of " + chosen.name + ", the newest first:", entries);
    if (!picked) return model::nothing();
    const Shown& version = shown[*picked];
    // An unreadable version can be picked but goes no further, as both uses below take the value
    // of its bytes.
    if (!version.bytes.ok()) {
        reportHistoryProblem("This version " + version.bytes.problem().text + ".", chosen.name);
        return model::nothing();
    }
    const std::optional<std::size_t> use = chooseUse(entries[*picked]);
    if (!use) return model::nothing();
    if (*use == 0) return loadVersion(state, version, chosen);
    putBack(state, version, chosen);
    return model::nothing();
}

void tellStateFolderProblem(EditorState& state) {
    const std::optional<versions::StoreProblem> problem = versions::takeStoreProblem();
    // The journal's own problem with the folder is the same message.
    if (!problem || state.stateFolderProblemShown || state.journal.failed) return;
    // Silences later calls for as long as the flag stays set.
    state.stateFolderProblemShown = true;
    reportStateFolderProblem(problem->folder, problem->reason);
}
