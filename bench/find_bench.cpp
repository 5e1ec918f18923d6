// Finding character sets in a 16 MiB binary beside reading the same file,
// in the same run. The binary is the programs of /usr/bin one after another
// (code, tables and padding as real binaries have them), cut at 16 MiB,
// with the PC set hidden in the middle.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/files.h"
#include "model/builtin_sets.h"
#include "model/set_finder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t binarySize = 16u << 20;

// Sorts the names because a directory iterator gives them in no set order, so the same programs
// always make the same bytes. Reading stops at the first program that brings the total to 16 MiB;
// the resize then cuts the excess, or fills up with zeros when the programs are too few.
std::vector<std::uint8_t> programsOfUsrBin() {
    std::vector<std::uint8_t> bytes;
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator("/usr/bin")) {
        if (entry.is_regular_file()) names.push_back(entry.path());
    }
    std::sort(names.begin(), names.end());
    for (const fs::path& name : names) {
        std::ifstream in(name, std::ios::binary);
        bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.size() >= binarySize) break;
    }
    bytes.resize(binarySize);
    const auto& table = model::builtInSet(model::BuiltIn::IbmPcCga).table;
    // The set starts at 8,388,608 + 3 = 8,388,611, an odd offset, so a search that tried only
    // multiples of 8 would miss it.
    std::copy(table.begin(), table.end(), bytes.begin() + binarySize / 2 + 3);
    return bytes;
}

// The first call writes the file and later calls only return its name, since a static is
// initialised once. The process id in the name keeps runs at the same time apart.
const std::string& binaryFile() {
    static const std::string name = [] {
        const fs::path folder = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string path = (folder / ("tessery-find-bench-" + std::to_string(::getpid()))).string();
        const std::vector<std::uint8_t> bytes = programsOfUsrBin();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }();
    return name;
}

// The buffer starts at full size to give the read its room, then shrinks to the count read; a
// failed read gives an empty vector.
std::vector<std::uint8_t> readWhole() {
    std::vector<std::uint8_t> bytes(binarySize);
    const auto read = files::readFileStart(binaryFile(), bytes);
    bytes.resize(read.ok() ? read.value() : 0);
    return bytes;
}

void BM_ReadBinary(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = readWhole();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(binarySize));
}
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond);

// The read is timed along with the search, so the search alone costs the difference from
// BM_ReadBinary.
void BM_ReadAndFindSets(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = readWhole();
        const auto sets = model::findSets(bytes, 20, 50);
        found = sets.size();
        benchmark::DoNotOptimize(sets.data());
    }
    // The count is that of the last iteration; each one reads the same file.
    state.counters["sets"] = static_cast<double>(found);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(binarySize));
}
BENCHMARK(BM_ReadAndFindSets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    binaryFile();  // made before the clock runs
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The name is still held by the static, so this call writes nothing anew.
    fs::remove(binaryFile());
    return 0;
}
