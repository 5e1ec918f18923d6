/*
 * Runs accepts, whose answer is dropped, and then the reader, whose result is checked.
 */
#include <cstddef>
#include <cstdint>

#include "formats/format_registry.h"
#include "formats/pcf.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formatNamed("pcf")->accepts({data, size});
    checkRead(readPcf({data, size}));
    return 0;
}
