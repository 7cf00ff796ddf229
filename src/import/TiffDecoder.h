// TIFF pictures: decoding the first image of a file with libtiff's RGBA interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CBitmap.h"

namespace ordinaut {

// Decodes the first image of the TIFF file at `path` into `picture`, upright, in the red,
// green and blue the RGBA interface delivers (alpha is ignored, nothing is blended). On
// failure `picture` is left untouched. Read errors inside the image data do not stop the
// decoding (the library goes on past them), as long as the library can deliver a raster.
bool LoadTiffFile(const std::string& path, CBitmap& picture);

// The same decoding from a buffer in memory.
bool DecodeTiff(const std::uint8_t* data, std::size_t size, CBitmap& picture);

}  // namespace ordinaut
