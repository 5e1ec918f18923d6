// Start-up to the first wait of the event loop and peak memory of the editor
// beside a minimal Qt 6 Widgets program, both under the offscreen platform,
// run alternately in the same run. Counters: milliseconds and MiB of each,
// and the ratios editor / minimal.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A Run left at zero stands for a failed probe. The benchmark tests milliseconds for that, so a
// failure has to return the empty value and no partial figures.
struct Run {
    double milliseconds = 0;
    double peakMiB = 0;
};

// Takes the directory from Linux's link to the running executable, so the probes are found
// whatever the working directory is: /a/b/bench gives /a/b/ followed by the name.
std::string besideThisProgram(const char* name) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return self.substr(0, self.rfind('/') + 1) + name;
}

Run runOnce(const std::string& program) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. The non-zero status becomes an empty Run in the parent,
        // and _Exit skips the exit handlers and stream flushes that the child inherited.
        std::_Exit(127);
    }
    int status = 0;
    // wait4 fills this with the usage of the one child it reaps, so an earlier, larger probe
    // cannot raise the peak.
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    // Linux gives ru_maxrss in KiB, so 51200 becomes 50 MiB.
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

void BM_startUpBesideMinimalQt(benchmark::State& bench) {
    const std::string editor = besideThisProgram("startup_probe");
    const std::string minimal = besideThisProgram("minimal_qt_program");
    Run editorTotal;
    Run minimalTotal;
    // Peaks keep the largest run, while times are summed for a mean.
    double editorPeak = 0;
    double minimalPeak = 0;
    for (auto _ : bench) {
        const Run a = runOnce(editor);
        const Run b = runOnce(minimal);
        if (a.milliseconds == 0 || b.milliseconds == 0) {
            bench.SkipWithError("a start-up probe failed");
            return;
        }
        editorTotal.milliseconds += a.milliseconds;
        minimalTotal.milliseconds += b.milliseconds;
        editorPeak = std::max(editorPeak, a.peakMiB);
        minimalPeak = std::max(minimalPeak, b.peakMiB);
    }
    const auto runs = static_cast<double>(bench.iterations());
    bench.counters["editor_ms"] = editorTotal.milliseconds / runs;
    bench.counters["minimal_ms"] = minimalTotal.milliseconds / runs;
    // Both sums cover the same number of runs, so their ratio is also the ratio of the means.
    bench.counters["x_time"] = editorTotal.milliseconds / minimalTotal.milliseconds;
    bench.counters["editor_MiB"] = editorPeak;
    bench.counters["minimal_MiB"] = minimalPeak;
    bench.counters["x_memory"] = editorPeak / minimalPeak;
}

}  // namespace

BENCHMARK(BM_startUpBesideMinimalQt)->Iterations(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
