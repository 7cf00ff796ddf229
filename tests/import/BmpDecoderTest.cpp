// The BMP decoder: every DIB layout drawn pixel-exact, the public BMP suite against its
// reference renderings, and refusal of malformed files without touching the picture.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "import/BmpDecoder.h"

namespace ordinaut {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kMarker = RGB(1, 2, 3);

constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;

// What a test BMP holds; BuildBmp lays it out as a file.
struct BmpRecipe {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 8;
    std::uint16_t planes = 1;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;
    std::vector<std::uint32_t> masks;  // after a 40-byte header, inside larger ones
    std::vector<COLORREF> palette;     // 3-byte entries after a core header, 4-byte otherwise
    Bytes bits;

    BmpRecipe& Header(std::uint32_t size) { return headerSize = size, *this; }
    BmpRecipe& Planes(std::uint16_t n) { return planes = n, *this; }
    BmpRecipe& Compression(std::uint32_t c) { return compression = c, *this; }
    BmpRecipe& ClrUsed(std::uint32_t n) { return clrUsed = n, *this; }
    BmpRecipe& Masks(std::vector<std::uint32_t> m) { return masks = std::move(m), *this; }
    BmpRecipe& Table(std::vector<COLORREF> p) { return palette = std::move(p), *this; }
    BmpRecipe& Bits(Bytes b) { return bits = std::move(b), *this; }
};

BmpRecipe Dib(std::int32_t width, std::int32_t height, std::uint16_t bitCount) {
    BmpRecipe s;
    s.width = width;
    s.height = height;
    s.bitCount = bitCount;
    return s;
}

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void Patch32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

Bytes BuildBmp(const BmpRecipe& s) {
    Bytes out{'B', 'M'};
    Put32(out, 0);  // file size, patched below
    Put32(out, 0);
    Put32(out, 0);  // pixel array offset, patched below
    if (s.headerSize == 12) {
        Put32(out, 12);
        Put16(out, static_cast<std::uint32_t>(s.width));
        Put16(out, static_cast<std::uint32_t>(s.height));
        Put16(out, s.planes);
        Put16(out, s.bitCount);
    } else {
        Bytes header;
        Put32(header, s.headerSize);
        Put32(header, static_cast<std::uint32_t>(s.width));
        Put32(header, static_cast<std::uint32_t>(s.height));
        Put16(header, s.planes);
        Put16(header, s.bitCount);
        Put32(header, s.compression);
        Put32(header, 0);     // image size
        Put32(header, 2835);  // pixels per metre
        Put32(header, 2835);
        // The table's size unless a case says otherwise.
        Put32(header, s.clrUsed != 0 ? s.clrUsed : static_cast<std::uint32_t>(s.palette.size()));
        Put32(header, 0);
        for (std::uint32_t mask : s.masks) {
            Put32(header, mask);
        }
        header.resize(s.headerSize);
        if (s.headerSize == 40) {
            for (std::uint32_t mask : s.masks) {
                Put32(header, mask);
            }
        }
        out.insert(out.end(), header.begin(), header.end());
    }
    for (COLORREF c : s.palette) {
        out.push_back(static_cast<std::uint8_t>(GetBValue(c)));
        out.push_back(static_cast<std::uint8_t>(GetGValue(c)));
        out.push_back(static_cast<std::uint8_t>(GetRValue(c)));
        if (s.headerSize != 12) {
            out.push_back(0);
        }
    }
    Patch32(out, 10, static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), s.bits.begin(), s.bits.end());
    Patch32(out, 2, static_cast<std::uint32_t>(out.size()));
    return out;
}

std::vector<COLORREF> Colors(const CBitmap& bitmap) {
    std::vector<COLORREF> colors;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            colors.push_back(bitmap.GetPixel(x, y));
        }
    }
    return colors;
}

CBitmap MarkerPicture() {
    CBitmap picture;
    picture.Create(1, 1);
    picture.SetPixelV(0, 0, kMarker);
    return picture;
}

// A refused decode must leave the previous picture exactly as it was.
void ExpectRefusedAndUntouched(const std::uint8_t* data, std::size_t size) {
    CBitmap picture = MarkerPicture();
    const std::uint64_t version = picture.Version();
    EXPECT_FALSE(DecodeBmp(data, size, picture));
    EXPECT_EQ(picture.Version(), version);
    EXPECT_EQ(picture.Width(), 1);
    EXPECT_EQ(picture.Height(), 1);
    EXPECT_EQ(picture.GetPixel(0, 0), kMarker);
}

// ---------------------------------------------------------------------------------------------
// Each layout, built here, drawn pixel-exact. Expected colours are row-major, top row first.

struct LayoutCase {
    const char* name;
    BmpRecipe recipe;
    int width, height;
    std::vector<COLORREF> expected;
};

std::vector<LayoutCase> LayoutCases() {
    return {
        {"Pal1",
         Dib(3, 2, 1).Table({kRed, kBlue}).Bits({0xA0, 0, 0, 0, 0x60, 0, 0, 0}),
         3,
         2,
         {kRed, kBlue, kBlue, kBlue, kRed, kBlue}},
        {"Pal2",
         Dib(3, 1, 2).Table({kBlack, kRed, kGreen, kBlue}).Bits({0xD8, 0, 0, 0}),
         3,
         1,
         {kBlue, kRed, kGreen}},
        {"Pal4",
         Dib(3, 2, 4)
             .Table({kBlack, kRed, kGreen, kBlue})
             .Bits({0x12, 0x30, 0, 0, 0x30, 0x10, 0, 0}),
         3,
         2,
         {kBlue, kBlack, kRed, kRed, kGreen, kBlue}},
        // clrUsed 2: index 200 lies beyond the table and draws black, not index 0's red.
        {"Pal8IndexBeyondTableIsBlack",
         Dib(3, 1, 8).ClrUsed(2).Table({kRed, kGreen}).Bits({1, 0, 200, 0}),
         3,
         1,
         {kGreen, kRed, kBlack}},
        // Default 5-5-5; the unused top bit is ignored; 5-bit 3 scales to 25 (not 24).
        {"Rgb16Default555",
         Dib(2, 1, 16).Bits({0x3F, 0x0C, 0xFF, 0xFF}),
         2,
         1,
         {RGB(25, 8, 255), kWhite}},
        {"Rgb16Bitfields565",
         Dib(2, 1, 16)
             .Compression(kBitfields)
             .Masks({0xF800, 0x07E0, 0x001F})
             .Bits({0x21, 0x1C, 0xFF, 0xFF}),
         2,
         1,
         {RGB(25, 134, 8), kWhite}},
        // Masks inside a V5 header; the alpha mask is ignored.
        {"Rgb16V5Header4444",
         Dib(1, 1, 16)
             .Header(124)
             .Compression(kBitfields)
             .Masks({0x0F00, 0x00F0, 0x000F, 0xF000})
             .Bits({0x5F, 0x0A, 0, 0}),
         1,
         1,
         {RGB(170, 85, 255)}},
        {"Rgb24",
         Dib(3, 2, 24).Bits(
             {0,   0,   255, 0, 255, 0, 255, 0,  0,  0, 0, 0,  // bottom row, padded to 12
              255, 255, 255, 0, 0,   0, 30,  20, 10, 0, 0, 0}),
         3,
         2,
         {kWhite, kBlack, RGB(10, 20, 30), kRed, kGreen, kBlue}},
        {"Rgb32UnusedByteIgnored",
         Dib(2, 1, 32).Bits({30, 20, 10, 0x7F, 0, 0, 255, 0xFF}),
         2,
         1,
         {RGB(10, 20, 30), kRed}},
        {"Rgb32BitfieldsHighBits",
         Dib(1, 1, 32)
             .Compression(kBitfields)
             .Masks({0xFF000000, 0x00FF0000, 0x0000FF00})
             .Bits({0x77, 30, 20, 10}),
         1,
         1,
         {RGB(10, 20, 30)}},
        {"Rgb32Bitfields101010",
         Dib(1, 1, 32)
             .Compression(kBitfields)
             .Masks({0x3FF00000, 0x000FFC00, 0x000003FF})
             .Bits({0x00, 0x02, 0xF0, 0x3F}),
         1,
         1,
         {RGB(255, 0, 128)}},
        // 16-bit width/height, 3-byte entries; the table ends at the pixel array (3 entries),
        // so index 3 is black.
        {"CoreHeader",
         Dib(3, 2, 8).Header(12).Table({kRed, kGreen, kBlue}).Bits({0, 1, 2, 0, 2, 3, 0, 0}),
         3,
         2,
         {kBlue, kBlack, kRed, kRed, kGreen, kBlue}},
        {"TopDown",
         Dib(2, -2, 8).Table({kRed, kGreen}).Bits({0, 1, 0, 0, 1, 1, 0, 0}),
         2,
         2,
         {kRed, kGreen, kGreen, kGreen}},
        // Encoded run, absolute run of odd length (padded), end of line, a delta that skips
        // the rest of the middle row, end of bitmap. Skipped pixels show index 0 (yellow).
        {"Rle8",
         Dib(4, 3, 8)
             .Compression(kRle8)
             .Table({kYellow, kRed, kGreen, kBlue})
             .Bits({1, 1, 0, 3, 2, 3, 2, 0, 0, 0,  // bottom row
                    0, 2, 1, 1,                    // delta to (1, top row)
                    2, 3, 0, 1}),
         4,
         3,
         {kYellow, kBlue, kBlue, kYellow, kYellow, kYellow, kYellow, kYellow,  //
          kRed, kGreen, kBlue, kGreen}},
        // Absolute run of 5 indices (3 bytes + pad), alternating encoded runs, and a stream
        // that simply ends without end of bitmap.
        {"Rle4",
         Dib(6, 2, 4)
             .Compression(kRle4)
             .Table({kYellow, kRed, kGreen, kBlue})
             .Bits({0, 5, 0x12, 0x31, 0x20, 0, 1, 0x30, 0, 0,  //
                    3, 0x12}),
         6,
         2,
         {kRed, kGreen, kRed, kYellow, kYellow, kYellow,  //
          kRed, kGreen, kBlue, kRed, kGreen, kBlue}},
    };
}

TEST(BmpDecoder, DrawsEveryLayoutPixelExact) {
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        const Bytes file = BuildBmp(c.recipe);
        CBitmap picture = MarkerPicture();
        ASSERT_TRUE(DecodeBmp(file.data(), file.size(), picture));
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
        EXPECT_EQ(Colors(picture), c.expected);
    }
}

// Every prefix of each valid file: refused (or, for RLE, decoded as far as it goes), never
// read past its end. The prefix sits in a buffer of exactly its size so that the sanitizer
// build catches any stray read. Uncompressed files need all their rows.
TEST(BmpDecoder, TruncatedFilesAreRefusedWithoutReadingPastTheEnd) {
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        const Bytes file = BuildBmp(c.recipe);
        const bool rle = c.recipe.compression == kRle8 || c.recipe.compression == kRle4;
        for (std::size_t length = 0; length < file.size(); ++length) {
            SCOPED_TRACE(length);
            const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
            if (!rle) {
                ExpectRefusedAndUntouched(prefix.data(), prefix.size());
                continue;
            }
            CBitmap picture = MarkerPicture();
            if (DecodeBmp(prefix.data(), prefix.size(), picture)) {
                EXPECT_EQ(picture.Width(), c.width);
            } else {
                EXPECT_EQ(picture.GetPixel(0, 0), kMarker);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Malformed headers and data.

BmpRecipe Pal8(std::int32_t width, std::int32_t height) {
    const std::size_t stride = (static_cast<std::size_t>(width > 0 ? width : 0) + 3) / 4 * 4;
    return Dib(width, height, 8)
        .Table({kRed, kGreen})
        .Bits(Bytes(stride * static_cast<std::size_t>(height > 0 ? height : 0), 0));
}

BmpRecipe Rle8(std::int32_t width, std::int32_t height, Bytes stream) {
    return Dib(width, height, 8).Compression(kRle8).Table({kRed, kGreen}).Bits(std::move(stream));
}

BmpRecipe With(BmpRecipe s, std::uint16_t bitCount, std::uint32_t compression) {
    s.bitCount = bitCount;
    return s.Compression(compression);
}

struct RefusalCase {
    const char* name;
    Bytes file;
};

Bytes Patched(Bytes file, std::size_t at, std::uint32_t value) {
    Patch32(file, at, value);
    return file;
}

std::vector<RefusalCase> RefusalCases() {
    const Bytes valid = BuildBmp(Pal8(3, 2));
    return {
        {"NotBM",
         [&] {
             Bytes f = valid;
             f[1] = 'A';
             return f;
         }()},
        {"HeaderSizeTooSmall", Patched(valid, 14, 8)},
        {"HeaderSizeBeyondFile", Patched(valid, 14, 0xFFFFFFF0u)},
        {"PixelOffsetBeyondFile", Patched(valid, 10, static_cast<std::uint32_t>(valid.size() + 1))},
        {"PixelOffsetInsideHeader", Patched(valid, 10, 20)},
        {"ZeroWidth", BuildBmp(Pal8(0, 2))},
        {"ZeroHeight", BuildBmp(Pal8(3, 0))},
        {"NegativeWidth", BuildBmp(Pal8(-3, 2))},
        {"CoreZeroHeight", Patched(BuildBmp(Pal8(3, 2).Header(12)), 18, 3)},  // height 0, width 3
        {"HugeWidthAndHeight", BuildBmp(Dib(3000000, 2000000, 24))},
        {"MaxIntWide32Bit", BuildBmp(Dib(INT32_MAX, 1, 32))},
        // Within the limit, but the rows are missing: refused before a gigabyte is allocated.
        {"LimitSizedWithoutPixelData", BuildBmp(Dib(16384, 16384, 24))},
        {"OneRowOverLimit", BuildBmp(Dib(16384, 16385, 8))},
        {"MinIntHeight", BuildBmp(Dib(1, INT32_MIN, 24))},
        {"Planes2", BuildBmp(Pal8(3, 2).Planes(2))},
        {"BitCount0Jpeg", BuildBmp(With(Pal8(3, 2), 0, 4))},
        {"BitCount0Png", BuildBmp(With(Pal8(3, 2), 0, 5))},
        {"BitCount3", BuildBmp(With(Pal8(3, 2), 3, 0))},
        {"BitCount64", BuildBmp(With(Pal8(3, 2), 64, 0))},
        {"Rle8With4Bits", BuildBmp(With(Pal8(3, 2), 4, kRle8))},
        {"Rle4With8Bits", BuildBmp(With(Pal8(3, 2), 8, kRle4))},
        {"BitfieldsWith8Bits", BuildBmp(With(Pal8(3, 2), 8, kBitfields))},
        {"BitfieldsWith24Bits", BuildBmp(With(Pal8(3, 2), 24, kBitfields))},
        {"AlphaBitfields", BuildBmp(With(Pal8(3, 2), 32, 6))},
        {"Os2HeaderCompression3", BuildBmp(With(Pal8(3, 2), 16, kBitfields).Header(64))},
        {"Rle8TopDown", BuildBmp(Rle8(3, -2, {0, 1}))},
        {"Rle8RunPastRowEnd", BuildBmp(Rle8(4, 2, {5, 1, 0, 1}))},
        {"Rle8AbsolutePastRowEnd", BuildBmp(Rle8(4, 2, {1, 1, 0, 4, 1, 1, 1, 1, 0, 1}))},
        {"Rle8DeltaPastRowEnd", BuildBmp(Rle8(4, 2, {0, 2, 5, 0, 0, 1}))},
        {"Rle8DeltaPastLastRow", BuildBmp(Rle8(4, 2, {0, 2, 0, 3, 0, 1}))},
        {"Rle8WritePastLastRow", BuildBmp(Rle8(4, 1, {4, 1, 0, 0, 1, 1, 0, 1}))},
        {"Rle4RunPastRowEnd",
         BuildBmp(Dib(3, 1, 4).Compression(kRle4).Table({kRed}).Bits({4, 0x12, 0, 1}))},
    };
}

TEST(BmpDecoder, RefusesMalformedFilesAndKeepsThePicture) {
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        ExpectRefusedAndUntouched(c.file.data(), c.file.size());
    }
}

TEST(BmpDecoder, LoadBmpFileReadsTheFileAndRefusesAMissingOne) {
    const fs::path path =
        fs::temp_directory_path() /
        ("ordinaut_bmp_test_" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".bmp");
    const Bytes file = BuildBmp(LayoutCases()[0].recipe);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    CBitmap picture;
    EXPECT_TRUE(LoadBmpFile(path.string(), picture));
    EXPECT_EQ(Colors(picture), LayoutCases()[0].expected);
    fs::remove(path);

    CBitmap kept = MarkerPicture();
    EXPECT_FALSE(LoadBmpFile(path.string(), kept));
    EXPECT_FALSE(LoadBmpFile(fs::temp_directory_path().string(), kept));
    EXPECT_EQ(kept.GetPixel(0, 0), kMarker);
}

// ---------------------------------------------------------------------------------------------
// The public BMP suite, read in place.

const fs::path kSuite = fs::path(ORDINAUT_TESTDATA_DIR) / "bmpsuite";

// BMP name ("g/pal8.bmp") -> its acceptable reference renderings, from the suite's page: each
// table row names the BMP in its first cell and shows the references as <img src="X.png">.
std::map<std::string, std::vector<std::string>> ReferenceMap() {
    std::ifstream in(kSuite / "html" / "bmpsuite.html");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string page = buffer.str();
    const std::regex nameCell(R"(<td[^>]*>\s*([gqbx]/[A-Za-z0-9_-]+\.bmp)\s*</td>)");
    const std::regex reference(R"(<img[^>]*src="([A-Za-z0-9_-]+\.png)\")");
    std::map<std::string, std::vector<std::string>> map;
    for (std::size_t start = page.find("<tr>"); start != std::string::npos;
         start = page.find("<tr>", start + 4)) {
        const std::size_t end = page.find("</tr>", start);
        const std::string row = page.substr(start, end - start);
        std::smatch name;
        if (!std::regex_search(row, name, nameCell)) {
            continue;
        }
        std::vector<std::string>& refs = map[name[1]];
        for (std::sregex_iterator it(row.begin(), row.end(), reference), last; it != last; ++it) {
            refs.push_back((*it)[1]);
        }
    }
    return map;
}

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads a reference as 8-bit RGBA. 16-bit references count as linear for libpng's simplified
// API, so they are read linear and scaled down here instead of being converted to sRGB.
bool ReadPng(const fs::path& path, RgbaImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.string().c_str())) {
        return false;
    }
    const bool wide = (png.format & PNG_FORMAT_FLAG_LINEAR) != 0;
    png.format = wide ? PNG_FORMAT_LINEAR_RGB_ALPHA : PNG_FORMAT_RGBA;
    std::vector<std::uint16_t> linear;
    void* buffer = nullptr;
    if (wide) {
        linear.resize(PNG_IMAGE_SIZE(png) / 2);
        buffer = linear.data();
    } else {
        image.rgba.resize(PNG_IMAGE_SIZE(png));
        buffer = image.rgba.data();
    }
    if (!png_image_finish_read(&png, nullptr, buffer, 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    if (wide) {
        image.rgba.clear();
        for (std::uint16_t v : linear) {
            image.rgba.push_back(static_cast<std::uint8_t>((v * 255u + 32767u) / 65535u));
        }
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    return true;
}

// Empty when the picture matches the reference as 8-bit RGB wherever the reference is opaque.
std::string Mismatch(const CBitmap& picture, const RgbaImage& ref, int tolerance) {
    std::ostringstream out;
    if (picture.Width() != ref.width || picture.Height() != ref.height) {
        out << "size " << picture.Width() << "x" << picture.Height() << " vs " << ref.width << "x"
            << ref.height;
        return out.str();
    }
    int bad = 0;
    for (int y = 0; y < ref.height; ++y) {
        for (int x = 0; x < ref.width; ++x) {
            const std::uint8_t* p =
                &ref.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(ref.width) +
                           static_cast<std::size_t>(x)) *
                          4];
            const COLORREF c = picture.GetPixel(x, y);
            if (p[3] != 255 || (std::abs(GetRValue(c) - p[0]) <= tolerance &&
                                std::abs(GetGValue(c) - p[1]) <= tolerance &&
                                std::abs(GetBValue(c) - p[2]) <= tolerance)) {
                continue;
            }
            if (bad++ == 0) {
                out << "first at (" << x << "," << y << "): " << std::hex << picture.GetPixel(x, y)
                    << " vs " << RGB(p[0], p[1], p[2]) << std::dec;
            }
        }
    }
    if (bad > 0) {
        out << ", " << bad << " pixels differ";
    }
    return out.str();
}

// Empty when the picture matches one of the references to within `tolerance` per channel.
std::string MatchAny(const CBitmap& picture, const std::vector<std::string>& refs,
                     int tolerance = 0) {
    std::string report;
    for (const std::string& name : refs) {
        RgbaImage ref;
        if (!ReadPng(kSuite / "html" / name, ref)) {
            report += name + ": unreadable; ";
            continue;
        }
        const std::string mismatch = Mismatch(picture, ref, tolerance);
        if (mismatch.empty()) {
            return {};
        }
        report += name + ": " + mismatch + "; ";
    }
    return report.empty() ? "no reference" : report;
}

std::vector<fs::path> SuiteFiles(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kSuite / folder)) {
        if (entry.path().extension() == ".bmp") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Key(const char* folder, const fs::path& file) {
    return std::string(folder) + "/" + file.filename().string();
}

TEST(BmpSuite, GoodFilesMatchTheirReferences) {
    if (!fs::is_directory(kSuite / "g")) {
        GTEST_SKIP() << "bmpsuite not present";
    }
    const auto refs = ReferenceMap();
    const auto files = SuiteFiles("g");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const std::string key = Key("g", file);
        SCOPED_TRACE(key);
        CBitmap picture;
        ASSERT_TRUE(LoadBmpFile(file.string(), picture));
        const auto it = refs.find(key);
        ASSERT_NE(it, refs.end());
        EXPECT_EQ(MatchAny(picture, it->second), "");
    }
}

// Questionable, bad and related-format files: refused or decoded, never a crash or stray read;
// whatever is accepted and has a reference must look like it.
TEST(BmpSuite, OtherFilesAreRefusedOrDecodedLikeTheirReferences) {
    if (!fs::is_directory(kSuite / "b")) {
        GTEST_SKIP() << "bmpsuite not present";
    }
    const auto refs = ReferenceMap();
    // The data is stored with red and green swapped and an embedded colour profile swaps
    // them back; colour profiles are not applied.
    const std::set<std::string> profileDependent = {"q/rgb24prof2.bmp"};
    // Its 11-11-10 channels were not made from the 8-bit reference, so they reach it only to
    // within one step.
    const std::string approximate = "q/rgb32-111110.bmp";
    for (const char* folder : {"q", "b", "x"}) {
        for (const fs::path& file : SuiteFiles(folder)) {
            const std::string key = Key(folder, file);
            SCOPED_TRACE(key);
            CBitmap picture;
            if (!LoadBmpFile(file.string(), picture)) {
                continue;
            }
            const auto it = refs.find(key);
            if (it == refs.end() || it->second.empty() || profileDependent.contains(key)) {
                continue;
            }
            // RLE pixels skipped by deltas and early end codes show palette index 0, which is
            // the "-0" rendering where the suite offers one.
            std::vector<std::string> accepted = it->second;
            for (const std::string& ref : it->second) {
                if (ref.ends_with("-0.png")) {
                    accepted = {ref};
                }
            }
            EXPECT_EQ(MatchAny(picture, accepted, key == approximate ? 1 : 0), "");
        }
    }
}

TEST(BmpSuite, ImpossibleSizesAndForeignContainersAreRefused) {
    if (!fs::is_directory(kSuite / "b")) {
        GTEST_SKIP() << "bmpsuite not present";
    }
    for (const char* name : {"b/reallybig.bmp", "b/badwidth.bmp", "b/rletopdown.bmp",
                             "b/shortfile.bmp", "b/badbitcount.bmp", "x/ba-bm.bmp"}) {
        SCOPED_TRACE(name);
        CBitmap picture = MarkerPicture();
        EXPECT_FALSE(LoadBmpFile((kSuite / name).string(), picture));
        EXPECT_EQ(picture.GetPixel(0, 0), kMarker);
    }
}

}  // namespace
}  // namespace ordinaut
