#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct Unpacked {
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool ok() const { return error.empty(); }
};

bool hasGzipSignature(std::span<const std::uint8_t> bytes);

// Unpacks a gzip stream through zlib; what unpacks to more than limit bytes
// fails, so that a small file cannot claim gigabytes.
Unpacked gunzip(std::span<const std::uint8_t> packed, std::size_t limit);
