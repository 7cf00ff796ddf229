// PNG pictures: decoding with libpng into a picture bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CBitmap.h"

namespace ordinaut {

// Decodes the PNG file at `path` into `picture`, replaced only when the whole file decoded
// (chunks after the image data included); on failure `picture` is left untouched.
//
// Every colour type and bit depth comes out as 8-bit RGB: 16-bit samples keep their high
// byte, grey is expanded to red = green = blue, and pixels with an alpha channel or tRNS
// transparency are composited onto white:
//   out = (c * a + 255 * (255 - a) + 127) / 255     (round to nearest; exact halves cannot occur)
bool LoadPngFile(const std::string& path, CBitmap& picture);

// The same decoding from a buffer in memory.
bool DecodePng(const std::uint8_t* data, std::size_t size, CBitmap& picture);

}  // namespace ordinaut
