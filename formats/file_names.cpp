/*
 * Cuts paths into views of the caller's text, which must outlive them; lowered text is an owned
 * copy.
 */
#include "formats/file_names.h"

#include <algorithm>

std::string_view baseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view extensionOf(std::string_view path) {
    const std::string_view base = baseName(path);
    const std::size_t dot = base.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : base.substr(dot);
}

std::string_view stemOf(std::string_view path) {
    const std::string_view base = baseName(path);
    // Only the last ending goes: "a.psf.gz" keeps 8 - 3 = 5 characters, "a.psf".
    return base.substr(0, base.size() - extensionOf(base).size());
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // Only A to Z change, whatever the locale, so UTF-8 bytes stay intact.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

bool matchesPattern(std::string_view path, std::string_view pattern) {
    // Without a "*", npos + 1 wraps to 0 and the whole pattern is the ending.
    const std::string_view ending = pattern.substr(pattern.find('*') + 1);
    // The ending must already be in lower case, as only the name is lowered.
    const std::string name = lowerCase(baseName(path));
    return name.size() > ending.size() && name.ends_with(ending);
}
