// The JPEG, PNG and TIFF decoders against an independent decoder: Qt's image reader decodes
// every valid PngSuite file, the JPEG samples and the TIFF samples' reference renderings, and
// our pictures must give the same red, green and blue.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRgba64>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "import/JpegDecoder.h"
#include "import/PngDecoder.h"
#include "import/TiffDecoder.h"
#include "platform/Color.h"

namespace ordinaut {
namespace {

namespace fs = std::filesystem;

fs::path TestData(const std::string& sub) {
    return fs::path(ORDINAUT_TESTDATA_DIR) / sub;
}

// How the oracle's pixels become the RGB our decoders deliver.
enum class Oracle {
    kOntoWhite,      // composite onto white: (c * a + 255 * (255 - a) + 127) / 255
    kPremultiplied,  // c * a / 255: what the TIFF RGBA interface delivers for alpha files
};

// The oracle's picture as RGB, 8 bits per channel. Samples of more than 8 bits keep their
// high byte, as ours do.
std::vector<COLORREF> OracleColors(const QImage& image, Oracle oracle) {
    std::vector<COLORREF> colors;
    colors.reserve(static_cast<std::size_t>(image.width()) *
                   static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgba64 p = image.pixelColor(x, y).rgba64();
            const int a = p.alpha() >> 8;
            int c[3] = {p.red() >> 8, p.green() >> 8, p.blue() >> 8};
            for (int& v : c) {
                v = oracle == Oracle::kOntoWhite ? (v * a + 255 * (255 - a) + 127) / 255
                                                 : (v * a + 127) / 255;
            }
            colors.push_back(RGB(c[0], c[1], c[2]));
        }
    }
    return colors;
}

struct Comparison {
    int maxDifference = 0;
    double meanDifference = 0;
};

// Compares sizes (must match) and colours.
Comparison Compare(const CBitmap& ours, const QImage& reference, Oracle oracle) {
    EXPECT_EQ(ours.Width(), reference.width());
    EXPECT_EQ(ours.Height(), reference.height());
    Comparison result;
    if (ours.Width() != reference.width() || ours.Height() != reference.height()) {
        result.maxDifference = 256;
        return result;
    }
    const std::vector<COLORREF> expected = OracleColors(reference, oracle);
    double sum = 0;
    std::size_t i = 0;
    for (int y = 0; y < ours.Height(); ++y) {
        for (int x = 0; x < ours.Width(); ++x, ++i) {
            const COLORREF a = ours.GetPixel(x, y);
            const COLORREF b = expected[i];
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF));
                result.maxDifference = std::max(result.maxDifference, d);
                sum += d;
            }
        }
    }
    result.meanDifference = sum / (3.0 * static_cast<double>(i));
    return result;
}

// Qt reads no TIFF here; a TIFF reference is one our own decoder has already been checked on
// (the upright picture that other files store flipped).
QImage ReadReference(const fs::path& path) {
    if (path.extension() == ".tif") {
        CBitmap upright;
        EXPECT_TRUE(LoadTiffFile(path.string(), upright));
        QImage image(upright.Width(), upright.Height(), QImage::Format_RGB32);
        for (int y = 0; y < upright.Height(); ++y) {
            std::copy_n(upright.Row(y), upright.Width(),
                        reinterpret_cast<Pixel*>(image.scanLine(y)));
        }
        return image;
    }
    QImage image(QString::fromStdString(path.string()));
    EXPECT_FALSE(image.isNull()) << "the oracle cannot read " << path;
    return image;
}

// The PNG file's bytes with every chunk of the given type left out.
QByteArray WithoutChunk(const fs::path& path, const char* type) {
    QFile file(QString::fromStdString(path.string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QByteArray out = bytes.left(8);
    for (qsizetype at = 8; at + 12 <= bytes.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
        const qsizetype length = (qsizetype{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (bytes.mid(at + 4, 4) != QByteArray(type)) {
            out += bytes.mid(at, length + 12);
        }
        at += length + 12;
    }
    return out;
}

TEST(PictureConformance, EveryValidPngSuiteFileMatchesAnIndependentDecoder) {
    const fs::path dir = TestData("pngsuite");
    if (!fs::exists(dir)) {
        GTEST_SKIP() << "no " << dir;
    }
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == 'x' || entry.path().extension() != ".png") {
            continue;
        }
        SCOPED_TRACE(name);
        CBitmap picture;
        ASSERT_TRUE(LoadPngFile(entry.path().string(), picture));
        QImage reference = ReadReference(entry.path());
        if (name == "tbbn2c16.png" || name == "tbgn2c16.png") {
            // Qt 6.4 misplaces the channels of 16-bit truecolour with tRNS (alpha values other
            // than none and full appear). The transparent colour of these two is white, which
            // onto white cannot be seen, so the oracle reads them without their tRNS chunk.
            reference = QImage::fromData(WithoutChunk(entry.path(), "tRNS"));
        }
        const Comparison c = Compare(picture, reference, Oracle::kOntoWhite);
        EXPECT_EQ(c.maxDifference, 0);
        ++compared;
    }
    EXPECT_EQ(compared, 161);  // 160 test images and the suite's logo
}

struct SampleCase {
    const char* file;       // what our decoder reads
    const char* reference;  // what the oracle reads
    Oracle oracle;
    int maxDifference;
    double meanDifference;
};

void CheckSamples(const std::vector<SampleCase>& cases) {
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = TestData(c.file);
        CBitmap picture;
        std::string message;
        const std::string extension = path.extension().string();
        const bool ok = extension == ".jpg" ? LoadJpegFile(path.string(), picture, message)
                                            : LoadTiffFile(path.string(), picture);
        ASSERT_TRUE(ok);
        const Comparison result = Compare(picture, ReadReference(TestData(c.reference)), c.oracle);
        EXPECT_LE(result.maxDifference, c.maxDifference);
        EXPECT_LE(result.meanDifference, c.meanDifference);
    }
}

TEST(PictureConformance, JpegSamplesMatchAnIndependentDecoder) {
    if (!fs::exists(TestData("jpeg"))) {
        GTEST_SKIP() << "no jpeg samples";
    }
    constexpr Oracle kOpaque = Oracle::kOntoWhite;
    // Both decoders use the library's default IDCT and upsampling; a little room is left for
    // a decoder that differs there. CMYK gets more: conversions to RGB differ in rounding.
    CheckSamples({
        {"jpeg/libjpeg-turbo/testorig.jpg", "jpeg/libjpeg-turbo/testorig.jpg", kOpaque, 2, 0.1},
        {"jpeg/libjpeg-turbo/testimgint.jpg", "jpeg/libjpeg-turbo/testimgint.jpg", kOpaque, 2, 0.1},
        // Progressive and arithmetic coding of the same coefficients as testimgint.jpg.
        {"jpeg/libjpeg-turbo/testimgp.jpg", "jpeg/libjpeg-turbo/testimgint.jpg", kOpaque, 2, 0.1},
        {"jpeg/libjpeg-turbo/testimgari.jpg", "jpeg/libjpeg-turbo/testimgint.jpg", kOpaque, 2, 0.1},
        {"jpeg/libjpeg-turbo/testimggray.jpg", "jpeg/libjpeg-turbo/testimggray.jpg", kOpaque, 2,
         0.1},
        {"jpeg/pillow/hopper.jpg", "jpeg/pillow/hopper.jpg", kOpaque, 2, 0.1},
        {"jpeg/pillow/hopper_gray.jpg", "jpeg/pillow/hopper_gray.jpg", kOpaque, 2, 0.1},
        {"jpeg/pillow/hopper_16bit_qtables.jpg", "jpeg/pillow/hopper_16bit_qtables.jpg", kOpaque, 2,
         0.1},
        {"jpeg/pillow/hopper_orientation_6.jpg", "jpeg/pillow/hopper_orientation_6.jpg", kOpaque, 2,
         0.1},
        {"jpeg/pillow/pil_sample_rgb.jpg", "jpeg/pillow/pil_sample_rgb.jpg", kOpaque, 2, 0.1},
        {"jpeg/pillow/pil_sample_cmyk.jpg", "jpeg/pillow/pil_sample_cmyk.jpg", kOpaque, 3, 0.6},
        {"jpeg/pillow/flower.jpg", "jpeg/pillow/flower.jpg", kOpaque, 2, 0.1},
        {"jpeg/pillow/flower2.jpg", "jpeg/pillow/flower2.jpg", kOpaque, 2, 0.1},
        {"jpeg/pillow/iptc.jpg", "jpeg/pillow/iptc.jpg", kOpaque, 2, 0.1},
        {"jpeg/pillow/app13-multiple.jpg", "jpeg/pillow/app13-multiple.jpg", kOpaque, 2, 0.1},
    });
}

TEST(PictureConformance, TruncatedJpegLoadsAsFarAsDecoded) {
    const fs::path path = TestData("jpeg/pillow/truncated_jpeg.jpg");
    if (!fs::exists(path)) {
        GTEST_SKIP() << "no " << path;
    }
    CBitmap picture;
    std::string message;
    ASSERT_TRUE(LoadJpegFile(path.string(), picture, message));
    EXPECT_EQ(message, "");
    EXPECT_EQ(picture.Width(), 100);
    EXPECT_EQ(picture.Height(), 100);
}

TEST(PictureConformance, TiffSamplesMatchTheirReferenceRenderings) {
    if (!fs::exists(TestData("tiff"))) {
        GTEST_SKIP() << "no tiff samples";
    }
    constexpr Oracle kOpaque = Oracle::kOntoWhite;
    const char* const kAdobeDeflateRef = "tiff/pillow/refs/tiff_adobe_deflate.png";
    CheckSamples({
        {"tiff/libtiff/images/minisblack-1c-8b.tiff", "tiff/libtiff/images/minisblack-1c-8b.pgm",
         kOpaque, 0, 0},
        {"tiff/libtiff/images/minisblack-1c-16b.tiff", "tiff/libtiff/images/minisblack-1c-8b.pgm",
         kOpaque, 1, 0.5},
        {"tiff/libtiff/images/miniswhite-1c-1b.tiff", "tiff/libtiff/images/miniswhite-1c-1b.pbm",
         kOpaque, 0, 0},
        {"tiff/libtiff/images/palette-1c-1b.tiff", "tiff/libtiff/images/miniswhite-1c-1b.pbm",
         kOpaque, 0, 0},
        {"tiff/libtiff/images/rgb-3c-8b.tiff", "tiff/libtiff/images/rgb-3c-8b.ppm", kOpaque, 0, 0},
        // The RGBA interface rounds 16-bit samples; the oracle here keeps the high byte.
        {"tiff/libtiff/images/rgb-3c-16b.tiff", "tiff/libtiff/images/rgb-3c-16b.ppm", kOpaque, 1,
         0.5},
        {"tiff/pillow/tiff_strip_raw.tif", kAdobeDeflateRef, kOpaque, 0, 0},
        {"tiff/pillow/tiff_tiled_raw.tif", kAdobeDeflateRef, kOpaque, 0, 0},
        {"tiff/pillow/tiff_strip_planar_lzw.tiff", kAdobeDeflateRef, kOpaque, 0, 0},
        {"tiff/pillow/tiff_tiled_planar_lzw.tiff", kAdobeDeflateRef, kOpaque, 0, 0},
        {"tiff/pillow/tiff_adobe_deflate.tif", kAdobeDeflateRef, kOpaque, 0, 0},
        {"tiff/pillow/g4-fillorder-test.tif", "tiff/pillow/refs/g4-fillorder-test.png", kOpaque, 0,
         0},
        {"tiff/pillow/hopper_g4_500.tif", "tiff/pillow/refs/hopper_bw_500.png", kOpaque, 0, 0},
        {"tiff/pillow/copyleft.tiff", "tiff/pillow/refs/copyleft.png", kOpaque, 0, 0},
        {"tiff/pillow/pil168.tif", "tiff/pillow/refs/pil168.png", kOpaque, 1, 0.1},
        {"tiff/pillow/tiff_16bit_RGB.tiff", "tiff/pillow/refs/tiff_16bit_RGB_target.png", kOpaque,
         1, 0.5},
        // Associated alpha: the RGBA interface delivers the stored, premultiplied colours.
        {"tiff/pillow/pil136.tiff", "tiff/pillow/refs/pil136.png", Oracle::kPremultiplied, 2, 0.1},
        {"tiff/pillow/tiff_16bit_RGBa.tiff", "tiff/pillow/refs/tiff_16bit_RGBa_target.png",
         Oracle::kPremultiplied, 3, 0.5},
        // JPEG inside TIFF against the same picture as a JPEG file.
        {"tiff/pillow/tiff_strip_ycbcr_jpeg_2x2_sampling.tif", "jpeg/pillow/flower.jpg", kOpaque,
         255, 1.2},
        {"tiff/pillow/tiff_strip_cmyk_jpeg.tif", "jpeg/pillow/pil_sample_cmyk.jpg", kOpaque, 255,
         1.5},
        // Orientation 3 and 4 store the rows bottom-up; each file was rasterised anew, so a few
        // pixels differ from the upright original.
        {"tiff/pillow/g4_orientation_2.tif", "tiff/pillow/g4_orientation_1.tif", kOpaque, 255, 1.0},
        {"tiff/pillow/g4_orientation_3.tif", "tiff/pillow/g4_orientation_1.tif", kOpaque, 255, 1.0},
        {"tiff/pillow/g4_orientation_4.tif", "tiff/pillow/g4_orientation_1.tif", kOpaque, 255, 1.0},
    });
}

}  // namespace
}  // namespace ordinaut
