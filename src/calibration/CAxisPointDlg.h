// The axis-point dialog: the modeless tool window through which the user enters each of the
// four reference points of a calibration. The view writes its members, moves, shows and hides
// it; the dialog only enables OK, refuses a non-positive value on a logarithmic axis and turns
// OK and Cancel into commands for the view.
#pragma once

#include <string>

#include "platform/CDialog.h"

namespace ordinaut {

class CAbscissorView;

class CAxisPointDlg : public CDialog {
    Q_OBJECT
  public:
    explicit CAxisPointDlg(CAbscissorView& view);

    // Makes the window (hidden) and runs the initial exchange into the controls.
    bool Create();

    static DialogTemplate MakeTemplate();

    std::string m_strPrompt;
    std::string m_strPosition;
    double m_dValue = 0.0;
    bool m_bLogScale = false;

    // The value edit's text changed.
    void OnChangeValue();

  protected:
    void DoDataExchange(CDataExchange& exchange) override;
    void OnOK() override;
    void OnCancel() override;

  private:
    CAbscissorView& m_view;
};

}  // namespace ordinaut
