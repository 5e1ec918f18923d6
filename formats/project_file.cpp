/*
 * Converts between the editor's model, a character set and a screen map, and the plain Project,
 * and carries that to and from a file. Saving runs from projectOf through projectText to the file;
 * opening runs from the file's bytes through parseProject to applyProject. The model is written
 * only once the whole file has parsed, so a refused file leaves it as it was.
 */
#include "formats/project_file.h"

#include <algorithm>

#include "formats/files.h"
#include "formats/import_file.h"
#include "formats/project_text.h"

namespace formats {

namespace {

// The shifts leave higher bits in place: 0x112233 gives 0x11, 0x1122 and 0x112233, so this relies
// on model::rgb using the low byte of each.
std::uint32_t colourOfRrggbb(std::uint32_t rrggbb) { return model::rgb(rrggbb >> 16, rrggbb >> 8, rrggbb); }

ProjectScreen screenOf(const model::ScreenMap& map) {
    ProjectScreen screen;
    screen.columns = map.columns;
    screen.rows = map.rows;
    screen.mode = static_cast<std::uint8_t>(map.mode);
    for (int c = 0; c < model::screenColourCount; ++c) {
        screen.colours[static_cast<std::size_t>(c)] =
            model::screenColour(map.screen, static_cast<model::ScreenColour>(c));
    }
    // Goes over the full 81 x 51 cells and not just the map's columns and rows, so that cells
    // outside the current size are saved too.
    for (int y = 0; y < projectRows; ++y) {
        for (int x = 0; x < projectColumns; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * projectColumns + static_cast<std::size_t>(x);
            screen.codes[at] = static_cast<std::uint8_t>(model::mapCell(map, x, y));
            screen.colourBytes[at] = model::mapColour(map, x, y);
        }
    }
    return screen;
}

void putScreen(const ProjectScreen& screen, model::ScreenMap& map) {
    // Resizing comes first; every cell is written afterwards, so whatever it does to the cells
    // does not last.
    model::resizeMap(map, screen.columns, screen.rows);
    map.mode = static_cast<model::ScreenMode>(screen.mode);
    for (int c = 0; c < model::screenColourCount; ++c) {
        model::setScreenColourValue(map.screen, static_cast<model::ScreenColour>(c),
                                    screen.colours[static_cast<std::size_t>(c)]);
    }
    for (int y = 0; y < projectRows; ++y) {
        for (int x = 0; x < projectColumns; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * projectColumns + static_cast<std::size_t>(x);
            model::setMapCell(map, x, y, screen.codes[at]);
            model::setMapColour(map, x, y, screen.colourBytes[at]);
        }
    }
}

}  // namespace

Project projectOf(const model::CharacterSet& set, const model::ScreenMap& map) {
    Project project;
    project.glyphs.assign(set.glyphs.begin(), set.glyphs.end());
    project.ink = model::rrggbbOf(set.ink);
    project.paper = model::rrggbbOf(set.paper);
    for (std::size_t code = 0; code < projectGlyphs; ++code) {
        // A glyph without a colour of its own stays empty here, which applyProject turns back into
        // a cleared flag.
        if (set.glyphColoured.test(code)) project.glyphColours[code] = set.glyphColours[code];
    }
    project.screen = screenOf(map);
    return project;
}

model::Changed applyProject(const Project& project, model::CharacterSet& set, model::ScreenMap& map) {
    // The project may hold fewer glyphs than the set, so those of the previous set are cleared
    // first.
    set.glyphs.fill(0);
    std::copy_n(project.glyphs.begin(), std::min(project.glyphs.size(), set.glyphs.size()), set.glyphs.begin());
    set.ink = colourOfRrggbb(project.ink);
    set.paper = colourOfRrggbb(project.paper);
    for (std::size_t code = 0; code < projectGlyphs; ++code) {
        set.glyphColoured.set(code, project.glyphColours[code].has_value());
        set.glyphColours[code] = project.glyphColours[code].value_or(0);
    }
    model::Changed changed = model::everything();
    // Without a screen the map is left untouched.
    if (!project.screen) return changed;
    putScreen(*project.screen, map);
    changed |= model::mapCellsChanged();
    changed |= model::mapSizeChanged();
    changed |= model::cellColoursChanged();
    return changed |= model::screenChanged();
}

Outcome<Project> readProjectFile(const std::string& name) {
    const Outcome<std::vector<std::uint8_t>> bytes = readImportFile(name);
    if (!bytes.ok()) return bytes.problem();
    Outcome<Project> project = parseProject(bytes.value());
    // The parser sees only bytes, so the file's name is added to its problem here.
    if (!project.ok()) project.problem().file = name;
    return project;
}

Outcome<model::Changed> openProject(const std::string& name, model::CharacterSet& set, model::ScreenMap& map) {
    const Outcome<Project> project = readProjectFile(name);
    if (!project.ok()) return project.problem();
    return applyProject(project.value(), set, map);
}

Outcome<void> saveProject(const std::string& name, const model::CharacterSet& set, const model::ScreenMap& map) {
    // Kept in a variable because the span below only points into it.
    const std::string text = projectText(projectOf(set, map));
    return files::saveWholeFile(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace formats
