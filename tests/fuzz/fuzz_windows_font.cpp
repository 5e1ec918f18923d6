/*
 * Runs accepts, whose answer is dropped, and checks the reader's result, without a round trip.
 */
#include <cstddef>
#include <cstdint>

#include "formats/format_registry.h"
#include "formats/windows_font.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formatNamed("winfnt")->accepts({data, size});
    checkRead(readWindowsFont({data, size}));
    return 0;
}
