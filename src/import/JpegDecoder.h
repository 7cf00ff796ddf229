// JPEG pictures: decoding with libjpeg into a picture bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CBitmap.h"

namespace ordinaut {

// Decodes the JPEG file at `path` into `picture`. On success `picture` is replaced by the
// decoded picture; on failure it is left untouched. `message` is cleared, and on failures the
// user must hear about before the Open command's general message (the file cannot be opened,
// the picture's memory cannot be had) it receives that text.
//
// Grey, colour and CMYK/YCCK files are shown in their true colours. A file cut short in its
// image data loads as far as the library decodes it.
bool LoadJpegFile(const std::string& path, CBitmap& picture, std::string& message);

// The same decoding from a buffer in memory (same rules, no message).
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, CBitmap& picture);

}  // namespace ordinaut
