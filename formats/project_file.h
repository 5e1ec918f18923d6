#pragma once

// The whole project (the set with its colours and glyph colours, the map
// with its codes, colour bytes, size, mode and screen colours) in a project
// file, for the editor's Open Project and Save Project and for tessery-cli.

#include <string>

#include "formats/outcome.h"
#include "formats/project_data.h"
#include "model/changed.h"
#include "model/character_set.h"
#include "model/screen_map.h"

namespace formats {

Project projectOf(const model::CharacterSet& set, const model::ScreenMap& map);
// Puts the project into the set and, where it has a screen, the map; glyphs
// the project leaves out are blank. Says what it wrote.
model::Changed applyProject(const Project& project, model::CharacterSet& set, model::ScreenMap& map);

// The project in the file, or what is wrong with it (the reads' kinds, or
// BadContent naming the place); on a refusal nothing changes.
Outcome<Project> readProjectFile(const std::string& name);
Outcome<model::Changed> openProject(const std::string& name, model::CharacterSet& set, model::ScreenMap& map);
Outcome<void> saveProject(const std::string& name, const model::CharacterSet& set, const model::ScreenMap& map);

}  // namespace formats
