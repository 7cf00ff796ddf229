// The colour-selection dialog: the modeless tool window that lists the picked curve colours
// and holds the conversion settings (interval, tolerance, delimiter). Convert posts the
// conversion run to the view; Cancel ends colour picking.
#pragma once

#include <string>

#include "platform/CDialog.h"
#include "platform/Color.h"

class QListWidget;

namespace ordinaut {

class CAbscissorView;

class CColorSelectDlg : public CDialog {
    Q_OBJECT
  public:
    explicit CColorSelectDlg(CAbscissorView& view);

    // Makes the window (hidden) and runs the initial exchange into the controls.
    bool Create();

    static DialogTemplate MakeTemplate();
    // The list entry text of a colour: "RGB(r,g,b)".
    static std::string ColorText(COLORREF color);

    // Adds a colour at the place its text takes in the sorted list, enables Convert and
    // Delete, and rewrites the settings controls from the members.
    void AddPickedColor(COLORREF color);
    // Empties the list and disables Convert and Delete; the settings stay.
    void ClearColors();
    // Deletes the selected entry, if any.
    void OnDeleteColor();

    int GetCount() const;
    COLORREF GetItemData(int index) const;
    std::string GetText(int index) const;
    QListWidget& List() const;

    int m_nInterval = 10;
    int m_nTolerance = 10;
    int m_nDelimiter = 0;

  protected:
    void DoDataExchange(CDataExchange& exchange) override;
    void OnOK() override;
    void OnCancel() override;

  private:
    void UpdateButtons();

    CAbscissorView& m_view;
};

}  // namespace ordinaut
