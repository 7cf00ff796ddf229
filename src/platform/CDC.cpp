/*
 * Draws rectangles and one-pixel lines directly on the client surface using the pen, brush, mode
 * and background state the setters hold. MoveTo sets the start and resets the dot phase; each
 * LineTo draws from there, advances the phase by the pixels it covered and moves the current
 * position, so consecutive LineTo calls continue one dotted pattern.
 */
#include "platform/CDC.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ordinaut {

Pen CDC::SelectPen(const Pen& pen) {
    return std::exchange(m_pen, pen);
}
COLORREF CDC::SelectBrush(COLORREF color) {
    return std::exchange(m_brush, color);
}
DrawMode CDC::SetDrawMode(DrawMode mode) {
    return std::exchange(m_mode, mode);
}
BackgroundMode CDC::SetBackgroundMode(BackgroundMode mode) {
    return std::exchange(m_background, mode);
}

void CDC::Rectangle(const CRect& rect) {
    // An empty or inverted rectangle draws nothing.
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    // The whole rectangle is filled in the pen colour (the pen style is not used), then the inside
    // is overdrawn; up to 2 pixels wide or high it stays entirely pen colour.
    m_surface.FillRect(rect, m_pen.color);
    if (rect.Width() > 2 && rect.Height() > 2) {
        m_surface.FillRect(CRect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1},
                           m_brush);
    }
}

void CDC::MoveTo(int x, int y) {
    m_current = CPoint{x, y};
    m_patternStep = 0;
}

void CDC::PlotLinePixel(int x, int y, bool dash) {
    if (!m_surface.Contains(x, y)) {
        return;
    }
    // A transparent background leaves the gaps of a dotted pen undrawn.
    if (!dash && m_background == BackgroundMode::Transparent) {
        return;
    }
    Pixel& pixel = m_surface.Row(y)[x];
    if (m_mode == DrawMode::Not) {
        // The Not mode inverts the colour bits of dashes and opaque gaps alike.
        pixel ^= kPixelRgbMask;
    } else {
        pixel = PixelFromColor(dash ? m_pen.color : m_backgroundColor);
    }
}

bool CDC::DashAt(int step) const {
    // With kDotOn = kDotOff = 2 the pattern has period 4: steps 0 and 1 are drawn, 2 and 3 are
    // gaps.
    return m_pen.style == PenStyle::Solid || (step % (kDotOn + kDotOff)) < kDotOn;
}

void CDC::LineTo(int x, int y) {
    // Horizontal and vertical lines (all the program draws) only visit the visible pixels;
    // the dot pattern keeps its phase from the start of the line.
    if (m_current.x == x || m_current.y == y) {
        const bool vertical = m_current.x == x;
        const int from = vertical ? m_current.y : m_current.x;
        const int to = vertical ? y : x;
        const int step = from < to ? 1 : -1;
        const int length = std::abs(to - from);
        const int limit = vertical ? m_surface.Height() : m_surface.Width();
        // Indices i in [0, length) with 0 <= from + step * i < limit.
        int first = 0;
        int last = length;
        if (step > 0) {
            // Example: from = -3 towards 5 on a surface 4 wide gives first = 3, last = 7, so only
            // along 0..3 is visited.
            first = std::max(first, -from);
            last = std::min(last, limit - from);
        } else {
            // Example: from = 6 towards -2 with limit 4 gives first = 3, last = 7, visiting along
            // 3 down to 0.
            first = std::max(first, from - (limit - 1));
            last = std::min(last, from + 1);
        }
        for (int i = first; i < last; ++i) {
            const int along = from + step * i;
            PlotLinePixel(vertical ? x : along, vertical ? along : y, DashAt(m_patternStep + i));
        }
        // The phase advances by the full length, clipped pixels included, so a line entering the
        // surface keeps the same pattern.
        m_patternStep += length;
        m_current = CPoint{x, y};
        return;
    }
    // Bresenham from the current position, leaving the end point undrawn.
    int x0 = m_current.x;
    int y0 = m_current.y;
    const int dx = std::abs(x - x0);
    const int dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1;
    const int sy = y0 < y ? 1 : -1;
    int error = dx + dy;
    while (x0 != x || y0 != y) {
        // The step counts every pixel, including those PlotLinePixel drops for lying off the
        // surface.
        PlotLinePixel(x0, y0, DashAt(m_patternStep++));
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
    m_current = CPoint{x, y};
}

}  // namespace ordinaut
