// Integer positions and sizes in client (displayed) pixels.
#pragma once

namespace ordinaut {

// A pixel position: x to the right, y downwards from the client origin.
struct CPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

// Left/top inclusive, right/bottom exclusive.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

}  // namespace ordinaut
