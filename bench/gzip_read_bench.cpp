// Reading a gzip'ed raw set through the registry's rule beside reading the
// same raw set unpacked, in the same run: what the gzip layer costs a read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "formats/format_registry.h"
#include "formats/gzip.h"

namespace {

std::vector<std::uint8_t> rawSet() {
    std::vector<std::uint8_t> glyphs(256 * 8);
    // Rows of a little variety, as a real set packs.
    for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 3));
    return glyphs;
}

void readAs(benchmark::State& state, const std::vector<std::uint8_t>& content, const char* name) {
    for (auto _ : state) {
        formats::Outcome<ContentRead> read = readContent(content, name, nullptr, {});
        if (!read.ok()) state.SkipWithError("the read failed");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 256 * 8);
}

void RawSet(benchmark::State& state) { readAs(state, rawSet(), "set.fnt"); }
void GzippedRawSet(benchmark::State& state) { readAs(state, gzipOf(rawSet()), "set.fnt.gz"); }

}  // namespace

BENCHMARK(RawSet);
BENCHMARK(GzippedRawSet);
BENCHMARK_MAIN();
