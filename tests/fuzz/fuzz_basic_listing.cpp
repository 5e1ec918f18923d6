/*
 * Aborts if the reader breaks its promises or the glyphs change when written and read again.
 */
#include <cstddef>
#include <cstdint>

#include "formats/text_fonts.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::Outcome<GlyphsRead> result = readBasicListing({data, size});
    checkRead(result);
    checkRoundTrip(result, writeBasicListing, readBasicListing);
    return 0;
}
