// A prompts service for tests: records every message box, answers file dialogs from a queue
// and runs modal dialogs through a script instead of blocking.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/CDialog.h"
#include "platform/Prompts.h"

namespace ordinaut::test {

class ScriptedPrompts : public Prompts {
  public:
    ScriptedPrompts() { m_previous = SetPrompts(this); }
    ~ScriptedPrompts() override { SetPrompts(m_previous); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // Every message shown, in order.
    std::vector<std::string> messages;
    // Every file dialog asked for, in order.
    std::vector<FileDialogRequest> fileRequests;
    // Answers of the next file dialogs: a path, or nullopt for Cancel. An empty queue cancels.
    std::deque<std::optional<std::string>> fileAnswers;
    // Answers a file dialog when fileAnswers is empty (e.g. by the kind of dialog asked for).
    std::function<std::optional<std::string>(const FileDialogRequest&)> fileAnswerFor;
    // Scripts for the next modal dialogs. A script acts on the shown dialog (types, clicks);
    // if the dialog is still open afterwards it is cancelled. An empty queue cancels.
    std::deque<std::function<void(CDialog&)>> modalScripts;
    // Called for each message box, e.g. to act while the box is "open".
    std::function<void(const std::string&)> onMessage;
    // Output file for printing (PDF); empty refuses the print dialog.
    std::string printFile;
    int printDialogs = 0;

    void MessageBox(const std::string& text) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    int RunModal(CDialog& dialog) override;
    bool PreparePrinter(QPrinter& printer, bool showDialog) override;

  private:
    Prompts* m_previous = nullptr;
};

}  // namespace ordinaut::test
