#pragma once

// What the editor's command line asks for before any window opens: its help
// and version print without a display; everything else starts the editor.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CommandLineRequest { Run, Help, Version };

// --help or --version anywhere before a "--"; the first of them counts.
CommandLineRequest commandLineRequest(const std::vector<std::string>& arguments);

// The font to load at start: the one argument, or the one after "--" (so
// that a file named --help opens as "tessery -- --help"); none otherwise.
std::optional<std::string> commandLineFont(const std::vector<std::string>& arguments);

std::string_view helpText();
std::string versionText();
// What the editor says when the toolkit finds no display, with the reason.
std::string noDisplayText(std::string_view reason);
