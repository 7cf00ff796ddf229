/*
 * Implements the test prompts. Each message box and file dialog request is recorded before it is
 * answered. A file dialog takes its answer from the fileAnswers queue first and from fileAnswerFor
 * second. A modal dialog is shown, handed to the next queued script, and cancelled if it is still
 * open. A save dialog answered with a path under the test data directory becomes a test failure
 * and is treated as a cancel.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "res/Resource.h"

namespace ordinaut::test {

namespace {
// Both paths are resolved and then compared by path component, not by character, so a sibling
// folder whose name only starts with the suites' name is outside. A target shorter than the suites
// path is also outside, and so is any resolution error.
bool IsInsideSuites(const std::string& path) {
    std::error_code error;
    const std::filesystem::path suites =
        std::filesystem::weakly_canonical(ORDINAUT_TESTDATA_DIR, error);
    if (error) {
        return false;
    }
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    const auto mismatch = std::mismatch(suites.begin(), suites.end(), target.begin(), target.end());
    return mismatch.first == suites.end();
}
}  // namespace

void ScriptedPrompts::MessageBox(const std::string& text) {
    messages.push_back(text);
    if (onMessage) {
        onMessage(text);
    }
}

std::optional<std::string> ScriptedPrompts::FileDialog(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    std::optional<std::string> answer;
    if (!fileAnswers.empty()) {
        answer = fileAnswers.front();
        fileAnswers.pop_front();
    } else if (fileAnswerFor) {
        answer = fileAnswerFor(request);
    }
    // A test never writes into the shared conformance suites: they are read in place by
    // every test and, run as root, nothing else would stop the write.
    if (answer && !request.openFileDialog && IsInsideSuites(*answer)) {
        ADD_FAILURE() << "a save dialog was answered with a file of the suites: " << *answer;
        return std::nullopt;
    }
    return answer;
}

// The result is reset to 0 so that a dialog left open reports IDCANCEL through EndDialog, while a
// dialog the script closed keeps the result it was given. Events are processed after the show and
// after the script, so the script's effects have run before visibility is checked.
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
    // Without a print file the call succeeds only when no dialog was asked for, so a print dialog
    // always counts as refused.
    if (printFile.empty()) {
        return !showDialog;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printFile));
    return true;
}

}  // namespace ordinaut::test
