#include <cstddef>
#include <cstdint>

#include "formats/source_code.h"
#include "fuzz_checks.h"

namespace {

WriteResult writeZ80(const ExportInput& input) { return writeSource(input, SourceDialect::Z80); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadResult result = readSource({data, size});
    checkReadResult(result);
    checkRoundTrip(result, writeZ80, readSource);
    return 0;
}
