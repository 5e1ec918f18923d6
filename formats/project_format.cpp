// The project file as a row of the registry: Import reads its glyphs,
// Export writes the glyphs and the set's colours as a project without a
// screen. The whole project, screen and all, goes through project_file.h.

#include <array>

#include "formats/file_format.h"
#include "formats/project_text.h"

formats::Outcome<GlyphsRead> readProjectGlyphs(std::span<const std::uint8_t> bytes) {
    formats::Outcome<Project> project = parseProject(bytes);
    if (!project.ok()) return project.problem();
    return GlyphsRead{std::move(project.value().glyphs)};
}

namespace {

// Codes before the first are written blank, so that each glyph keeps its code.
formats::Outcome<std::vector<std::uint8_t>> writeProjectGlyphs(const ExportInput& input) {
    if (std::string problem = checkExportInput(input); !problem.empty()) return writeError(problem);
    Project project;
    project.glyphs.assign(static_cast<std::size_t>(input.firstCode) * glyphBytes, 0);
    project.glyphs.insert(project.glyphs.end(), input.glyphs.begin(), input.glyphs.end());
    project.ink = input.ink;
    project.paper = input.paper;
    const std::string text = projectText(project);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

constexpr std::array<std::string_view, 1> projectPatterns{"*.tessery"};

}  // namespace

extern const FileFormat projectFormat{
    .name = projectRowName,
    .label = "tessery project",
    .family = "tessery project",
    .patterns = projectPatterns,
    .exportPatterns = projectPatterns,
    .accepts = looksLikeProject,
    .read = readProjectGlyphs,
    .write = writeProjectGlyphs,
};
