// tessery-cli start to exit, each figure beside its baseline run alternately
// in the same run:
// - one raw font converted to PSF beside copy_bytes copying its 2,048 bytes;
// - 1,000 raw fonts converted by one --out-dir call beside one copy_bytes
//   process copying the same files;
// - each built-in set's BDF converted to PSF beside Debian's bdf2psf.
// Both in a folder in memory (/dev/shm) and on the disk of the temporary
// folder. Each ratio is given by the clock and by the CPU time. The tool's atomic save syncs and renames each file, so
// the copy is also measured making each file as a save makes it (copy_bytes --sync).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A finished run: milliseconds from the start to the exit, and the CPU time
// of all the program's threads, user and system.
struct RunTimes {
    double wallMs = -1;
    double cpuMs = -1;
};

double millisecondsOf(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// Runs the program with its output thrown away; wallMs is -1 when it failed.
RunTimes runTimed(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(arguments[0], arguments.data());
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            millisecondsOf(usage.ru_utime) + millisecondsOf(usage.ru_stime)};
}

double runMilliseconds(const std::vector<std::string>& command) { return runTimed(command).wallMs; }

// A fresh folder in the parent, removed with everything in it.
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
const char* placeName(int where) { return where == 0 ? "memory" : "disk"; }

void writeFont(const std::string& name, int seed) {
    std::ofstream out(name, std::ios::binary);
    for (int i = 0; i < 2048; ++i) out.put(static_cast<char>((i * 37 + seed) & 0xFF));
}

// Runs each command of the pair once per iteration, alternately, and sets
// the mean milliseconds of each and their ratio, by the clock (x_NAME) and
// by the CPU time of all the process's threads (x_NAME_cpu), since the tool
// may spread a batch over threads.
struct Pair {
    std::vector<std::string> measured;
    std::vector<std::string> baseline;
    std::string baselineName;
};

bool runPairs(benchmark::State& state, const std::vector<Pair>& pairs, const std::string& measuredName) {
    RunTimes measuredTotal{0, 0};
    std::vector<RunTimes> baselineTotals(pairs.size(), RunTimes{0, 0});
    for (auto _ : state) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const RunTimes measured = runTimed(pairs[i].measured);
            const RunTimes baseline = runTimed(pairs[i].baseline);
            if (measured.wallMs < 0 || baseline.wallMs < 0) {
                state.SkipWithError("a command failed");
                return false;
            }
            measuredTotal.wallMs += measured.wallMs;
            measuredTotal.cpuMs += measured.cpuMs;
            baselineTotals[i].wallMs += baseline.wallMs;
            baselineTotals[i].cpuMs += baseline.cpuMs;
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double measuredRuns = iterations * static_cast<double>(pairs.size());
    state.counters[measuredName + "_ms"] = measuredTotal.wallMs / measuredRuns;
    state.counters[measuredName + "_cpu_ms"] = measuredTotal.cpuMs / measuredRuns;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::string& name = pairs[i].baselineName;
        state.counters[name + "_ms"] = baselineTotals[i].wallMs / iterations;
        state.counters[name + "_cpu_ms"] = baselineTotals[i].cpuMs / iterations;
        state.counters["x_" + name] = (measuredTotal.wallMs / measuredRuns) / (baselineTotals[i].wallMs / iterations);
        state.counters["x_" + name + "_cpu"] =
            (measuredTotal.cpuMs / measuredRuns) / (baselineTotals[i].cpuMs / iterations);
    }
    return true;
}

void BM_convertOneRawToPsf(benchmark::State& state) {
    const auto where = static_cast<int>(state.range(0));
    state.SetLabel(placeName(where));
    const Scratch scratch(placeOf(where));
    if (scratch.path.empty()) return state.SkipWithError("no scratch folder");
    writeFont(scratch.file("font.fnt"), 1);
    std::vector<Pair> pairs{{{TESSERY_CLI, "convert", scratch.file("font.fnt"), "-o", scratch.file("font.psf")},
                             {COPY_BYTES, scratch.file("font.fnt"), scratch.file("copy.fnt")},
                             "copy"}};
    pairs.push_back(
        {pairs[0].measured, {COPY_BYTES, "--sync", scratch.file("font.fnt"), scratch.file("synced")}, "synced_copy"});
    runPairs(state, pairs, "cli");
}

void BM_convertThousandFilesIntoAFolder(benchmark::State& state) {
    const auto where = static_cast<int>(state.range(0));
    state.SetLabel(placeName(where));
    const Scratch scratch(placeOf(where));
    if (scratch.path.empty()) return state.SkipWithError("no scratch folder");
    fs::create_directory(scratch.file("in"));
    fs::create_directory(scratch.file("out"));
    fs::create_directory(scratch.file("copies"));
    std::vector<std::string> inputs;
    for (int i = 0; i < 1000; ++i) {
        inputs.push_back(scratch.file("in/font" + std::to_string(i) + ".fnt"));
        writeFont(inputs.back(), i);
    }
    std::vector<std::string> convert{TESSERY_CLI, "convert"};
    convert.insert(convert.end(), inputs.begin(), inputs.end());
    convert.insert(convert.end(), {"--out-dir", scratch.file("out"), "--to", "psf2"});
    std::vector<std::string> copy{COPY_BYTES};
    copy.insert(copy.end(), inputs.begin(), inputs.end());
    copy.emplace_back("--into");
    copy.push_back(scratch.file("copies"));
    std::vector<Pair> pairs{{convert, copy, "copy"}};
    std::vector<std::string> synced = copy;
    synced.insert(synced.begin() + 1, "--sync");
    pairs.push_back({convert, synced, "synced_copy"});
    runPairs(state, pairs, "cli");
}

// bdf2psf reads the encodings as Unicode: the set file names U+0000-00FF.
void BM_bdfToPsfBesideBdf2psf(benchmark::State& state, const char* set) {
    const Scratch scratch(placeOf(0));
    if (scratch.path.empty()) return state.SkipWithError("no scratch folder");
    const std::string bdf = scratch.file(std::string(set) + ".bdf");
    if (runMilliseconds({TESSERY_CLI, "builtin", set, "--range", "0-255", "-o", bdf}) < 0) {
        return state.SkipWithError("cannot write the BDF");
    }
    {
        std::ofstream codes(scratch.file("latin.set"));
        char line[16];
        for (int code = 0; code < 256; ++code) {
            std::snprintf(line, sizeof line, "U+%04X\n", code);
            codes << line;
        }
    }
    runPairs(state,
             {{{TESSERY_CLI, "convert", bdf, "-o", scratch.file("ours.psf")},
               {BDF2PSF, "--fb", bdf, "/dev/null", scratch.file("latin.set"), "256", scratch.file("theirs.psf")},
               "bdf2psf"}},
             "cli");
}

// A file manager's thumbnail of a console font at 256 pixels, beside the
// PNG sheet export of the same font at the same size and beside copying it.
void BM_thumbnailBesideThePngExport(benchmark::State& state) {
    const Scratch scratch(placeOf(0));
    if (scratch.path.empty()) return state.SkipWithError("no scratch folder");
    writeFont(scratch.file("font.fnt"), 3);
    const std::string psf = scratch.file("font.psf");
    if (runMilliseconds({TESSERY_CLI, "convert", scratch.file("font.fnt"), "-o", psf}) < 0) {
        return state.SkipWithError("cannot write the PSF");
    }
    const std::vector<std::string> thumbnail{TESSERY_CLI, "render", psf,  "--grid",
                                             "--size",    "256",    "-o", scratch.file("thumbnail.png")};
    runPairs(state,
             {{thumbnail,
               {TESSERY_CLI, "convert", psf, "--to", "png", "--scale", "2", "-o", scratch.file("sheet.png")},
               "png_export"},
              {thumbnail, {COPY_BYTES, psf, scratch.file("copy.psf")}, "copy"}},
             "thumbnail");
}

}  // namespace

BENCHMARK(BM_convertOneRawToPsf)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_convertThousandFilesIntoAFolder)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_bdfToPsfBesideBdf2psf, cga, "cga")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_bdfToPsfBesideBdf2psf, cp866, "cp866")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_bdfToPsfBesideBdf2psf, zxspectrum, "zxspectrum")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_bdfToPsfBesideBdf2psf, zx80, "zx80")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_bdfToPsfBesideBdf2psf, jupiterace, "jupiterace")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_bdfToPsfBesideBdf2psf, c64, "c64")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_bdfToPsfBesideBdf2psf, atari, "atari")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_bdfToPsfBesideBdf2psf, microsha, "microsha")->Iterations(20)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_thumbnailBesideThePngExport)->Iterations(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
