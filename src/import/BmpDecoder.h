// The BMP loader's decoding side: parses the file header and draws the device-independent
// bitmap behind it into a picture bitmap, upright and at 1:1.
//
// Every layout of the BMP/DIB format is drawn: 1-, 2-, 4-, 8-, 16-, 24- and 32-bit pixels,
// uncompressed, RLE8, RLE4 and bit-field layouts, the 12-byte core header with 3-byte colour
// table entries and the info headers (40 bytes and the larger versions, and the OS/2 2.x
// sizes) with 4-byte entries, bottom-up and top-down rows.
//
// What is refused (false, picture untouched):
//  - a file without the "BM" signature, or too short for its file header, bitmap header,
//    bit-field masks, colour table or the uncompressed pixel rows it describes;
//  - a pixel array offset outside the file or inside the headers;
//  - a width or height of 0, a negative width, or a size above the picture limit (checked
//    before anything is allocated);
//  - a bit count / compression pair the format does not define or we do not draw: embedded
//    JPEG or PNG streams, the OS/2 Huffman and RLE24 codings, alpha bit fields, RLE8 other
//    than 8-bit, RLE4 other than 4-bit, bit fields other than 16- and 32-bit, RLE with
//    top-down rows, a plane count other than 1;
//  - an RLE stream that would write beyond the end of a row or past the last row.
//
// Settled behaviour:
//  - A palette index beyond the colour table draws black, whatever the bit count.
//  - RLE pixels that a delta, an early end-of-line or an early end of the data skips keep the
//    colour of palette index 0. A stream that ends without the end-of-bitmap code is accepted
//    with the rows decoded so far.
//  - A bit-field channel of n bits scales to 8 bits as round(v * 255 / (2^n - 1)); bits
//    outside the red, green and blue masks (alpha or unused) are ignored.
//  - The colour table holds biClrUsed entries (all 2^bits when 0, never more than 2^bits).
//    A core header has no such count: its table ends where the pixel array starts, at most
//    2^bits entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CBitmap.h"

namespace ordinaut {

// Decodes a whole BMP file held in memory into `picture` (replaced only on success).
bool DecodeBmp(const std::uint8_t* data, std::size_t size, CBitmap& picture);

// Reads the file at `path` whole, then DecodeBmp. False when it cannot be opened or read.
bool LoadBmpFile(const std::string& path, CBitmap& picture);

}  // namespace ordinaut
