// Drawing a screen of 40 x 25 cells in each colour mode beside drawing it in
// Plain, in the same run: the counter "x_plain" is the ratio of the two.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "model/colour_picture.h"

namespace {

using Clock = std::chrono::steady_clock;
using model::ScreenMode;

std::uint32_t opaque(std::uint32_t rrggbb) { return 0xFF000000u | rrggbb; }

struct Screen {
    model::CharacterSet set;
    model::ScreenMap map = model::startingMap();
    std::vector<std::uint32_t> pixels;
};

// A ramp of codes and of colours, so that cells differ in glyph and colour.
Screen screenIn(ScreenMode mode) {
    Screen screen;
    for (std::size_t i = 0; i < screen.set.glyphs.size(); ++i) screen.set.glyphs[i] = static_cast<std::uint8_t>(i * 37);
    model::resizeMap(screen.map, 40, 25);
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 25; ++y) model::setMapColour(screen.map, x, y, static_cast<std::uint8_t>(x * 7 + y));
    }
    screen.map.mode = mode;
    screen.map.screen.backgrounds = {6, 2, 5, 11};
    screen.map.screen.multicolour1 = 1;
    screen.map.screen.multicolour2 = 12;
    screen.pixels.resize(40 * 8 * 25 * 8);
    return screen;
}

// Patterns made for each picture, as a redraw makes them.
void drawOnce(Screen& screen) {
    const model::ScreenPatterns patterns(screen.map.mode, screen.map.screen,
                                         model::paletteWords(screen.map.mode, opaque), 0xFFFFFFFF, 0xFF000000);
    model::drawScreenCells(screen.set.glyphs, patterns, screen.map, 40, 25,
                           model::PixelTarget{screen.pixels.data(), 40 * 8});
    benchmark::DoNotOptimize(screen.pixels.data());
    benchmark::ClobberMemory();
}

double secondsPerDraw(ScreenMode mode, int rounds) {
    Screen screen = screenIn(mode);
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) drawOnce(screen);
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void BM_drawScreen(benchmark::State& bench, ScreenMode mode) {
    const double plain = secondsPerDraw(ScreenMode::Plain, 2000);
    Screen screen = screenIn(mode);
    const auto start = Clock::now();
    for (auto _ : bench) drawOnce(screen);
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    bench.counters["x_plain"] = spent / static_cast<double>(bench.iterations()) / plain;
    bench.counters["plain_us"] = plain * 1e6;
}

BENCHMARK_CAPTURE(BM_drawScreen, plain, ScreenMode::Plain);
BENCHMARK_CAPTURE(BM_drawScreen, c64_hires, ScreenMode::C64Hires);
BENCHMARK_CAPTURE(BM_drawScreen, c64_multicolour, ScreenMode::C64Multicolour);
BENCHMARK_CAPTURE(BM_drawScreen, c64_ecm, ScreenMode::C64ExtendedBackground);
BENCHMARK_CAPTURE(BM_drawScreen, zx, ScreenMode::ZxAttributes);

}  // namespace

BENCHMARK_MAIN();
