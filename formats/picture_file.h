#pragma once

// A picture to make into characters, from a PNG file's bytes. Its size is
// checked from the header, before anything is decoded, against the sizes
// that convert (model/picture_conversion.h).

#include <cstdint>
#include <span>

#include "formats/outcome.h"
#include "model/picture_palette.h"

namespace formats {

// The picture in 8-bit RGB whatever the file's depth, colour type or
// interlacing, transparent pixels in their colour; else BadContent saying
// what is wrong.
Outcome<model::Picture> readPicture(std::span<const std::uint8_t> bytes);

}  // namespace formats
