// Colours and pixels.
//
// Two representations meet here:
//  - COLORREF, the program's colour value: 0x00BBGGRR (red in the low byte). It is what
//    GetPixel answers, what the colour list stores and what the output header prints.
//  - Pixel, the storage format of every picture bitmap and client surface: 0xFFRRGGBB,
//    the layout of a Qt RGB32 image, so the widget can present a surface without converting
//    it. Conversions happen only where a single pixel crosses the boundary.
#pragma once

#include <cstdint>

namespace ordinaut {

using COLORREF = std::uint32_t;
using Pixel = std::uint32_t;

// What GetPixel answers for a point the window does not show.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

inline constexpr Pixel kPixelAlpha = 0xFF000000u;
inline constexpr Pixel kPixelRgbMask = 0x00FFFFFFu;

constexpr Pixel MakePixel(int r, int g, int b) {
    return kPixelAlpha | (static_cast<Pixel>(r & 0xFF) << 16) |
           (static_cast<Pixel>(g & 0xFF) << 8) | static_cast<Pixel>(b & 0xFF);
}
constexpr int PixelRed(Pixel p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
constexpr int PixelGreen(Pixel p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
constexpr int PixelBlue(Pixel p) {
    return static_cast<int>(p & 0xFF);
}

constexpr Pixel PixelFromColor(COLORREF c) {
    return MakePixel(GetRValue(c), GetGValue(c), GetBValue(c));
}
constexpr COLORREF ColorFromPixel(Pixel p) {
    return RGB(PixelRed(p), PixelGreen(p), PixelBlue(p));
}

// The view's background grey and the other fixed colours of the program.
inline constexpr COLORREF kBackgroundGrey = 0xC0C0C0u;
inline constexpr COLORREF kWhite = 0xFFFFFFu;
inline constexpr COLORREF kBlack = 0x000000u;

}  // namespace ordinaut
