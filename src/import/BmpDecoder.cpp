#include "import/BmpDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/LargeMemory.h"
#include "platform/PictureLimit.h"

namespace ordinaut {

namespace {

// Compression codes of the bitmap header.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
// The smallest other header still holds width, height, planes and bit count (OS/2 2.x
// writers shorten their 64-byte header down to this).
constexpr std::uint32_t kMinInfoHeaderSize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;
// From this size on (V2, V3, V4, V5 headers) the red, green and blue masks sit inside the
// header at offset 40; after a plain 40-byte header they follow it.
constexpr std::uint32_t kMasksInHeaderSize = 52;
// The OS/2 2.x header: its compression codes 3 and 4 mean Huffman 1D and RLE24.
constexpr std::uint32_t kOs2HeaderSize = 64;

const Pixel kBlackPixel = PixelFromColor(kBlack);

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t ReadS32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(ReadU32(p));
}

// One colour channel of a 16- or 32-bit pixel, described by its bit mask. The field's value
// v scales to 8 bits as round(v * 255 / max), max being the field's largest value.
class Channel {
  public:
    explicit Channel(std::uint32_t mask) : m_mask(mask) {
        if (mask == 0) {
            return;
        }
        m_shift = std::countr_zero(mask);
        m_max = mask >> m_shift;
        if (m_max <= 0xFFFF) {
            m_lut.resize(m_max + 1);
            for (std::uint32_t v = 0; v <= m_max; ++v) {
                m_lut[v] = static_cast<std::uint8_t>(Compute(v));
            }
        }
    }

    int Scale(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & m_mask) >> m_shift;
        if (!m_lut.empty()) {
            return m_lut[v];
        }
        return m_max == 0 ? 0 : Compute(v);
    }

  private:
    int Compute(std::uint32_t v) const {
        // Exact rounding in 64 bits: v * 510 stays below 2^41.
        const std::uint64_t max = m_max;
        return static_cast<int>((std::uint64_t{v} * 510 + max) / (2 * max));
    }

    std::uint32_t m_mask = 0;
    int m_shift = 0;
    std::uint32_t m_max = 0;
    std::vector<std::uint8_t> m_lut;
};

using Palette = std::array<Pixel, 256>;

// Everything the drawing needs, taken from the headers and checked against the file size.
struct DibLayout {
    int width = 0;
    int height = 0;  // rows, positive
    bool topDown = false;
    unsigned bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue
    Palette palette{};                   // entries beyond the colour table are black
    const std::uint8_t* bits = nullptr;  // the pixel array, up to the end of the file
    std::size_t bitsSize = 0;
    std::uint64_t stride = 0;  // bytes per uncompressed row, padded to 4
};

bool IsDrawableBitCount(unsigned bitCount) {
    switch (bitCount) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
    }
}

bool ParseLayout(const std::uint8_t* data, std::size_t size, DibLayout& dib) {
    if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    const std::uint64_t offBits = ReadU32(data + 10);
    const std::uint32_t headerSize = ReadU32(data + 14);
    const std::uint64_t headerEnd = kFileHeaderSize + headerSize;
    if (headerEnd > size) {
        return false;
    }
    const std::uint8_t* header = data + kFileHeaderSize;
    const bool core = headerSize == kCoreHeaderSize;

    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned planes = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t clrUsed = 0;
    if (core) {
        width = ReadU16(header + 4);
        height = ReadU16(header + 6);
        planes = ReadU16(header + 8);
        dib.bitCount = ReadU16(header + 10);
    } else {
        if (headerSize < kMinInfoHeaderSize) {
            return false;
        }
        width = ReadS32(header + 4);
        height = ReadS32(header + 8);
        planes = ReadU16(header + 12);
        dib.bitCount = ReadU16(header + 14);
        // Fields beyond a shortened header count as zero.
        if (headerSize >= 20) {
            compression = ReadU32(header + 16);
        }
        if (headerSize >= 36) {
            clrUsed = ReadU32(header + 32);
        }
    }
    if (height < 0) {
        dib.topDown = true;
        height = -height;
    }
    if (planes != 1 || !IsPictureSizeAllowed(width, height) || !IsDrawableBitCount(dib.bitCount)) {
        return false;
    }
    dib.width = static_cast<int>(width);
    dib.height = static_cast<int>(height);
    dib.compression = compression;

    std::uint64_t tableStart = headerEnd;
    switch (compression) {
        case kBiRgb:
            if (dib.bitCount == 16) {
                dib.masks[0] = 0x7C00;
                dib.masks[1] = 0x03E0;
                dib.masks[2] = 0x001F;
            } else if (dib.bitCount == 32) {
                dib.masks[0] = 0xFF0000;
                dib.masks[1] = 0x00FF00;
                dib.masks[2] = 0x0000FF;
            }
            break;
        case kBiRle8:
        case kBiRle4:
            // Run-length data is stored bottom-up only.
            if (dib.bitCount != (compression == kBiRle8 ? 8u : 4u) || dib.topDown) {
                return false;
            }
            break;
        case kBiBitfields: {
            if (dib.bitCount != 16 && dib.bitCount != 32) {
                return false;
            }
            if (headerSize == kInfoHeaderSize) {
                tableStart += 12;
                if (tableStart > size) {
                    return false;
                }
            } else if (headerSize < kMasksInHeaderSize || headerSize == kOs2HeaderSize) {
                return false;
            }
            const std::uint8_t* masks = header + kInfoHeaderSize;
            for (int i = 0; i < 3; ++i) {
                dib.masks[i] = ReadU32(masks + 4 * i);
            }
            break;
        }
        default:
            return false;
    }

    // The pixel array lies behind the bitmap header and inside the file.
    if (offBits < headerEnd || offBits > size) {
        return false;
    }

    dib.palette.fill(kBlackPixel);
    if (dib.bitCount <= 8) {
        const std::uint64_t fullTable = std::uint64_t{1} << dib.bitCount;
        const std::uint64_t entrySize = core ? 3 : 4;
        std::uint64_t entries = fullTable;
        if (core) {
            // No count in a core header: the table ends where the pixel array starts.
            entries = std::min(entries, (offBits - tableStart) / entrySize);
        } else if (clrUsed != 0) {
            entries = std::min<std::uint64_t>(clrUsed, fullTable);
        }
        if (tableStart + entries * entrySize > size) {
            return false;
        }
        const std::uint8_t* entry = data + tableStart;
        for (std::uint64_t i = 0; i < entries; ++i, entry += entrySize) {
            dib.palette[i] = MakePixel(entry[2], entry[1], entry[0]);
        }
    }

    dib.bits = data + offBits;
    dib.bitsSize = static_cast<std::size_t>(size - offBits);
    if (compression != kBiRle8 && compression != kBiRle4) {
        dib.stride = (static_cast<std::uint64_t>(width) * dib.bitCount + 31) / 32 * 4;
        if (dib.stride * static_cast<std::uint64_t>(height) > dib.bitsSize) {
            return false;
        }
    }
    return true;
}

void DrawIndexedRow(const std::uint8_t* src, const DibLayout& dib, Pixel* dst) {
    const Palette& palette = dib.palette;
    const int width = dib.width;
    if (dib.bitCount == 8) {
        for (int x = 0; x < width; ++x) {
            dst[x] = palette[src[x]];
        }
        return;
    }
    // 1, 2 or 4 bits: the leftmost pixel in the most significant bits of each byte.
    const unsigned bits = dib.bitCount;
    const unsigned perByte = 8 / bits;
    const unsigned indexMask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const unsigned ux = static_cast<unsigned>(x);
        const unsigned shift = 8 - bits * (ux % perByte + 1);
        dst[x] = palette[(src[ux / perByte] >> shift) & indexMask];
    }
}

// The hot path of large pictures: four pixels from three little-endian words at a time.
void DrawRgb24Row(const std::uint8_t* src, int width, Pixel* dst) {
    int x = 0;
    for (; x + 4 <= width; x += 4, src += 12) {
        const std::uint32_t a = ReadU32(src);      // B0 G0 R0 B1
        const std::uint32_t b = ReadU32(src + 4);  // G1 R1 B2 G2
        const std::uint32_t c = ReadU32(src + 8);  // R2 B3 G3 R3
        dst[x] = kPixelAlpha | (a & kPixelRgbMask);
        dst[x + 1] = kPixelAlpha | (a >> 24) | ((b & 0xFFFF) << 8);
        dst[x + 2] = kPixelAlpha | (b >> 16) | ((c & 0xFF) << 16);
        dst[x + 3] = kPixelAlpha | (c >> 8);
    }
    for (; x < width; ++x, src += 3) {
        dst[x] = kPixelAlpha | (static_cast<Pixel>(src[2]) << 16) |
                 (static_cast<Pixel>(src[1]) << 8) | static_cast<Pixel>(src[0]);
    }
}

bool DrawUncompressed(const DibLayout& dib, CBitmap& bitmap) {
    const bool standard32 = dib.bitCount == 32 && dib.masks[0] == 0xFF0000 &&
                            dib.masks[1] == 0x00FF00 && dib.masks[2] == 0x0000FF;
    std::vector<Channel> channels;
    if (dib.bitCount == 16 || (dib.bitCount == 32 && !standard32)) {
        for (std::uint32_t mask : dib.masks) {
            channels.emplace_back(mask);
        }
    }
    const std::size_t stride = static_cast<std::size_t>(dib.stride);
    for (int row = 0; row < dib.height; ++row) {
        const std::uint8_t* src = dib.bits + static_cast<std::size_t>(row) * stride;
        Pixel* dst = bitmap.MutableRow(dib.topDown ? row : dib.height - 1 - row);
        switch (dib.bitCount) {
            case 24:
                DrawRgb24Row(src, dib.width, dst);
                break;
            case 32:
                if (standard32) {
                    for (int x = 0; x < dib.width; ++x) {
                        dst[x] = kPixelAlpha | (ReadU32(src + 4 * x) & kPixelRgbMask);
                    }
                    break;
                }
                for (int x = 0; x < dib.width; ++x) {
                    const std::uint32_t p = ReadU32(src + 4 * x);
                    dst[x] =
                        MakePixel(channels[0].Scale(p), channels[1].Scale(p), channels[2].Scale(p));
                }
                break;
            case 16:
                for (int x = 0; x < dib.width; ++x) {
                    const std::uint32_t p = ReadU16(src + 2 * x);
                    dst[x] =
                        MakePixel(channels[0].Scale(p), channels[1].Scale(p), channels[2].Scale(p));
                }
                break;
            default:
                DrawIndexedRow(src, dib, dst);
                break;
        }
    }
    return true;
}

// RLE8 and RLE4. Rows are stored bottom-up; the bitmap starts filled with palette index 0,
// which is what pixels skipped by deltas, early end-of-line codes or early end of data show.
bool DrawRunLength(const DibLayout& dib, CBitmap& bitmap) {
    const Palette& palette = dib.palette;
    for (int y = 0; y < dib.height; ++y) {
        Pixel* row = bitmap.MutableRow(y);
        std::fill(row, row + dib.width, palette[0]);
    }
    const bool rle4 = dib.compression == kBiRle4;
    const std::int64_t width = dib.width;
    const std::int64_t height = dib.height;
    std::int64_t x = 0;
    std::int64_t y = 0;  // stored row, 0 at the bottom
    auto target = [&](std::int64_t count) -> Pixel* {
        if (y >= height || x + count > width) {
            return nullptr;
        }
        return bitmap.MutableRow(static_cast<int>(height - 1 - y)) + x;
    };

    const std::uint8_t* p = dib.bits;
    const std::uint8_t* const end = dib.bits + dib.bitsSize;
    while (end - p >= 2) {
        const unsigned count = p[0];
        const unsigned code = p[1];
        p += 2;
        if (count > 0) {
            // Encoded run: `count` pixels of one index (RLE4: two alternating indices).
            Pixel* dst = target(count);
            if (dst == nullptr) {
                return false;
            }
            if (rle4) {
                const Pixel pair[2] = {palette[code >> 4], palette[code & 0xF]};
                for (unsigned i = 0; i < count; ++i) {
                    dst[i] = pair[i & 1];
                }
            } else {
                std::fill(dst, dst + count, palette[code]);
            }
            x += count;
            continue;
        }
        switch (code) {
            case 0:  // end of line
                x = 0;
                ++y;
                break;
            case 1:  // end of bitmap
                return true;
            case 2:  // delta: move right and up without drawing
                if (end - p < 2) {
                    return true;
                }
                x += p[0];
                y += p[1];
                p += 2;
                if (x > width || y > height) {
                    return false;
                }
                break;
            default: {
                // Absolute run: `code` indices follow, padded to a 16-bit boundary.
                const std::size_t bytes = rle4 ? (code + 1) / 2 : code;
                if (static_cast<std::size_t>(end - p) < bytes) {
                    return true;  // the data ends inside the run
                }
                Pixel* dst = target(code);
                if (dst == nullptr) {
                    return false;
                }
                for (unsigned i = 0; i < code; ++i) {
                    const unsigned index = rle4 ? ((i & 1) ? p[i / 2] & 0xF : p[i / 2] >> 4) : p[i];
                    dst[i] = palette[index];
                }
                x += code;
                const std::size_t padded = bytes + (bytes & 1);
                p += std::min(padded, static_cast<std::size_t>(end - p));
                break;
            }
        }
    }
    return true;  // the data ran out before the end-of-bitmap code
}

struct FreeDeleter {
    void operator()(std::uint8_t* p) const { std::free(p); }
};
using FileBuffer = std::unique_ptr<std::uint8_t, FreeDeleter>;

// A buffer for the whole file. Large ones are aligned to 2 MiB and, on Linux, advised to use
// huge pages: reading a picture of tens of megabytes then costs a handful of page faults
// instead of thousands, which is most of the cost of the read itself.
FileBuffer AllocateFileBuffer(std::size_t size) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (size < 2 * kHugePage) {
        return FileBuffer(static_cast<std::uint8_t*>(std::malloc(size == 0 ? 1 : size)));
    }
    if (size > SIZE_MAX - kHugePage) {
        return nullptr;
    }
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    FileBuffer buffer(static_cast<std::uint8_t*>(std::aligned_alloc(kHugePage, rounded)));
    AdviseHugePages(buffer.get(), rounded);
    return buffer;
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, CBitmap& picture) {
    if (data == nullptr) {
        return false;
    }
    DibLayout dib;
    if (!ParseLayout(data, size, dib)) {
        return false;
    }
    CBitmap bitmap;
    if (!bitmap.CreateForOverwrite(dib.width, dib.height)) {
        return false;
    }
    const bool drawn = (dib.compression == kBiRle8 || dib.compression == kBiRle4)
                           ? DrawRunLength(dib, bitmap)
                           : DrawUncompressed(dib, bitmap);
    if (!drawn) {
        return false;
    }
    picture = std::move(bitmap);
    return true;
}

bool LoadBmpFile(const std::string& path, CBitmap& picture) {
    // Only a regular file has a length worth allocating (a directory reports a bogus one).
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        return false;
    }
    const long length = std::ftell(file.get());
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(length);
    const FileBuffer buffer = AllocateFileBuffer(size);
    if (!buffer || std::fread(buffer.get(), 1, size, file.get()) != size) {
        return false;
    }
    file.reset();
    return DecodeBmp(buffer.get(), size, picture);
}

}  // namespace ordinaut
