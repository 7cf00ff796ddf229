// Live feedback on the view: the status read-out of position and colour on every pointer
// move, the dotted guide lines that follow the pointer while points or colours are picked,
// and the blinking axis overlay while the view is idle.
#include <cstdio>

#include "app/CMainFrame.h"
#include "res/StringTable.h"
#include "view/CAbscissorView.h"

namespace ordinaut {

void CAbscissorView::OnMouseMove(CPoint point) {
    m_ptMouse = point;
    CClientDC dc(*this);
    const bool onPicture = m_ptMouse.x >= 0 && m_ptMouse.x < m_nViewWidth && m_ptMouse.y >= 0 &&
                           m_ptMouse.y < m_nViewHeight;
    if (onPicture && m_nMode != kModeIdle) {
        // Removes the guide lines of the previous move before the colour is read.
        DrawImage(dc, false);
    }
    const COLORREF color = dc.GetPixel(m_ptMouse.x, m_ptMouse.y);
    const int red = GetRValue(color);
    const int green = GetGValue(color);
    const int blue = GetBValue(color);
    char status[96];
    std::snprintf(status, sizeof status, text::kStatusReadout, m_ptMouse.x, m_ptMouse.y, red, green,
                  blue);
    if (m_frame != nullptr) {
        m_frame->SetMessageText(status);
    }
    if (!onPicture) {
        return;
    }
    // The guide lines: dotted, the gaps painted white, the end points undrawn.
    auto vertical = [&] {
        dc.MoveTo(m_ptMouse.x, 0);
        dc.LineTo(m_ptMouse.x, m_nViewHeight);
    };
    auto horizontal = [&] {
        dc.MoveTo(0, m_ptMouse.y);
        dc.LineTo(m_nViewWidth, m_ptMouse.y);
    };
    switch (m_nMode) {
        case kModeXLeft:
        case kModeXRight:
            dc.SelectPen(Pen{PenStyle::Dot, m_clrCursor});
            vertical();
            break;
        case kModeYBottom:
        case kModeYTop:
            dc.SelectPen(Pen{PenStyle::Dot, m_clrCursor});
            horizontal();
            break;
        case kModePickColors:
            dc.SelectPen(Pen{PenStyle::Dot, color});
            vertical();
            horizontal();
            break;
        default:
            break;
    }
}

void CAbscissorView::OnTimer() {
    if (m_nMode != kModeIdle) {
        return;
    }
    CClientDC dc(*this);
    DrawAxisLines(dc);
}

void CAbscissorView::DrawAxisLines(CDC& dc) {
    if (!m_calibration.IsCalibrationValid()) {
        return;
    }
    // Inverting the same pixels twice gives the picture back, so successive ticks draw and
    // remove the lines in turn.
    const Pen previousPen = dc.SelectPen(Pen{PenStyle::Dot, kBlack});
    const DrawMode previousMode = dc.SetDrawMode(DrawMode::Not);
    const BackgroundMode previousBackground = dc.SetBackgroundMode(BackgroundMode::Transparent);
    const AxisCalibration& c = m_calibration;
    dc.MoveTo(c.m_ptAxisXLeft.x, 0);
    dc.LineTo(c.m_ptAxisXLeft.x, m_nViewHeight);
    dc.MoveTo(c.m_ptAxisXRight.x, 0);
    dc.LineTo(c.m_ptAxisXRight.x, m_nViewHeight);
    dc.MoveTo(0, c.m_ptAxisYBottom.y);
    dc.LineTo(m_nViewWidth, c.m_ptAxisYBottom.y);
    dc.MoveTo(0, c.m_ptAxisYTop.y);
    dc.LineTo(m_nViewWidth, c.m_ptAxisYTop.y);
    dc.SetBackgroundMode(previousBackground);
    dc.SelectPen(previousPen);
    dc.SetDrawMode(previousMode);
}

}  // namespace ordinaut
