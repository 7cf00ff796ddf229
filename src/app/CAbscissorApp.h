// The application object: start-up, the document template (document, frame and view), the
// command line, the recent-file profile, and the application-level commands.
#pragma once

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "platform/CmdTarget.h"

namespace ordinaut {

class CAbscissorDoc;
class CMainFrame;

// What the command line asks for, by the framework's usual rules: an optional file to open
// through the document, and the print switch (/p or -p) that prints that file and ends.
struct CommandLineInfo {
    std::string fileName;
    bool printDirect = false;
};
CommandLineInfo ParseCommandLine(const QStringList& arguments);

class CAbscissorApp : public CCmdTarget {
  public:
    CAbscissorApp();
    ~CAbscissorApp() override;

    // Creates the document, the frame and the view, carries out the command line and shows
    // the main window. Returns true when the program is to run its message loop; false to end
    // at once (a failed open, or the print switch after printing) with ExitCode().
    bool InitInstance(const QStringList& arguments);
    int ExitCode() const { return m_exitCode; }

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CAbscissorDoc* Document() const { return m_document.get(); }

    // The framework's recent-file list (4 entries, kept in the per-program profile).
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }

    void OnAppAbout();
    void OnFileNew();

  private:
    void LoadStdProfileSettings();
    void SaveStdProfileSettings() const;
    void AddToRecentFileList(const std::string& path);

    std::unique_ptr<CAbscissorDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    std::vector<std::string> m_recentFiles;
    int m_exitCode = 0;
};

}  // namespace ordinaut
