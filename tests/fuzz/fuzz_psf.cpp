/*
 * Checks the reader, then the round trip through both writers, since the one reader must take
 * either's output.
 */
#include <cstddef>
#include <cstdint>

#include "formats/psf.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::Outcome<GlyphsRead> result = readPsf({data, size});
    checkRead(result);
    checkRoundTrip(result, writePsf1, readPsf);
    checkRoundTrip(result, writePsf2, readPsf);
    return 0;
}
