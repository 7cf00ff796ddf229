#include "ScriptedPrompts.h"

#include <QApplication>
#include <QPrinter>

#include "res/Resource.h"

namespace ordinaut::test {

void ScriptedPrompts::MessageBox(const std::string& text) {
    messages.push_back(text);
    if (onMessage) {
        onMessage(text);
    }
}

std::optional<std::string> ScriptedPrompts::FileDialog(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (fileAnswers.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

int ScriptedPrompts::RunModal(CDialog& dialog) {
    dialog.setResult(0);
    dialog.show();
    QApplication::processEvents();
    if (!modalScripts.empty()) {
        auto script = std::move(modalScripts.front());
        modalScripts.pop_front();
        script(dialog);
        QApplication::processEvents();
    }
    if (dialog.isVisible()) {
        dialog.EndDialog(IDCANCEL);
    }
    return dialog.result();
}

bool ScriptedPrompts::PreparePrinter(QPrinter& printer, bool showDialog) {
    if (showDialog) {
        ++printDialogs;
    }
    if (printFile.empty()) {
        return !showDialog;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printFile));
    return true;
}

}  // namespace ordinaut::test
