#include "digitize/CColorSelectDlg.h"

#include <QListWidget>
#include <cstdio>

#include "app/CMainFrame.h"
#include "res/Resource.h"
#include "view/CAbscissorView.h"

namespace ordinaut {

namespace {

constexpr int kColorRole = Qt::UserRole;

// An integer field with its range. A refused text leaves the member as it was, so a refused
// interval or tolerance is never kept: the next rewrite of the controls (a picked colour)
// shows the last accepted value again, and nothing can trace with an out-of-range setting.
void ExchangeRangedInt(CDataExchange& exchange, int id, int& member, int minimum, int maximum) {
    int value = member;
    exchange.Text(id, value);
    exchange.MinMaxInt(id, value, minimum, maximum);
    if (!exchange.Failed()) {
        member = value;
    }
}

}  // namespace

DialogTemplate CColorSelectDlg::MakeTemplate() {
    return DialogTemplate{
        IDD_COLOR_SELECT,
        "色の選択",
        74,
        223,
        {
            {ControlKind::Static, -1, "データ化する色：", 7, 7, 60, 8},
            {ControlKind::ListBox, IDC_COLOR_LIST, "", 7, 20, 60, 57, kStyleSorted},
            {ControlKind::PushButton, IDC_DELETE, "削除", 7, 79, 60, 14, kStyleDisabled},
            {ControlKind::Static, -1, "読取間隔：", 8, 102, 32, 8},
            {ControlKind::Edit, IDC_INTERVAL, "", 43, 99, 22, 14},
            {ControlKind::Static, -1, "色誤差：", 8, 122, 25, 8},
            {ControlKind::Edit, IDC_TOLERANCE, "", 36, 119, 29, 14},
            {ControlKind::RadioButton, IDC_DELIM_TAB, "ﾀﾌﾞ", 11, 167, 24, 10, kStyleGroup},
            {ControlKind::RadioButton, IDC_DELIM_COMMA, "ｶﾝﾏ", 37, 167, 26, 10},
            {ControlKind::GroupBox, -1, "区切文字", 7, 156, 60, 25, kStyleGroup},
            {ControlKind::DefPushButton, IDOK, "変換", 7, 186, 60, 14, kStyleDisabled},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 7, 202, 60, 14},
        },
    };
}

std::string CColorSelectDlg::ColorText(COLORREF color) {
    char text[32];
    std::snprintf(text, sizeof text, "RGB(%d,%d,%d)", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    return text;
}

CColorSelectDlg::CColorSelectDlg(CAbscissorView& view)
    : CDialog(MakeTemplate(), view.window()), m_view(view) {
    OnClicked(IDC_DELETE, [this] { OnDeleteColor(); });
}

bool CColorSelectDlg::Create() {
    UpdateData(false);
    return true;
}

QListWidget& CColorSelectDlg::List() const {
    return *Item<QListWidget>(IDC_COLOR_LIST);
}

void CColorSelectDlg::DoDataExchange(CDataExchange& exchange) {
    ExchangeRangedInt(exchange, IDC_INTERVAL, m_nInterval, 1, 10000);
    ExchangeRangedInt(exchange, IDC_TOLERANCE, m_nTolerance, 0, 256);
    exchange.Radio(IDC_DELIM_TAB, m_nDelimiter);
}

void CColorSelectDlg::AddPickedColor(COLORREF color) {
    // The list is sorted by plain character-code order of the texts (not a locale-aware
    // order); an equal text goes after the entries already there.
    const std::string text = ColorText(color);
    QListWidget& list = List();
    int index = 0;
    while (index < list.count() && list.item(index)->text().toStdString() <= text) {
        ++index;
    }
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    item->setData(kColorRole, static_cast<qulonglong>(color));
    list.insertItem(index, item);
    EnableItem(IDOK, true);
    EnableItem(IDC_DELETE, true);
    UpdateData(false);
}

void CColorSelectDlg::ClearColors() {
    List().clear();
    EnableItem(IDOK, false);
    EnableItem(IDC_DELETE, false);
}

void CColorSelectDlg::OnDeleteColor() {
    QListWidget& list = List();
    const int selected = list.currentRow();
    if (selected >= 0 && list.item(selected)->isSelected()) {
        delete list.takeItem(selected);
        // The selection goes with the deleted entry; the list would otherwise select its
        // neighbour, and a second Delete would remove an entry the user never chose.
        list.clearSelection();
        list.setCurrentItem(nullptr);
    }
    UpdateButtons();
}

void CColorSelectDlg::UpdateButtons() {
    EnableItem(IDOK, GetCount() > 0);
    EnableItem(IDC_DELETE, GetCount() > 0);
}

int CColorSelectDlg::GetCount() const {
    return List().count();
}

COLORREF CColorSelectDlg::GetItemData(int index) const {
    return static_cast<COLORREF>(List().item(index)->data(kColorRole).toULongLong());
}

std::string CColorSelectDlg::GetText(int index) const {
    return List().item(index)->text().toStdString();
}

void CColorSelectDlg::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    if (CMainFrame* frame = m_view.GetFrame()) {
        frame->PostCommand(ID_CONVERT_RUN);
    }
}

void CColorSelectDlg::OnCancel() {
    if (CMainFrame* frame = m_view.GetFrame()) {
        frame->SendCommand(ID_CANCEL_MODE);
    }
}

}  // namespace ordinaut
