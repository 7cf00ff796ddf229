/*
 * Implements the axis-point tool dialog. Its template holds eight controls, and the value edit is
 * wired to OnChangeValue so OK follows the fields. DoDataExchange ties the prompt, position, value
 * and log flag to the dialog's public members, which the view fills before showing it and reads
 * after a confirmation. OnOK checks the typed value and posts ID_AXIS_POINT_OK to the frame, and
 * OnCancel sends ID_CANCEL_MODE.
 */
#include "calibration/CAxisPointDlg.h"

#include <QLineEdit>
#include <cmath>

#include "app/CMainFrame.h"
#include "platform/Prompts.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "view/CAbscissorView.h"

namespace ordinaut {

DialogTemplate CAxisPointDlg::MakeTemplate() {
    return DialogTemplate{
        IDD_AXIS_POINT,
        "座標軸の設定",
        122,
        105,
        {
            {ControlKind::DefPushButton, IDOK, "OK", 65, 84, 50, 14},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 7, 84, 50, 14},
            {ControlKind::Static, IDC_PROMPT, "原点を選択してください。", 7, 7, 108, 10},
            {ControlKind::Edit, IDC_POSITION, "", 43, 21, 72, 14, kStyleReadOnly},
            {ControlKind::Static, -1, "値：", 21, 48, 11, 8},
            {ControlKind::Static, -1, "位置：", 13, 25, 18, 8},
            {ControlKind::Edit, IDC_VALUE, "", 43, 45, 72, 14},
            {ControlKind::CheckBox, IDC_LOG_SCALE, "対数目盛", 21, 68, 81, 10},
        },
    };
}

CAxisPointDlg::CAxisPointDlg(CAbscissorView& view)
    : CDialog(MakeTemplate(), view.window()), m_view(view) {
    auto* value = Item<QLineEdit>(IDC_VALUE);
    // Every change of the value text re-evaluates whether OK may be pressed.
    connect(value, &QLineEdit::textChanged, this, [this] { OnChangeValue(); });
}

bool CAxisPointDlg::Create() {
    UpdateData(false);
    return true;
}

void CAxisPointDlg::DoDataExchange(CDataExchange& exchange) {
    exchange.Text(IDC_PROMPT, m_strPrompt);
    exchange.Text(IDC_POSITION, m_strPosition);
    exchange.Text(IDC_VALUE, m_dValue);
    exchange.Check(IDC_LOG_SCALE, m_bLogScale);
}

void CAxisPointDlg::OnChangeValue() {
    const bool hasValue = !Item<QLineEdit>(IDC_VALUE)->text().isEmpty();
    const bool hasPosition = !Item<QLineEdit>(IDC_POSITION)->text().isEmpty();
    // OK needs both fields filled. The position field is read-only and filled by the view after a
    // click, so OK waits for a click and for a typed value.
    EnableItem(IDOK, hasValue && hasPosition);
}

void CAxisPointDlg::OnOK() {
    // A value that is not a number is refused by the exchange (message, focus on the value);
    // the point is then not confirmed, so the sequence never takes a value nobody typed.
    if (!UpdateData(true)) {
        return;
    }
    // The log flag tested is the one just read from the check box, so ticking it and entering 0 or
    // a negative number is refused before the view sees the point.
    if (m_bLogScale && !(m_dValue > 0)) {
        GetPrompts().MessageBox(text::kLogValueNotPositive);
        return;
    }
    // Nothing is posted when the view has no frame, and the dialog then stays as it is.
    if (CMainFrame* frame = m_view.GetFrame()) {
        frame->PostCommand(ID_AXIS_POINT_OK);
    }
}

void CAxisPointDlg::OnCancel() {
    if (CMainFrame* frame = m_view.GetFrame()) {
        // Cancel is delivered with SendCommand rather than queued like OK.
        frame->SendCommand(ID_CANCEL_MODE);
    }
}

}  // namespace ordinaut
