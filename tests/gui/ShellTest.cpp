// The application shell: menu, toolbar, status bar, accelerators, routing and the command line.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <fstream>

#include "AppFixture.h"
#include "res/StringTable.h"

namespace ordinaut::test {
namespace {

// Adds nothing to AppFixture. Each test calls Start itself, so it can pass command-line arguments
// or check a start that fails.
class ShellTest : public AppFixture {};

TEST_F(ShellTest, StartsWithTheUntitledCaptionReadyTextAndGreyView) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().windowTitle().toStdString(), "無題 - Ordinaut");
    EXPECT_EQ(Frame().MessageText(), "ﾚﾃﾞｨ");
    // Before any picture is opened, the view is grey, has zero width and is idle, yet its overlay
    // timer already runs.
    EXPECT_EQ(View().Surface().GetPixel(10, 10), kBackgroundGrey);
    EXPECT_EQ(View().m_nViewWidth, 0);
    EXPECT_EQ(View().m_nMode, kModeIdle);
    EXPECT_TRUE(View().IsOverlayTimerRunning());
    EXPECT_TRUE(AxisDlg().isHidden());
    EXPECT_TRUE(ColorDlg().isHidden());
    EXPECT_EQ(Frame().ToolBar()->isFloatable(), true);
    EXPECT_EQ(Frame().ToolBar()->allowedAreas(), Qt::AllToolBarAreas);
}

TEST_F(ShellTest, MenusHoldTheirItemsInOrder) {
    ASSERT_TRUE(Start());
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"ﾌｧｲﾙ(&F)",
         {"開く(&O)...\tCtrl+O", "座標軸の設定(&C)...", "変換(&S)", "Ordinautの終了(&X)"}},
        {"表示(&V)", {"ﾂｰﾙ ﾊﾞｰ(&T)", "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "倍率(&M)"}},
        {"ﾍﾙﾌﾟ(&H)", {"ﾊﾞｰｼﾞｮﾝ情報 (&A)..."}},
    };
    // Exactly three popups are expected. Each popup's item count is asserted before indexing, so a
    // missing item fails the test instead of reading past the list.
    const QList<QAction*> popups = Frame().menuBar()->actions();
    ASSERT_EQ(popups.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popups[i]->text().toStdString(), expected[i].first);
        const QList<QAction*> items = popups[i]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[i].second.size()));
        for (qsizetype j = 0; j < items.size(); ++j) {
            EXPECT_EQ(items[j]->text().toStdString(), expected[i].second[j]);
        }
    }
}

TEST_F(ShellTest, ToolbarButtonsCarryTheirCommandsPromptsAndTooltips) {
    ASSERT_TRUE(Start());
    const QList<QAction*> buttons = Frame().ToolBar()->actions();
    ASSERT_EQ(buttons.size(), 6);
    // A 0 marks the separator between Convert and About. The six entries cover the whole toolbar
    // in order.
    const int ids[] = {ID_FILE_OPEN, ID_ZOOM, ID_AXIS_SETUP, ID_CONVERT, 0, ID_APP_ABOUT};
    for (int i = 0; i < 6; ++i) {
        if (ids[i] == 0) {
            EXPECT_TRUE(buttons[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(buttons[i], Frame().Action(ids[i]));
        EXPECT_EQ(buttons[i]->toolTip().toStdString(), CommandTooltip(ids[i]));
        EXPECT_EQ(buttons[i]->statusTip().toStdString(), CommandPrompt(ids[i]));
        // actualSize never exceeds the requested size, so equality shows that the icon is at least
        // 16 by 15.
        EXPECT_EQ(buttons[i]->icon().actualSize(QSize(16, 15)), QSize(16, 15));
    }
    EXPECT_EQ(CommandTooltip(ID_CONVERT), "ﾃﾞｰﾀに変換");
}

TEST_F(ShellTest, ConvertIsEnabledOnlyWhileAPictureIsDisplayed) {
    ASSERT_TRUE(Start());
    QAction* convert = Frame().Action(ID_CONVERT);
    EXPECT_FALSE(convert->isEnabled());
    OpenPicture(MakeBmp("small.bmp", 99, 40, [](int, int) { return kWhite; }));
    EXPECT_TRUE(convert->isEnabled());
    // At zoom 1 a picture narrower than 100 pixels is displayed 0 wide.
    View().m_nZoom = 1;
    View().Redraw(true);
    // Command states are refreshed so that the action's enabled flag reflects the new width of 0
    // before it is checked.
    Frame().UpdateCommandStates();
    EXPECT_EQ(View().m_nViewWidth, 0);
    EXPECT_FALSE(convert->isEnabled());
    // SendCommand reports false for the disabled command, so even routing it directly does not run
    // the conversion.
    EXPECT_FALSE(Frame().SendCommand(ID_CONVERT));
}

TEST_F(ShellTest, BarsHideAndShowWithTheirCheckMarks) {
    ASSERT_TRUE(Start());
    // Both bars go through the same cycle. The first refresh sets the check mark from the bar's
    // current visibility, and each trigger must flip the visibility and the mark together.
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        QWidget* bar =
            id == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(Frame().ToolBar()) : Frame().statusBar();
        Frame().UpdateCommandStates();
        EXPECT_TRUE(Frame().Action(id)->isChecked());
        Frame().Action(id)->trigger();
        EXPECT_TRUE(bar->isHidden());
        EXPECT_FALSE(Frame().Action(id)->isChecked());
        Frame().Action(id)->trigger();
        EXPECT_FALSE(bar->isHidden());
        EXPECT_TRUE(Frame().Action(id)->isChecked());
    }
}

TEST_F(ShellTest, AcceleratorsReachTheirHandlersAndTheEditKeysDoNothing) {
    ASSERT_TRUE(Start());
    const std::string picture = MakeBmp("a.bmp", 20, 10, [](int, int) { return kWhite; });
    // Ctrl+O reaches the view's Open command (its own filter, not the document's).
    prompts.fileAnswers.push_back(picture);
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
    ProcessEvents();
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].filter, text::kOpenFilter);
    EXPECT_EQ(Frame().windowTitle().toStdString(), "a.bmp - Ordinaut");
    const auto pixelsBefore = View().Surface().Pixels();
    // With a picture open, these keys are pressed: the edit keys, F6 with and without Shift,
    // Shift+Insert and Ctrl+S. None may change the pixels, show a message or ask for another file.
    for (auto [key, modifiers] : {std::pair{Qt::Key_Z, Qt::ControlModifier},
                                  {Qt::Key_X, Qt::ControlModifier},
                                  {Qt::Key_C, Qt::ControlModifier},
                                  {Qt::Key_V, Qt::ControlModifier},
                                  {Qt::Key_F6, Qt::NoModifier},
                                  {Qt::Key_F6, Qt::ShiftModifier},
                                  {Qt::Key_Insert, Qt::ShiftModifier},
                                  {Qt::Key_S, Qt::ControlModifier}}) {
        QTest::keyClick(&Frame(), key, modifiers);
        ProcessEvents();
    }
    EXPECT_EQ(View().Surface().Pixels(), pixelsBefore);
    EXPECT_TRUE(prompts.messages.empty());
    // A count still of 1 means that none of the keys, Ctrl+S included, brought up a save dialog.
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
}

TEST_F(ShellTest, RoutingTriesTheViewFirst) {
    ASSERT_TRUE(Start());
    // The view handles Open, so the application's own Open is never reached; commands that no
    // object handles are disabled.
    EXPECT_TRUE(View().HandlesCommand(ID_FILE_OPEN));
    EXPECT_TRUE(App().HandlesCommand(ID_APP_ABOUT));
    // Copy and Save have no handler, so the router reports them disabled. Axis setup and Zoom are
    // enabled with a picture open.
    EXPECT_FALSE(Frame().Router().QueryState(ID_EDIT_COPY).IsEnabled());
    EXPECT_FALSE(Frame().Router().QueryState(ID_FILE_SAVE).IsEnabled());
    EXPECT_TRUE(Frame().Router().QueryState(ID_AXIS_SETUP).IsEnabled());
    EXPECT_TRUE(Frame().Router().QueryState(ID_ZOOM).IsEnabled());
}

TEST_F(ShellTest, NewDocumentKeepsPictureModeAndCalibration) {
    ASSERT_TRUE(Start());
    OpenPicture(MakeBmp("keep.bmp", 30, 20, [](int, int) { return RGB(1, 2, 3); }));
    // The calibration point and mode are set by hand, so that any reset of the view by Ctrl+N
    // would show.
    View().m_calibration.m_ptAxisXRight = CPoint{5, 5};
    View().m_nMode = kModeYBottom;
    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
    ProcessEvents();
    // Only the document is renewed: the caption goes back to untitled, while the view keeps its
    // picture pixels, mode, calibration and timer.
    EXPECT_EQ(Frame().windowTitle().toStdString(), "無題 - Ordinaut");
    EXPECT_EQ(View().m_nMode, kModeYBottom);
    EXPECT_EQ(View().m_calibration.m_ptAxisXRight, (CPoint{5, 5}));
    EXPECT_EQ(View().Surface().GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_TRUE(View().IsOverlayTimerRunning());
}

TEST_F(ShellTest, FileOnTheCommandLineReachesTheDocumentOnly) {
    // An empty file and a file of 54 'x' bytes are both taken as they are. The document holds the
    // raw bytes, the view gets no picture and stays idle and grey, and the file on disk is left
    // unchanged.
    for (const int size : {0, 54}) {
        const std::string path = TempPath("cmd" + std::to_string(size) + ".bmp");
        const std::string bytes = size == 0 ? std::string() : std::string(size, 'x');
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_TRUE(Start({QString::fromStdString(path)}));
        EXPECT_EQ(Frame().windowTitle().toStdString(),
                  "cmd" + std::to_string(size) + ".bmp - Ordinaut");
        EXPECT_EQ(Doc().ImageData().size(), static_cast<std::size_t>(size));
        EXPECT_EQ(View().Picture(), nullptr);
        EXPECT_EQ(View().m_nMode, kModeIdle);
        EXPECT_EQ(View().Surface().GetPixel(1, 1), kBackgroundGrey);
        EXPECT_EQ(ReadFile(path), bytes);
        // The application is destroyed before the next round, so that Start builds a fresh one
        // with the next argument.
        m_app.reset();
    }
}

TEST_F(ShellTest, UnreadableCommandLineFileEndsTheProgramWithAMessage) {
    // Start reports false when the program ends during start-up. Exit code 1 and a single message
    // naming the file mark the failure.
    EXPECT_FALSE(Start({QString::fromStdString(TempPath("missing.bmp"))}));
    EXPECT_EQ(m_app->ExitCode(), 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].find("missing.bmp"), std::string::npos);
}

TEST_F(ShellTest, CommandLineParsing) {
    struct Case {
        QStringList arguments;
        std::string fileName;
        bool print;
    };
    // The / and - prefixes, and an upper-case P, all set printDirect. A path that starts with / is
    // kept whole as the file name and is not read as a switch.
    const Case cases[] = {
        {{}, "", false},
        {{"chart.bmp"}, "chart.bmp", false},
        {{"/p", "chart.bmp"}, "chart.bmp", true},
        {{"-p", "chart.bmp"}, "chart.bmp", true},
        {{"/P", "/tmp/x/chart.bmp"}, "/tmp/x/chart.bmp", true},
        {{"/tmp/chart.bmp"}, "/tmp/chart.bmp", false},
    };
    for (const Case& c : cases) {
        const CommandLineInfo info = ParseCommandLine(c.arguments);
        EXPECT_EQ(info.fileName, c.fileName) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.printDirect, c.print) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(ShellTest, PrintSwitchPrintsWithoutADialogAndEnds) {
    const std::string picture = MakeBmp("p.bmp", 10, 10, [](int, int) { return kWhite; });
    prompts.printFile = TempPath("out.pdf");
    // With -p the program prints and exits inside Start, so Start returns false with exit code 0.
    // A dialog count of 0 shows the printer was prepared without a dialog, and the %PDF header
    // shows the output went to printFile.
    EXPECT_FALSE(Start({"-p", QString::fromStdString(picture)}));
    EXPECT_EQ(m_app->ExitCode(), 0);
    EXPECT_EQ(prompts.printDialogs, 0);
    EXPECT_EQ(ReadFile(prompts.printFile).substr(0, 4), "%PDF");
}

TEST_F(ShellTest, CtrlPShowsThePrintDialogAndPrintsTheView) {
    ASSERT_TRUE(Start());
    OpenPicture(MakeBmp("print.bmp", 40, 30, [](int, int) { return RGB(200, 0, 0); }));
    prompts.printFile = TempPath("view.pdf");
    // Ctrl+P prepares the printer with a dialog. This is counted once, and the PDF is written
    // because printFile is set.
    QTest::keyClick(&Frame(), Qt::Key_P, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_EQ(prompts.printDialogs, 1);
    EXPECT_EQ(ReadFile(prompts.printFile).substr(0, 4), "%PDF");
}

TEST_F(ShellTest, CtrlSLeavesThePictureFileByteIdentical) {
    const std::string picture =
        MakeBmp("same.bmp", 16, 16, [](int x, int) { return RGB(x, 0, 0); });
    const std::string before = ReadFile(picture);
    ASSERT_TRUE(Start({QString::fromStdString(picture)}));
    // The picture is named on the command line and then opened through the view as well, so the
    // document and the view both hold it when Ctrl+S is pressed.
    OpenPicture(picture);
    prompts.fileAnswers.push_back(picture);  // a save dialog, if one came, would pick it
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_EQ(ReadFile(picture), before);
    EXPECT_EQ(prompts.fileRequests.size(), 1u);  // only the Open dialog
}

}  // namespace
}  // namespace ordinaut::test
