/*
 * Implements the pixel operations of the client surface: resizing that keeps the overlap, clipped
 * fills, unscaled row copies and scaled drawing of a bitmap. StretchBlt builds a StretchKey from
 * the bitmap version, the sizes and the visible part. It calls ComputeStretch only when that key
 * differs from the cached one, then copies the cached m_stretched rows onto m_pixels. Row
 * addresses pixels with the current m_width as stride.
 */
#include "platform/ClientSurface.h"

#include <algorithm>
#include <cstring>

namespace ordinaut {

namespace {

// For each destination index d in [0, visible), the source range [lo, hi) that lands on it.
// Shrinking gives every source index to the destination index it maps to, so the dropped ones
// are combined with the kept one; enlarging repeats the nearest source index to the left.
struct SourceSpan {
    int lo;
    int hi;
};

// Uses 64-bit so i * src cannot overflow. lo and hi are the ceilings of i*src/dst and
// (i+1)*src/dst, so src 10, dst 4 gives [0,3), [3,5), [5,8), [8,10). When enlarging, both ceilings
// can coincide, and the fallback then takes the floor as lo. For src 2, dst 5, destinations 0 and
// 1 get [0,1) and destinations 2 to 4 get [1,2). Every span is non-empty and hi never decreases
// with i.
std::vector<SourceSpan> MapAxis(int src, int dst, int visible) {
    std::vector<SourceSpan> spans(static_cast<std::size_t>(visible));
    const std::int64_t s = src;
    const std::int64_t d = dst;
    for (int i = 0; i < visible; ++i) {
        std::int64_t lo = (i * s + d - 1) / d;
        std::int64_t hi = ((i + 1) * s + d - 1) / d;
        if (hi <= lo) {
            lo = (i * s) / d;
            hi = lo + 1;
        }
        spans[static_cast<std::size_t>(i)] = {static_cast<int>(lo), static_cast<int>(hi)};
    }
    return spans;
}

}  // namespace

void ClientSurface::Resize(int width, int height) {
    // Negative sizes give an empty surface, and an unchanged size returns early with the content
    // untouched.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height) {
        return;
    }
    std::vector<Pixel> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                              PixelFromColor(kBackgroundGrey));
    const int keepWidth = std::min(width, m_width);
    const int keepHeight = std::min(height, m_height);
    // Row(y) still strides by the old m_width here, so m_width and m_height may only change after
    // this copy.
    for (int y = 0; y < keepHeight; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    Row(y), static_cast<std::size_t>(keepWidth) * sizeof(Pixel));
    }
    m_pixels.swap(pixels);
    m_width = width;
    m_height = height;
}

void ClientSurface::FillRect(const CRect& rect, COLORREF color) {
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, m_width);
    const int bottom = std::min(rect.bottom, m_height);
    // A rectangle wholly outside the client area, or one with right at or left of left, clips to
    // empty and draws nothing.
    if (left >= right || top >= bottom) {
        return;
    }
    const Pixel value = PixelFromColor(color);
    for (int y = top; y < bottom; ++y) {
        std::fill(Row(y) + left, Row(y) + right, value);
    }
}

void ClientSurface::StretchBlt(const CBitmap& source, int srcWidth, int srcHeight, int dstWidth,
                               int dstHeight) {
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) {
        return;
    }
    StretchKey key{source.Version(),
                   srcWidth,
                   srcHeight,
                   dstWidth,
                   dstHeight,
                   std::min(dstWidth, m_width),
                   std::min(dstHeight, m_height)};
    // The key includes the visible part and the bitmap version, so resizing the client area or
    // changing the picture forces a recompute.
    if (key.visibleWidth <= 0 || key.visibleHeight <= 0) {
        return;
    }
    if (!m_hasStretch || !(key == m_stretchKey)) {
        ComputeStretch(source, key);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(key.visibleWidth) * sizeof(Pixel);
    // Only the visible rectangle is written; surface pixels right of it or below it keep their
    // colour.
    for (int y = 0; y < key.visibleHeight; ++y) {
        std::memcpy(Row(y),
                    m_stretched.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(key.visibleWidth),
                    rowBytes);
    }
}

void ClientSurface::ComputeStretch(const CBitmap& source, const StretchKey& key) {
    const std::vector<SourceSpan> columns = MapAxis(key.srcWidth, key.dstWidth, key.visibleWidth);
    const std::vector<SourceSpan> rows = MapAxis(key.srcHeight, key.dstHeight, key.visibleHeight);
    const Pixel white = PixelFromColor(kWhite);
    // StretchBlt guarantees visibleWidth of at least 1, so back() exists, and because span ends
    // never decrease, this bounds every column a span reads.
    const int columnsNeeded = columns.back().hi;  // source columns [0, columnsNeeded)
    // Columns past the bitmap width are never ANDed and stay white, as do rows past its height,
    // where the sy loop stops.
    const int bitmapColumns = std::min(columnsNeeded, source.Width());

    m_stretched.assign(
        static_cast<std::size_t>(key.visibleWidth) * static_cast<std::size_t>(key.visibleHeight),
        white);
    std::vector<Pixel> combined(static_cast<std::size_t>(columnsNeeded));
    for (int dy = 0; dy < key.visibleHeight; ++dy) {
        // AND together the source rows that land on this destination row.
        std::fill(combined.begin(), combined.end(), white);
        for (int sy = rows[static_cast<std::size_t>(dy)].lo;
             sy < rows[static_cast<std::size_t>(dy)].hi && sy < source.Height(); ++sy) {
            const Pixel* in = source.Row(sy);
            for (int sx = 0; sx < bitmapColumns; ++sx) {
                // White has every bit set, so AND keeps the darkest bits: red 0xFFFF0000 with
                // green 0xFF00FF00 gives black 0xFF000000.
                combined[static_cast<std::size_t>(sx)] &= in[sx];
            }
        }
        // Then the source columns that land on each destination column.
        Pixel* out = m_stretched.data() +
                     static_cast<std::size_t>(dy) * static_cast<std::size_t>(key.visibleWidth);
        for (int dx = 0; dx < key.visibleWidth; ++dx) {
            const SourceSpan span = columns[static_cast<std::size_t>(dx)];
            Pixel value = combined[static_cast<std::size_t>(span.lo)];
            for (int sx = span.lo + 1; sx < span.hi; ++sx) {
                value &= combined[static_cast<std::size_t>(sx)];
            }
            out[dx] = value;
        }
    }
    // The key is recorded only once m_stretched is complete, so the next StretchBlt with an equal
    // key reuses it.
    m_stretchKey = key;
    m_hasStretch = true;
}

void ClientSurface::CopyRowsUnscaled(const CBitmap& source, int firstRow, int lastRow) {
    firstRow = std::max(firstRow, 0);
    // Rows are clipped to both the bitmap and the surface; a lastRow at or before firstRow copies
    // nothing.
    lastRow = std::min({lastRow, source.Height(), m_height});
    const int width = std::min(source.Width(), m_width);
    if (width <= 0) {
        return;
    }
    for (int y = firstRow; y < lastRow; ++y) {
        std::memcpy(Row(y), source.Row(y), static_cast<std::size_t>(width) * sizeof(Pixel));
    }
}

}  // namespace ordinaut
