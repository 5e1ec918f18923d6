/*
 * Holds the reader to its promises, then sends its glyphs through the writer and back.
 */
#include <cstddef>
#include <cstdint>

#include "formats/machine_fonts.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::Outcome<GlyphsRead> result = readBbcSoftFont({data, size});
    checkRead(result);
    checkRoundTrip(result, writeBbcSoftFont, readBbcSoftFont);
    return 0;
}
