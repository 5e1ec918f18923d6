/*
 * Builds the path of the state folder from environment variables and reads the switch that turns
 * keeping off, treating a variable that is unset and one that is empty alike.
 */
#include "formats/state_folder.h"

#include <cstdlib>
#include <string_view>

namespace files {

namespace {

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

}  // namespace

std::string stateFolder() {
    const std::string_view state = environment("XDG_STATE_HOME");
    if (state.starts_with('/')) return std::string{state} + "/tessery";
    const std::string_view home = environment("HOME");
    if (home.empty()) return {};
    return std::string{home} + "/.local/state/tessery";
}

bool keepingOff() { return environment("TESSERY_JOURNAL") == "off"; }

}  // namespace files
