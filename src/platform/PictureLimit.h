// The largest picture the program accepts, and checked size arithmetic for the loaders.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ordinaut {

// A picture whose 32-bit bitmap would hold more pixels than this (16384 x 16384) is refused
// before anything large is allocated.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 28;

// True when a width x height picture may be created: both positive and the pixel count within
// the limit. Takes 64-bit values so callers can pass unchecked header fields directly.
constexpr bool IsPictureSizeAllowed(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (width > static_cast<std::int64_t>(kMaxPicturePixels) ||
        height > static_cast<std::int64_t>(kMaxPicturePixels)) {
        return false;
    }
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <=
           kMaxPicturePixels;
}

}  // namespace ordinaut
