#include "platform/CBitmap.h"

#include <atomic>
#include <new>

#include "platform/PictureLimit.h"

namespace ordinaut {

namespace {
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

bool CBitmap::Create(int width, int height) {
    Clear();
    if (!IsPictureSizeAllowed(width, height)) {
        return false;
    }
    try {
        m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                        PixelFromColor(kWhite));
    } catch (const std::bad_alloc&) {
        m_pixels.clear();
        return false;
    }
    m_width = width;
    m_height = height;
    Touch();
    return true;
}

void CBitmap::Clear() {
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_width = 0;
    m_height = 0;
    Touch();
}

Pixel* CBitmap::MutableRow(int y) {
    Touch();
    return m_pixels.data() + Offset(y);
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
    Touch();
    m_pixels[Offset(y) + static_cast<std::size_t>(x)] = PixelFromColor(color);
}

void CBitmap::Touch() {
    m_version = NextVersion();
}

}  // namespace ordinaut
