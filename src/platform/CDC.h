// A drawing context on the client surface, standing in for a window device context.
//
// Each CDC starts in the default state of a freshly taken context: a solid black pen, a white
// brush, the copy drawing mode and an opaque white background. Lines are one pixel wide and
// leave their end point undrawn.
#pragma once

#include "platform/CBitmap.h"
#include "platform/ClientSurface.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

namespace ordinaut {

enum class PenStyle { Solid, Dot };
enum class DrawMode { CopyPen, Not };  // R2_COPYPEN, R2_NOT
enum class BackgroundMode { Opaque, Transparent };

struct Pen {
    PenStyle style = PenStyle::Solid;
    COLORREF color = kBlack;
};

class CDC {
  public:
    explicit CDC(ClientSurface& surface) : m_surface(surface) {}

    ClientSurface& Surface() { return m_surface; }

    // Each setter returns the previous value so callers can put it back.
    Pen SelectPen(const Pen& pen);
    COLORREF SelectBrush(COLORREF color);
    DrawMode SetDrawMode(DrawMode mode);
    BackgroundMode SetBackgroundMode(BackgroundMode mode);

    COLORREF GetPixel(int x, int y) const { return m_surface.GetPixel(x, y); }
    void SetPixel(int x, int y, COLORREF color) { m_surface.SetPixel(x, y, color); }

    // Outline in the pen's colour, interior in the brush colour.
    void Rectangle(const CRect& rect);

    void MoveTo(int x, int y);
    // Draws from the current position to (x, y), end point excluded, and moves there.
    void LineTo(int x, int y);

    void StretchBlt(const CBitmap& source, int srcWidth, int srcHeight, int dstWidth,
                    int dstHeight) {
        m_surface.StretchBlt(source, srcWidth, srcHeight, dstWidth, dstHeight);
    }

    // Length of the drawn and the skipped runs of a dotted pen.
    static constexpr int kDotOn = 2;
    static constexpr int kDotOff = 2;

  private:
    void PlotLinePixel(int x, int y, bool dash);
    bool DashAt(int step) const;

    ClientSurface& m_surface;
    Pen m_pen;
    COLORREF m_brush = kWhite;
    DrawMode m_mode = DrawMode::CopyPen;
    BackgroundMode m_background = BackgroundMode::Opaque;
    COLORREF m_backgroundColor = kWhite;
    CPoint m_current;
    int m_patternStep = 0;
};

}  // namespace ordinaut
