// What keeping the replaced file costs a save: the atomic save over a file
// with new bytes each time, with the keeping on (a state folder beside the
// file) and with TESSERY_JOURNAL=off in the same run; one font file alone
// and 1,000 fonts saved into one folder, each with a new content.
//
// x_off: the save with the keeping on over the same save with it off.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Scratch {
    fs::path path;
    explicit Scratch(const fs::path& parent) {
        std::string pattern = (parent / "tessery-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

fs::path placeOf(int where) { return where == 0 ? fs::path("/dev/shm") : fs::temp_directory_path(); }
const char* placeName(int where) { return where == 0 ? "/dev/shm" : "temporary folder"; }

std::vector<std::uint8_t> fontNumber(std::uint32_t n) {
    std::vector<std::uint8_t> font(2048);
    for (std::size_t i = 0; i < font.size(); ++i) font[i] = static_cast<std::uint8_t>(n * 131 + i * 7 + (n >> 8));
    return font;
}

// Runs the save with the keeping on and off by turns, each over its own
// file of new bytes every time.
template <typename Save>
void saveOnAndOff(benchmark::State& state, const Scratch& scratch, Save save) {
    ::setenv("XDG_STATE_HOME", scratch.file("state").c_str(), 1);
    double onSeconds = 0;
    double offSeconds = 0;
    std::uint32_t round = 0;
    for (auto _ : state) {
        for (const bool on : {true, false}) {
            if (on) {
                ::unsetenv("TESSERY_JOURNAL");
            } else {
                ::setenv("TESSERY_JOURNAL", "off", 1);
            }
            const auto start = Clock::now();
            save(on ? "on" : "off", ++round);
            (on ? onSeconds : offSeconds) += std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["on_ms"] = 1000 * onSeconds / runs;
    state.counters["off_ms"] = 1000 * offSeconds / runs;
    state.counters["x_off"] = onSeconds / offSeconds;
}

void BM_saveOverAFont(benchmark::State& state) {
    const auto where = static_cast<int>(state.range(0));
    state.SetLabel(placeName(where));
    const Scratch scratch(placeOf(where));
    if (scratch.path.empty()) return state.SkipWithError("no scratch folder");
    for (const char* name : {"on", "off"}) files::saveWholeFile(scratch.file(name), fontNumber(0));
    saveOnAndOff(state, scratch, [&](const std::string& name, std::uint32_t round) {
        if (!files::saveWholeFile(scratch.file(name), fontNumber(round)).ok()) state.SkipWithError("save failed");
    });
}

void BM_saveThousandFontsOverThemIntoAFolder(benchmark::State& state) {
    const auto where = static_cast<int>(state.range(0));
    state.SetLabel(placeName(where));
    const Scratch scratch(placeOf(where));
    if (scratch.path.empty()) return state.SkipWithError("no scratch folder");
    std::vector<std::string> names;
    names.reserve(1000);
    for (int i = 0; i < 1000; ++i) names.push_back("font" + std::to_string(i) + ".fnt");
    std::vector<std::vector<std::uint8_t>> contents(names.size());
    const auto saveAll = [&](const std::string& folder, std::uint32_t round) {
        std::vector<files::FolderOutput> outputs;
        outputs.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            contents[i] = fontNumber(round * 1000 + static_cast<std::uint32_t>(i));
            outputs.push_back({names[i], contents[i]});
        }
        for (const auto& outcome : files::saveFilesIntoFolder(scratch.file(folder), outputs)) {
            if (!outcome.ok()) state.SkipWithError("save failed");
        }
    };
    for (const char* folder : {"on", "off"}) {
        fs::create_directory(scratch.file(folder));
        saveAll(folder, 0);
    }
    saveOnAndOff(state, scratch, saveAll);
}

}  // namespace

BENCHMARK(BM_saveOverAFont)->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_saveThousandFontsOverThemIntoAFolder)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
