// Dialogs built from templates, with data exchange.
//
// A DialogTemplate lists the controls in template order (which is also the tab order) with
// positions and sizes in dialog units; CDialog converts them with the dialog font's metrics so
// the dialogs keep their proportions. UpdateData moves values between the controls and the
// members the subclass names in DoDataExchange; a refused field gets a message through the
// prompts service and the focus, and the exchange reports failure.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QAbstractButton;
class QButtonGroup;

namespace ordinaut {

enum class ControlKind {
    PushButton,
    DefPushButton,
    Static,
    Edit,
    CheckBox,
    RadioButton,
    GroupBox,
    ListBox,
    Icon,
};

// Control styles that the program's templates use.
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kStyleDisabled = 1u << 0,
    kStyleReadOnly = 1u << 1,
    kStyleMultiline = 1u << 2,
    kStyleRightAlign = 1u << 3,
    kStyleGroup = 1u << 4,  // starts a group (radio buttons)
    kStyleSorted = 1u << 5,
    kStyleScrollBars = 1u << 6,
    kStyleNoPrefix = 1u << 7,
};

struct ControlTemplate {
    ControlKind kind;
    int id;  // -1 for controls without an id
    std::string text;
    int x, y, cx, cy;  // dialog units
    unsigned style = kStyleNone;
};

struct DialogTemplate {
    int id;
    std::string caption;
    int cx, cy;  // dialog units
    std::vector<ControlTemplate> controls;
};

class CDialog;

// One run of data exchange: to the controls (save = false) or from them (save = true).
class CDataExchange {
  public:
    CDataExchange(CDialog& dialog, bool saveAndValidate)
        : m_dialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

    bool Saving() const { return m_bSaveAndValidate; }
    bool Failed() const { return m_failed; }

    void Text(int id, std::string& value);
    void Text(int id, int& value);
    void Text(int id, double& value);
    void MinMaxInt(int id, int value, int minimum, int maximum);
    void Check(int id, bool& value);
    void Radio(int firstId, int& value);

  private:
    void Fail(int id, const std::string& message);

    CDialog& m_dialog;
    bool m_bSaveAndValidate;
    bool m_failed = false;
};

class CDialog : public QDialog {
    Q_OBJECT
  public:
    CDialog(DialogTemplate dialogTemplate, QWidget* parent);
    ~CDialog() override;

    // The control with this id, or null.
    QWidget* GetDlgItem(int id) const;
    template <typename T>
    T* Item(int id) const {
        return qobject_cast<T*>(GetDlgItem(id));
    }

    // Moves data between the controls and the members; false when a field was refused.
    bool UpdateData(bool saveAndValidate = true);

    // Ends a modal run with IDOK or IDCANCEL.
    void EndDialog(int result) { done(result); }

    // Enables or disables a control.
    void EnableItem(int id, bool enable);

    // Text of a control (edit, static, button).
    std::string ItemText(int id) const;
    void SetItemText(int id, const std::string& text);

    // Dialog units to pixels with this dialog's font.
    int DluToPixelsX(int dlu) const;
    int DluToPixelsY(int dlu) const;

    const DialogTemplate& Template() const { return m_template; }

    // The font every dialog uses (with substitutes for systems without it).
    static QFont DialogFont();

  protected:
    virtual void DoDataExchange(CDataExchange& exchange);
    // OK button, or Enter while OK is the enabled default button. Default: exchange and end.
    virtual void OnOK();
    // Cancel button, Esc or the close box. Default: end with IDCANCEL.
    virtual void OnCancel();
    // Called for every other push button.
    void OnClicked(int id, std::function<void()> handler);

    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();

    DialogTemplate m_template;
    std::unordered_map<int, QWidget*> m_items;
    std::unordered_map<int, std::function<void()>> m_clickHandlers;
    std::vector<QButtonGroup*> m_radioGroups;
    int m_baseX = 0;
    int m_baseY = 0;
};

}  // namespace ordinaut
