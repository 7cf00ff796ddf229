/*
 * Allocates and fills the picture pixels and stamps every possible content change with a
 * process-wide version number. Allocate does the shared work for Create and CreateForOverwrite,
 * and each mutating member calls Touch so a new version appears.
 */
#include "platform/CBitmap.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "platform/PictureLimit.h"

namespace ordinaut {

namespace {
// The counter is shared by all bitmaps; the first call returns 1, so a stamped bitmap never
// carries 0.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

bool CBitmap::Allocate(int width, int height) {
    // Clearing first means any refusal below leaves the bitmap empty rather than holding the old
    // picture.
    Clear();
    if (!IsPictureSizeAllowed(width, height)) {
        return false;
    }
    // new[] of a trivial type leaves the pixels unwritten: no pass over memory the caller is
    // about to fill anyway.
    m_pixels.reset(new (std::nothrow)
                       Pixel[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
    // The element count is multiplied in size_t so width x height cannot overflow int.
    if (m_pixels == nullptr) {
        return false;
    }
    m_width = width;
    m_height = height;
    Touch();
    return true;
}

bool CBitmap::CreateForOverwrite(int width, int height) {
    return Allocate(width, height);
}

bool CBitmap::Create(int width, int height) {
    if (!Allocate(width, height)) {
        return false;
    }
    // Allocate has set the size, so PixelCount covers exactly the new block.
    std::fill(m_pixels.get(), m_pixels.get() + PixelCount(), PixelFromColor(kWhite));
    return true;
}

void CBitmap::Clear() {
    m_pixels.reset();
    m_width = 0;
    m_height = 0;
    Touch();
}

Pixel* CBitmap::MutableRow(int y) {
    // Each call stamps a new version, so filling row by row changes the version once per row.
    Touch();
    return m_pixels.get() + Offset(y);
}

COLORREF CBitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return CLR_INVALID;
    }
    return ColorFromPixel(m_pixels[Offset(y) + static_cast<std::size_t>(x)]);
}

void CBitmap::SetPixelV(int x, int y, COLORREF color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    // The version changes only for an in-bounds write; ignored calls leave it alone.
    Touch();
    m_pixels[Offset(y) + static_cast<std::size_t>(x)] = PixelFromColor(color);
}

void CBitmap::Touch() {
    m_version = NextVersion();
}

}  // namespace ordinaut
