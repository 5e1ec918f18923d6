#include "formats/map_file.h"

#include "editor/map_view.h"
#include "editor/messages.h"
#include "formats/files.h"

std::vector<std::uint8_t> mapFileBytes(const EditorState& state) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(state.mapColumns) * static_cast<std::size_t>(state.mapRows));
    for (int y = 0; y < state.mapRows; ++y) {
        for (int x = 0; x < state.mapColumns; ++x) bytes.push_back(static_cast<std::uint8_t>(mapCell(state, x, y)));
    }
    return bytes;
}

void loadMapFile(EditorState& state, const std::string& name) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.mapColumns * state.mapRows));
    std::size_t count = 0;
    // A read that fails halfway changes no cell.
    if (files::readFileStart(name, bytes, count) != files::ReadResult::Read) {
        report(FileFailure::UnableToOpen, name);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const int x = static_cast<int>(i) % state.mapColumns;
        const int y = static_cast<int>(i) / state.mapColumns;
        setMapCell(state, x, y, bytes[i]);
    }
    drawMap(state);
}
