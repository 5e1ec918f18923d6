/*
 * Turns a list of versions into text and back. indexText and readIndex keep to one order of lines,
 * and the file's name is escaped on the way out and restored on the way in, so that a line break
 * in it cannot be taken for the end of its line. An unsound header or name refuses the whole text,
 * while a bad version line costs only that version.
 */
#include "formats/version_index.h"

#include <charconv>

namespace versions {
namespace {

constexpr std::string_view firstLine = "tessery versions 1";

// A name may hold any byte but NUL; those that would break the line, and
// the escape itself, are written as %XX.
std::string escaped(std::string_view name) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : name) {
        // Without the cast, bytes from 0x80 up could be negative and count as below 0x20. As it
        // is, they stay unescaped: only a name such as "a%b" changes, to "a%25b".
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == '%' || byte == 0x7f) {
            text += '%';
            text += digits[byte >> 4];
            text += digits[byte & 15];
        } else {
            text += c;
        }
    }
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            name += text[i];
            continue;
        }
        // Both digits must be there: in "ab%4" the escape starts at 2 and 2 + 2 reaches the size
        // 4, so the name is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        name += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return name;
}

// True only if the number takes up the whole text: "12x", an empty field and a value too large for
// the type all fail.
template <typename Number>
bool readNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

std::optional<Version> readLine(std::string_view line) {
    const std::size_t first = line.find(' ');
    // In "5 120 " and a digest, the spaces are at 1 and 5, so the size is the three characters
    // from 2. All that follows the second space must be the digest, so an extra field fails
    // isDigest.
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    Version version;
    version.digest = std::string(line.substr(second + 1));
    if (!readNumber(line.substr(0, first), version.keptAt) ||
        !readNumber(line.substr(first + 1, second - first - 1), version.size) || !isDigest(version.digest)) {
        return std::nullopt;
    }
    return version;
}

// The next line, without its end; nullopt where the text ends without one.
std::optional<std::string_view> takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

}  // namespace

bool isDigest(std::string_view text) {
    // Upper case is refused, so a content has one spelling. Having no '/' or '.', a text that
    // passes can be used as a file name in the store.
    if (text.size() != 64) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string indexText(const VersionList& list) {
    std::string text = std::string(firstLine) + "\n" + escaped(list.file) + "\n";
    for (const Version& version : list.versions) {
        text += std::to_string(version.keptAt) + " " + std::to_string(version.size) + " " + version.digest + "\n";
    }
    return text;
}

std::optional<VersionList> readIndex(std::string_view text) {
    const std::optional<std::string_view> format = takeLine(text);
    // The name is taken only if there was a first line, so testing it alone allows reading both.
    const std::optional<std::string_view> name = format ? takeLine(text) : std::nullopt;
    if (!name || *format != firstLine) return std::nullopt;
    std::optional<std::string> file = unescaped(*name);
    if (!file || file->empty()) return std::nullopt;
    VersionList list{std::move(*file), {}};
    while (std::optional<std::string_view> line = takeLine(text)) {
        if (std::optional<Version> version = readLine(*line)) list.versions.push_back(std::move(*version));
    }
    return list;
}

}  // namespace versions
