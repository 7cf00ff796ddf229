// The calibration sequence of the view: four clicks on the picture, each confirmed with a
// typed value in the axis-point dialog, in the order X-left, X-right, Y-bottom, Y-top. Only
// the confirmation of the fourth point commits the calibration. Also the part of the
// left-button release that every mode shares: recording the click and reading its colour.
#include <QLineEdit>
#include <cstdio>

#include "calibration/CAxisPointDlg.h"
#include "digitize/CColorSelectDlg.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "view/CAbscissorView.h"

namespace ordinaut {

void CAbscissorView::CommitCalibration(bool logY) {
    ordinaut::CommitCalibration(m_calibration, m_pending, logY);
}

void CAbscissorView::OnAxisSetup() {
    Redraw(false);
    PlaceAtTopRight(*m_pAxisDlg, 0);
    m_nMode = kModeXLeft;
    m_pAxisDlg->m_strPrompt = text::kPromptXLeft;
    // The committed calibration is offered again.
    m_pAxisDlg->m_dValue = m_calibration.m_dAxisXLeft;
    m_pAxisDlg->m_bLogScale = m_calibration.m_bLogX;
    m_pAxisDlg->UpdateData(false);
    m_pAxisDlg->show();
    // A window that has never been on screen has no frame yet, so the first placement took
    // its client width for its window width; now that the frame is known, place it again.
    PlaceAtTopRight(*m_pAxisDlg, 0);
}

void CAbscissorView::OnLButtonUp(CPoint point) {
    m_ptClick = point;
    {
        // Repaint the picture first so guide and overlay lines are not read instead of it.
        CClientDC dc(*this);
        DrawImage(dc, false);
        m_clrPicked = dc.GetPixel(point.x, point.y);
    }
    m_nPickedRed = GetRValue(m_clrPicked);
    m_nPickedGreen = GetGValue(m_clrPicked);
    m_nPickedBlue = GetBValue(m_clrPicked);

    if (m_nMode >= kModeXLeft && m_nMode <= kModeYTop) {
        char position[32];
        std::snprintf(position, sizeof position, "(%d,%d)", point.x, point.y);
        m_pAxisDlg->m_strPosition = position;
        m_pAxisDlg->UpdateData(false);
        // Taking the focus brings the dialog to the front as well: the click made the main
        // window active, and the typing that follows belongs in the value.
        auto* value = m_pAxisDlg->Item<QLineEdit>(IDC_VALUE);
        m_pAxisDlg->activateWindow();
        value->setFocus(Qt::MouseFocusReason);
        value->selectAll();
        // Beside the click: lower-left corner for X-left and Y-bottom, lower-right corner for
        // X-right, upper-left corner for Y-top, each 10 pixels away. Nothing keeps it on the
        // screen.
        const QPoint click = mapToGlobal(QPoint(point.x, point.y));
        const QSize size = m_pAxisDlg->frameGeometry().size();
        QPoint corner;
        switch (m_nMode) {
            case kModeXLeft:
            case kModeYBottom:
                corner = QPoint(click.x() + 10, click.y() - size.height() - 10);
                break;
            case kModeXRight:
                corner = QPoint(click.x() - size.width() - 10, click.y() - size.height() - 10);
                break;
            default:
                corner = QPoint(click.x() + 10, click.y() + 10);
                break;
        }
        m_pAxisDlg->move(corner);
    } else if (m_nMode == kModePickColors) {
        m_pColorDlg->AddPickedColor(m_clrPicked);
    }
}

void CAbscissorView::OnAxisPointOk() {
    CAxisPointDlg& dialog = *m_pAxisDlg;
    dialog.UpdateData(true);
    m_pColorDlg->UpdateData(true);
    switch (m_nMode) {
        case kModeXLeft:
            m_pending.m_ptPendXLeft = m_ptClick;
            m_pending.m_dPendXLeft = dialog.m_dValue;
            dialog.m_strPosition.clear();
            dialog.m_strPrompt = text::kPromptXRight;
            dialog.show();
            break;
        case kModeXRight:
            m_pending.m_ptPendXRight = m_ptClick;
            m_pending.m_dPendXRight = dialog.m_dValue;
            dialog.m_strPosition.clear();
            dialog.m_strPrompt = text::kPromptYBottom;
            dialog.m_dValue = m_calibration.m_dAxisYBottom;
            m_pending.m_bPendLogX = dialog.m_bLogScale;
            dialog.m_bLogScale = m_calibration.m_bLogY;
            dialog.show();
            break;
        case kModeYBottom:
            m_pending.m_ptPendYBottom = m_ptClick;
            m_pending.m_dPendYBottom = dialog.m_dValue;
            dialog.m_strPosition.clear();
            dialog.m_strPrompt = text::kPromptYTop;
            dialog.m_dValue = m_calibration.m_dAxisYTop;
            dialog.show();
            break;
        case kModeYTop:
            m_pending.m_ptPendYTop = m_ptClick;
            m_pending.m_dPendYTop = dialog.m_dValue;
            dialog.m_strPosition.clear();
            dialog.hide();
            CommitCalibration(dialog.m_bLogScale);
            Redraw(false);
            break;
        default:
            break;
    }
    PlaceAtTopRight(dialog, 0);
    dialog.UpdateData(false);
    m_pColorDlg->UpdateData(false);
    ++m_nMode;
    if (m_nMode == kModePickColors) {
        m_nMode = kModeIdle;
    }
}

}  // namespace ordinaut
