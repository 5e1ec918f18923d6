/*
 * Checks the BDF reader on arbitrary bytes, then the writer and reader against each other.
 */
#include <cstddef>
#include <cstdint>

#include "formats/bdf.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::Outcome<GlyphsRead> result = readBdf({data, size});
    checkRead(result);
    checkRoundTrip(result, writeBdf, readBdf);
    return 0;
}
