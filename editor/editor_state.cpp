#include "editor/editor_state.h"

#include "toolkit/toolkit.h"

void initEditorState(EditorState& state) {
    state = EditorState{};
    state.lastDirectory = tk::currentDirectory();
}

void buildBitReverseTable(EditorState& state) {
    for (int v = 0; v < 256; ++v) {
        std::uint8_t value = static_cast<std::uint8_t>(v);
        std::uint8_t result = 0;
        for (int bit = 0; bit < 8; ++bit) {
            result = static_cast<std::uint8_t>((result << 1) | (value & 1u));
            value = static_cast<std::uint8_t>(value >> 1);
        }
        state.bitReverseTable[static_cast<std::size_t>(v)] = result;
    }
}
