/*
 * Holds the process-wide prompts pointer and the Qt implementation of the modal prompts.
 * GetPrompts returns whatever SetPrompts last installed, starting with the static QtPrompts
 * instance. Each Qt prompt is parented to the active window. QtNameFilters converts the
 * pipe-separated filter pairs into the name filters FileDialog hands to QFileDialog.
 */
#include "platform/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "platform/CDialog.h"
#include "res/StringTable.h"

namespace ordinaut {

namespace {
QtPrompts g_qtPrompts;
Prompts* g_prompts = &g_qtPrompts;

// Null when no window of the application is active, and the dialogs then open without a parent.
QWidget* Owner() {
    return QApplication::activeWindow();
}
}  // namespace

Prompts& GetPrompts() {
    return *g_prompts;
}

Prompts* SetPrompts(Prompts* prompts) {
    Prompts* previous = g_prompts;
    // Passing null reinstalls the built-in Qt prompts instead of leaving no service.
    g_prompts = prompts != nullptr ? prompts : &g_qtPrompts;
    return previous;
}

std::string QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Stops at the empty display text of the closing || or at an unpaired trailing part:
    // "JPEG|*.jpg;*.jpeg|All|*.*||" gives "JPEG (*.jpg *.jpeg);;All (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;")).toStdString();
}

void QtPrompts::MessageBox(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(text::kAppTitle),
                    QString::fromStdString(text), QMessageBox::Ok, Owner());
    box.exec();
}

std::optional<std::string> QtPrompts::FileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(Owner());
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(
        QString::fromStdString(QtNameFilters(request.filter)).split(QStringLiteral(";;")));
    QString suffix = QString::fromStdString(request.defaultExt);
    // Turns "*.jpg" into "jpg", the bare form QFileDialog takes as a default suffix.
    suffix.remove(QStringLiteral("*."));
    dialog.setDefaultSuffix(suffix);
    if (request.openFileDialog) {
        // A typed name of a file that does not exist is accepted and reaches the loader.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt confirms overwriting unless this option is set, so the option is the inverse of
        // overwritePrompt.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(QString::fromStdString(request.fileName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // QFile::encodeName gives the path in the local 8-bit file-name encoding.
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

int QtPrompts::RunModal(CDialog& dialog) {
    return dialog.exec();
}

bool QtPrompts::PreparePrinter(QPrinter& printer, bool showDialog) {
    // Without the dialog the printer is left exactly as the caller set it up.
    if (!showDialog) {
        return true;
    }
    QPrintDialog dialog(&printer, Owner());
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace ordinaut
