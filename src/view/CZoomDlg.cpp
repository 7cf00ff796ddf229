/*
 * Builds the zoom dialog from a fixed template and exchanges its one edit with m_nZoom, which the
 * caller fills before running the dialog and reads back after OK.
 */
#include "view/CZoomDlg.h"

#include "res/Resource.h"

namespace ordinaut {

DialogTemplate CZoomDlg::MakeTemplate() {
    return DialogTemplate{
        IDD_ZOOM,
        "表示倍率の設定",
        187,
        93,
        {
            {ControlKind::DefPushButton, IDOK, "OK", 130, 7, 50, 14},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 130, 24, 50, 14},
            {ControlKind::Static, -1, "倍率：", 25, 29, 18, 8, kStyleRightAlign},
            {ControlKind::Edit, IDC_ZOOM_PERCENT, "", 47, 27, 40, 14, kStyleRightAlign},
            {ControlKind::Static, -1, "％", 90, 30, 8, 8},
        },
    };
}

CZoomDlg::CZoomDlg(QWidget* parent) : CDialog(MakeTemplate(), parent) {}

void CZoomDlg::DoDataExchange(CDataExchange& exchange) {
    exchange.Text(IDC_ZOOM_PERCENT, m_nZoom);
    // The range check follows the text exchange so that it tests the number just read; a value
    // outside 1 to 1000 percent is refused.
    exchange.MinMaxInt(IDC_ZOOM_PERCENT, m_nZoom, 1, 1000);
}

void CZoomDlg::showEvent(QShowEvent* event) {
    // The dialog opens filled from its member, with the focus on OK, the first control.
    UpdateData(false);
    CDialog::showEvent(event);
    if (QWidget* ok = GetDlgItem(IDOK)) {
        ok->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace ordinaut
