// Helpers of the ordinaut-cli tests: running the program in-process, writing picture
// fixtures, reading files back, and a chart picture with three curves.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/CBitmap.h"
#include "platform/Color.h"

namespace ordinaut::cli::test {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs ordinaut-cli in-process with these arguments (without the program name).
CliResult RunInProcess(const std::vector<std::string>& arguments);

// Writes a 24-bit bottom-up BMP whose pixel (x, y) has colour(x, y).
void WriteBmp(const std::string& path, int width, int height,
              const std::function<COLORREF(int x, int y)>& colour);
// Writes any bytes to a file.
void WriteBytes(const std::string& path, const std::string& bytes);
// A whole file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Decodes a PNG with the program's own loader; an empty bitmap when that fails.
CBitmap ReadPng(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> ListFolder(const std::string& path);

// A 150 x 100 chart on white: grey axes, a red curve (with some near-red pixels), a blue
// line and a dark grey line that crosses the blue one, so that a colour traced after blue
// with a tolerance of 20 or more would read blue's black marks if they were not repainted.
inline constexpr int kChartWidth = 150;
inline constexpr int kChartHeight = 100;
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kNearRed = RGB(250, 8, 4);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kDarkGrey = RGB(20, 20, 20);
COLORREF ChartColour(int x, int y);

}  // namespace ordinaut::cli::test
