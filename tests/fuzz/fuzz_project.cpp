/*
 * Checks the glyph reader's result, then parses the same bytes as a whole project, writes it as
 * text and parses that again. Input that is no project ends the round trip early; a project that
 * comes back different aborts.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/project_text.h"
#include "fuzz_checks.h"

namespace {

// A project read, written and read again is the same project.
void checkProjectRoundTrip(std::span<const std::uint8_t> bytes) {
    const formats::Outcome<Project> project = parseProject(bytes);
    if (!project.ok()) return;
    const std::string text = projectText(project.value());
    const formats::Outcome<Project> again =
        parseProject({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    if (!again.ok() || again.value().glyphs != project.value().glyphs ||
        again.value().glyphColours != project.value().glyphColours ||
        again.value().screen.has_value() != project.value().screen.has_value()) {
        std::abort();
    }
    // Both screens are present or both absent by now, so testing the first is enough before
    // reading either. Its codes, colour bytes and colours must all match.
    if (project.value().screen && (again.value().screen->codes != project.value().screen->codes ||
                                   again.value().screen->colourBytes != project.value().screen->colourBytes ||
                                   again.value().screen->colours != project.value().screen->colours)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const formats::Outcome<GlyphsRead> result = readProjectGlyphs({data, size});
    checkRead(result);
    checkProjectRoundTrip({data, size});
    return 0;
}
