// Whole processes with the journal on beside the same with it off
// (TESSERY_JOURNAL=off), run alternately in the same run: the start-up to
// the first wait of the event loop (startup_probe), and the time from the
// moment the editor quits as Escape does to the end of its process
// (escape_probe, after two steps, once they are durable or at once).
// Counters: milliseconds of each, and the
// ratio on / off.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string besideThisProgram(const char* name) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return self.substr(0, self.rfind('/') + 1) + name;
}

const std::string& stateHome() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessery-bench-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

// Milliseconds from the start, or from the byte the program writes when it
// begins to quit, to its end; 0 when it failed.
double runOnce(const std::string& program, const char* argument, bool journal, bool fromItsByte) {
    const std::string& home = stateHome();
    int output[2];
    if (::pipe(output) != 0) return 0;
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::setenv("XDG_STATE_HOME", home.c_str(), 1);
        if (journal) {
            ::unsetenv("TESSERY_JOURNAL");
        } else {
            ::setenv("TESSERY_JOURNAL", "off", 1);
        }
        ::execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(output[1]);
    char byte = 0;
    const bool wrote = ::read(output[0], &byte, 1) == 1;
    const auto quitting = Clock::now();
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || (fromItsByte && !wrote)) return 0;
    return std::chrono::duration<double, std::milli>(end - (fromItsByte ? quitting : start)).count();
}

void onBesideOff(benchmark::State& bench, const char* probe, const char* argument, bool fromItsByte) {
    const std::string program = besideThisProgram(probe);
    double on = 0;
    double off = 0;
    for (auto _ : bench) {
        const double a = runOnce(program, argument, true, fromItsByte);
        const double b = runOnce(program, argument, false, fromItsByte);
        if (a == 0 || b == 0) {
            bench.SkipWithError("a probe failed");
            return;
        }
        on += a;
        off += b;
    }
    const auto runs = static_cast<double>(bench.iterations());
    bench.counters["journal_ms"] = on / runs;
    bench.counters["off_ms"] = off / runs;
    bench.counters["x_off"] = on / off;
    std::filesystem::remove_all(stateHome());
}

void BM_startUpJournalBesideOff(benchmark::State& bench) { onBesideOff(bench, "startup_probe", nullptr, false); }
void BM_escapeToExitJournalBesideOff(benchmark::State& bench) { onBesideOff(bench, "escape_probe", nullptr, true); }
// Escape right after a step, while the journal is being made durable.
void BM_escapeRightAfterAStepJournalBesideOff(benchmark::State& bench) {
    onBesideOff(bench, "escape_probe", "--at-once", true);
}

}  // namespace

BENCHMARK(BM_startUpJournalBesideOff)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_escapeToExitJournalBesideOff)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_escapeRightAfterAStepJournalBesideOff)->Iterations(40)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
