#include "app/CAboutDlg.h"

#include "res/LibraryNotices.h"
#include "res/Resource.h"

namespace ordinaut {

DialogTemplate CAboutDlg::MakeTemplate() {
    return DialogTemplate{
        IDD_ABOUTBOX,
        "ﾊﾞｰｼﾞｮﾝ情報",
        281,
        227,
        {
            {ControlKind::Icon, -1, "", 11, 9, 20, 21},
            {ControlKind::Static, -1, "Ordinaut Version 1.8", 40, 10, 98, 8, kStyleNoPrefix},
            {ControlKind::DefPushButton, IDOK, "OK", 242, 7, 32, 14},
            {ControlKind::Edit, IDC_ABOUT_TEXT, "", 7, 43, 267, 177,
             kStyleMultiline | kStyleReadOnly | kStyleScrollBars},
        },
    };
}

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(MakeTemplate(), parent) {
    // The text is filled when the dialog is made: the Japanese line, a blank line and the
    // notices of the JPEG, PNG and TIFF libraries the program links.
    // Its lines end in CR LF; the edit shows plain line breaks.
    QString text = QString::fromStdString(AboutText());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SetItemText(IDC_ABOUT_TEXT, text.toStdString());
}

}  // namespace ordinaut
