// The About box: the program's name and version, and the notices of the image libraries.
#pragma once

#include "platform/CDialog.h"

namespace ordinaut {

class CAboutDlg : public CDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent);

    static DialogTemplate MakeTemplate();
};

}  // namespace ordinaut
