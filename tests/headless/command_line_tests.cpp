// The editor's command line: help and version print without a window, a
// missing display ends it with a message, and a font whose name begins with
// a dash opens after "--".

#include <string>
#include <vector>

#include "editor/command_line.h"
#include "program_harness.h"
#include "temp_folder.h"

namespace {

// One argument list, without the program's name, and what both parsing functions must make of it.
struct RequestCase {
    std::vector<std::string> arguments;
    CommandLineRequest request;
    std::optional<std::string> font;
};

// The request and the font are worked out separately: a lone "--help" asks for help and is also
// returned as the font. Of two options the first decides, "--" turns what follows into file names,
// and two names give no font.
const RequestCase requestCases[] = {
    {{}, CommandLineRequest::Run, std::nullopt},
    {{"font.fnt"}, CommandLineRequest::Run, "font.fnt"},
    {{"--help"}, CommandLineRequest::Help, "--help"},
    {{"--version"}, CommandLineRequest::Version, "--version"},
    {{"--version", "--help"}, CommandLineRequest::Version, std::nullopt},
    {{"font.fnt", "--help"}, CommandLineRequest::Help, std::nullopt},
    {{"--", "--help"}, CommandLineRequest::Run, "--help"},
    {{"--", "font.fnt"}, CommandLineRequest::Run, "font.fnt"},
    {{"./--help"}, CommandLineRequest::Run, "./--help"},
    {{"--"}, CommandLineRequest::Run, std::nullopt},
    {{"a.fnt", "b.fnt"}, CommandLineRequest::Run, std::nullopt},
    {{"--", "a.fnt", "b.fnt"}, CommandLineRequest::Run, std::nullopt},
};

}  // namespace

TEST(CommandLine, RequestsAndTheFontToLoad) {
    for (const RequestCase& c : requestCases) {
        // Quotes each argument so that a failure shows where one ends; an empty list leaves the
        // trace empty.
        std::string shown;
        for (const std::string& argument : c.arguments) shown += "'" + argument + "' ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(commandLineRequest(c.arguments), c.request);
        EXPECT_EQ(commandLineFont(c.arguments), c.font);
    }
}

TEST_F(ProgramTest, HelpAndVersionPrintAndEndWithZeroBeforeAnyWindow) {
    const struct {
        const char* argument;
        std::string expected;
    } cases[] = {{"--help", std::string(helpText())}, {"--version", "tessery " TESSERY_VERSION "\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        headless::reset();
        // Both passes share one fixture, so a value left from the first would let the second pass
        // its check without the program having ended.
        ended = false;
        testing::internal::CaptureStdout();
        start({c.argument});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
        EXPECT_TRUE(ended);
        EXPECT_EQ(exitCode, 0);
        EXPECT_FALSE(headless::windowExists(mainWindow));
    }
    EXPECT_NE(helpText().find("Usage: tessery [FONT]"), std::string_view::npos);
}

TEST_F(ProgramTest, NoDisplayEndsWithOneAndSaysHowToStart) {
    // The problem must be in place before start, which is when the program looks for a display.
    headless::setDisplayProblem("DISPLAY is not set, WAYLAND_DISPLAY is not set");
    testing::internal::CaptureStderr();
    start();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended);
    EXPECT_EQ(exitCode, 1);
    EXPECT_FALSE(headless::windowExists(mainWindow));
    // Searching backwards from position 0 can match only at the very beginning, so this tests a
    // prefix and allows more text after it.
    EXPECT_EQ(said.rfind("tessery: no display found (DISPLAY is not set, WAYLAND_DISPLAY is not set)", 0), 0u) << said;
    EXPECT_NE(said.find("xvfb-run -a tessery"), std::string::npos) << said;
}

TEST_F(ProgramTest, AFontAfterTheDoubleDashLoads) {
    TempFolder folder;
    // The eight bytes are the rows of glyph 0; rows 0 and 3 are read back below.
    const std::string font = folder.write("--help", {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x00});
    start({"--", font});
    // Stops here if the program ended, as the glyph checks would then say nothing about loading.
    ASSERT_FALSE(ended);
    EXPECT_EQ(glyphRow(0, 0), 0x18);
    EXPECT_EQ(glyphRow(0, 3), 0x7E);
}
