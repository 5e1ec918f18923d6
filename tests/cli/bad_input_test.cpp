// The format library's bad inputs through convert: exit status 3, the
// reader's message after the file's name, and no output file.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "interchange/bad_inputs.h"

namespace {

using bad_inputs::BadCase;

// The format each reader stands for on the command line.
std::string formatOfReader(const BadCase& bad) {
    if (bad.read == readC64Program) return "prg";
    if (bad.read == readPsf) return "psf2";
    if (bad.read == readBdf) return "bdf";
    if (bad.read == readPngSheet) return "png";
    if (bad.read == readProjectGlyphs) return "tessery";
    return "c";
}

std::vector<BadCase> everyBadInput() {
    std::vector<BadCase> cases;
    for (const auto& table :
         {bad_inputs::badProgramInputs(), bad_inputs::badPsfInputs(), bad_inputs::badBdfInputs(),
          bad_inputs::badPngInputs(), bad_inputs::badSourceInputs(), bad_inputs::badProjectInputs()}) {
        for (const BadCase& bad : table) {
            cases.push_back(bad);
            cases.back().name = formatOfReader(bad) + "_" + bad.name;
        }
    }
    return cases;
}

class BadInputThroughConvert : public testing::TestWithParam<BadCase> {};

TEST_P(BadInputThroughConvert, IsExitStatusThreeWithAMessageAndNoOutput) {
    TempFolder folder;
    const BadCase& bad = GetParam();
    folder.write("bad input", bad.content);
    const CliRun run = runCli(folder, {"convert", "bad input", "--from", formatOfReader(bad), "-o", "out.fnt"});
    EXPECT_EQ(run.status, 3);
    // Any empty file is named empty before a reader sees it.
    const std::string error = bad.content.empty() ? "The file is empty." : bad.error;
    EXPECT_EQ(run.err, "tessery-cli: bad input: " + error + "\n");
    EXPECT_FALSE(exists(folder.file("out.fnt")));
}

INSTANTIATE_TEST_SUITE_P(FormatLibraryCases, BadInputThroughConvert, testing::ValuesIn(everyBadInput()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(BadInputThroughConvert, TheFormatIsFoundFromTheContentToo) {
    TempFolder folder;
    folder.write("cut.psf", {0x36, 0x04, 0});
    const CliRun run = runCli(folder, {"convert", "-", "-o", "out.fnt"}, folder.file("cut.psf"));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "tessery-cli: standard input: The PSF header is cut short.\n");
    EXPECT_FALSE(exists(folder.file("out.fnt")));
}

}  // namespace
