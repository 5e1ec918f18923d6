// Prints the registry's format names and, with --options, the options of
// the formats as the command line takes them, for the bash completion.

#include <cstdio>
#include <string_view>

#include "formats/format_registry.h"

int main(int argc, char** argv) {
    const bool options = argc > 1 && std::string_view(argv[1]) == "--options";
    std::string_view separator;
    if (options) {
        for (const FormatOption* option : formatOptions()) {
            std::printf("%.*s--%.*s", static_cast<int>(separator.size()), separator.data(),
                        static_cast<int>(option->name.size()), option->name.data());
            separator = " ";
        }
    } else {
        for (const FileFormat* format : fileFormats()) {
            std::printf("%.*s%.*s", static_cast<int>(separator.size()), separator.data(),
                        static_cast<int>(format->name.size()), format->name.data());
            separator = " ";
        }
    }
    std::printf("\n");
    return 0;
}
