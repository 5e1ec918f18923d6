#include <cstddef>
#include <cstdint>

#include "formats/png_sheet.h"
#include "fuzz_checks.h"

// No round trip: a sheet read back takes its most common colour for paper,
// which is ink when the glyphs hold more ink than paper.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::Outcome<GlyphsRead> result = readPngSheet({data, size});
    checkRead(result);
    if (result.ok()) {
        ExportInput input;
        input.glyphs = result.value().glyphs;
        if (!writePngSheet(input).ok()) std::abort();
    }
    return 0;
}
