#include <cstddef>
#include <cstdint>

#include "formats/format_registry.h"
#include "formats/gzip.h"
#include "fuzz_checks.h"

// The gzip layer of the registry's rule: the bytes as a packed file of any
// format, and packed again, so that the fuzzer reaches what lies inside.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (const std::vector<std::uint8_t>& content :
         {std::vector<std::uint8_t>(bytes.begin(), bytes.end()), gzipOf(bytes)}) {
        formats::Outcome<ContentRead> read = readContent(content, "font.gz", nullptr, {});
        if (read.ok()) {
            checkRead(formats::Outcome<GlyphsRead>(read.value().glyphs));
        } else if (read.problem().kind != formats::ProblemKind::BadContent || read.problem().text.empty()) {
            std::abort();
        }
    }
    return 0;
}
