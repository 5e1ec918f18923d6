#pragma once

// Contents that say what they are though no format here reads them:
// archives, packed files, pictures and fonts of other kinds. A file of one
// is refused with its name rather than read as raw glyph bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct ContentSignature {
    std::string_view name;  // what the file is, after "The file is": "a zip archive"
    std::string_view hint;  // what the user can do, a sentence of its own
    bool (*matches)(std::span<const std::uint8_t> bytes) = nullptr;
};

// The first signature the bytes bear, if any.
const ContentSignature* unreadContentOf(std::span<const std::uint8_t> bytes);

// "The file is a zip archive. Unpack it and read the font inside."
std::string unreadContentMessage(const ContentSignature& signature);
