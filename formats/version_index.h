#pragma once

// The text of a file's list of versions in the store: a first line that
// names the store's format, the file's name, then one line for each
// version, oldest first: "KEPT-AT SIZE DIGEST".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/version_store.h"

namespace versions {

struct VersionList {
    std::string file;
    std::vector<Version> versions;  // oldest first
};

std::string indexText(const VersionList& list);

// nullopt for a text that is not a list of ours (another format, another
// version of it, a name cut off); lines that cannot be read are left out.
std::optional<VersionList> readIndex(std::string_view text);

// Whether the text is a digest as the store names its contents.
bool isDigest(std::string_view text);

}  // namespace versions
