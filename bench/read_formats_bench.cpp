// Reading a set of 256 glyphs in each text and machine font, as the
// command line and the editor's Import read it (the format found by the
// registry's rule, then its reader), beside reading the same glyphs as a raw
// font, timed alternately in the same loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "formats/format_registry.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> patternSet() {
    std::vector<std::uint8_t> glyphs(maxGlyphs * glyphBytes);
    for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<std::uint8_t>(i * 37 + i / 8 + 1);
    return glyphs;
}

double microsecondsToRead(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    const auto start = Clock::now();
    formats::Outcome<GlyphsRead> read = detectFormat(bytes, name).read(bytes);
    benchmark::DoNotOptimize(read);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void BM_readBesideRaw(benchmark::State& state, const std::string& format) {
    const std::vector<std::uint8_t> raw = patternSet();
    const FileFormat* written = formatNamed(format);
    const std::vector<std::uint8_t> file = written->write(ExportInput{raw}).value();
    const std::string name = "font" + std::string(defaultEnding(*written));
    double formatTotal = 0;
    double rawTotal = 0;
    for (auto _ : state) {
        const double formatTime = microsecondsToRead(file, name);
        rawTotal += microsecondsToRead(raw, "font.bin");
        formatTotal += formatTime;
        state.SetIterationTime(formatTime / 1e6);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["format_us"] = formatTotal / runs;
    state.counters["raw_us"] = rawTotal / runs;
    state.counters["x_raw"] = formatTotal / rawTotal;
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* format : {"yaff", "hexdraw", "hex", "basic", "bbc", "plus3"}) {
        benchmark::RegisterBenchmark(("BM_readBesideRaw/" + std::string(format)).c_str(), BM_readBesideRaw,
                                     std::string(format))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
