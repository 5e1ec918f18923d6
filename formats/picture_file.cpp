#include "formats/picture_file.h"

#include <spng.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "formats/png_sheet.h"
#include "model/picture_conversion.h"

namespace formats {

namespace {

constexpr std::size_t extraDataLimit = 16 * 1024 * 1024;

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

Problem refused(std::string text) { return Problem{ProblemKind::BadContent, std::move(text), {}}; }

std::optional<std::string> decodeProblem(int status) {
    if (status == 0) return std::nullopt;
    if (status == SPNG_ECHUNK_LIMITS) {
        return "The picture's text or other extra data unpacks to more than 16 MiB, more than is read.";
    }
    if (status == SPNG_IO_EOF || status == SPNG_EOF) return "The picture is cut short.";
    // The length libspng checks most often: a palette of more than 256
    // colours, which no PNG may have.
    if (status == SPNG_ECHUNK_SIZE) {
        return "The picture is damaged: a part of it is longer than it may be, such as a palette of more than 256 "
               "colours.";
    }
    return "The picture is damaged.";
}

// GIF and JPEG are named, since a user who has one is told how to go on.
std::string notPngProblem(std::span<const std::uint8_t> bytes) {
    const auto startsWith = [&bytes](std::initializer_list<std::uint8_t> start) {
        return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
    };
    const char* advice = "; only PNG pictures convert (ImageMagick's convert makes one).";
    if (startsWith({'G', 'I', 'F', '8'})) return std::string("The file is a GIF picture") + advice;
    if (startsWith({0xFF, 0xD8, 0xFF})) return std::string("The file is a JPEG picture") + advice;
    return "The file is not a PNG picture.";
}

}  // namespace

Outcome<model::Picture> readPicture(std::span<const std::uint8_t> bytes) {
    if (!hasPngSignature(bytes)) return refused(notPngProblem(bytes));
    Context context(spng_ctx_new(0));
    if (!context) return refused("The picture cannot be read.");
    spng_set_crc_action(context.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_chunk_limits(context.get(), extraDataLimit, extraDataLimit);
    spng_set_png_buffer(context.get(), bytes.data(), bytes.size());
    spng_ihdr header{};
    if (spng_get_ihdr(context.get(), &header) != 0) return refused("The picture's header is damaged.");
    // libspng refuses sides beyond 2^31 - 1, so both fit an int.
    const auto width = static_cast<int>(header.width);
    const auto height = static_cast<int>(header.height);
    if (const std::optional<std::string> problem = model::pictureSizeProblem(width, height)) return refused(*problem);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    int status = spng_decode_image(context.get(), rgb.data(), rgb.size(), SPNG_FMT_RGB8, 0);
    // The image ends at its last byte; the chunks after it (the last
    // checksum, IEND) are checked apart.
    if (status == 0) status = spng_decode_chunks(context.get());
    if (const std::optional<std::string> problem = decodeProblem(status)) return refused(*problem);
    model::Picture picture{width, height, {}};
    picture.pixels.reserve(rgb.size() / 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        picture.pixels.push_back((std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2]);
    }
    return picture;
}

}  // namespace formats
