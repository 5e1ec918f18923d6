#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/outcome.h"

bool hasGzipSignature(std::span<const std::uint8_t> bytes);

// A gzip file's header and trailer without any data.
inline constexpr std::size_t gzipSmallestFile = 18;

// Whether the bytes can be a whole gzip file: deflate with known flags, and
// room for the header and the trailer.
bool hasGzipHeader(std::span<const std::uint8_t> bytes);
// Whether the bytes have a whole gzip header as gzip and zlib write it:
// hasGzipHeader, and extra flags and an operating system of known values,
// which glyph rows that begin like a signature rarely have.
bool looksGzipped(std::span<const std::uint8_t> bytes);
// What the trailer says the file unpacks to (modulo 4 GiB); 0 when it has
// none.
std::uint32_t gzipUnpackedSize(std::span<const std::uint8_t> bytes);
// The first count bytes the file unpacks to, or fewer where it ends or is
// damaged before.
std::vector<std::uint8_t> gunzipStart(std::span<const std::uint8_t> packed, std::size_t count);

// Unpacks a gzip stream through zlib; what unpacks to more than limit bytes
// fails with tooLarge, so that a small file cannot claim gigabytes.
formats::Outcome<std::vector<std::uint8_t>> gunzip(
    std::span<const std::uint8_t> packed, std::size_t limit,
    std::string_view tooLarge = "The file unpacks to more than a console font can hold.");

// The bytes as one gzip member with no name and no time, as `gzip -n` packs
// them, so that the same glyphs always give the same file.
std::vector<std::uint8_t> gzipOf(std::span<const std::uint8_t> bytes);
