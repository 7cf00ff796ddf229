// The body every decoder fuzz target shares: decode the input into a fresh picture and check
// what a decoder promises, so that a broken promise stops the run like a sanitizer report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/CBitmap.h"
#include "platform/PictureLimit.h"

namespace ordinaut::fuzz {

using DecodeFunction = bool (*)(const std::uint8_t*, std::size_t, CBitmap&);

inline int DecodeOne(DecodeFunction decode, const std::uint8_t* data, std::size_t size) {
    CBitmap picture;
    const bool decoded = decode(data, size, picture);
    // A decoded picture is never empty and never above the picture limit; a refused one
    // leaves the bitmap as it was (empty).
    if (decoded != !picture.IsEmpty() ||
        (decoded && !IsPictureSizeAllowed(picture.Width(), picture.Height()))) {
        std::abort();
    }
    return 0;
}

}  // namespace ordinaut::fuzz
