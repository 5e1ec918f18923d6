// Reading each binary font format that is read, not written, beside reading
// the raw font of the same 256 glyphs in the same run: each iteration reads
// the file once in its format and the raw bytes once, alternately, and
// x_raw is the format's time over raw's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "binary_font_fixtures.h"
#include "formats/format_registry.h"

namespace {

using binary_fonts::Bytes;
using Clock = std::chrono::steady_clock;

Bytes glyphsOfSet() {
    Bytes glyphs(2048);
    for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<std::uint8_t>(i * 37 + i / 8 + 1);
    return glyphs;
}

// The file of each kind, holding the glyphs as its 8 x 8 face.
Bytes fileOf(int kind, const Bytes& glyphs) {
    switch (kind) {
        case 0: return binary_fonts::pcfFont(binary_fonts::pcfFaceOf(glyphs));
        case 1: return binary_fonts::pcfFont(binary_fonts::pcfFaceOf(glyphs), {false, false, 4, 1, false, true});
        case 2: return binary_fonts::windowsFont({0x300, 8, 8, 0, glyphs});
        case 3:
            return binary_fonts::fontProgram({binary_fonts::windowsFont({0x300, 8, 16, 0, Bytes(4096, 1)}),
                                              binary_fonts::windowsFont({0x300, 8, 8, 0, glyphs})});
        default: return binary_fonts::cpiFile({{437, {16, 14, 8}, 1, glyphs}, {850, {16, 14, 8}, 1, glyphs}});
    }
}

void readBesideRaw(benchmark::State& state) {
    const Bytes glyphs = glyphsOfSet();
    const Bytes file = fileOf(static_cast<int>(state.range(0)), glyphs);
    const FileFormat& format = detectFormat(file, "font");
    const FileFormat& raw = rawFormat();
    Clock::duration formatTime{};
    Clock::duration rawTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        formats::Outcome<GlyphsRead> read = format.read(file);
        const auto between = Clock::now();
        formats::Outcome<GlyphsRead> rawRead = raw.read(glyphs);
        const auto end = Clock::now();
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(rawRead);
        if (!read.ok() || read.value().glyphs != glyphs) {
            state.SkipWithError("the file does not read with its glyphs");
            return;
        }
        formatTime += between - start;
        rawTime += end - between;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double formatUs = std::chrono::duration<double, std::micro>(formatTime).count() / iterations;
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / iterations;
    state.SetLabel(std::string(knownAs(format, file)) + ", " + std::to_string(file.size()) + " bytes");
    state.counters["format_us"] = formatUs;
    state.counters["raw_us"] = rawUs;
    state.counters["x_raw"] = formatUs / rawUs;
}

}  // namespace

// 0 PCF (bdftopcf's default layout), 1 PCF (LSB first, rows of 4 bytes,
// uncompressed metrics), 2 Windows FNT 3.0, 3 FON of an 8 x 16 and an 8 x 8
// face, 4 CPI of two code pages of three fonts each.
BENCHMARK(readBesideRaw)->DenseRange(0, 4);

BENCHMARK_MAIN();
