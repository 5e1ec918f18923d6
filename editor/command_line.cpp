/*
 * Sorts the start arguments into help, version or a normal run, finds the font name among them and
 * builds the texts to print. commandLineRequest has to be asked first, because commandLineFont
 * would take a lone "--help" as a file name.
 */
#include "editor/command_line.h"

CommandLineRequest commandLineRequest(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // What follows "--" is a file name even if it looks like an option, so the search ends
        // here.
        if (argument == "--") break;
        if (argument == "--help") return CommandLineRequest::Help;
        if (argument == "--version") return CommandLineRequest::Version;
    }
    return CommandLineRequest::Run;
}

// Other argument counts give none, even if one of the arguments could be a font: "a.fnt b.fnt"
// loads neither, and a lone "--" names no file.
std::optional<std::string> commandLineFont(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && arguments[0] != "--") return arguments[0];
    if (arguments.size() == 2 && arguments[0] == "--") return arguments[1];
    return std::nullopt;
}

std::string_view helpText() {
    return "Usage: tessery [FONT]\n"
           "       tessery -- FONT\n"
           "An editor for 8x8 character sets. FONT, a raw font file (.fnt), is loaded\n"
           "from code 0 on; after \"--\" a name may begin with a dash.\n"
           "\n"
           "  --help       print this help and exit\n"
           "  --version    print the version and exit\n"
           "\n"
           "Qt's own options (-platform NAME, -style NAME, ...) are taken as well.\n"
           "Escape ends the program at once; nothing is saved and nothing is asked.\n"
           "TESSERY_JOURNAL=off keeps no journal and no earlier versions of files.\n"
           "The keys, menus and files: man tessery\n";
}

std::string versionText() { return std::string("tessery ") + TESSERY_VERSION + "\n"; }

std::string noDisplayText(std::string_view reason) {
    return "tessery: no display found (" + std::string(reason) +
           "): tessery is a desktop program and needs one.\n"
           "Start it from a desktop session, or under a virtual display (xvfb-run is in the package xvfb):\n"
           "    xvfb-run -a tessery [font.fnt]\n";
}
