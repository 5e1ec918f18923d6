#pragma once

// Fields of binary font files. Every read is checked first with fits, so
// that no offset or count of a file is trusted.

#include <cstddef>
#include <cstdint>
#include <span>

namespace fields {

using ByteSpan = std::span<const std::uint8_t>;

// Whether size bytes from at lie inside the bytes, without overflow.
inline bool fits(ByteSpan bytes, std::uint64_t at, std::uint64_t size) {
    return at <= bytes.size() && size <= bytes.size() - at;
}

inline std::uint16_t littleEndian16(ByteSpan bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::uint32_t littleEndian32(ByteSpan bytes, std::size_t at) {
    return static_cast<std::uint32_t>(littleEndian16(bytes, at)) |
           static_cast<std::uint32_t>(littleEndian16(bytes, at + 2)) << 16;
}

inline std::uint16_t bigEndian16(ByteSpan bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

inline std::uint32_t bigEndian32(ByteSpan bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bigEndian16(bytes, at)) << 16 | bigEndian16(bytes, at + 2);
}

// The bytes from at to the end, or size bytes from at; empty where they do
// not fit.
inline ByteSpan partOf(ByteSpan bytes, std::uint64_t at, std::uint64_t size) {
    if (!fits(bytes, at, size)) return {};
    return bytes.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(size));
}

}  // namespace fields
