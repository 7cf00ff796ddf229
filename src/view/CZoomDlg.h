// The zoom dialog: one edit for the display zoom in percent, from 1 to 1000.
#pragma once

#include "platform/CDialog.h"

namespace ordinaut {

class CZoomDlg : public CDialog {
    Q_OBJECT
  public:
    explicit CZoomDlg(QWidget* parent);

    static DialogTemplate MakeTemplate();

    int m_nZoom = 100;

  protected:
    void DoDataExchange(CDataExchange& exchange) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace ordinaut
