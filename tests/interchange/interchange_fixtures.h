#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Small files made in the tests: glyph patterns, pictures, packed data.
namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a test case, or the function that makes them when its test
// runs. A test program makes every case of its parameterized suites as it
// starts, and ctest starts the program once a test: a case of many
// megabytes made there would be made again for each of its hundreds of
// tests.
class CaseBytes {
public:
    CaseBytes() = default;
    CaseBytes(Bytes bytes) : given_(std::move(bytes)) {}
    CaseBytes(std::initializer_list<std::uint8_t> bytes) : given_(bytes) {}
    template <typename Make>
    requires std::is_invocable_r_v<Bytes, Make> CaseBytes(Make make) : make_(std::move(make)) {}

    Bytes bytes() const { return make_ ? make_() : given_; }

private:
    Bytes given_;
    std::function<Bytes()> make_;
};

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// count glyphs whose every row differs from its neighbours and from the rows
// of the other glyphs' same row, so that a shifted or swapped row shows.
inline Bytes patternGlyphs(std::size_t count) {
    Bytes glyphs(count * 8);
    for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<std::uint8_t>(i * 37 + i / 8 + 1);
    return glyphs;
}

inline Bytes builtInSet(std::string_view file) {
    std::ifstream in(std::string(TESSERY_CHARSET_DATA_DIR) + "/" + std::string(file), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void appendBigEndian32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void appendChunk(Bytes& png, std::string_view type, const Bytes& data) {
    appendBigEndian32(png, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    appendBigEndian32(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// An 8-bit RGB picture of width x height pixels, each 0xRRGGBB, row by row.
// With no pixels only the header is made real: the image data is empty.
inline Bytes rgbPng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& pixels) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBigEndian32(header, width);
    appendBigEndian32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    Bytes raw;
    for (std::size_t y = 0; pixels.size() == std::size_t{width} * height && y < height; ++y) {
        raw.push_back(0);
        for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t colour = pixels[y * width + x];
            raw.insert(raw.end(), {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                                   static_cast<std::uint8_t>(colour)});
        }
    }
    Bytes packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

inline Bytes gzipOf(const Bytes& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes packed(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// One VDU 23 sequence a glyph: 23, the code, the 8 rows.
inline Bytes bbcSoftFont(std::uint8_t code, const Bytes& rows) {
    Bytes font;
    for (std::size_t at = 0; at < rows.size(); at += 8, ++code) {
        font.insert(font.end(), {23, code});
        font.insert(font.end(), rows.begin() + static_cast<std::ptrdiff_t>(at),
                    rows.begin() + static_cast<std::ptrdiff_t>(at + 8));
    }
    return font;
}

// The header's checksum made again: the sum of its first 127 bytes.
inline Bytes withPlus3Checksum(Bytes file) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < 127; ++i) sum += file[i];
    file[127] = static_cast<std::uint8_t>(sum);
    return file;
}

// A +3DOS file of CODE (type 3) loaded at 64000, its header agreeing with
// its size; type sets BASIC's file type.
inline Bytes plus3File(const Bytes& code, std::uint8_t type = 3) {
    Bytes file(128, 0);
    const std::string_view signature = "PLUS3DOS\x1A\x01";
    std::copy(signature.begin(), signature.end(), file.begin());
    const std::size_t length = 128 + code.size();
    for (std::size_t i = 0; i < 4; ++i) file[11 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    file[15] = type;
    file[16] = static_cast<std::uint8_t>(code.size());
    file[17] = static_cast<std::uint8_t>(code.size() >> 8);
    file[18] = 0x00;
    file[19] = 0xFA;
    file[21] = 0x80;
    file.insert(file.end(), code.begin(), code.end());
    return withPlus3Checksum(file);
}

}  // namespace fixtures
