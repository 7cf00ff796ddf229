// The main frame: menu, toolbar, status bar and accelerators around the view, and the
// routing of every command (view, document, frame, application).
#pragma once

#include <QMainWindow>
#include <map>
#include <string>

#include "platform/CmdTarget.h"

class QAction;
class QLabel;
class QToolBar;

namespace ordinaut {

class CAbscissorApp;
class CAbscissorDoc;
class CAbscissorView;

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
  public:
    CMainFrame(CAbscissorApp& app, CAbscissorDoc& document);
    ~CMainFrame() override;

    CAbscissorView& View() { return *m_view; }
    CommandRouter& Router() { return m_router; }

    // Delivery of commands from the tool dialogs and the user interface.
    bool SendCommand(int id) { return m_router.Send(id); }
    void PostCommand(int id) { m_router.Post(id); }

    // The message pane of the status bar.
    void SetMessageText(const std::string& text);
    std::string MessageText() const;

    // Refreshes the enabled and checked states of menu items and buttons.
    void UpdateCommandStates();
    // The caption: "<document title> - Ordinaut".
    void UpdateTitle();

    QAction* Action(int id) const;
    QToolBar* ToolBar() const { return m_toolBar; }

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateAccelerators();

    CAbscissorApp& m_app;
    CAbscissorDoc& m_document;
    CAbscissorView* m_view = nullptr;
    CommandRouter m_router;
    std::map<int, QAction*> m_actions;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_indicators[4] = {};
};

}  // namespace ordinaut
