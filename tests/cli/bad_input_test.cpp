// The format library's bad inputs through convert: exit status 3, the
// reader's message after the file's name, and no output file.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "interchange/bad_inputs.h"

namespace {

using bad_inputs::BadCase;

// The format each reader stands for on the command line; none for the
// registry's rule, which finds it.
std::string formatOfReader(const BadCase& bad) {
    // An empty result means that no --from is given, so convert has to recognise the content
    // itself.
    if (bad.read == bad_inputs::readAnyContent) return "";
    if (bad.read == readC64Program) return "prg";
    if (bad.read == readPsf) return "psf2";
    if (bad.read == readBdf) return "bdf";
    if (bad.read == readPngSheet) return "png";
    if (bad.read == readPcf) return "pcf";
    if (bad.read == readWindowsFont) return "winfnt";
    if (bad.read == readCodePagesOfFirst) return "cpi";
    if (bad.read == readYaff) return "yaff";
    if (bad.read == readHexdraw) return "hexdraw";
    if (bad.read == readUnifontHex) return "hex";
    if (bad.read == readBasicListing) return "basic";
    if (bad.read == readBbcSoftFont) return "bbc";
    if (bad.read == readPlus3Code) return "plus3";
    if (bad.read == readProjectGlyphs) return "tessery";
    // Whatever is not matched above counts as C source, so a reader newly used in the bad input
    // tables needs its own line here or its cases run with --from c.
    return "c";
}

// Joins the tables into one list and puts the format before each name, since GoogleTest wants
// unique names in a suite and two tables may use the same one. A case X read by readPsf becomes
// psf2_X, one without a format any_X.
std::vector<BadCase> everyBadInput() {
    std::vector<BadCase> cases;
    for (const auto& table :
         {bad_inputs::badProgramInputs(), bad_inputs::badPsfInputs(), bad_inputs::badBdfInputs(),
          bad_inputs::badPngInputs(), bad_inputs::badSourceInputs(), bad_inputs::badPcfInputs(),
          bad_inputs::badWindowsFontInputs(), bad_inputs::badCodePageInputs(), bad_inputs::badYaffInputs(),
          bad_inputs::badHexdrawInputs(), bad_inputs::badUnifontHexInputs(), bad_inputs::badBasicListingInputs(),
          bad_inputs::badBbcSoftFontInputs(), bad_inputs::badPlus3Inputs(), bad_inputs::badContainerInputs(),
          bad_inputs::badProjectInputs()}) {
        for (const BadCase& bad : table) {
            cases.push_back(bad);
            const std::string format = formatOfReader(bad);
            cases.back().name = (format.empty() ? "any" : format) + "_" + bad.name;
        }
    }
    return cases;
}

class BadInputThroughConvert : public testing::TestWithParam<BadCase> {};

TEST_P(BadInputThroughConvert, IsExitStatusThreeWithAMessageAndNoOutput) {
    TempFolder folder;
    const BadCase& bad = GetParam();
    const fixtures::Bytes content = bad.content.bytes();
    // The name has no extension, so it says nothing of the format. The "bad input" in the message
    // expected below is this name, not a description of the error.
    folder.write("bad input", content);
    std::vector<std::string> arguments{"convert", "bad input", "-o", "out.fnt"};
    if (const std::string format = formatOfReader(bad); !format.empty()) {
        arguments.insert(arguments.end(), {"--from", format});
    }
    const CliRun run = runCli(folder, arguments);
    EXPECT_EQ(run.status, 3);
    // Any empty file is named empty before a reader sees it.
    const std::string error = content.empty() ? "The file is empty." : bad.error;
    EXPECT_EQ(run.err, "tessery-cli: bad input: " + error + "\n");
    EXPECT_FALSE(exists(folder.file("out.fnt")));
}

INSTANTIATE_TEST_SUITE_P(FormatLibraryCases, BadInputThroughConvert, testing::ValuesIn(everyBadInput()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(BadInputThroughConvert, TheFormatIsFoundFromTheContentToo) {
    TempFolder folder;
    // Three bytes: the two magic bytes of PSF version 1 and the mode, one short of its four-byte
    // header.
    folder.write("cut.psf", {0x36, 0x04, 0});
    // With - the tool reads the file from standard input and never learns its name, so the message
    // says "standard input" instead.
    const CliRun run = runCli(folder, {"convert", "-", "-o", "out.fnt"}, folder.file("cut.psf"));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "tessery-cli: standard input: The PSF header is cut short.\n");
    EXPECT_FALSE(exists(folder.file("out.fnt")));
}

}  // namespace
