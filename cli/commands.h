#pragma once

// The tool's commands, each on the options the command line gave it; the
// values were checked while parsing.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/exit_status.h"

// Option values by name, as given; an option not given is absent.
using OptionValues = std::map<std::string, std::string, std::less<>>;

// The options every command that writes glyphs shares.
struct OutputOptions {
    std::string output;  // -o
    std::string to;      // --to, empty for the output name's choice
    std::string from;    // --from, empty for the input's own
    std::string range;   // --range, empty for the codes the input filled
    // The formats' options (--load-address) by name; empty or absent for
    // the option's default.
    OptionValues formatOptions;
    // The read options of the formats (--cell), given to the input's reader.
    OptionValues readOptions;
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
    OptionValues readOptions;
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
    bool grid = false;  // the whole set as its 16 x 16 grid
    OptionValues readOptions;
    std::string text;
    std::string output;
    ScreenOptions screen;
    std::string ink;
    std::string paper;
    int scale = 1;
    int size = 0;  // the largest side at most this, 0 for --scale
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
    OptionValues readOptions;
};
ExitStatus runExportScreen(const ExportScreenOptions& options);
// The names export-screen's --to takes: as a list, and for the help text.
std::vector<std::string> screenExportList();
std::string screenExportNames();

struct DiffOptions {
    std::string first;
    std::string second;
    std::string from;
    OptionValues readOptions;
    std::string range;
};
ExitStatus runDiff(const DiffOptions& options);

struct HistoryOptions {
    std::string file;
    std::size_t restore = 0;  // the version to write, counted from 1, the newest first; 0 lists them
    std::string output;       // -o, empty for the file itself
};
ExitStatus runHistory(const HistoryOptions& options);

struct FromPictureOptions {
    std::string picture;
    std::string mode = "auto";  // a screen mode's name, or auto
    std::string output;         // the set
    std::string to;             // the set's format, empty for the output name's choice
    std::string map;            // the codes, a byte per visible cell
    std::string colourMap;      // the colour bytes, likewise
    std::string project;
    std::string set;  // the glyphs kept (--keep-set) or left around the new ones; else blank
    bool json = false;
    int at = 0;
    int max = 256;
    bool keepSet = false;
};
ExitStatus runFromPicture(const FromPictureOptions& options);
// find and rip: character sets in any binary, or in a file of a disk image.
struct FindOptions {
    std::string input;
    std::string file;  // --file: the file of a disk image, empty for every file
    bool json = false;
    std::size_t limit = 10;
    int minimumScore = 40;
};
ExitStatus runFind(const FindOptions& options);

struct RipOptions {
    std::string input;
    std::string file;
    std::string offset;  // checked by parseOffset
    int count = 256;
    bool lsbFirst = false;
    bool invert = false;
    OutputOptions out;
};
ExitStatus runRip(const RipOptions& options);
