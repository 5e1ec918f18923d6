#include "formats/gzip.h"

#include <zlib.h>

#include <climits>

bool hasGzipSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

Unpacked gunzip(std::span<const std::uint8_t> packed, std::size_t limit) {
    if (packed.size() > UINT_MAX) return Unpacked{{}, "The packed file is too large."};
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return Unpacked{{}, "The file cannot be unpacked."};
    Unpacked result;
    result.bytes.resize(limit + 1);
    // zlib's interface takes non-const pointers but does not write the input.
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = result.bytes.data();
    stream.avail_out = static_cast<uInt>(result.bytes.size());
    int status = inflate(&stream, Z_FINISH);
    std::size_t produced = result.bytes.size() - stream.avail_out;
    inflateEnd(&stream);
    if (status == Z_STREAM_END) {
        result.bytes.resize(produced);
        return result;
    }
    if (produced > limit) return Unpacked{{}, "The file unpacks to more than a console font can hold."};
    return Unpacked{{}, "The packed data is damaged or cut short."};
}
