// Prints the registry's format names and, with --options, the options of
// the formats' exports as the command line takes them, with --read-options
// those of their reads, for the bash completion.

#include <cstdio>
#include <string_view>

#include "formats/format_registry.h"

int main(int argc, char** argv) {
    const bool options = argc > 1 && std::string_view(argv[1]) == "--options";
    const bool reads = argc > 1 && std::string_view(argv[1]) == "--read-options";
    std::string_view separator;
    if (reads) {
        for (const ReadOption* option : readOptions()) {
            std::printf("%.*s--%.*s", static_cast<int>(separator.size()), separator.data(),
                        static_cast<int>(option->name.size()), option->name.data());
            separator = " ";
        }
    } else if (options) {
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
