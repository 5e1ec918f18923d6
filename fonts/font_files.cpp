/*
 * Loads and saves font data starting at the current glyph, and hands map files to the charmap
 * code. Both commands ask for a name, remember its directory for the next dialog and then do the
 * file work, reporting failures to the user. Loading goes through a scratch buffer and leaves
 * drawing to the caller. Saving uses one length parameter for both kinds of file, with
 * mapSaveLength standing for the map.
 */
#include "fonts/font_files.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "charmap/map_file.h"
#include "core/refresh.h"
#include "shell/files.h"
#include "shell/messages.h"
#include "shell/toolkit.h"

namespace {

constexpr std::string_view openFilters = "Font (*.fnt)|*.fnt|Character map (*.map)|*.map";
constexpr std::string_view fontFilter = "Font (*.fnt)|*.fnt";
constexpr std::string_view mapFilter = "Character map (*.map)|*.map";

// An empty name counts as well, since all_of holds for no characters.
bool onlySpaces(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

// A name that does not end in the extension, in any mix of cases, gets it
// appended.
std::string withExtension(std::string name, std::string_view extension) {
    // Both extensions are four characters long, dot included, so the last four are compared:
    // "A.FNT" stays as it is and "a.txt" becomes "a.txt.fnt". An extension of another length would
    // never match.
    std::string ending = name.size() < 4 ? name : name.substr(name.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending != extension) name += extension;
    return name;
}

std::vector<std::uint8_t> bytesToSave(const EditorState& state, std::int32_t length) {
    // The map's length is -1 and no byte count, so it must be handled before the length is used
    // below.
    if (length == mapSaveLength) return mapFileBytes(state);
    // The range must lie inside the glyph buffer; saveData checks that before it calls this.
    const auto start = state.glyphBuffer.begin() + static_cast<std::ptrdiff_t>(glyphOffset(state.currentCode));
    return std::vector<std::uint8_t>(start, start + length);
}

}  // namespace

std::string directoryPart(const std::string& name) {
    const std::size_t last = name.rfind('/');
    return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}

void loadFontFile(EditorState& state, const std::string& name) {
    if (onlySpaces(name)) return;
    const std::int64_t size = files::fileSize(name);
    if (size <= 0) {
        report(FileFailure::NoFile, name);
        return;
    }
    const std::size_t start = glyphOffset(state.currentCode);
    // A file longer than the room from the current glyph to the end of the set is cut there. The
    // minimum is taken in 64 bits, before the size is narrowed.
    const auto count =
        static_cast<std::size_t>(std::min<std::int64_t>(size, setBytes - static_cast<std::int64_t>(start)));
    // Read into a scratch buffer first, so that a read that fails halfway
    // leaves the set as it was.
    std::vector<std::uint8_t> scratch(count);
    std::size_t got = 0;
    const files::ReadResult result = files::readFileStart(name, scratch, got);
    if (result == files::ReadResult::CannotOpen) {
        report(FileFailure::ReadError, name);
        return;
    }
    // The directory is remembered once the file could be opened, even if reading it then fails.
    state.lastDirectory = directoryPart(name);
    if (result == files::ReadResult::ReadFailed) {
        report(FileFailure::ReadError, name);
        return;
    }
    // Copies the bytes that were read, not those asked for, so a file that turns out shorter
    // leaves the rest of the set alone.
    std::copy_n(scratch.begin(), got, state.glyphBuffer.begin() + static_cast<std::ptrdiff_t>(start));
}

void openFile(EditorState& state) {
    const tk::FileChoice choice = tk::openFileDialog("Please choose file to load", state.lastDirectory, openFilters);
    if (choice.name.empty()) return;
    state.lastDirectory = directoryPart(choice.name);
    // The filter chosen decides, not the name's extension.
    if (choice.filterIndex == 0) {
        loadFontFile(state, choice.name);
        // loadFontFile draws nothing itself, so the refresh follows here; it also runs after a
        // failed load.
        refreshAll(state);
    } else if (choice.filterIndex == 1) {
        loadMapFile(state, choice.name);
    }
}

void saveData(EditorState& state, std::int32_t length) {
    const bool map = length == mapSaveLength;
    const std::string_view filter = map ? mapFilter : fontFilter;
    const std::string_view extension = map ? ".map" : ".fnt";
    // Checked before the dialog, so that nobody picks a name for a save that would run past the
    // end of the set. The map does not depend on the current glyph and skips the check.
    if (!map && static_cast<std::int64_t>(glyphOffset(state.currentCode)) + length > setBytes) {
        report(Failure::OutOfSize);
        return;
    }
    const tk::FileChoice choice = tk::saveFileDialog("Please choose file to save", state.lastDirectory, filter);
    if (choice.name.empty()) return;
    state.lastDirectory = directoryPart(choice.name);
    const std::string name = withExtension(choice.name, extension);
    if (files::writeWholeFile(name, bytesToSave(state, length)) != files::WriteResult::Written) {
        report(FileFailure::SaveFileError, name);
    }
}

void loadCommandLineFont(EditorState& state) {
    if (tk::argumentCount() == 1) loadFontFile(state, tk::argument(0));
}
