#pragma once

// The tool's commands, each on the options the command line gave it; the
// values were checked while parsing.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/exit_status.h"

// The options every command that writes glyphs shares.
struct OutputOptions {
    std::string output;  // -o
    std::string to;      // --to, empty for the output name's choice
    std::string from;    // --from, empty for the input's own
    std::string range;   // --range, empty for the codes the input filled
    // The formats' options (--load-address) by name; empty or absent for
    // the option's default.
    std::map<std::string, std::string, std::less<>> formatOptions;
    std::string ink;
    std::string paper;
    int scale = 1;
};

struct ConvertOptions {
    std::vector<std::string> inputs;
    std::string outDir;
    int at = 0;
    OutputOptions out;
};
ExitStatus runConvert(const ConvertOptions& options);

struct BuiltinOptions {
    std::string name;
    bool list = false;
    OutputOptions out;
};
ExitStatus runBuiltin(const BuiltinOptions& options);
// The names builtin takes, for the help text.
std::string builtinNames();

struct ApplyOptions {
    std::string operations;
    std::string input;
    OutputOptions out;
};
ExitStatus runApply(const ApplyOptions& options);

struct InfoOptions {
    std::string input;
    std::string from;
    bool json = false;
    std::string map;
    std::string mapSize;
};
ExitStatus runInfo(const InfoOptions& options);

// The screen a command draws or exports, over what a project gives: the
// map's codes and size, its colour bytes, the mode and the screen colours
// (in the order of model::ScreenColour, empty where not given).
struct ScreenOptions {
    std::string map;
    std::string mapSize;
    std::string colourMap;
    std::string mode;
    std::array<std::string, 7> colours;
};

struct RenderOptions {
    std::string input;
    std::string from;
    std::string text;
    std::string output;
    ScreenOptions screen;
    std::string ink;
    std::string paper;
    int scale = 1;
};
ExitStatus runRender(const RenderOptions& options);

struct ExportScreenOptions {
    std::string input;
    std::string from;
    std::string output;
    std::string to;  // empty for the output name's choice
    ScreenOptions screen;
    std::string charsetAddress = "$3000";
    std::string screenAddress = "$0400";
    std::string colourAddress = "$D800";
    int scale = 1;
};
ExitStatus runExportScreen(const ExportScreenOptions& options);
// The names export-screen's --to takes: as a list, and for the help text.
std::vector<std::string> screenExportList();
std::string screenExportNames();

struct DiffOptions {
    std::string first;
    std::string second;
    std::string from;
    std::string range;
};
ExitStatus runDiff(const DiffOptions& options);
