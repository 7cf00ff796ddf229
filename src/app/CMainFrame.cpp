/*
 * Builds the main window around the view and sends every menu, toolbar and keyboard command
 * through m_router, whose route lists the view, the document, this frame and the application. Each
 * command's QAction is kept in m_actions under its id. The menus and the toolbar share those
 * actions, and UpdateCommandStates asks the router for each id's enabled and checked state after
 * every routed command and before a menu opens. Posted commands are delivered on a later turn of
 * the event loop. The frame also installs the document's title and update hooks, clears them in
 * its destructor, and shows command prompts or the idle text in the status bar.
 */
#include "app/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

#include "app/CAbscissorApp.h"
#include "app/CAbscissorDoc.h"
#include "app/Icons.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "view/CAbscissorView.h"

namespace ordinaut {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

struct MenuItem {
    const char* text;
    int id;
};

}  // namespace

CMainFrame::CMainFrame(CAbscissorApp& app, CAbscissorDoc& document)
    : m_app(app), m_document(document) {
    setWindowIcon(AppIcon());
    // The view is parented to the frame and becomes its central widget, so Qt deletes it with the
    // frame.
    m_view = new CAbscissorView(document, this);
    m_view->SetFrame(this);
    setCentralWidget(m_view);
    m_router.SetRoute({m_view, &m_document, this, &m_app});
    m_router.SetWakeUp(
        [this] { QTimer::singleShot(0, this, [this] { m_router.DeliverPosted(); }); });
    m_router.SetAfterCommand([this] { UpdateCommandStates(); });

    // The actions must exist before the menus, the toolbar and the accelerators, which look them
    // up in m_actions by id. Looking up a missing id with operator[] would insert a null action.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateAccelerators();

    // The frame shows and hides its bars.
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_TOOLBAR,
                    [this](CCmdUI& state) { state.SetCheck(!m_toolBar->isHidden()); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR,
                    [this](CCmdUI& state) { state.SetCheck(!statusBar()->isHidden()); });

    // Both hooks capture this. The destructor resets them, so the document never calls into a
    // destroyed frame.
    m_document.m_titleChanged = [this] { UpdateTitle(); };
    m_document.m_updateAllViews = [this](int hint) { m_view->OnUpdate(hint); };
    // The hook did not exist when the document got its title, so the caption is set here once from
    // the document's current title.
    UpdateTitle();
    resize(800, 600);
}

CMainFrame::~CMainFrame() {
    m_document.m_titleChanged = nullptr;
    m_document.m_updateAllViews = nullptr;
}

void CMainFrame::CreateActions() {
    auto add = [this](int id, const char* text) {
        auto* action = new QAction(QString::fromUtf8(text), this);
        action->setStatusTip(Text(CommandPrompt(id)));
        action->setToolTip(Text(CommandTooltip(id)));
        // A triggered action only sends its id, so the handler is whichever one the router finds
        // along the route.
        connect(action, &QAction::triggered, this, [this, id] { m_router.Send(id); });
        m_actions[id] = action;
        return action;
    };
    add(ID_FILE_OPEN, "開く(&O)...\tCtrl+O")->setIcon(ToolbarIcon(ID_FILE_OPEN));
    add(ID_AXIS_SETUP, "座標軸の設定(&C)...")->setIcon(ToolbarIcon(ID_AXIS_SETUP));
    add(ID_CONVERT, "変換(&S)")->setIcon(ToolbarIcon(ID_CONVERT));
    add(ID_APP_EXIT, "Ordinautの終了(&X)");
    // These two are checkable. Their checks follow the update handlers registered in the
    // constructor through UpdateCommandStates.
    add(ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)")->setCheckable(true);
    add(ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)")->setCheckable(true);
    add(ID_ZOOM, "倍率(&M)")->setIcon(ToolbarIcon(ID_ZOOM));
    add(ID_APP_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報 (&A)...")->setIcon(ToolbarIcon(ID_APP_ABOUT));
}

void CMainFrame::CreateMenus() {
    struct Popup {
        const char* title;
        std::initializer_list<int> items;
    };
    const Popup popups[] = {
        {"ﾌｧｲﾙ(&F)", {ID_FILE_OPEN, ID_AXIS_SETUP, ID_CONVERT, ID_APP_EXIT}},
        {"表示(&V)", {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_ZOOM}},
        {"ﾍﾙﾌﾟ(&H)", {ID_APP_ABOUT}},
    };
    for (const Popup& popup : popups) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.title));
        for (int id : popup.items) {
            menu->addAction(m_actions[id]);
        }
        // The menu's items are enabled and checked afresh each time, just before it opens.
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
    }
}

void CMainFrame::CreateToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // The toolbar reuses the same QAction objects, so any enabled or checked state shows on both
    // the menu and the toolbar.
    for (int id : {ID_FILE_OPEN, ID_ZOOM, ID_AXIS_SETUP, ID_CONVERT}) {
        m_toolBar->addAction(m_actions[id]);
    }
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_actions[ID_APP_ABOUT]);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    const int ids[] = {ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    for (int i = 0; i < 4; ++i) {
        m_indicators[i] = new QLabel(Text(LoadString(ids[i])), bar);
        m_indicators[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_indicators[i]->setAlignment(Qt::AlignCenter);
        // Qt cannot read the keyboard's lock states, so the indicators are never lit.
        m_indicators[i]->setEnabled(false);
        bar->addPermanentWidget(m_indicators[i]);
    }
    SetMessageText(text::kIdle);
}

void CMainFrame::CreateAccelerators() {
    m_actions[ID_FILE_OPEN]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    struct Accelerator {
        QKeyCombination keys;
        int id;
    };
    // These shortcuts have no entry in m_actions, so UpdateCommandStates never disables them.
    // WindowShortcut lets them fire while any widget of the frame has focus.
    const Accelerator accelerators[] = {
        {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},         {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},
        {Qt::CTRL | Qt::Key_P, ID_FILE_PRINT},       {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
        {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO}, {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
        {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},   {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
        {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},   {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
        {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE}, {Qt::Key_F6, ID_NEXT_PANE},
        {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
    };
    for (const Accelerator& accelerator : accelerators) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(accelerator.keys));
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = accelerator.id;
        connect(action, &QAction::triggered, this, [this, id] { m_router.Send(id); });
        addAction(action);
    }
}

// Unlike m_actions[id], this lookup inserts nothing and gives nullptr for an unknown id.
QAction* CMainFrame::Action(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::SetMessageText(const std::string& text) {
    statusBar()->showMessage(Text(text));
}

std::string CMainFrame::MessageText() const {
    return statusBar()->currentMessage().toStdString();
}

void CMainFrame::UpdateCommandStates() {
    for (const auto& [id, action] : m_actions) {
        // The checked state changes only when the update handler set a check; otherwise it is left
        // as it was.
        const CCmdUI state = m_router.QueryState(id);
        action->setEnabled(state.IsEnabled());
        if (state.Checked()) {
            action->setChecked(*state.Checked());
        }
    }
}

void CMainFrame::UpdateTitle() {
    // The caption is the document's title, " - ", then the application title.
    setWindowTitle(Text(m_document.GetTitle() + " - " + text::kAppTitle));
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // A command's prompt while its item is highlighted; the idle text when it goes.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        SetMessageText(tip.isEmpty() ? std::string(text::kIdle) : tip.toStdString());
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // This runs on every close, including the one that ID_APP_EXIT triggers through close().
    m_view->OnDestroy();
    QMainWindow::closeEvent(event);
}

}  // namespace ordinaut
