/*
 * Runs the Open and Save dialogs against the editor's set and map. Both commands stop without a
 * change when the dialog gives no name, and both report a failure themselves, so the caller has
 * only the returned change to act on.
 */
#include "editor/project_commands.h"

#include <string>

#include "editor/messages.h"
#include "formats/font_file.h"
#include "formats/project_file.h"
#include "toolkit/toolkit.h"

namespace {

constexpr std::string_view projectFilter = "Tessery project (*.tessery)|*.tessery";

// A dot counts only after the last slash: "a.b/work" becomes "a.b/work.tessery", while "work.txt"
// stays as typed.
std::string withExtension(std::string name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) name += ".tessery";
    return name;
}

}  // namespace

model::Changed openProjectCommand(EditorState& state) {
    const tk::FileChoice choice = tk::openFileDialog("Open Project", state.lastDirectory, projectFilter);
    if (choice.name.empty()) return model::nothing();
    // Kept before the file is read, so the next dialog starts here even when opening fails.
    state.lastDirectory = formats::directoryPart(choice.name);
    const formats::Outcome<model::Changed> opened = formats::openProject(choice.name, state.set, state.map);
    if (!opened.ok()) {
        reportProjectOpenProblem(opened.problem());
        return model::nothing();
    }
    return opened.value();
}

model::Changed saveProjectCommand(EditorState& state) {
    const tk::FileChoice choice = tk::saveFileDialog("Save Project", state.lastDirectory, projectFilter);
    if (choice.name.empty()) return model::nothing();
    state.lastDirectory = formats::directoryPart(choice.name);
    const formats::Outcome<void> saved = formats::saveProject(withExtension(choice.name), state.set, state.map);
    if (!saved.ok()) reportProjectSaveProblem(saved.problem());
    return model::nothing();
}
