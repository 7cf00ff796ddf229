// The JPEG, PNG and TIFF decoders: exact colours of pictures written here with the libraries
// themselves, refusal of oversized, foreign, corrupt and truncated files without touching the
// picture, the JPEG loader's own messages, and the About box's notices text.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "import/JpegDecoder.h"
#include "import/PngDecoder.h"
#include "import/TiffDecoder.h"
#include "platform/Color.h"
#include "res/LibraryNotices.h"

namespace ordinaut {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Decoder = bool (*)(const std::uint8_t*, std::size_t, CBitmap&);

constexpr COLORREF kMarker = RGB(1, 2, 3);

// A small picture that a refused load must leave exactly as it was.
CBitmap MarkerPicture() {
    CBitmap picture;
    picture.Create(3, 2);
    picture.SetPixelV(2, 1, kMarker);
    return picture;
}

void ExpectMarkerPicture(const CBitmap& picture) {
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
    EXPECT_EQ(picture.GetPixel(2, 1), kMarker);
}

Bytes ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

fs::path TempPath(const std::string& name) {
    return fs::temp_directory_path() /
           ("ordinaut_picture_" + std::to_string(::getpid()) + "_" + name);
}

int MaxChannelDifference(COLORREF a, COLORREF b) {
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

// --- Writers: small pictures made with the libraries' own encoders ---------------------------

// `format` is a png_image format; `pixels` holds rows of that format, top row first.
Bytes EncodePng(int width, int height, png_uint_32 format, const void* pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr), 0);
    Bytes out(size);
    EXPECT_NE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr), 0);
    out.resize(size);
    return out;
}

// `samples` holds rows of `components` samples per pixel in `space`, top row first.
Bytes EncodeJpeg(int width, int height, int components, J_COLOR_SPACE space, const Bytes& samples,
                 bool adobeMarker = true) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    cinfo.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* row =
            const_cast<JSAMPLE*>(samples.data() + static_cast<std::size_t>(cinfo.next_scanline) *
                                                      static_cast<std::size_t>(width) *
                                                      static_cast<std::size_t>(components));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// An 8-bit TIFF with `samplesPerPixel` samples; `rows` are given in the order stored in the
// file, so with ORIENTATION_BOTLEFT the first row given is the bottom of the picture.
Bytes EncodeTiff(int width, int height, int samplesPerPixel, int photometric, int orientation,
                 const Bytes& rows, int compression = COMPRESSION_NONE) {
    const fs::path path = TempPath("write.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    const std::size_t rowBytes = static_cast<std::size_t>(width * samplesPerPixel);
    for (int y = 0; y < height; ++y) {
        TIFFWriteScanline(tif, const_cast<std::uint8_t*>(rows.data() + y * rowBytes),
                          static_cast<std::uint32_t>(y), 0);
    }
    TIFFClose(tif);
    Bytes out = ReadFileBytes(path);
    fs::remove(path);
    return out;
}

// A test pattern: distinct colours per pixel.
COLORREF Pattern(int x, int y) {
    return RGB(40 * x + 10, 30 * y + 20, (x * 7 + y * 13) & 0xFF);
}

Bytes PatternRgb(int width, int height, bool bottomUp = false) {
    Bytes rgb;
    for (int row = 0; row < height; ++row) {
        const int y = bottomUp ? height - 1 - row : row;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = Pattern(x, y);
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(GetRValue(c)),
                                   static_cast<std::uint8_t>(GetGValue(c)),
                                   static_cast<std::uint8_t>(GetBValue(c))});
        }
    }
    return rgb;
}

void ExpectPattern(const CBitmap& picture, int width, int height, int tolerance = 0) {
    ASSERT_EQ(picture.Width(), width);
    ASSERT_EQ(picture.Height(), height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            EXPECT_LE(MaxChannelDifference(picture.GetPixel(x, y), Pattern(x, y)), tolerance)
                << "pixel " << x << "," << y;
        }
    }
}

// --- Header patches: the same small file claiming another size ------------------------------

void PutBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}

// IHDR's width and height, with its CRC recomputed so only the size is wrong.
Bytes WithPngSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    PutBigEndian32(png, 16, width);
    PutBigEndian32(png, 20, height);
    const uLong crc = crc32(0, png.data() + 12, 17);
    PutBigEndian32(png, 29, static_cast<std::uint32_t>(crc));
    return png;
}

// The frame header's height and width.
Bytes WithJpegSize(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC2) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// ImageWidth and ImageLength of the first directory, rewritten as LONG values
// (little-endian files, which is what libtiff writes here).
Bytes WithTiffSize(Bytes tiff, std::uint32_t width, std::uint32_t height) {
    auto get16 = [&](std::size_t at) { return tiff[at] | (tiff[at + 1] << 8); };
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            tiff[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    EXPECT_EQ(tiff[0], 'I');
    const std::size_t ifd =
        tiff[4] | (tiff[5] << 8) | (tiff[6] << 16) | (static_cast<std::size_t>(tiff[7]) << 24);
    const int count = get16(ifd);
    for (int i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + 12 * static_cast<std::size_t>(i);
        const int tag = get16(entry);
        if (tag == TIFFTAG_IMAGEWIDTH || tag == TIFFTAG_IMAGELENGTH) {
            put(entry + 2, TIFF_LONG, 2);
            put(entry + 4, 1, 4);
            put(entry + 8, tag == TIFFTAG_IMAGEWIDTH ? width : height, 4);
        }
    }
    return tiff;
}

// --- Oversized and foreign files ------------------------------------------------------------

struct SizeCase {
    const char* name;
    Decoder decode;
    std::function<Bytes(const Bytes&, std::uint32_t, std::uint32_t)> withSize;
    std::uint32_t width;
    std::uint32_t height;
    bool accepted;
};

// Each format's header is patched to claim a size; the small sizes show the patched files
// are otherwise sound, so the refusals come from the size alone.
TEST(PictureDecoders, RefuseHeadersClaimingPicturesAboveTheLimit) {
    const Bytes rgb = PatternRgb(4, 4);
    const Bytes png = EncodePng(4, 4, PNG_FORMAT_RGB, rgb.data());
    const Bytes jpeg = EncodeJpeg(4, 4, 3, JCS_RGB, rgb);
    const Bytes tiff = EncodeTiff(4, 4, 3, PHOTOMETRIC_RGB, ORIENTATION_TOPLEFT, rgb);
    auto pngSize = [&](const Bytes&, std::uint32_t w, std::uint32_t h) {
        return WithPngSize(png, w, h);
    };
    auto jpegSize = [&](const Bytes&, std::uint32_t w, std::uint32_t h) {
        return WithJpegSize(jpeg, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h));
    };
    auto tiffSize = [&](const Bytes&, std::uint32_t w, std::uint32_t h) {
        return WithTiffSize(tiff, w, h);
    };
    const SizeCase cases[] = {
        {"png 4x4", DecodePng, pngSize, 4, 4, true},
        {"png 100000x100000", DecodePng, pngSize, 100000, 100000, false},
        {"png 2^28+1 x 1", DecodePng, pngSize, (1u << 28) + 1, 1, false},
        {"jpeg 4x4", DecodeJpeg, jpegSize, 4, 4, true},
        {"jpeg 65500x65500", DecodeJpeg, jpegSize, 65500, 65500, false},
        {"jpeg 16385x16384", DecodeJpeg, jpegSize, 16385, 16384, false},
        {"tiff 4x4", DecodeTiff, tiffSize, 4, 4, true},
        {"tiff 2^31 x 4", DecodeTiff, tiffSize, 1u << 31, 4, false},
        {"tiff 65536x65536", DecodeTiff, tiffSize, 65536, 65536, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.withSize({}, c.width, c.height);
        CBitmap picture = MarkerPicture();
        EXPECT_EQ(c.decode(file.data(), file.size(), picture), c.accepted);
        if (c.accepted) {
            ExpectPattern(picture, 4, 4, c.decode == DecodeJpeg ? 3 : 0);
        } else {
            ExpectMarkerPicture(picture);
        }
    }
}

TEST(PictureDecoders, RefuseFilesOfAnotherFormat) {
    const Bytes rgb = PatternRgb(4, 4);
    const Bytes png = EncodePng(4, 4, PNG_FORMAT_RGB, rgb.data());
    const Bytes jpeg = EncodeJpeg(4, 4, 3, JCS_RGB, rgb);
    const Bytes tiff = EncodeTiff(4, 4, 3, PHOTOMETRIC_RGB, ORIENTATION_TOPLEFT, rgb);
    // A 1x1 24-bit BMP.
    const Bytes bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1, 0,
                       0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0, 0,
                       0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0};
    const Bytes text = {'h', 'e', 'l', 'l', 'o'};
    const struct {
        const char* name;
        Decoder decode;
        const Bytes* file;
    } cases[] = {
        {"png as jpeg", DecodeJpeg, &png},   {"png as tiff", DecodeTiff, &png},
        {"bmp as tiff", DecodeTiff, &bmp},   {"jpeg as png", DecodePng, &jpeg},
        {"tiff as jpeg", DecodeJpeg, &tiff}, {"tiff as png", DecodePng, &tiff},
        {"text as jpeg", DecodeJpeg, &text}, {"text as png", DecodePng, &text},
        {"text as tiff", DecodeTiff, &text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmap picture = MarkerPicture();
        EXPECT_FALSE(c.decode(c.file->data(), c.file->size(), picture));
        ExpectMarkerPicture(picture);
        EXPECT_FALSE(c.decode(nullptr, 0, picture));
        ExpectMarkerPicture(picture);
    }
}

// Every truncation of every format either is refused with the picture untouched or gives a
// picture of the file's full size; a JPEG cut inside its image data loads as far as decoded.
TEST(PictureDecoders, TruncatedFilesAreRefusedOrLoadWholeSized) {
    constexpr int kWidth = 48;
    constexpr int kHeight = 40;
    const Bytes rgb = PatternRgb(kWidth, kHeight);
    const struct {
        const char* name;
        Decoder decode;
        Bytes file;
        bool truncatedDataLoads;
    } cases[] = {
        {"png", DecodePng, EncodePng(kWidth, kHeight, PNG_FORMAT_RGB, rgb.data()), false},
        {"jpeg", DecodeJpeg, EncodeJpeg(kWidth, kHeight, 3, JCS_RGB, rgb), true},
        {"tiff", DecodeTiff,
         EncodeTiff(kWidth, kHeight, 3, PHOTOMETRIC_RGB, ORIENTATION_TOPLEFT, rgb, COMPRESSION_LZW),
         false},
    };
    for (const auto& c : cases) {
        const std::size_t size = c.file.size();
        for (std::size_t length :
             {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{20},
              std::size_t{40}, size / 3, size / 2, size * 3 / 4, size - 12, size - 2, size - 1}) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(length));
            const Bytes cut(c.file.begin(), c.file.begin() + static_cast<long>(length));
            CBitmap picture = MarkerPicture();
            if (c.decode(cut.data(), cut.size(), picture)) {
                EXPECT_EQ(picture.Width(), kWidth);
                EXPECT_EQ(picture.Height(), kHeight);
            } else {
                ExpectMarkerPicture(picture);
            }
        }
    }
    // PNG: a cut anywhere is refused, even one that only loses the end chunk.
    for (std::size_t length : {size_t{1}, size_t{33}, size_t{100}}) {
        const Bytes& png = cases[0].file;
        const Bytes cut(png.begin(), png.end() - static_cast<long>(length));
        CBitmap picture = MarkerPicture();
        EXPECT_FALSE(DecodePng(cut.data(), cut.size(), picture)) << length;
    }
    // JPEG: cut in the middle of the image data, it still loads at full size.
    const Bytes& jpeg = cases[1].file;
    const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 3 / 4));
    CBitmap picture;
    ASSERT_TRUE(DecodeJpeg(cut.data(), cut.size(), picture));
    EXPECT_EQ(picture.Height(), kHeight);
    EXPECT_LE(MaxChannelDifference(picture.GetPixel(3, 2), Pattern(3, 2)), 3);
}

// --- The JPEG loader's messages -------------------------------------------------------------

TEST(JpegLoader, MissingFileGivesItsOwnMessageWithThePath) {
    const std::string path = "/nonexistent folder/グラフ.jpg";
    CBitmap picture = MarkerPicture();
    std::string message = "stale";
    EXPECT_FALSE(LoadJpegFile(path, picture, message));
    EXPECT_EQ(message, "エラー: /nonexistent folder/グラフ.jpg が開きません。\n");
    ExpectMarkerPicture(picture);

    // The other loaders have no message of their own.
    EXPECT_FALSE(LoadPngFile(path, picture));
    EXPECT_FALSE(LoadTiffFile(path, picture));
    ExpectMarkerPicture(picture);
}

TEST(JpegLoader, LoadsFromAFileAndLeavesNoMessage) {
    const Bytes rgb = PatternRgb(6, 5);
    const fs::path path = TempPath("load.jpg");
    {
        const Bytes jpeg = EncodeJpeg(6, 5, 3, JCS_RGB, rgb);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<long>(jpeg.size()));
    }
    CBitmap picture;
    std::string message = "stale";
    EXPECT_TRUE(LoadJpegFile(path.string(), picture, message));
    EXPECT_EQ(message, "");
    ExpectPattern(picture, 6, 5, 3);
    fs::remove(path);
}

// --- Colours ---------------------------------------------------------------------------------

// Grey and CMYK files in their true colours; CMYK with and without the Adobe marker that
// tells that the inks are stored inverted.
TEST(JpegDecoder, GreyAndCmykShowTheirTrueColours) {
    constexpr int kSide = 16;
    auto flat = [](std::initializer_list<std::uint8_t> sample) {
        Bytes samples;
        for (int i = 0; i < kSide * kSide; ++i) {
            samples.insert(samples.end(), sample);
        }
        return samples;
    };
    const struct {
        const char* name;
        int components;
        J_COLOR_SPACE space;
        Bytes samples;
        bool adobe;
        COLORREF expected;
    } cases[] = {
        {"grey", 1, JCS_GRAYSCALE, flat({90}), true, RGB(90, 90, 90)},
        {"rgb", 3, JCS_RGB, flat({200, 30, 120}), true, RGB(200, 30, 120)},
        // Inverted inks as Photoshop writes them: C=0 M=100% Y=100% K=0 is red.
        {"cmyk inverted (Adobe)", 4, JCS_CMYK, flat({255, 0, 0, 255}), true, RGB(255, 0, 0)},
        {"cmyk inverted, grey ink", 4, JCS_CMYK, flat({255, 255, 255, 127}), true,
         RGB(127, 127, 127)},
        {"cmyk plain inks", 4, JCS_CMYK, flat({0, 255, 255, 0}), false, RGB(255, 0, 0)},
        {"cmyk plain, cyan half black", 4, JCS_CMYK, flat({255, 0, 0, 128}), false,
         RGB(0, 127, 127)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = EncodeJpeg(kSide, kSide, c.components, c.space, c.samples, c.adobe);
        CBitmap picture;
        ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), picture));
        ASSERT_EQ(picture.Width(), kSide);
        EXPECT_LE(MaxChannelDifference(picture.GetPixel(5, 7), c.expected), 2)
            << std::hex << picture.GetPixel(5, 7);
        EXPECT_EQ(picture.Row(3)[4] & kPixelAlpha, kPixelAlpha);
    }
}

// The blend onto white, for an alpha a: (c * a + 255 * (255 - a) + 127) / 255.
int OntoWhite(int c, int a) {
    return (c * a + 255 * (255 - a) + 127) / 255;
}

TEST(PngDecoder, SixteenBitSamplesKeepTheirHighByteAndAlphaBlendsOntoWhite) {
    {
        const std::uint16_t rgb16[] = {0x12FF, 0x3400, 0xFFFF, 0x0080, 0x80FF, 0x7F00};
        const Bytes png = EncodePng(2, 1, PNG_FORMAT_LINEAR_RGB, rgb16);
        CBitmap picture;
        ASSERT_TRUE(DecodePng(png.data(), png.size(), picture));
        EXPECT_EQ(picture.GetPixel(0, 0), RGB(0x12, 0x34, 0xFF));
        EXPECT_EQ(picture.GetPixel(1, 0), RGB(0x00, 0x80, 0x7F));
    }
    const std::uint8_t rgba[] = {200, 100, 0,  255, 200, 100, 0,  0,   200, 100, 0, 128,
                                 10,  250, 77, 1,   10,  250, 77, 254, 0,   0,   0, 64};
    const Bytes png = EncodePng(6, 1, PNG_FORMAT_RGBA, rgba);
    CBitmap picture;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), picture));
    for (int x = 0; x < 6; ++x) {
        const std::uint8_t* p = rgba + 4 * x;
        EXPECT_EQ(picture.GetPixel(x, 0),
                  RGB(OntoWhite(p[0], p[3]), OntoWhite(p[1], p[3]), OntoWhite(p[2], p[3])))
            << "pixel " << x;
        EXPECT_EQ(picture.Row(0)[x] & kPixelAlpha, kPixelAlpha);
    }
    EXPECT_EQ(picture.GetPixel(1, 0), kWhite);
}

// Chunks after the image data are read before the picture is handed over: a damaged
// critical chunk there refuses the file, a damaged ancillary one is only a warning.
TEST(PngDecoder, DamageAfterTheImageData) {
    const Bytes rgb = PatternRgb(4, 4);
    const Bytes png = EncodePng(4, 4, PNG_FORMAT_RGB, rgb.data());
    auto withChunkBeforeEnd = [&](const char* type, bool goodCrc) {
        Bytes chunk = {0, 0, 0, 3};
        chunk.insert(chunk.end(), type, type + 4);
        chunk.insert(chunk.end(), {'a', 'b', 'c'});
        const uLong crc = crc32(0, chunk.data() + 4, 7) ^ (goodCrc ? 0u : 1u);
        chunk.resize(chunk.size() + 4);
        PutBigEndian32(chunk, 11, static_cast<std::uint32_t>(crc));
        Bytes out(png.begin(), png.end() - 12);
        out.insert(out.end(), chunk.begin(), chunk.end());
        out.insert(out.end(), png.end() - 12, png.end());
        return out;
    };
    const struct {
        const char* name;
        Bytes file;
        bool accepted;
    } cases[] = {
        {"text chunk", withChunkBeforeEnd("tEXt", true), true},
        {"text chunk with a bad CRC", withChunkBeforeEnd("tEXt", false), true},
        {"unknown critical chunk", withChunkBeforeEnd("QBCD", true), false},
        {"palette after the data", withChunkBeforeEnd("PLTE", false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmap picture = MarkerPicture();
        EXPECT_EQ(DecodePng(c.file.data(), c.file.size(), picture), c.accepted);
        if (c.accepted) {
            ExpectPattern(picture, 4, 4);
        } else {
            ExpectMarkerPicture(picture);
        }
    }
}

// The raster is turned upright whatever order the file stores its rows in; heights 1 and odd
// exercise the middle row of the in-place turn.
TEST(TiffDecoder, PicturesComeOutUprightWhateverTheStoredRowOrder) {
    for (int height : {1, 2, 5}) {
        for (int orientation : {ORIENTATION_TOPLEFT, ORIENTATION_BOTLEFT}) {
            SCOPED_TRACE("height " + std::to_string(height) + " orientation " +
                         std::to_string(orientation));
            const Bytes rgb = PatternRgb(3, height, orientation == ORIENTATION_BOTLEFT);
            const Bytes tiff = EncodeTiff(3, height, 3, PHOTOMETRIC_RGB, orientation, rgb);
            CBitmap picture;
            ASSERT_TRUE(DecodeTiff(tiff.data(), tiff.size(), picture));
            ExpectPattern(picture, 3, height);
            EXPECT_EQ(picture.Row(0)[0] & kPixelAlpha, kPixelAlpha);
        }
    }
}

TEST(TiffDecoder, LoadsFromAFile) {
    const Bytes rgb = PatternRgb(5, 3);
    const fs::path path = TempPath("load.tif");
    {
        const Bytes tiff = EncodeTiff(5, 3, 3, PHOTOMETRIC_RGB, ORIENTATION_TOPLEFT, rgb);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(tiff.data()), static_cast<long>(tiff.size()));
    }
    CBitmap picture;
    EXPECT_TRUE(LoadTiffFile(path.string(), picture));
    ExpectPattern(picture, 5, 3);
    fs::remove(path);
}

// --- Public suites: refusals and robustness (colours are checked against an independent
// decoder in the conformance test) ------------------------------------------------------------

fs::path TestData(const char* sub) {
    return fs::path(ORDINAUT_TESTDATA_DIR) / sub;
}

TEST(PictureSuites, CorruptPngSuiteFilesAreRefused) {
    const fs::path dir = TestData("pngsuite");
    if (!fs::exists(dir)) {
        GTEST_SKIP() << "no " << dir;
    }
    int refused = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name[0] != 'x' || entry.path().extension() != ".png") {
            continue;
        }
        CBitmap picture = MarkerPicture();
        EXPECT_FALSE(LoadPngFile(entry.path().string(), picture)) << name;
        ExpectMarkerPicture(picture);
        ++refused;
    }
    EXPECT_EQ(refused, 14);
}

TEST(PictureSuites, BadAndUnusualFilesNeverCrash) {
    const fs::path tiffBad = TestData("tiff/pillow/bad");
    if (!fs::exists(tiffBad)) {
        GTEST_SKIP() << "no " << tiffBad;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(tiffBad)) {
        files.push_back(entry.path());
    }
    for (const auto& entry : fs::directory_iterator(TestData("tiff/libtiff/images"))) {
        files.push_back(entry.path());
    }
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        CBitmap picture = MarkerPicture();
        if (!LoadTiffFile(path.string(), picture)) {
            ExpectMarkerPicture(picture);
        }
        // Each file cut in half, through the memory reader.
        const Bytes bytes = ReadFileBytes(path);
        const Bytes half(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
        CBitmap cut = MarkerPicture();
        if (!DecodeTiff(half.data(), half.size(), cut)) {
            ExpectMarkerPicture(cut);
        }
    }
}

TEST(PictureSuites, FirstPageOfAMultiPageTiffAndUnsupportedJpegPrecision) {
    const fs::path multipage = TestData("tiff/pillow/multipage.tiff");
    if (!fs::exists(multipage)) {
        GTEST_SKIP() << "no " << multipage;
    }
    CBitmap picture;
    ASSERT_TRUE(LoadTiffFile(multipage.string(), picture));
    EXPECT_EQ(picture.Width(), 10);
    EXPECT_EQ(picture.Height(), 10);
    EXPECT_EQ(picture.GetPixel(0, 0), RGB(0, 128, 0));
    EXPECT_EQ(picture.GetPixel(9, 9), RGB(0, 128, 0));

    // 12-bit samples: the 8-bit library refuses cleanly.
    CBitmap untouched = MarkerPicture();
    std::string message;
    EXPECT_FALSE(
        LoadJpegFile(TestData("jpeg/libjpeg-turbo/monkey12.jpg").string(), untouched, message));
    EXPECT_EQ(message, "");
    ExpectMarkerPicture(untouched);
}

// --- The About box's text --------------------------------------------------------------------

TEST(LibraryNotices, AboutTextBeginsWithThanksThenTheThreeNoticesInOrder) {
    const std::string text = AboutText();
    const std::string thanks =
        "本ソフトウェアの画像読み込み処理には以下のライブラリを利用させていただきました。"
        "\r\n\r\n";
    ASSERT_EQ(text.compare(0, thanks.size(), thanks), 0);
    EXPECT_EQ(text.compare(thanks.size(), std::string::npos, AboutLibraryNotices()), 0);

    const std::size_t jpeg = text.find("Independent JPEG Group");
    const std::size_t png = text.find("PNG Reference Library License");
    const std::size_t tiff = text.find("Sam Leffler");
    const std::size_t tiffDisclaimer = text.find("IN NO EVENT SHALL SAM LEFFLER");
    EXPECT_EQ(text.find("JPEG: libjpeg"), thanks.size());
    EXPECT_LT(jpeg, png);
    EXPECT_LT(png, tiff);
    EXPECT_LT(tiff, tiffDisclaimer);
    EXPECT_NE(text.find(PNG_LIBPNG_VER_STRING), std::string::npos);
}

TEST(LibraryNotices, EntriesAreIndentedParagraphsWithCrLfLineEnds) {
    const auto entries = LibraryNoticeEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const std::string& entry = entries[i];
        ASSERT_FALSE(entry.empty());
        // Split into lines at CR LF; no bare LF or CR anywhere.
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = entry.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            lines.push_back(entry.substr(start, end - start));
        }
        const std::string last = entry.substr(start);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        }
        const bool endsWithEmptyLine = i < 2;
        if (endsWithEmptyLine) {
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines.back(), "");
            lines.pop_back();
        }
        if (i == 3) {
            EXPECT_NE(last, "") << "the last entry ends without a line break";
            lines.push_back(last);
        } else {
            EXPECT_EQ(last, "");
        }
        // The first line of a paragraph starts at the margin; the TIFF disclaimer continues
        // the paragraph begun in the entry before it.
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const bool indented = lines[n].compare(0, 2, "  ") == 0;
            EXPECT_EQ(indented, n > 0 || i == 3) << lines[n];
            EXPECT_NE(lines[n].find_first_not_of(' '), std::string::npos) << "blank line " << n;
        }
    }
}

}  // namespace
}  // namespace ordinaut
