#pragma once

#include "editor/editor_state.h"
#include "toolkit/toolkit.h"

// Builds the editor in its fixed order and enters the event loop; never
// returns (the process ends in quitProgram).
void startUp(EditorState& state, int argc, char** argv);
// The steps of start-up before the event loop: the editor state, the
// windows, widgets and menus, the font named on the command line, the map.
void buildEditor(EditorState& state, int argc, char** argv);
// Hands one event to its owner.
void dispatchEvent(EditorState& state, const tk::Event& event);
// Takes one event at a time and hands it to its owner; never returns.
void runEventLoop(EditorState& state);
void dispatchMenuCommand(EditorState& state, int command);
void dispatchWidgetEvent(EditorState& state, int widget, tk::CanvasEvent type);
// The one way out: releases everything and ends the process with exit code 0.
[[noreturn]] void quitProgram();
