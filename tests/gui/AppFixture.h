// A running Ordinaut for GUI tests: the application started as main() starts it, a scripted
// prompts service, synthetic mouse and key events on the real widgets, and small picture
// fixtures written to a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "app/CAbscissorApp.h"
#include "app/CAbscissorDoc.h"
#include "app/CMainFrame.h"
#include "calibration/CAxisPointDlg.h"
#include "digitize/CColorSelectDlg.h"
#include "platform/Color.h"
#include "res/Resource.h"
#include "view/CAbscissorView.h"

namespace ordinaut::test {

// Writes a 24-bit bottom-up BMP whose pixel (x, y) has colour(x, y).
void WriteBmp24(const std::string& path, int width, int height,
                const std::function<COLORREF(int x, int y)>& color);
// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

class AppFixture : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application with these command-line arguments (without the program name).
    bool Start(const QStringList& arguments = {});

    CAbscissorApp& App() { return *m_app; }
    CMainFrame& Frame() { return *m_app->MainFrame(); }
    CAbscissorView& View() { return Frame().View(); }
    CAbscissorDoc& Doc() { return *m_app->Document(); }
    CAxisPointDlg& AxisDlg() { return *View().AxisDialog(); }
    CColorSelectDlg& ColorDlg() { return *View().ColorDialog(); }

    // A path in the test's temporary folder.
    std::string TempPath(const std::string& name) const;
    // Writes a BMP fixture into the temporary folder and returns its path.
    std::string MakeBmp(const std::string& name, int width, int height,
                        const std::function<COLORREF(int x, int y)>& color);
    // Opens a picture through the Open command with a scripted file dialog.
    void OpenPicture(const std::string& path);

    // A command as a menu item or button delivers it, then the posted commands that follow.
    void Command(int id);
    // Delivers what the dialogs posted (as the event loop would).
    void ProcessEvents();

    // Synthetic mouse events on the view, in client coordinates.
    void Click(int x, int y);
    void MoveMouse(int x, int y);
    // Clicks a dialog button (by control id) as the user would.
    void ClickButton(CDialog& dialog, int id);
    // Replaces the text of an edit of a dialog as if typed.
    void TypeText(CDialog& dialog, int id, const std::string& text);

    ScriptedPrompts prompts;
    std::unique_ptr<CAbscissorApp> m_app;
    QTemporaryDir m_dir;
};

}  // namespace ordinaut::test
