/*
 * Checks the source reader and its round trip through the Z80 dialect.
 */
#include <cstddef>
#include <cstdint>

#include "formats/source_code.h"
#include "fuzz_checks.h"

namespace {

// Fixes the dialect, because checkRoundTrip takes a plain pointer to a one-argument function.
formats::Outcome<std::vector<std::uint8_t>> writeZ80(const ExportInput& input) {
    return writeSource(input, SourceDialect::Z80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::Outcome<GlyphsRead> result = readSource({data, size});
    checkRead(result);
    checkRoundTrip(result, writeZ80, readSource);
    return 0;
}
