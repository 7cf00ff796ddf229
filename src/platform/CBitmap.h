// The picture bitmap: the loaded picture at 1:1, row 0 at the top, one Pixel per picture pixel.
//
// Loaders fill a fresh CBitmap and hand it over only when the whole picture decoded, so a
// failed load never touches the picture the view shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Color.h"

namespace ordinaut {

class CBitmap {
  public:
    CBitmap() = default;

    // Allocates width x height pixels, all white. Refuses (returns false, leaves the bitmap
    // empty) a size outside the picture limit or memory that cannot be had.
    bool Create(int width, int height);
    // The same without the white fill, for loaders that write every pixel themselves.
    bool CreateForOverwrite(int width, int height);
    void Clear();

    bool IsEmpty() const { return m_pixels == nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Row access. The mutable form marks the content as changed, so cached stretches of this
    // bitmap are recomputed.
    const Pixel* Row(int y) const { return m_pixels.get() + Offset(y); }
    Pixel* MutableRow(int y);
    // All pixels, row after row.
    const Pixel* Data() const { return m_pixels.get(); }
    std::size_t PixelCount() const {
        return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    }

    // One pixel as a COLORREF; CLR_INVALID outside the bitmap.
    COLORREF GetPixel(int x, int y) const;
    // Sets one pixel; ignored outside the bitmap.
    void SetPixelV(int x, int y, COLORREF color);

    // Changes whenever the content may have changed; two bitmaps never share a value.
    std::uint64_t Version() const { return m_version; }

  private:
    std::size_t Offset(int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    }
    void Touch();
    bool Allocate(int width, int height);

    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<Pixel[]> m_pixels;
    std::uint64_t m_version = 0;
};

}  // namespace ordinaut
