/*
 * Builds a Qt dialog from a DialogTemplate, converting dialog units to pixels with metrics of the
 * dialog font, and keeps a map from control ids to the created widgets. Push buttons route to
 * OnOK, OnCancel or a handler registered with OnClicked; Esc and the close box also end in
 * OnCancel. CDataExchange reads or writes controls through that id map, and after its first
 * refused field it skips every later call in the same run, so only one message is shown.
 */
#include "platform/CDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

#include "calibration/ValueText.h"
#include "platform/Prompts.h"
#include "res/Resource.h"
#include "res/StringTable.h"

namespace ordinaut {

namespace {
constexpr const char* kDialogFontFamily = "ＭＳ Ｐゴシック";
}

QFont CDialog::DialogFont() {
    // The static initializer registers the font substitutes once per process, before the first
    // font of that family is created.
    static const bool substituted = [] {
        QFont::insertSubstitutions(
            QString::fromUtf8(kDialogFontFamily),
            {QStringLiteral("MS PGothic"), QStringLiteral("Noto Sans CJK JP"),
             QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans")});
        return true;
    }();
    (void)substituted;
    QFont font(QString::fromUtf8(kDialogFontFamily));
    font.setPointSize(9);
    return font;
}

CDialog::CDialog(DialogTemplate dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(std::move(dialogTemplate)) {
    setFont(DialogFont());
    setWindowTitle(QString::fromStdString(m_template.caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Base units are taken after setFont, and before the fixed size and the controls, because both
    // are converted through them.
    const QFontMetrics metrics(font());
    // The average width of the alphabet and the font height, as dialog base units.
    m_baseX = (metrics.horizontalAdvance(
                   QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) +
               26) /
              52;
    m_baseY = metrics.height();
    setFixedSize(DluToPixelsX(m_template.cx), DluToPixelsY(m_template.cy));
    BuildControls();
}

CDialog::~CDialog() = default;

int CDialog::DluToPixelsX(int dlu) const {
    // Rounded quarter units: with a base of 6, 50 units give (300 + 2) / 4 = 75 pixels.
    return (dlu * m_baseX + 2) / 4;
}
int CDialog::DluToPixelsY(int dlu) const {
    // Rounded eighth units: with a base of 13, 14 units give (182 + 4) / 8 = 23 pixels.
    return (dlu * m_baseY + 4) / 8;
}

void CDialog::BuildControls() {
    QWidget* previous = nullptr;
    // The radio group that the next radio button joins; null when the next one must start a new
    // group.
    QButtonGroup* group = nullptr;
    std::vector<QWidget*> groupBoxes;
    for (const ControlTemplate& control : m_template.controls) {
        const QString text = QString::fromStdString(control.text);
        QWidget* widget = nullptr;
        switch (control.kind) {
            case ControlKind::PushButton:
            case ControlKind::DefPushButton: {
                auto* button = new QPushButton(text, this);
                // Without auto-default, Enter goes only to a button marked DefPushButton in the
                // template.
                button->setAutoDefault(false);
                button->setDefault(control.kind == ControlKind::DefPushButton);
                const int id = control.id;
                connect(button, &QPushButton::clicked, this, [this, id] {
                    if (id == IDOK) {
                        OnOK();
                    } else if (id == IDCANCEL) {
                        OnCancel();
                    } else if (auto it = m_clickHandlers.find(id); it != m_clickHandlers.end()) {
                        it->second();
                    }
                });
                widget = button;
                break;
            }
            case ControlKind::Static: {
                auto* label = new QLabel(this);
                label->setTextFormat(Qt::PlainText);
                label->setText(text);
                label->setAlignment((control.style & kStyleRightAlign) ? Qt::AlignRight
                                                                       : Qt::AlignLeft);
                widget = label;
                break;
            }
            case ControlKind::Edit:
                if (control.style & kStyleMultiline) {
                    auto* edit = new QPlainTextEdit(this);
                    edit->setReadOnly(control.style & kStyleReadOnly);
                    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
                    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                    widget = edit;
                } else {
                    auto* edit = new QLineEdit(this);
                    edit->setReadOnly(control.style & kStyleReadOnly);
                    if (control.style & kStyleRightAlign) {
                        edit->setAlignment(Qt::AlignRight);
                    }
                    widget = edit;
                }
                break;
            case ControlKind::CheckBox:
                widget = new QCheckBox(text, this);
                break;
            case ControlKind::RadioButton: {
                auto* radio = new QRadioButton(text, this);
                // A radio button with the group style, or the first one after a group ends, opens
                // a new exclusive group.
                if ((control.style & kStyleGroup) || group == nullptr) {
                    group = new QButtonGroup(this);
                    m_radioGroups.push_back(group);
                }
                group->addButton(radio);
                widget = radio;
                break;
            }
            case ControlKind::GroupBox:
                widget = new QGroupBox(text, this);
                groupBoxes.push_back(widget);
                break;
            case ControlKind::ListBox: {
                auto* list = new QListWidget(this);
                list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                widget = list;
                break;
            }
            case ControlKind::Icon: {
                auto* label = new QLabel(this);
                label->setPixmap(QApplication::windowIcon().pixmap(32, 32));
                widget = label;
                break;
            }
        }
        // Any other control with the group style closes the current radio group, so a later radio
        // button starts a fresh one.
        if (control.kind != ControlKind::RadioButton && (control.style & kStyleGroup)) {
            group = nullptr;
        }
        widget->setGeometry(DluToPixelsX(control.x), DluToPixelsY(control.y),
                            DluToPixelsX(control.cx), DluToPixelsY(control.cy));
        widget->setEnabled(!(control.style & kStyleDisabled));
        if (control.id >= 0) {
            // A repeated id keeps only the last widget.
            m_items[control.id] = widget;
        }
        // Tab order follows template order and skips controls that take no focus.
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
    // Group boxes are frames behind the controls they surround.
    for (QWidget* box : groupBoxes) {
        // Lowering happens after all controls exist, so each box ends up below every control, not
        // only those created before it.
        box->lower();
    }
}

QWidget* CDialog::GetDlgItem(int id) const {
    const auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

void CDialog::EnableItem(int id, bool enable) {
    if (QWidget* item = GetDlgItem(id)) {
        item->setEnabled(enable);
    }
}

std::string CDialog::ItemText(int id) const {
    QWidget* item = GetDlgItem(id);
    // An unknown id yields a null item, no cast matches and the text comes back empty; SetItemText
    // then does nothing.
    if (auto* edit = qobject_cast<QLineEdit*>(item)) {
        return edit->text().toStdString();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(item)) {
        return plain->toPlainText().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(item)) {
        return label->text().toStdString();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        return button->text().toStdString();
    }
    return {};
}

void CDialog::SetItemText(int id, const std::string& text) {
    QWidget* item = GetDlgItem(id);
    const QString value = QString::fromStdString(text);
    // Like the platform, a control is rewritten only when its text differs, so only a real
    // change raises the edit's change notification.
    if (auto* edit = qobject_cast<QLineEdit*>(item)) {
        if (edit->text() != value) {
            edit->setText(value);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(item)) {
        if (plain->toPlainText() != value) {
            plain->setPlainText(value);
        }
    } else if (auto* label = qobject_cast<QLabel*>(item)) {
        // Labels and buttons are set unconditionally, as they raise no change notification.
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        button->setText(value);
    }
}

bool CDialog::UpdateData(bool saveAndValidate) {
    // A fresh exchange per call, so a failure of an earlier run does not carry over.
    CDataExchange exchange(*this, saveAndValidate);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

void CDialog::DoDataExchange(CDataExchange&) {}

void CDialog::OnOK() {
    // A refused field keeps the dialog open with the focus on that field.
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnClicked(int id, std::function<void()> handler) {
    m_clickHandlers[id] = std::move(handler);
}

void CDialog::reject() {
    // Esc arrives here, so subclasses override OnCancel alone to control every way of cancelling.
    OnCancel();
}

void CDialog::closeEvent(QCloseEvent* event) {
    // The close box behaves as Cancel; the dialog itself decides whether it ends.
    event->ignore();
    OnCancel();
}

// --- data exchange ---------------------------------------------------------------------

void CDataExchange::Fail(int id, const std::string& message) {
    // Setting the flag first makes every later exchange call of this run return at once.
    m_failed = true;
    GetPrompts().MessageBox(message);
    if (QWidget* item = m_dialog.GetDlgItem(id)) {
        item->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(item)) {
            // Selecting the whole line lets the user retype the refused value directly.
            edit->selectAll();
        }
    }
}

void CDataExchange::Text(int id, std::string& value) {
    if (m_failed) {
        return;
    }
    if (m_bSaveAndValidate) {
        value = m_dialog.ItemText(id);
    } else {
        m_dialog.SetItemText(id, value);
    }
}

void CDataExchange::Text(int id, int& value) {
    if (m_failed) {
        return;
    }
    if (m_bSaveAndValidate) {
        // When parsing fails, the member keeps its previous value.
        const std::optional<int> parsed = ParseIntText(m_dialog.ItemText(id));
        if (!parsed) {
            Fail(id, text::kParseInt);
            return;
        }
        value = *parsed;
    } else {
        m_dialog.SetItemText(id, std::to_string(value));
    }
}

void CDataExchange::Text(int id, double& value) {
    if (m_failed) {
        return;
    }
    if (m_bSaveAndValidate) {
        const std::optional<double> parsed = ParseValueText(m_dialog.ItemText(id));
        if (!parsed) {
            Fail(id, text::kParseReal);
            return;
        }
        value = *parsed;
    } else {
        m_dialog.SetItemText(id, FormatValueText(value));
    }
}

void CDataExchange::MinMaxInt(int id, int value, int minimum, int maximum) {
    // It only checks a value already read, so it must follow the Text call for the same id;
    // loading skips it.
    if (m_failed || !m_bSaveAndValidate) {
        return;
    }
    if (value < minimum || value > maximum) {
        char message[128];
        // The format from the string table takes the minimum, then the maximum.
        std::snprintf(message, sizeof message, text::kIntRange, minimum, maximum);
        Fail(id, message);
    }
}

void CDataExchange::Check(int id, bool& value) {
    if (m_failed) {
        return;
    }
    auto* box = m_dialog.Item<QCheckBox>(id);
    // An id that is missing or not a check box is ignored in both directions.
    if (box == nullptr) {
        return;
    }
    if (m_bSaveAndValidate) {
        value = box->isChecked();
    } else {
        box->setChecked(value);
    }
}

void CDataExchange::Radio(int firstId, int& value) {
    if (m_failed) {
        return;
    }
    auto* first = m_dialog.Item<QRadioButton>(firstId);
    // The first button only identifies the group; without one nothing is exchanged.
    if (first == nullptr || first->group() == nullptr) {
        return;
    }
    const QList<QAbstractButton*> buttons = first->group()->buttons();
    if (m_bSaveAndValidate) {
        // The value is the index in the group's button list; -1 when none is checked.
        value = -1;
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked()) {
                value = static_cast<int>(i);
            }
        }
    } else {
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            // Loading checks the button at the index and unchecks all others.
            buttons[i]->setChecked(i == value);
        }
    }
}

}  // namespace ordinaut
