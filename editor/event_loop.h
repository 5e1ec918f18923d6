#pragma once

#include <string_view>

#include "editor/editor_state.h"
#include "editor/state_change.h"
#include "model/changed.h"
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
// Runs the handler of the command from the command table.
void dispatchMenuCommand(EditorState& state, tk::CommandId command);
void dispatchWidgetEvent(EditorState& state, const tk::Event& event);

// Where a stroke stands after the handler of an event.
enum class StrokePhase { None, Open, Ended };

// The one place where what a handler changed reaches the screen, called
// after every handler, named by handler: it records the step, redraws what
// the change leaves out of date, then sets the range's widgets and labels,
// the check marks and greyed items from the state. A stroke's changes
// arrive over many events with StrokePhase::Open, and its end, the
// button-up, with StrokePhase::Ended, so that they can be taken as one step.
void afterHandler(EditorState& state, const StateChange& change, StrokePhase stroke, std::string_view handler);

// The one way out: releases everything and ends the process with exit code 0.
[[noreturn]] void quitProgram();
// Quitting a run that has started: the journal ends first, then quitProgram.
[[noreturn]] void quitRun(EditorState& state, journal::RunEnd how);
