/*
 * Test helpers for the command-line tests. They run the command-line entry point in-process and
 * capture its status and both output streams. They build uncompressed 24-bit BMP fixtures byte by
 * byte, read files and PNG pictures back, and list a folder's names in sorted order. WriteBmp asks
 * the caller's colour function for each pixel and passes the finished bytes to WriteBytes.
 * ChartColour has the shape of that colour function, so it can paint a chart fixture directly.
 */
#include "CliTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/RunCli.h"
#include "import/PngDecoder.h"

namespace ordinaut::cli::test {

CliResult RunInProcess(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    CliResult result;
    result.status = RunCli(arguments, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

void WriteBmp(const std::string& path, int width, int height,
              const std::function<COLORREF(int x, int y)>& colour) {
    // Each BMP row is padded to a multiple of four bytes; a width of 5 gives 15 bytes, and (15 +
    // 3) & ~3 = 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t dataSize = rowBytes * static_cast<std::size_t>(height);
    // The 54 bytes are the 14-byte file header plus the 40-byte info header. Fields left at zero,
    // such as compression, keep their zero value.
    std::string bytes(54 + dataSize, '\0');
    auto put = [&](std::size_t at, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<std::uint32_t>(dataSize), 4);
    for (int y = 0; y < height; ++y) {
        // A positive height means a bottom-up file, so picture row y goes to stored row
        // height-1-y; y = 0 lands in the last row.
        const std::size_t row = 54 + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            const std::size_t at = row + static_cast<std::size_t>(x) * 3;
            // The file stores each pixel as blue, green, red, the reverse of the COLORREF channel
            // order.
            bytes[at] = static_cast<char>(GetBValue(c));
            bytes[at + 1] = static_cast<char>(GetGValue(c));
            bytes[at + 2] = static_cast<char>(GetRValue(c));
        }
    }
    WriteBytes(path, bytes);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, and any open or write failure goes
    // unreported.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // If the file cannot be opened, the iterator range is empty and the result is an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

CBitmap ReadPng(const std::string& path) {
    CBitmap picture;
    // The loader's result is not checked; the caller gets whatever state it left in picture.
    LoadPngFile(path, picture);
    return picture;
}

std::vector<std::string> ListFolder(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration order is unspecified, so the names are sorted to give tests a fixed
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

COLORREF ChartColour(int x, int y) {
    // The red curve is centred on y = 50 and swings up to 30 pixels either way, three pixels
    // thick. At x = 15, sin(1) is about 0.841, which gives 25 and so y = 75; every seventh column
    // is near-red.
    const int red = 50 + static_cast<int>(std::lround(30.0 * std::sin(x / 15.0)));
    if (x >= 12 && std::abs(y - red) <= 1) {
        return x % 7 == 0 ? kNearRed : kRed;
    }
    // The tests are checked in order, so red wins over blue, and blue wins over dark grey. Blue
    // falls half a pixel per column and dark grey rises a third, so they meet near x = 78, where
    // 85 - 39 = 20 + 26 = 46.
    if (x >= 12 && (y == 85 - x / 2 || y == 86 - x / 2)) {
        return kBlue;
    }
    if (x >= 12 && (y == 20 + x / 3 || y == 21 + x / 3)) {
        return kDarkGrey;
    }
    // The axes show only where no curve is drawn; the curves start at x = 12, which leaves columns
    // 10 and 11 clear.
    if (x == 10 || y == 90) {
        return RGB(128, 128, 128);
    }
    return RGB(255, 255, 255);
}

}  // namespace ordinaut::cli::test
