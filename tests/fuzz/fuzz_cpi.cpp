/*
 * Runs the "cpi" entry's accepts and both readers, the second asked for code page 850, without a
 * round trip.
 */
#include <cstddef>
#include <cstdint>

#include "formats/cpi.h"
#include "formats/format_registry.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formatNamed("cpi")->accepts({data, size});
    checkRead(readCodePagesOfFirst({data, size}));
    checkRead(readCodePages({data, size}, ReadSettings{{{"codepage", "850"}}}));
    return 0;
}
