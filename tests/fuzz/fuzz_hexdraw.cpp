/*
 * Checks the reader's result for any bytes, then compares it with its own rewritten and reread
 * form.
 */
#include <cstddef>
#include <cstdint>

#include "formats/text_fonts.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::Outcome<GlyphsRead> result = readHexdraw({data, size});
    checkRead(result);
    checkRoundTrip(result, writeHexdraw, readHexdraw);
    return 0;
}
