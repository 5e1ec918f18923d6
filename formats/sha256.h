#pragma once

// SHA-256 of a whole buffer, for naming the kept versions of files by their
// content: a weaker sum would let two contents share one name.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace versions {

using Digest = std::array<std::uint8_t, 32>;

Digest sha256(std::span<const std::uint8_t> bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string hexOf(const Digest& digest);

}  // namespace versions
