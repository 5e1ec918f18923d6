// What users and attackers send: every reader answers with a message and no
// glyphs, without crashing or allocating what a header claims.
#include <gtest/gtest.h>

#include "bad_inputs.h"
#include "formats/format_registry.h"

namespace {

using bad_inputs::BadCase;

// Needs no state: all a test uses comes from its case, so a format joins by adding one list below.
class BadInput : public testing::TestWithParam<BadCase> {};

// One body serves all the formats, because each case brings the function that reads it. The
// message is compared whole, so a change to a reader's wording, down to its full stop, has to be
// made in the case too.
TEST_P(BadInput, GivesAMessageAboutTheContent) {
    // The case may have been written as a list of bytes, a ready vector or a lambda, and bytes()
    // gives the content in one form for all.
    const fixtures::Bytes content = GetParam().content.bytes();
    formats::Outcome<GlyphsRead> read = GetParam().read(content);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.problem().kind, formats::ProblemKind::BadContent);
    EXPECT_EQ(read.problem().text, GetParam().error);
}

// The first argument goes in front of the test's name and the case's name behind it, as in
// Program/BadInput.GivesAMessageAboutTheContent/Empty. So Empty can occur in each list, but within
// one list a name must be unique and of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Program, BadInput, testing::ValuesIn(bad_inputs::badProgramInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Psf, BadInput, testing::ValuesIn(bad_inputs::badPsfInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Bdf, BadInput, testing::ValuesIn(bad_inputs::badBdfInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Png, BadInput, testing::ValuesIn(bad_inputs::badPngInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Source, BadInput, testing::ValuesIn(bad_inputs::badSourceInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Pcf, BadInput, testing::ValuesIn(bad_inputs::badPcfInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(WindowsFont, BadInput, testing::ValuesIn(bad_inputs::badWindowsFontInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(CodePages, BadInput, testing::ValuesIn(bad_inputs::badCodePageInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Yaff, BadInput, testing::ValuesIn(bad_inputs::badYaffInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Hexdraw, BadInput, testing::ValuesIn(bad_inputs::badHexdrawInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(UnifontHex, BadInput, testing::ValuesIn(bad_inputs::badUnifontHexInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(BasicListing, BadInput, testing::ValuesIn(bad_inputs::badBasicListingInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(BbcSoftFont, BadInput, testing::ValuesIn(bad_inputs::badBbcSoftFontInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Plus3, BadInput, testing::ValuesIn(bad_inputs::badPlus3Inputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// Unlike the lists for a single reader, these cases go through the registry's readContent, so they
// also cover the unpacking and the recognition of a content without a name.
INSTANTIATE_TEST_SUITE_P(Container, BadInput, testing::ValuesIn(bad_inputs::badContainerInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Project, BadInput, testing::ValuesIn(bad_inputs::badProjectInputs()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(BadInput, AnEmptyFileOfAnyNameIsNamedEmpty) {
    for (std::string_view name : {"x.prg", "x.psf", "x.bdf", "x.png", "x.c", "x"}) {
        EXPECT_EQ(importGlyphs({}, name).problem().text, "The file is empty.");
    }
}

}  // namespace
