#include "formats/gzip.h"

#include <zlib.h>

#include <climits>

#include "formats/glyph_data.h"

bool hasGzipSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

bool hasGzipHeader(std::span<const std::uint8_t> bytes) {
    constexpr std::uint8_t deflate = 8;
    constexpr std::uint8_t unknownFlags = 0xE0;
    return hasGzipSignature(bytes) && bytes.size() >= gzipSmallestFile && bytes[2] == deflate &&
           (bytes[3] & unknownFlags) == 0;
}

std::uint32_t gzipUnpackedSize(std::span<const std::uint8_t> bytes) {
    if (!hasGzipHeader(bytes)) return 0;
    const std::span<const std::uint8_t> size = bytes.last(4);
    return static_cast<std::uint32_t>(size[0]) | static_cast<std::uint32_t>(size[1]) << 8 |
           static_cast<std::uint32_t>(size[2]) << 16 | static_cast<std::uint32_t>(size[3]) << 24;
}

std::vector<std::uint8_t> gunzipStart(std::span<const std::uint8_t> packed, std::size_t count) {
    std::vector<std::uint8_t> start(count);
    z_stream stream{};
    if (packed.size() > UINT_MAX || count > UINT_MAX || inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return {};
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = start.data();
    stream.avail_out = static_cast<uInt>(start.size());
    inflate(&stream, Z_SYNC_FLUSH);
    start.resize(start.size() - stream.avail_out);
    inflateEnd(&stream);
    return start;
}

formats::Outcome<std::vector<std::uint8_t>> gunzip(std::span<const std::uint8_t> packed, std::size_t limit) {
    if (packed.size() > UINT_MAX) return readError("The packed file is too large.");
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return readError("The file cannot be unpacked.");
    std::vector<std::uint8_t> bytes(limit + 1);
    // zlib's interface takes non-const pointers but does not write the input.
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = bytes.data();
    stream.avail_out = static_cast<uInt>(bytes.size());
    int status = inflate(&stream, Z_FINISH);
    std::size_t produced = bytes.size() - stream.avail_out;
    inflateEnd(&stream);
    if (status == Z_STREAM_END) {
        bytes.resize(produced);
        return bytes;
    }
    if (produced > limit) return readError("The file unpacks to more than a console font can hold.");
    return readError("The packed data is damaged or cut short.");
}
