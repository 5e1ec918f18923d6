// tessery-cli: what the editor does with files, on the command line.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "formats/format_registry.h"
#include "formats/save_marks.h"
#include "model/colour_screen.h"

namespace {

// CLI11 takes an empty string from a validator as approval and other text as the message to fail
// with, so the problem functions must answer in that form. CLI11 would let a validator rewrite the
// value; taking the text as const leaves the option with what the user typed. The type is the word
// the help shows for the value.
CLI::Validator checkedBy(std::string (*problem)(const std::string&), const std::string& type) {
    return CLI::Validator([problem](const std::string& text) { return problem(text); }, type);
}

// The message lists the known names, so a mistyped one is answered without a look at the help.
// render looks up its --from with the same formatNamed, so a name that passes here is found there
// too.
std::string formatProblem(const std::string& text) {
    return formatNamed(text) != nullptr ? std::string() : "'" + text + "' is no format; the formats: " + formatNames();
}

// These are built before main runs, but each holds only a function pointer and its type word. The
// registry behind formatProblem is first asked when a value is checked, so the order of static
// initialisation does not matter to it.
const CLI::Validator formatName = checkedBy(formatProblem, "FMT");
const CLI::Validator rangeText = checkedBy(rangeProblem, "A-B");
const CLI::Validator colourText = checkedBy(colourProblem, "RRGGBB");
const CLI::Validator mapSizeText = checkedBy(mapSizeProblem, "CxR");
const CLI::Validator screenModeText = checkedBy(screenModeProblem, "MODE");
const CLI::Validator screenColourText = checkedBy(screenColourProblem, "N");
const CLI::Validator addressText = checkedBy(addressProblem, "ADDR");
const CLI::Validator offsetText = checkedBy(offsetProblem, "N");

// The screen's options of render and export-screen, over what a project gives.
// Returns the --map option, for the options it excludes.
CLI::Option* addScreenOptions(CLI::App& command, ScreenOptions& screen, CLI::Option* excluded) {
    // Made before --map, which needs it: a map file given without its columns and rows is refused
    // while parsing, before a file is opened.
    CLI::Option* size =
        command.add_option("--map-size", screen.mapSize, "The map's columns and rows, CxR")->check(mapSizeText);
    CLI::Option* map =
        command.add_option("--map", screen.map, "A screen map file, drawn as the editor's map window draws it")
            ->needs(size);
    // In CLI11 an exclusion holds both ways, so setting it on --map is enough to refuse the pair
    // in either order. export-screen passes null, having no --text to compete with the map.
    if (excluded != nullptr) map->excludes(excluded);
    command.add_option("--colour-map", screen.colourMap,
                       "A colour byte per visible cell, top row first (for zx the attributes)");
    command.add_option("--mode", screen.mode, "plain, c64-hires, c64-multicolour, c64-ecm or zx; else plain")
        ->check(screenModeText);
    // Indexed by the value of model::ScreenColour, so the texts must keep the enum's order and
    // there must be one for each of the screenColourCount colours. A colour added to the model
    // needs its text here, or the loop below reads past the end.
    const char* helps[] = {"The background colour (0-15)",
                           "Background 1 of c64-ecm",
                           "Background 2 of c64-ecm",
                           "Background 3 of c64-ecm",
                           "Multicolour 1",
                           "Multicolour 2",
                           "The border colour, drawn as a frame of 32 pixels (scaled) around the screen"};
    for (int c = 0; c < model::screenColourCount; ++c) {
        const std::string name = model::screenColourName(static_cast<model::ScreenColour>(c));
        // The values stay text, and an empty string means the option was not given. renderScreen
        // depends on that for the border: it draws the frame only if the Border entry is not
        // empty, so --border 0 still gives a frame, in colour 0.
        command.add_option("--" + name, screen.colours[static_cast<std::size_t>(c)], helps[c])->check(screenColourText);
    }
    return map;
}

// Shared by convert and apply, which both read an input and write an output. The option names
// matter beyond the help: addConvert fetches --to by name afterwards.
void addFormatOptions(CLI::App& command, OutputOptions& out) {
    command.add_option("--to", out.to, "The output's format (" + formatNames() + "); else from its name")
        ->check(formatName);
    command.add_option("--from", out.from, "The input's format; else from its content and name, else raw")
        ->check(formatName);
}

// What a writer takes besides the codes written.
void addWriterOptions(CLI::App& command, OutputOptions& out) {
    // The options come from the registry, so one that a format adds there appears here without a
    // change. Using [] makes an entry for each name even if the user never gives it, and CLI11
    // keeps a reference to that entry until it parses. The container must therefore not move its
    // elements while later names are added, and the option objects must outlive the parse, as the
    // validator holds a pointer to them.
    for (const FormatOption* option : formatOptions()) {
        const std::string name(option->name);
        command.add_option("--" + name, out.formatOptions[name], std::string(option->help))
            ->check(CLI::Validator([option](const std::string& text) { return formatOptionProblem(*option, text); },
                                   std::string(option->valueName)));
    }
    command.add_option("--ink", out.ink, "A PNG picture's ink colour; else the set's")->check(colourText);
    command.add_option("--paper", out.paper, "A PNG picture's paper colour; else the set's")->check(colourText);
    // CLI::Range includes both ends, so 1 and 64 are accepted and 0 or 65 is a usage error.
    command.add_option("--scale", out.scale, "Picture pixels per glyph pixel of a PNG sheet")->check(CLI::Range(1, 64));
}

// For commands whose output is a choice among the codes of a set. rip calls addWriterOptions
// alone, since its --offset and --count already say which glyphs are written.
void addExportOptions(CLI::App& command, OutputOptions& out) {
    command.add_option("--range", out.range, "The codes written, A-B (0-255); else the codes the input fills")
        ->check(rangeText);
    addWriterOptions(command, out);
}

// An option without a valid function accepts any text. The others put their wanted phrase after
// "is not", so it has to be worded to complete that sentence.
std::string readOptionProblem(const ReadOption& option, const std::string& text) {
    if (option.valid == nullptr || option.valid(text)) return {};
    return "'" + text + "' is not " + std::string(option.wanted);
}

// The read options of every format, for the input's reader; one whose name
// the command gives its output (render's --scale) stays the output's.
void addReadOptions(CLI::App& command, OptionValues& values) {
    for (const ReadOption* option : readOptions()) {
        const std::string name(option->name);
        // Works only if the command's own options are added first, which is why the callers call
        // addReadOptions last. In the other order, adding the command's --scale after a reader's
        // would make CLI11 throw for a name used twice. A skipped name also gets no entry in
        // values, so the reader is not handed a value meant for the output.
        if (command.get_option_no_throw("--" + name) != nullptr) continue;
        command.add_option("--" + name, values[name], std::string(option->help))
            ->check(CLI::Validator([option](const std::string& text) { return readOptionProblem(*option, text); },
                                   std::string(option->valueName)));
    }
}

// Several inputs may be given, and they go either to one -o or, each under its own name, into
// --out-dir. The parser refuses both together, but it accepts neither being given, so that case is
// left to runConvert.
void addConvert(CLI::App& app, ConvertOptions& options) {
    CLI::App* command = app.add_subcommand("convert", "Convert glyphs from one format to another");
    command->add_option("inputs", options.inputs, "Input files, - for standard input")->required();
    CLI::Option* output =
        command->add_option("-o,--output", options.out.output, "The output file, - for standard output");
    CLI::Option* to = nullptr;
    addFormatOptions(*command, options.out);
    // Only possible after addFormatOptions has made --to, as get_option throws for an unknown
    // name. The pointer is wanted for --out-dir below: its outputs are named after the inputs, so
    // the format has to be stated.
    to = command->get_option("--to");
    command
        ->add_option("--out-dir", options.outDir, "Write each input into this folder under its own name (needs --to)")
        ->excludes(output)
        ->needs(to);
    command->add_option("--at", options.at, "The code where the input's first glyph lands, as the editor's loads")
        ->check(CLI::Range(0, 255));
    addExportOptions(*command, options.out);
    addReadOptions(*command, options.out.readOptions);
}

// No input is read here, so there is neither --from nor the read options. The name is not marked
// as required because --list works without one; runBuiltin has to deal with a missing name.
void addBuiltin(CLI::App& app, BuiltinOptions& options) {
    CLI::App* command = app.add_subcommand("builtin", "Write one of the eight built-in sets");
    command->add_option("name", options.name, "The set: " + builtinNames());
    command->add_flag("--list", options.list, "Name the sets as the editor's menu does");
    command->add_option("-o,--output", options.out.output, "The output file, - for standard output");
    command->add_option("--to", options.out.to, "The output's format; else from its name")->check(formatName);
    addExportOptions(*command, options.out);
}

void addApply(CLI::App& app, ApplyOptions& options) {
    CLI::App* command = app.add_subcommand("apply", "Transform glyphs: " + transformNames());
    // CLI11 fills positionals in the order they are added, so the operations must stay ahead of
    // the input. Swapping the two calls would swap their places on the command line. The whole
    // comma-separated list is checked while parsing, before the input is opened.
    command->add_option("operations", options.operations, "OP[,OP...], applied in order")
        ->required()
        ->check(checkedBy(transformsProblem, "OP[,OP...]"));
    command->add_option("input", options.input, "The input file, - for standard input")->required();
    command->add_option("-o,--output", options.out.output, "The output file, - for standard output");
    addFormatOptions(*command, options.out);
    addExportOptions(*command, options.out);
    addReadOptions(*command, options.out.readOptions);
}

// Prints and writes no set, so the options of the writers are left out. As in render, --map
// depends on --map-size.
void addInfo(CLI::App& app, InfoOptions& options) {
    CLI::App* command = app.add_subcommand("info", "Describe a set: format, glyphs, blanks, repeats, ink");
    command->add_option("input", options.input, "The input file, - for standard input")->required();
    command->add_option("--from", options.from, "The input's format")->check(formatName);
    command->add_flag("--json", options.json, "Print one JSON object");
    CLI::Option* size =
        command->add_option("--map-size", options.mapSize, "The map's columns and rows, CxR")->check(mapSizeText);
    command->add_option("--map", options.map, "A screen map file: the codes it uses and the glyphs it never uses")
        ->needs(size);
    addReadOptions(*command, options.readOptions);
}

// --text, --map and --grid exclude one another, but the parser does not insist on one of them: a
// project can bring its own screen. runRender counts the sources again and, with none given, goes
// on only if the input may be a project and then proves to give a screen.
void addRender(CLI::App& app, RenderOptions& options) {
    CLI::App* command = app.add_subcommand("render", "Draw text or a screen map with the set as a PNG picture");
    command->add_option("input", options.input, "The set, - for standard input")->required();
    command->add_option("--from", options.from, "The input's format")->check(formatName);
    CLI::Option* text = command->add_option("--text", options.text, "A line of text, its bytes the codes");
    // --text has to exist by now to be passed as the excluded option, and the --map that comes
    // back is needed for --grid on the next line. That fixes the order of these three.
    CLI::Option* map = addScreenOptions(*command, options.screen, text);
    command->add_flag("--grid", options.grid, "The whole set as its grid of 16 x 16 glyphs")->excludes(text, map);
    command->add_option("-o,--output", options.output, "The PNG picture, - for standard output")->required();
    // Added before addReadOptions, so that --scale here means the picture's scale and not a
    // reader's option of that name.
    CLI::Option* scale =
        command->add_option("--scale", options.scale, "Picture pixels per glyph pixel")->check(CLI::Range(1, 64));
    // drawnSide takes a size above 0 as given, and the range keeps an explicit 0 from passing as
    // absent. The whole scale is rounded down but never below 1: the grid is 16 cells of 8 pixels,
    // 128 in all, so --size 300 gives 300 / 128 = 2 and a picture of 256 pixels, while --size 100
    // gives 0, raised to 1, and a picture of 128.
    command
        ->add_option("--size", options.size,
                     "The picture's larger side at most this (a thumbnail's size), with the largest whole scale "
                     "that fits, at least 1")
        ->check(CLI::Range(1, 4096))
        ->excludes(scale);
    // Left empty, the colour is the set's. Otherwise runRender dereferences what parseColour
    // returns without testing it, so this check must let through only text that parseColour can
    // read. The same holds for --paper.
    command->add_option("--ink", options.ink, "The ink colour; else the set's")->check(colourText);
    command->add_option("--paper", options.paper, "The paper colour; else the set's")->check(colourText);
    addReadOptions(*command, options.readOptions);
}

void addExportScreen(CLI::App& app, ExportScreenOptions& options) {
    CLI::App* command = app.add_subcommand(
        "export-screen", "Write a screen's colour data, source text, C64 program or picture beside its set");
    command->add_option("input", options.input, "The set or a project, - for standard input")->required();
    command->add_option("--from", options.from, "The input's format")->check(formatName);
    // No option is excluded: with null the map may be combined with everything else here. Without
    // --map the screen has to come from a project given as the input.
    addScreenOptions(*command, options.screen, nullptr);
    command->add_option("-o,--output", options.output, "The output file, - for standard output")->required();
    // The choices are what a screen can be written as, not the formats of the registry, so
    // IsMember checks them against their own list instead of formatName. It compares exactly,
    // including case.
    command->add_option("--to", options.to, "What to write (" + screenExportNames() + "); else from the output's name")
        ->check(CLI::IsMember(screenExportList()));
    command->add_option("--charset-address", options.charsetAddress, "Where a prg puts the charset; else $3000")
        ->check(addressText);
    command->add_option("--screen-address", options.screenAddress, "Where a prg puts the screen codes; else $0400")
        ->check(addressText);
    command
        ->add_option("--colour-address", options.colourAddress,
                     "Where a prg puts the colour bytes; colour RAM ($D800, the default) takes them after the others")
        ->check(addressText);
    command->add_option("--scale", options.scale, "Picture pixels per glyph pixel of a png")->check(CLI::Range(1, 64));
    addReadOptions(*command, options.readOptions);
}

// Both sets are read with the one --from and the same read options, so a diff cannot treat its two
// inputs differently. Without --from the format is left to be found from the input.
void addDiff(CLI::App& app, DiffOptions& options) {
    CLI::App* command =
        app.add_subcommand("diff", "Name the codes whose glyphs differ, with both glyphs' rows; exit status 1 if any");
    command->add_option("first", options.first, "The first set, - for standard input")->required();
    command->add_option("second", options.second, "The second set")->required();
    command->add_option("--from", options.from, "The inputs' format")->check(formatName);
    command->add_option("--range", options.range, "Compare only these codes, A-B")->check(rangeText);
    addReadOptions(*command, options.readOptions);
}

void addHistory(CLI::App& app, HistoryOptions& options) {
    CLI::App* command = app.add_subcommand(
        "history", "List the earlier versions of a file that saves replaced, the newest first, or write one back");
    command->add_option("file", options.file, "The file")->required();
    // Giving --restore turns the command from listing into writing, so -o depends on it: an output
    // without a version to write is a usage error. Version 0 and negative numbers are refused
    // here.
    CLI::Option* restore =
        command->add_option("--restore", options.restore, "Write version N of the list; else list them")
            ->check(CLI::PositiveNumber);
    command->add_option("-o,--output", options.output, "Where --restore writes, - for standard output; else the file")
        ->needs(restore);
}

// Lets auto through ahead of the shared check, so that the check of the other commands' --mode
// need not know a word that only makes sense when a picture is analysed.
std::string pictureModeProblem(const std::string& text) {
    return text == "auto" ? std::string() : screenModeProblem(text);
}

// One run can write up to four files: the set, which is required, and the map, the colour map and
// the project, each only if named.
void addFromPicture(CLI::App& app, FromPictureOptions& options) {
    CLI::App* command = app.add_subcommand(
        "from-picture",
        "Make a PNG picture into a set, a screen map and its colours (384 x 272 is cropped to 320 x 200)");
    command->add_option("picture", options.picture, "The PNG picture, - for standard input")->required();
    command
        ->add_option("--mode", options.mode,
                     "plain, c64-hires, c64-multicolour, c64-ecm, zx, or auto (the first that holds it without loss)")
        ->check(checkedBy(pictureModeProblem, "MODE"));
    command->add_option("-o,--output", options.output, "The set, - for standard output")->required();
    command->add_option("--to", options.to, "The set's format; else from its name")->check(formatName);
    command->add_option("--map", options.map, "The screen map: a code per cell, the top row first");
    command->add_option("--colour-map", options.colourMap, "A colour byte per cell, the top row first");
    command->add_option("--project", options.project, "A project file of the set and the screen");
    command->add_option("--set", options.set, "The set whose glyphs --keep-set matches or the new ones leave");
    command->add_flag("--json", options.json, "Print the report as one JSON object");
    command->add_option("--at", options.at, "The code of the first new glyph")->check(CLI::Range(0, 255));
    // The upper end is 256 because codes run from 0 to 255, one glyph each. The lower limit of
    // c64-ecm depends on the mode, which can itself be auto, so it is not checked here.
    command->add_option("--max", options.max, "At most this many glyphs (64 in c64-ecm); the most alike are merged")
        ->check(CLI::Range(1, 256));
    // Finds --set by name, so it must come after the line that adds it. Without a set there would
    // be no glyphs to match the cells against.
    command->add_flag("--keep-set", options.keepSet, "Change no glyph: each cell takes the set's best match")
        ->needs(command->get_option("--set"));
}

// The input may be any binary, so there is no --from and there are no read options: nothing is
// taken as a known font format. An offset it prints can be given to rip as --offset.
void addFind(CLI::App& app, FindOptions& options) {
    CLI::App* command =
        app.add_subcommand("find", "Find where character sets lie in any binary (a ROM, a program, a memory dump)");
    command->add_option("input", options.input, "The binary, up to 16 MiB, or a .d64 disk image; - for standard input")
        ->required();
    command->add_option("--file", options.file,
                        "The file of the .d64 disk image to look in (any input is then read as one); else every file");
    command->add_flag("--json", options.json, "Print one JSON list");
    command->add_option("--limit", options.limit, "At most this many candidates, the best first; else 10")
        ->check(CLI::Range(1, 1000));
    command->add_option("--min-score", options.minimumScore, "Only candidates scoring at least this (0-100); else 40")
        ->check(CLI::Range(0, 100));
}

void addRip(CLI::App& app, RipOptions& options) {
    CLI::App* command = app.add_subcommand("rip", "Write the glyphs that lie at an offset of any binary");
    command->add_option("input", options.input, "The binary, up to 16 MiB, or a .d64 disk image; - for standard input")
        ->required();
    command->add_option("--file", options.file, "The file of the .d64 disk image to rip from");
    // Kept as text because it may be written in three ways, such as 4096, 0x1000 or $1000 for the
    // same place. offsetText checks the form only, without the file; whether the offset lies
    // within the input can be known only once that is read.
    command
        ->add_option("--offset", options.offset, "Where the first glyph starts: decimal, 0x or $ hex (as find prints)")
        ->required()
        ->check(offsetText);
    command->add_option("--count", options.count, "How many glyphs (1-256); else 256, or as many as the file holds")
        ->check(CLI::Range(1, 256));
    command->add_flag("--lsb-first", options.lsbFirst, "The leftmost pixel is bit 0 of each byte");
    command->add_flag("--invert", options.invert, "A clear bit is ink");
    command->add_option("-o,--output", options.out.output, "The output file, - for standard output")->required();
    command->add_option("--to", options.out.to, "The output's format (" + formatNames() + "); else from its name")
        ->check(formatName);
    // Without --range and the read options: the bytes are taken as they lie, and --lsb-first and
    // --invert say how their bits are to be read.
    addWriterOptions(*command, options.out);
}

// One set of options per command, all made even though a run fills just one. The parsers hold
// references into this object, so it must stay in place, uncopied, from the add call until run has
// read it.
struct Commands {
    ConvertOptions convert;
    BuiltinOptions builtin;
    ApplyOptions apply;
    InfoOptions info;
    RenderOptions render;
    DiffOptions diff;
    ExportScreenOptions exportScreen;
    HistoryOptions history;
    FromPictureOptions fromPicture;
    FindOptions find;
    RipOptions rip;
};

// Each command's parser in the order of the help.
struct CommandEntry {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in as arguments. add binds the options for writing, while run sees them const, after
    // parsing.
    void (*add)(CLI::App&, Commands&);
    ExitStatus (*run)(const Commands&);
};

// A new command needs a field in Commands, a row here and its name in main's message for unknown
// commands. The name must equal the one its add function gives to add_subcommand, since main uses
// it both to pick the parser from argv and to ask CLI11 which command was parsed.
const CommandEntry commandEntries[] = {
    {"convert", [](CLI::App& app, Commands& c) { addConvert(app, c.convert); },
     [](const Commands& c) { return runConvert(c.convert); }},
    {"builtin", [](CLI::App& app, Commands& c) { addBuiltin(app, c.builtin); },
     [](const Commands& c) { return runBuiltin(c.builtin); }},
    {"apply", [](CLI::App& app, Commands& c) { addApply(app, c.apply); },
     [](const Commands& c) { return runApply(c.apply); }},
    {"info", [](CLI::App& app, Commands& c) { addInfo(app, c.info); },
     [](const Commands& c) { return runInfo(c.info); }},
    {"render", [](CLI::App& app, Commands& c) { addRender(app, c.render); },
     [](const Commands& c) { return runRender(c.render); }},
    {"diff", [](CLI::App& app, Commands& c) { addDiff(app, c.diff); },
     [](const Commands& c) { return runDiff(c.diff); }},
    {"export-screen", [](CLI::App& app, Commands& c) { addExportScreen(app, c.exportScreen); },
     [](const Commands& c) { return runExportScreen(c.exportScreen); }},
    {"history", [](CLI::App& app, Commands& c) { addHistory(app, c.history); },
     [](const Commands& c) { return runHistory(c.history); }},
    {"from-picture", [](CLI::App& app, Commands& c) { addFromPicture(app, c.fromPicture); },
     [](const Commands& c) { return runFromPicture(c.fromPicture); }},
    {"find", [](CLI::App& app, Commands& c) { addFind(app, c.find); },
     [](const Commands& c) { return runFind(c.find); }},
    {"rip", [](CLI::App& app, Commands& c) { addRip(app, c.rip); }, [](const Commands& c) { return runRip(c.rip); }},
};

// Compares the whole name, so neither an abbreviation nor another case is found. Null is an
// ordinary answer, for instance for --help. The pointer leads into the static table and stays
// valid.
const CommandEntry* commandNamed(std::string_view name) {
    for (const CommandEntry& entry : commandEntries) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

// "raw (.fnt .bin)", "prg (.prg .64c)", ...: each format as one word of
// the help, from the registry.
std::vector<std::string> formatEntries() {
    std::vector<std::string> entries;
    for (const FileFormat* format : fileFormats()) {
        std::string entry = std::string(format->name) + " (";
        for (std::string_view pattern : format->patterns) {
            // The entry ends in the opening bracket only before its first pattern, so spaces fall
            // between patterns and not in front of them.
            if (entry.back() != '(') entry += ' ';
            // Drops everything up to the asterisk: "*.fnt" becomes ".fnt". A pattern without one
            // is kept whole, because npos + 1 wraps around to 0.
            entry += pattern.substr(pattern.find('*') + 1);
        }
        entries.push_back(entry + ")");
    }
    return entries;
}

// The words in lines of at most width characters.
std::string wrapped(const std::vector<std::string>& words, std::size_t width) {
    std::string lines;
    std::size_t lineLength = 0;
    for (const std::string& word : words) {
        // The 1 is the space before the word. With width 10, a word of 5 and one of 4 make exactly
        // 10 and share a line; one more letter would need 12 and starts the next. A word longer
        // than the width gets a line of its own and is not cut.
        const bool breaks = lineLength > 0 && lineLength + 1 + word.size() > width;
        if (lineLength > 0) lines += breaks ? '\n' : ' ';
        lineLength = (breaks || lineLength == 0 ? 0 : lineLength + 1) + word.size();
        lines += word;
    }
    return lines;
}

std::string footer() {
    constexpr std::size_t width = 114;
    std::vector<std::string> words{"Formats:"};
    const std::vector<std::string> entries = formatEntries();
    // Each entry is passed as a single word although it contains spaces, so a line never breaks
    // between a format and its patterns. The comma or full stop is joined to it for the same
    // reason.
    for (std::size_t i = 0; i < entries.size(); ++i) words.push_back(entries[i] + (i + 1 < entries.size() ? "," : "."));
    std::string_view rule =
        "An input's format is found from its content, then its name; an output's from --to, then its "
        "name (with -, the input's). A gzip'ed input is read as what it holds; an output named *.gz is written "
        "gzip'ed.";
    // At the last word find gives npos: substr then takes all that is left, and the rest is
    // emptied, which ends the loop. The next space is looked for only after the prefix is removed.
    for (std::size_t space = rule.find(' '); !rule.empty(); space = rule.find(' ')) {
        words.emplace_back(rule.substr(0, space));
        rule.remove_prefix(space == std::string_view::npos ? rule.size() : space + 1);
    }
    return wrapped(words, width) +
           "\n\n"
           "Exit status: 0 done, 1 differences (diff), 2 usage, 3 an input could not be read or understood, 4 an "
           "output\n"
           "could not be written. Outputs are never left half written; with many inputs one bad file does not stop "
           "the\n"
           "others.";
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away makes writing standard output fail, reported
    // as such, rather than end the program unseen.
    std::signal(SIGPIPE, SIG_IGN);
    files::removeLeftoversOfEndedSaves();
    CLI::App app{"Convert, transform, describe and draw 8x8 character sets.", "tessery-cli"};
    app.set_version_flag("--version", "tessery-cli " TESSERY_VERSION);
    // Exactly one command: a run without any fails in parse and ends as a usage error.
    app.require_subcommand(1);
    app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return "tessery-cli: " + std::string(error.what()) + "\nRun '" + failed->get_display_name() +
               " --help' for the usage.\n";
    });
    // A run names its command first, or asks for the tool's help or version:
    // only the named command's parser is built, which is most of the start.
    Commands commands;
    // Only the first argument is looked at. With none, or with an option first, named stays null
    // and all the parsers are built, so that the general help can list them.
    const CommandEntry* named = argc > 1 ? commandNamed(argv[1]) : nullptr;
    if (named != nullptr) {
        named->add(app, commands);
    } else {
        for (const CommandEntry& entry : commandEntries) entry.add(app, commands);
    }
    // After the commands, which would take it over for their own help.
    app.footer(footer());
    // CLI11 would only say that a command is missing.
    if (argc > 1 && argv[1][0] != '-' && named == nullptr) {
        // Reached before parse, so the name is echoed as typed. An empty first argument also ends
        // here, as its first character is not a dash.
        std::fprintf(stderr,
                     "tessery-cli: '%s' is no command; the commands: convert, builtin, apply, info, render, diff, "
                     "export-screen, history, from-picture, find, rip\n",
                     argv[1]);
        return static_cast<int>(ExitStatus::Usage);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports help and version as exceptions too: exit prints them and returns 0. For
        // real errors it prints the failure message and returns a code of its own, which is
        // replaced here to keep to the statuses the footer promises.
        return app.exit(error) == 0 ? 0 : static_cast<int>(ExitStatus::Usage);
    }
    if (named != nullptr) return static_cast<int>(named->run(commands));
    // For a run whose first argument was no command name, yet whose parse found a command. All the
    // parsers were added in that case, so each name in the table is known to CLI11.
    for (const CommandEntry& entry : commandEntries) {
        if (app.got_subcommand(entry.name)) return static_cast<int>(entry.run(commands));
    }
    return static_cast<int>(ExitStatus::Usage);
}
