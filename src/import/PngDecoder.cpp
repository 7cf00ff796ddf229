#include "import/PngDecoder.h"
#include "import/LoaderDispatch.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/Color.h"
#include "platform/PictureLimit.h"

namespace ordinaut {

namespace {

// A Pixel word (0xFFRRGGBB) in memory: the byte that holds alpha, and the order libpng is asked
// to write red, green, blue and filler/alpha in so that its rows land in the bitmap as pixels.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr int kAlphaByte = kLittleEndian ? 3 : 0;
constexpr int kRedByte = kLittleEndian ? 2 : 1;
constexpr int kGreenByte = kLittleEndian ? 1 : 2;
constexpr int kBlueByte = kLittleEndian ? 0 : 3;

// Neither dimension of an acceptable picture exceeds the pixel limit, so libpng may refuse
// larger ones while it reads the header.
constexpr png_uint_32 kMaxPngSide = static_cast<png_uint_32>(kMaxPicturePixels);

struct PngMemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void ReadPngFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) {
        png_error(png, "Read beyond the end of the data");
    }
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// Composites one row of decoded pixels (alpha still in the alpha byte) onto white, in place.
void CompositeRowOntoWhite(Pixel* row, int width) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(row);
    for (int x = 0; x < width; ++x, bytes += 4) {
        const unsigned a = bytes[kAlphaByte];
        if (a != 255) {
            const unsigned white = 255u * (255u - a) + 127u;
            const unsigned r = (bytes[kRedByte] * a + white) / 255u;
            const unsigned g = (bytes[kGreenByte] * a + white) / 255u;
            const unsigned b = (bytes[kBlueByte] * a + white) / 255u;
            row[x] = MakePixel(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
        }
    }
}

// What the decoding function changes after its return point lives here, in the caller's
// frame, so it keeps its value when the library jumps back.
struct PngDecodeState {
    png_structp png;
    png_infop info;
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    int interlaceType;
};

// Decodes from `file` when it is set, otherwise through `reader`. Written in plain C style:
// it calls setjmp, so it keeps no object with a destructor of its own.
bool DecodePngInto(PngDecodeState* s, std::FILE* file, PngMemoryReader* reader, CBitmap* bitmap) {
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (s->png == nullptr) {
        return false;
    }
    s->info = png_create_info_struct(s->png);
    if (s->info == nullptr) {
        png_destroy_read_struct(&s->png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(s->png)) != 0) {
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        return false;
    }

    if (file != nullptr) {
        png_init_io(s->png, file);
    } else {
        png_set_read_fn(s->png, reader, ReadPngFromMemory);
    }
    png_set_user_limits(s->png, kMaxPngSide, kMaxPngSide);
    // Ancillary chunks (text, time, gamma, ICC profile, ...) play no part in the picture but
    // tRNS: libpng skips them unread instead of buffering them whole, so a chunk header
    // claiming 2 GB of text costs nothing.
    png_set_keep_unknown_chunks(s->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(s->png, s->info);
    png_get_IHDR(s->png, s->info, &s->width, &s->height, &s->bitDepth, &s->colorType,
                 &s->interlaceType, nullptr, nullptr);

    // Refuse an oversized picture before anything is allocated for its rows.
    if (!IsPictureSizeAllowed(s->width, s->height)) {
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        return false;
    }

    // Every form becomes 8-bit red, green, blue plus alpha or a 0xFF filler, in the byte
    // order of our pixels.
    const bool hasTrns = png_get_valid(s->png, s->info, PNG_INFO_tRNS) != 0;
    const bool hasAlpha = (s->colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
    png_set_strip_16(s->png);
    if (s->colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(s->png);
    }
    if (s->colorType == PNG_COLOR_TYPE_GRAY && s->bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(s->png);
    }
    if (hasTrns) {
        png_set_tRNS_to_alpha(s->png);
    }
    if (s->colorType == PNG_COLOR_TYPE_GRAY || s->colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(s->png);
    }
    if (kLittleEndian) {
        png_set_bgr(s->png);
        png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_filler(s->png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(s->png);
    }
    const int passes = png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    if (png_get_bit_depth(s->png, s->info) != 8 || png_get_channels(s->png, s->info) != 4 ||
        png_get_rowbytes(s->png, s->info) != static_cast<png_size_t>(s->width) * 4) {
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        return false;
    }

    const int width = static_cast<int>(s->width);
    const int height = static_cast<int>(s->height);
    if (!bitmap->CreateForOverwrite(width, height)) {
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        return false;
    }
    // Rows go straight into the bitmap. An interlaced file's passes each add their pixels to
    // the rows already there, so no whole-picture buffer is needed either.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            Pixel* const row = bitmap->MutableRow(y);
            png_read_row(s->png, reinterpret_cast<png_bytep>(row), nullptr);
            if (hasAlpha && passes == 1) {
                CompositeRowOntoWhite(row, width);
            }
        }
    }
    // The chunks after the image data are read before the picture is handed over: a damaged
    // critical chunk or a missing end refuses the whole file. CRC errors in ancillary chunks
    // stay warnings, as libpng treats them by default.
    png_read_end(s->png, s->info);
    png_destroy_read_struct(&s->png, &s->info, nullptr);

    if (hasAlpha && passes != 1) {
        for (int y = 0; y < height; ++y) {
            CompositeRowOntoWhite(bitmap->MutableRow(y), width);
        }
    }
    return true;
}

bool DecodePngSource(std::FILE* file, PngMemoryReader* reader, CBitmap& picture) {
    CBitmap decoded;
    PngDecodeState state{};
    if (!DecodePngInto(&state, file, reader, &decoded)) {
        return false;
    }
    picture = std::move(decoded);
    return true;
}

}  // namespace

bool LoadPngFile(const std::string& path, CBitmap& picture) {
    std::FILE* file = IsRegularFile(path) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (file == nullptr) {
        return false;
    }
    const bool ok = DecodePngSource(file, nullptr, picture);
    std::fclose(file);
    return ok;
}

bool DecodePng(const std::uint8_t* data, std::size_t size, CBitmap& picture) {
    PngMemoryReader reader{data, data != nullptr ? size : 0, 0};
    return DecodePngSource(nullptr, &reader, picture);
}

}  // namespace ordinaut
