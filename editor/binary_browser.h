#pragma once

// "Find in Binary...": any file as a live 16 x 16 grid of glyphs from an
// offset, the sets the finder ranks in it, and Take, which copies the grid's
// glyphs into the set.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/set_finder.h"
#include "toolkit/toolkit.h"

struct EditorState;
struct StateChange;

struct BinaryBrowser {
    bool open = false;  // its window was made
    std::string name;   // the file, and the file of a disk image after a colon
    std::vector<std::uint8_t> bytes;
    std::size_t offset = 0;
    bool lsbFirst = false;
    bool inverted = false;
    std::vector<model::FoundSet> found;  // best first
};

constexpr int browserSliderSteps = 4096;
constexpr std::size_t browserPage = 256 * 8;

// The command: a file chosen, read and searched, then shown.
StateChange findInBinaryCommand(EditorState& state);

bool isBrowserWidget(tk::WidgetId widget);
StateChange handleBrowserEvent(EditorState& state, const tk::Event& event);
void closeBrowser(EditorState& state);

// The grid and the widgets as the state says; the grid's pixels alone.
void drawBrowser(EditorState& state);
void drawBrowserGrid(const BinaryBrowser& browser, const EditorState& state, Raster& into);
