/*
 * Packs and unpacks gzip data in memory through zlib, and judges from a few bytes whether data is
 * gzip at all. The checks build on each other: the signature, then method and flags, then the
 * extra flags and system bytes. Unpacking takes the trailer's size as a first guess at the room
 * needed, while the outcome rests on what inflate delivers.
 */
#include "formats/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "formats/glyph_data.h"

bool hasGzipSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

bool hasGzipHeader(std::span<const std::uint8_t> bytes) {
    constexpr std::uint8_t deflate = 8;
    constexpr std::uint8_t unknownFlags = 0xE0;
    // The signature check vouches for two bytes only, so the size is tested before bytes 2 and 3
    // are read.
    return hasGzipSignature(bytes) && bytes.size() >= gzipSmallestFile && bytes[2] == deflate &&
           (bytes[3] & unknownFlags) == 0;
}

bool looksGzipped(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t extraFlagsAt = 8;
    constexpr std::uint8_t lastKnownSystem = 13;
    constexpr std::uint8_t unknownSystem = 255;
    if (!hasGzipHeader(bytes)) return false;
    const std::uint8_t extraFlags = bytes[extraFlagsAt];
    const std::uint8_t system = bytes[extraFlagsAt + 1];
    return (extraFlags == 0 || extraFlags == 2 || extraFlags == 4) &&
           (system <= lastKnownSystem || system == unknownSystem);
}

std::uint32_t gzipUnpackedSize(std::span<const std::uint8_t> bytes) {
    if (!hasGzipHeader(bytes)) return 0;
    // The size is stored lowest byte first: 00 10 00 00 is 0x1000, 4096 bytes.
    const std::span<const std::uint8_t> size = bytes.last(4);
    return static_cast<std::uint32_t>(size[0]) | static_cast<std::uint32_t>(size[1]) << 8 |
           static_cast<std::uint32_t>(size[2]) << 16 | static_cast<std::uint32_t>(size[3]) << 24;
}

std::vector<std::uint8_t> gunzipStart(std::span<const std::uint8_t> packed, std::size_t count) {
    std::vector<std::uint8_t> start(count);
    z_stream stream{};
    // The sizes are tested before inflateInit2, so this early return leaves no zlib state that
    // inflateEnd would have to free.
    if (packed.size() > UINT_MAX || count > UINT_MAX || inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return {};
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = start.data();
    stream.avail_out = static_cast<uInt>(start.size());
    // The status is not looked at, since damaged or short input still leaves a usable start. What
    // counts is the room left over: with a count of 100 and 40 bytes unused, 60 are kept.
    inflate(&stream, Z_SYNC_FLUSH);
    start.resize(start.size() - stream.avail_out);
    inflateEnd(&stream);
    return start;
}

namespace {

// Room for what the trailer says the file unpacks to, which may lie, and
// never more than a byte past the limit.
std::size_t firstRoom(std::span<const std::uint8_t> packed, std::size_t limit) {
    constexpr std::size_t smallestRoom = 4096;
    const std::size_t claimed = std::size_t{gzipUnpackedSize(packed)} + 1;
    // With a limit of 1,000,000, a claim of 100 gets 4096 bytes, one of 10,000 gets 10,001, and
    // one of 3,000,000,000 gets 1,000,001.
    return std::min(std::max(claimed, smallestRoom), limit + 1);
}

}  // namespace

formats::Outcome<std::vector<std::uint8_t>> gunzip(std::span<const std::uint8_t> packed, std::size_t limit,
                                                   std::string_view tooLarge) {
    if (packed.size() > UINT_MAX || limit >= UINT_MAX) return readError("The packed file is too large.");
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return readError("The file cannot be unpacked.");
    std::vector<std::uint8_t> bytes(firstRoom(packed, limit));
    // zlib's interface takes non-const pointers but does not write the input.
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    // Z_BUF_ERROR does not end the loop: under Z_FINISH it also means that the output is full, and
    // the next round makes room.
    while (status == Z_OK || status == Z_BUF_ERROR) {
        if (stream.total_out == bytes.size()) {
            if (bytes.size() > limit) break;
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        // Set anew each round, because the resize may have moved the buffer.
        stream.next_out = bytes.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(bytes.size() - stream.total_out);
        const uLong before = stream.total_out;
        status = inflate(&stream, Z_FINISH);
        // Nothing more came and there is room: the input ended early.
        if (status == Z_BUF_ERROR && stream.total_out == before && stream.avail_out > 0) break;
    }
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (status == Z_STREAM_END) {
        bytes.resize(produced);
        return bytes;
    }
    // The stream did not reach its end here; the amount produced tells an oversized file from a
    // damaged one.
    if (produced > limit) return readError(std::string(tooLarge));
    return readError("The packed data is damaged or cut short.");
}

// An empty result means failure, since even empty input packs to a header and a trailer.
std::vector<std::uint8_t> gzipOf(std::span<const std::uint8_t> bytes) {
    z_stream stream{};
    if (bytes.size() > UINT_MAX ||
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // deflateBound gives the most the packed data can take, so a single deflate call with Z_FINISH
    // completes the stream and no growing loop is needed.
    std::vector<std::uint8_t> packed(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}
