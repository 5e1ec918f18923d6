/*
 * Joins folder and file name with a single slash; an empty folder gets none, since a leading slash
 * would make the path start at the root.
 */
#include "cli/file_formats.h"

#include "formats/file_names.h"

std::string nameInFolder(const std::string& folder, std::string_view input, const FileFormat& format) {
    std::string name = folder;
    if (!name.empty() && !name.ends_with('/')) name += '/';
    return name + std::string(stemOf(withoutGzipEnding(input))) + std::string(defaultEnding(format));
}
