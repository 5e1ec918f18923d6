// formats/README.md's table of the registry, row by row as the registry has
// them, so that the documentation cannot fall behind a format added.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "formats/format_registry.h"

namespace {

std::string quotedList(std::span<const std::string_view> words, std::string_view prefix = "") {
    std::string list;
    for (std::string_view word : words)
        list += (list.empty() ? "`" : " `") + std::string(prefix) + std::string(word) + "`";
    return list;
}

std::string tableLine(const FileFormat& format) {
    std::string name = "`" + std::string(format.name) + "`";
    if (!format.aliases.empty()) name += " (" + quotedList(format.aliases) + ")";
    std::string options;
    for (const FormatOption& option : format.options) {
        options += (options.empty() ? "`--" : " `--") + std::string(option.name) + "` `" +
                   std::string(option.defaultText) + "`";
    }
    std::string line = "|";
    for (const std::string& cell : {name, std::string(format.label), std::string(format.family),
                                    quotedList(format.patterns), std::string(format.accepts ? "yes" : ""), options}) {
        line += cell.empty() ? " |" : " " + cell + " |";
    }
    return line;
}

std::vector<std::string> tableLinesOfTheReadme() {
    std::ifstream in(std::string(TESSERY_SOURCE_DIR) + "/formats/README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("| `")) lines.push_back(line);
    }
    return lines;
}

TEST(FormatDocs, TheReadmesTableIsTheRegistryRowByRow) {
    std::vector<std::string> expected;
    for (const FileFormat* format : fileFormats()) expected.push_back(tableLine(*format));
    EXPECT_EQ(tableLinesOfTheReadme(), expected);
}

}  // namespace
