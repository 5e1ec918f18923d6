/*
 * Checks what the reader makes of any bytes, then that its glyphs survive writing and rereading.
 */
#include <cstddef>
#include <cstdint>

#include "formats/c64_program.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::Outcome<GlyphsRead> result = readC64Program({data, size});
    checkRead(result);
    checkRoundTrip(result, writeC64Program, readC64Program);
    return 0;
}
