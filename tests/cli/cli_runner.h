#pragma once

// Runs the built tessery-cli as a script would, in a folder of the test's
// files, and gives back its exit status and what it printed.

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "headless/temp_folder.h"

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string textOfFile(const std::string& name) {
    const std::vector<std::uint8_t> bytes = readBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

// Runs the shell command in the folder with $CLI naming the tool; the
// command's standard input is the file named, standard output and error are
// caught.
inline CliRun runShell(const TempFolder& folder, const std::string& command, const std::string& input = "/dev/null") {
    static const TempFolder caught;
    const std::string line = "cd " + shellQuoted(folder.path()) + " && CLI=" + shellQuoted(TESSERY_CLI) + " && (" +
                             command + ") <" + shellQuoted(input) + " >" + shellQuoted(caught.file("out")) + " 2>" +
                             shellQuoted(caught.file("err"));
    const int status = std::system(line.c_str());
    return CliRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, textOfFile(caught.file("out")),
                  textOfFile(caught.file("err"))};
}

inline CliRun runCli(const TempFolder& folder, const std::vector<std::string>& arguments,
                     const std::string& input = "/dev/null") {
    std::string command = "\"$CLI\"";
    for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
    return runShell(folder, command, input);
}

inline bool exists(const std::string& name) { return std::filesystem::exists(name); }
