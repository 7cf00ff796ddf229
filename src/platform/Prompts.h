// The prompts service: every modal interaction of the program goes through it.
//
// The Qt implementation shows real dialogs. Tests install a scripted implementation, so no
// test ever blocks on a modal window and every message shown can be asserted.
#pragma once

#include <optional>
#include <string>

class QPrinter;

namespace ordinaut {

class CDialog;

// What a file dialog is asked to show. The filter uses the pairs "display|patterns|...||".
struct FileDialogRequest {
    bool openFileDialog = true;
    std::string defaultExt;  // e.g. "*.jpg": a name typed without extension gets this one
    std::string fileName;    // initial file name, may be empty
    std::string filter;
    bool overwritePrompt = false;  // ask before an existing file is replaced (save dialogs)
};

class Prompts {
  public:
    virtual ~Prompts() = default;

    // A message box with one OK button; returns when the user has closed it.
    virtual void MessageBox(const std::string& text) = 0;

    // The full path the user chose, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;

    // Runs a modal dialog to its end and returns its result (IDOK or IDCANCEL).
    virtual int RunModal(CDialog& dialog) = 0;

    // Prepares the printer: with showDialog the print dialog is shown and false means it was
    // cancelled; without it the printer is set up for direct printing.
    virtual bool PreparePrinter(QPrinter& printer, bool showDialog) = 0;
};

// The service in use. The program installs QtPrompts at start-up; tests install their own.
Prompts& GetPrompts();
// Installs `prompts` (not owned) and returns the previous one.
Prompts* SetPrompts(Prompts* prompts);

// Real dialogs.
class QtPrompts : public Prompts {
  public:
    void MessageBox(const std::string& text) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    int RunModal(CDialog& dialog) override;
    bool PreparePrinter(QPrinter& printer, bool showDialog) override;
};

// Converts "display|patterns|...||" to Qt name filters whose visible text is the display
// text (the patterns are appended in Qt's form and hidden by the dialog).
std::string QtNameFilters(const std::string& filter);

}  // namespace ordinaut
