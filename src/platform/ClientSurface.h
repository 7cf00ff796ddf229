// The client surface: the in-memory stand-in for the view window's client area.
//
// Everything the program draws "on the window" goes onto this surface, and the widget's paint
// handler only presents it. Reading a colour back (GetPixel) reads this surface, exactly as
// the user sees it. Drawing happens through a CDC (see CDC.h), which carries the pen and the
// drawing modes the way a freshly taken window device context does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CBitmap.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

namespace ordinaut {

class ClientSurface {
  public:
    ClientSurface() = default;
    ClientSurface(int width, int height) { Resize(width, height); }

    // Changes the client size. What overlaps keeps its pixels; new area is background grey.
    void Resize(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    CRect ClientRect() const { return CRect{0, 0, m_width, m_height}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // The colour shown at (x, y), or CLR_INVALID outside the client area.
    COLORREF GetPixel(int x, int y) const {
        return Contains(x, y) ? ColorFromPixel(m_pixels[Index(x, y)]) : CLR_INVALID;
    }
    // Sets one pixel regardless of drawing modes; ignored outside the client area.
    void SetPixel(int x, int y, COLORREF color) {
        if (Contains(x, y)) {
            m_pixels[Index(x, y)] = PixelFromColor(color);
        }
    }

    // Raw rows, for presenting the surface and for fast scans.
    const Pixel* Row(int y) const { return m_pixels.data() + Index(0, y); }
    Pixel* Row(int y) { return m_pixels.data() + Index(0, y); }
    const std::vector<Pixel>& Pixels() const { return m_pixels; }

    // Fills the part of rect inside the client area with one colour.
    void FillRect(const CRect& rect, COLORREF color);

    // Draws source rectangle (0, 0, srcWidth, srcHeight) of the picture scaled onto the
    // destination rectangle (0, 0, dstWidth, dstHeight), clipped to the client area.
    // Enlarging repeats source pixels; shrinking combines the dropped rows and columns with
    // the kept ones by bitwise AND. Source pixels beyond the bitmap read as white. The scaled
    // visible part is cached, so drawing the same picture at the same size again costs a copy.
    void StretchBlt(const CBitmap& source, int srcWidth, int srcHeight, int dstWidth,
                    int dstHeight);

    // Copies picture rows [firstRow, lastRow) 1:1 to the same place, clipped.
    void CopyRowsUnscaled(const CBitmap& source, int firstRow, int lastRow);

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    struct StretchKey {
        std::uint64_t version = 0;
        int srcWidth = 0;
        int srcHeight = 0;
        int dstWidth = 0;
        int dstHeight = 0;
        int visibleWidth = 0;
        int visibleHeight = 0;
        friend bool operator==(const StretchKey&, const StretchKey&) = default;
    };
    void ComputeStretch(const CBitmap& source, const StretchKey& key);

    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;

    bool m_hasStretch = false;
    StretchKey m_stretchKey;
    std::vector<Pixel> m_stretched;  // visibleWidth x visibleHeight
};

}  // namespace ordinaut
