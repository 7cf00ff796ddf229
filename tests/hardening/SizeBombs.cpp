/*
 * Builds in memory PNG, TIFF, JPEG and BMP files whose headers claim huge dimensions while the
 * files carry only a little data, along with small 8 x 8 files of the same formats. Each format
 * builder takes the dimensions to claim and writes a minimal header around a fixed small payload.
 * MakeSizeBombs pairs each bomb with a file name and extension, and MakeSmallPicture chooses a
 * builder by extension. PNG chunks get zlib CRCs and compressed data. The JPEG is a real 8 x 8
 * encoding whose frame header is then patched with the claimed size.
 */
#include "SizeBombs.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace ordinaut::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Only the low 16 bits of `v` are written, low byte first.
void Put16LE(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// Low half first, so 0x11223344 becomes 44 33 22 11.
void Put32LE(Bytes& b, std::uint32_t v) {
    Put16LE(b, v & 0xFFFF);
    Put16LE(b, v >> 16);
}
// Big-endian, as PNG stores numbers: 100000 becomes 00 01 86 A0.
void Put32BE(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        b.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }
}

// --- PNG -----------------------------------------------------------------------------------

void PngChunk(Bytes& png, const char* type, const Bytes& data) {
    // The length counts only the data. The CRC covers the type and the data but not the length,
    // which is why `typeAt` marks its start.
    Put32BE(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt));
    Put32BE(png, static_cast<std::uint32_t>(crc));
}

Bytes Png(std::uint32_t width, std::uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32BE(ihdr, width);
    Put32BE(ihdr, height);
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace 0.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    PngChunk(png, "IHDR", ihdr);
    // The start of the image data: a few rows' worth of zeros, compressed.
    const std::size_t rows = height < 8 ? height : 8;
    const std::size_t rowBytes = std::min<std::size_t>(1 + std::size_t{width} * 3, 4096);
    const Bytes raw(rows * rowBytes, 0);
    // compressBound gives the worst-case size; the buffer is shrunk to the real size afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) {
        throw std::runtime_error("zlib compress failed");
    }
    packed.resize(packedSize);
    PngChunk(png, "IDAT", packed);
    PngChunk(png, "IEND", {});
    return png;
}

// --- JPEG ----------------------------------------------------------------------------------

// An 8 x 8 grey-gradient colour JPEG; its frame header then gets the claimed size.
Bytes Jpeg(std::uint16_t width, std::uint16_t height) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer with malloc, so it is released with std::free once the
    // bytes are copied.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 50, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    unsigned char row[8 * 3];
    for (JDIMENSION y = 0; y < 8; ++y) {
        for (int i = 0; i < 8 * 3; ++i) {
            // The largest value is 7 * 30 + 23 = 233, so no byte wraps.
            row[i] = static_cast<unsigned char>(y * 30 + static_cast<unsigned>(i));
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes jpeg(buffer, buffer + size);
    std::free(buffer);
    // SOFn: FF C0, length (2), precision (1), height (2), width (2).
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height & 0xFF);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
            return jpeg;
        }
    }
    // This is reached when no FF C0 pair is found.
    throw std::runtime_error("no SOF0 in the encoded JPEG");
}

// --- TIFF ----------------------------------------------------------------------------------

// A little-endian, 8-bit grey, uncompressed TIFF with one strip of 64 bytes.
Bytes Tiff(std::uint32_t width, std::uint32_t height) {
    constexpr std::uint16_t kShort = 3, kLong = 4;
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t value;
    };
    const std::uint32_t entries = 9;
    // 8 header bytes, a 2-byte entry count, 9 entries of 12 bytes and a 4-byte next-directory
    // offset give 122. The strip starts right after the directory.
    const std::uint32_t dataAt = 8 + 2 + entries * 12 + 4;
    const Entry ifd[] = {{256, kLong, width}, {257, kLong, height}, {258, kShort, 8},
                         {259, kShort, 1},    {262, kShort, 1},     {273, kLong, dataAt},
                         {277, kShort, 1},    {278, kLong, 1},      {279, kLong, 64}};
    Bytes tiff = {'I', 'I', 42, 0};
    Put32LE(tiff, 8);
    Put16LE(tiff, entries);
    for (const Entry& e : ifd) {
        Put16LE(tiff, e.tag);
        Put16LE(tiff, e.type);
        // Each entry holds one value. A SHORT value fills the first two bytes of the 4-byte field
        // and is padded with zeros.
        Put32LE(tiff, 1);
        if (e.type == kShort) {
            Put16LE(tiff, e.value);
            Put16LE(tiff, 0);
        } else {
            Put32LE(tiff, e.value);
        }
    }
    Put32LE(tiff, 0);  // no next directory
    // 64 bytes fill an 8 x 8 grey picture exactly, but a bomb claims far more.
    tiff.resize(tiff.size() + 64, 0x80);
    return tiff;
}

// --- BMP -----------------------------------------------------------------------------------

// A BMP with an info header, `colours` palette entries and `pixels` bytes of pixel data.
Bytes Bmp(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
          std::uint32_t compression, std::uint32_t colours, const Bytes& pixels) {
    // 14 file-header bytes, 40 info-header bytes and 4 per palette entry: 2 colours give 62.
    const std::uint32_t offset = 14 + 40 + colours * 4;
    Bytes bmp = {'B', 'M'};
    Put32LE(bmp, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32LE(bmp, 0);
    Put32LE(bmp, offset);
    Put32LE(bmp, 40);
    // Raw 32-bit casts, so a negative height reaches the file and marks the rows top-down.
    Put32LE(bmp, static_cast<std::uint32_t>(width));
    Put32LE(bmp, static_cast<std::uint32_t>(height));
    Put16LE(bmp, 1);
    Put16LE(bmp, bitCount);
    Put32LE(bmp, compression);
    Put32LE(bmp, static_cast<std::uint32_t>(pixels.size()));
    // 2835 pixels per metre in each direction.
    Put32LE(bmp, 2835);
    Put32LE(bmp, 2835);
    Put32LE(bmp, colours);
    Put32LE(bmp, 0);
    for (std::uint32_t i = 0; i < colours; ++i) {
        // Entry 0 is black and every later entry white.
        Put32LE(bmp, i == 0 ? 0x000000 : 0xFFFFFF);
    }
    bmp.insert(bmp.end(), pixels.begin(), pixels.end());
    return bmp;
}

}  // namespace

std::vector<SizeBomb> MakeSizeBombs() {
    constexpr std::uint32_t kRle8 = 1, kRle4 = 2;
    // RLE: a run of 200 pixels, end of line, a delta far into the picture, end of bitmap.
    const Bytes rle = {200, 1, 0, 0, 0, 2, 255, 255, 0, 1};
    // 0x80000000 does not fit a positive int32. As a BMP height it becomes INT32_MIN, which is
    // top-down with a magnitude no positive int32 can hold.
    return {
        {"png_100000x100000", "png", Png(100000, 100000)},
        {"tiff_2p31_wide", "tif", Tiff(0x80000000u, 1)},
        {"tiff_100000x100000", "tif", Tiff(100000, 100000)},
        {"jpeg_65500x65500", "jpg", Jpeg(65500, 65500)},
        {"bmp_2p31m1_wide", "bmp", Bmp(0x7FFFFFFF, 1, 24, 0, 0, Bytes(256, 0x7F))},
        {"bmp_2p31_tall_topdown", "bmp",
         Bmp(1, static_cast<std::int32_t>(0x80000000u), 24, 0, 0, Bytes(256, 0x7F))},
        {"bmp_rle8_100000x100000", "bmp", Bmp(100000, 100000, 8, kRle8, 2, rle)},
        {"bmp_rle4_100000x100000", "bmp", Bmp(100000, 100000, 4, kRle4, 2, rle)},
    };
}

std::vector<std::uint8_t> MakeSmallPicture(const std::string& extension) {
    // Any other extension, "bmp" included, gives the BMP. That picture has 8 rows of 24 bytes (8
    // pixels x 3, already a multiple of 4), 192 bytes in all.
    if (extension == "png") {
        return Png(8, 8);
    }
    if (extension == "jpg") {
        return Jpeg(8, 8);
    }
    if (extension == "tif") {
        return Tiff(8, 8);
    }
    return Bmp(8, 8, 24, 0, 0, Bytes(8 * 24, 0x7F));
}

}  // namespace ordinaut::test
