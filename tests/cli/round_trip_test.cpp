// Every built-in set through every format and back is the set again, as the
// editor holds it: 256 glyphs, blank past the set's table.
#include <gtest/gtest.h>

#include "cli_runner.h"

namespace {

struct SetFormat {
    std::string set;
    std::string format;
};

// Crosses 8 sets with 17 formats, which makes 136 cases; a name added to either list is tested
// against the whole other list.
std::vector<SetFormat> everySetInEveryFormat() {
    std::vector<SetFormat> cases;
    for (const char* set : {"cga", "cp866", "zxspectrum", "zx80", "jupiterace", "c64", "atari", "microsha"}) {
        for (const char* format : {"raw", "prg", "psf1", "psf2", "bdf", "png", "c", "ca65", "acme", "z80", "nasm",
                                   "yaff", "hexdraw", "hex", "basic", "bbc", "plus3"}) {
            cases.push_back({set, format});
        }
    }
    return cases;
}

void PrintTo(const SetFormat& value, std::ostream* out) { *out << value.set << " as " << value.format; }

class RoundTrip : public testing::TestWithParam<SetFormat> {};

TEST_P(RoundTrip, GivesTheSetBack) {
    TempFolder folder;
    const std::string set = GetParam().set;
    const std::string format = GetParam().format;
    CliRun run = runCli(folder, {"builtin", set, "--range", "0-255", "-o", "set.fnt"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The output is called set.out whatever the format, so --to here and --from in the next step
    // must carry it.
    run = runCli(folder, {"convert", "set.fnt", "--to", format, "-o", "set.out"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = runCli(folder, {"convert", "set.out", "--from", format, "--range", "0-255", "-o", "back.fnt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readBytes(folder.file("back.fnt")), readBytes(folder.file("set.fnt")));
    // 256 glyphs of 8 bytes are 2048. Without this check two equally short files would pass the
    // comparison above.
    EXPECT_EQ(readBytes(folder.file("set.fnt")).size(), 2048U);
}

INSTANTIATE_TEST_SUITE_P(BuiltInSets, RoundTrip, testing::ValuesIn(everySetInEveryFormat()),
                         [](const testing::TestParamInfo<SetFormat>& info) {
                             // Gives names such as c64_psf2; they stay valid and unique as long as
                             // sets and formats are plain letters and digits and no pair repeats.
                             return info.param.set + "_" + info.param.format;
                         });

}  // namespace
