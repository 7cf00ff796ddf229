// Size bombs: files of a few hundred bytes whose headers claim a picture far above the picture
// limit. Every loader must refuse them before allocating anything in proportion to the claim.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ordinaut::test {

struct SizeBomb {
    std::string name;       // short label, also the file's base name
    std::string extension;  // the extension that sends the file to its loader
    std::vector<std::uint8_t> bytes;
};

// PNG 100000 x 100000, TIFF 2^31 x 1 and 100000 x 100000, JPEG 65500 x 65500, BMP 2^31 - 1
// wide, BMP 1 x 2^31 top-down, BMP RLE8 and RLE4 100000 x 100000.
std::vector<SizeBomb> MakeSizeBombs();

// A small valid picture of the same format as `bomb` (8 x 8), for baselines and controls.
std::vector<std::uint8_t> MakeSmallPicture(const std::string& extension);

}  // namespace ordinaut::test
