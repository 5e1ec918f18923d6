/*
 * Checks which folder files::stateFolder() derives from XDG_STATE_HOME and HOME, and which value
 * of TESSERY_JOURNAL makes files::keepingOff() true. The tests set the environment through
 * ScopedVariable objects first and then call the function, so the call has to stay inside the
 * scope of those objects.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "formats/state_folder.h"
#include "scoped_variable.h"

namespace {

struct FolderCase {
    const char* name;
    // nullopt stands for an unset variable, which is tested apart from one set to the empty
    // string.
    std::optional<std::string> stateHome;
    std::optional<std::string> home;
    std::string expected;
};

class StateFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(StateFolder, FollowsTheBaseDirectoryRules) {
    const ScopedVariable state{"XDG_STATE_HOME", GetParam().stateHome};
    const ScopedVariable home{"HOME", GetParam().home};
    EXPECT_EQ(files::stateFolder(), GetParam().expected);
}

// Only an absolute XDG_STATE_HOME is used. Unset, empty or relative, it gives way to HOME: "state"
// with "/h" yields "/h/.local/state/tessery". With neither variable set the result is an empty
// string.
INSTANTIATE_TEST_SUITE_P(Cases, StateFolder,
                         testing::Values(FolderCase{"state_home", "/s/state", "/h", "/s/state/tessery"},
                                         FolderCase{"default_under_home", std::nullopt, "/h",
                                                    "/h/.local/state/tessery"},
                                         FolderCase{"empty_state_home", "", "/h", "/h/.local/state/tessery"},
                                         FolderCase{"relative_state_home", "state", "/h", "/h/.local/state/tessery"},
                                         FolderCase{"nothing_set", std::nullopt, std::nullopt, ""}),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST(StateFolder, KeepingIsOffOnlyForTheWordOff) {
    {
        const ScopedVariable off{"TESSERY_JOURNAL", "off"};
        EXPECT_TRUE(files::keepingOff());
    }
    // The match is exact and case-sensitive, so "OFF" and "0" leave keeping on.
    for (const char* value : {"", "on", "OFF", "0"}) {
        const ScopedVariable other{"TESSERY_JOURNAL", std::string{value}};
        EXPECT_FALSE(files::keepingOff()) << value;
    }
    const ScopedVariable unset{"TESSERY_JOURNAL", std::nullopt};
    EXPECT_FALSE(files::keepingOff());
}

}  // namespace
