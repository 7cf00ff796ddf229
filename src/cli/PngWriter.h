// Writing displayed pictures as PNG files (8-bit RGB) with libpng.
#pragma once

#include <string>

#include "platform/Color.h"

namespace ordinaut::cli {

// Writes width x height pixels, row after row (`pixels` holds width * height values), to a
// new file at `path`. False with a reason when the file cannot be created or written; the
// caller removes what was left.
bool WritePngFile(const std::string& path, const Pixel* pixels, int width, int height,
                  std::string& reason);

}  // namespace ordinaut::cli
