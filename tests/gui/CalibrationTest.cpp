// The axis calibration in the window: the axis-point dialog and the four-click sequence, driven
// with mouse clicks on the view and key strokes and button clicks on the dialog.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "calibration/AxisCalibration.h"

namespace ordinaut::test {
namespace {

constexpr const char* kPromptXLeft = "X軸左端を選択してください";
constexpr const char* kPromptXRight = "X軸右端を選択してください";
constexpr const char* kPromptYBottom = "Y軸下端を選択してください";
constexpr const char* kPromptYTop = "Y軸上端を選択してください";
constexpr const char* kLogRefusal = "対数目盛で0以下の値が指定されています。";
constexpr const char* kNotANumber = "数値を入力してください。";

// The picture: every pixel a different colour, so a colour read at a click tells where it was.
COLORREF PictureColor(int x, int y) {
    return RGB(x % 256, y % 256, 77);
}

// A calibration unlike anything the tests click, with both axes logarithmic.
AxisCalibration SomeCommittedCalibration() {
    AxisCalibration c;
    c.m_ptAxisXLeft = CPoint{11, 12};
    c.m_ptAxisXRight = CPoint{211, 13};
    c.m_ptAxisYBottom = CPoint{14, 315};
    c.m_ptAxisYTop = CPoint{15, 16};
    c.m_dAxisXLeft = 2.5;
    c.m_dAxisXRight = 250;
    c.m_dAxisYBottom = 0.125;
    c.m_dAxisYTop = 64;
    c.m_bLogX = true;
    c.m_bLogY = true;
    return c;
}

class CalibrationTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        OpenPicture(MakeBmp("plot.bmp", 500, 450, PictureColor));
        ASSERT_EQ(View().m_nViewWidth, 500);
        ASSERT_EQ(View().m_nViewHeight, 450);
        ASSERT_GE(View().height(), 450);
        ASSERT_TRUE(prompts.messages.empty());
    }

    QLineEdit* Value() { return AxisDlg().Item<QLineEdit>(IDC_VALUE); }
    QLineEdit* Position() { return AxisDlg().Item<QLineEdit>(IDC_POSITION); }
    QCheckBox* LogBox() { return AxisDlg().Item<QCheckBox>(IDC_LOG_SCALE); }
    QPushButton* Ok() { return AxisDlg().Item<QPushButton>(IDOK); }
    std::string Prompt() { return AxisDlg().ItemText(IDC_PROMPT); }
    std::string ValueText() { return Value()->text().toStdString(); }

    // Starts the sequence as the third toolbar button does.
    void StartSetup() {
        Frame().ToolBar()->actions().at(2)->trigger();
        ProcessEvents();
    }

    // A click on the picture as a user makes it: the click brings the main window to the front,
    // so whatever the view does with the keyboard focus must hold from there.
    void ClickPicture(int x, int y) {
        Frame().activateWindow();
        QApplication::processEvents();
        Click(x, y);
    }

    // Key strokes go where the keyboard focus is.
    void TypeAtFocus(const std::string& text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QString::fromStdString(text));
    }

    void SetLogBox(bool checked) {
        if (LogBox()->isChecked() != checked) {
            QTest::mouseClick(LogBox(), Qt::LeftButton, Qt::NoModifier,
                              LogBox()->rect().bottomLeft() + QPoint(4, -4));
        }
        ASSERT_EQ(LogBox()->isChecked(), checked);
    }

    // One reference point as the user gives it: a click, the value typed over the selection,
    // optionally the log box, OK.
    void TakePoint(int x, int y, const std::string& value, std::optional<bool> log = {}) {
        ClickPicture(x, y);
        TypeAtFocus(value);
        if (log) {
            SetLogBox(*log);
        }
        ClickButton(AxisDlg(), IDOK);
    }

    // OK clicked without letting the posted commands run: whether the dialog posted the point.
    bool OkPostsThePoint() {
        QTest::mouseClick(Ok(), Qt::LeftButton);
        const bool posted = Frame().Router().HasPosted();
        ProcessEvents();
        return posted;
    }

    // The dialog's window rectangle and the view's client area in screen coordinates.
    QRect DialogRect() { return AxisDlg().frameGeometry(); }
    QPoint ScreenPoint(int x, int y) { return View().mapToGlobal(QPoint(x, y)); }

    void ExpectAtTopRight() {
        const QRect r = DialogRect();
        EXPECT_EQ(QPoint(r.x() + r.width(), r.y()), ScreenPoint(View().width(), 0))
            << "dialog at " << r.x() << "," << r.y() << " size " << r.width() << "x" << r.height();
    }

    void ExpectIdleWithDialogsHidden() {
        EXPECT_EQ(View().m_nMode, kModeIdle);
        EXPECT_TRUE(AxisDlg().isHidden());
        EXPECT_TRUE(ColorDlg().isHidden());
    }
};

// --- the whole sequence ----------------------------------------------------------------

TEST_F(CalibrationTest, FourClicksWithTheirValuesCommitTheCalibration) {
    StartSetup();
    EXPECT_EQ(View().m_nMode, kModeXLeft);
    EXPECT_TRUE(AxisDlg().isVisible());
    EXPECT_EQ(AxisDlg().windowTitle().toStdString(), "座標軸の設定");
    // A pop-up window of its own, owned by the main frame.
    EXPECT_TRUE(AxisDlg().isWindow());
    EXPECT_EQ(AxisDlg().parentWidget(), &Frame());
    EXPECT_EQ(Prompt(), kPromptXLeft);
    EXPECT_EQ(Position()->text().toStdString(), "");
    EXPECT_EQ(ValueText(), "0");
    EXPECT_FALSE(LogBox()->isChecked());
    // First shown: the position is empty, so OK is disabled.
    EXPECT_FALSE(Ok()->isEnabled());
    ExpectAtTopRight();

    // Each step: the click, where the dialog's corner lands (from the click in screen
    // coordinates and the dialog size W x H), the value typed, the prompt that follows.
    struct Step {
        int x, y;
        const char* value;
        const char* prompt;  // while waiting for this point
        int mode;
        QPoint (*corner)(QPoint click, QSize size);
    };
    const Step steps[] = {
        {100, 400, "0", kPromptXLeft, kModeXLeft,
         [](QPoint c, QSize s) { return QPoint(c.x() + 10, c.y() - s.height() - 10); }},
        {300, 380, "10", kPromptXRight, kModeXRight,
         [](QPoint c, QSize s) { return QPoint(c.x() - s.width() - 10, c.y() - s.height() - 10); }},
        {120, 400, "0", kPromptYBottom, kModeYBottom,
         [](QPoint c, QSize s) { return QPoint(c.x() + 10, c.y() - s.height() - 10); }},
        {110, 100, "30", kPromptYTop, kModeYTop,
         [](QPoint c, QSize) { return QPoint(c.x() + 10, c.y() + 10); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.prompt);
        ASSERT_EQ(View().m_nMode, step.mode);
        EXPECT_EQ(Prompt(), step.prompt);
        EXPECT_TRUE(AxisDlg().isVisible());
        const QSize size = DialogRect().size();
        // The guide line drawn by the pointer is not what the click reads.
        MoveMouse(step.x, step.y);
        ClickPicture(step.x, step.y);
        EXPECT_EQ(View().m_ptClick, (CPoint{step.x, step.y}));
        EXPECT_EQ(View().m_clrPicked, PictureColor(step.x, step.y));
        EXPECT_EQ(View().m_nPickedRed, step.x % 256);
        EXPECT_EQ(View().m_nPickedGreen, step.y % 256);
        EXPECT_EQ(View().m_nPickedBlue, 77);
        EXPECT_EQ(Position()->text().toStdString(),
                  "(" + std::to_string(step.x) + "," + std::to_string(step.y) + ")");
        EXPECT_EQ(DialogRect().size(), size);
        EXPECT_EQ(DialogRect().topLeft(), step.corner(ScreenPoint(step.x, step.y), size));
        // The value has the keyboard focus with its whole text selected: typing replaces it.
        EXPECT_EQ(QApplication::focusWidget(), Value());
        EXPECT_EQ(Value()->selectedText(), Value()->text());
        EXPECT_FALSE(Value()->text().isEmpty());
        TypeAtFocus(step.value);
        EXPECT_EQ(ValueText(), step.value);
        EXPECT_TRUE(Ok()->isEnabled());
        ClickButton(AxisDlg(), IDOK);
        EXPECT_EQ(Position()->text().toStdString(), "");
        ExpectAtTopRight();
    }
    ExpectIdleWithDialogsHidden();
    EXPECT_TRUE(prompts.messages.empty());

    AxisCalibration expected;
    expected.m_ptAxisXLeft = CPoint{100, 400};
    expected.m_ptAxisXRight = CPoint{300, 380};
    expected.m_ptAxisYBottom = CPoint{120, 400};
    expected.m_ptAxisYTop = CPoint{110, 100};
    expected.m_dAxisXLeft = 0;
    expected.m_dAxisXRight = 10;
    expected.m_dAxisYBottom = 0;
    expected.m_dAxisYTop = 30;
    EXPECT_EQ(View().m_calibration, expected);
    EXPECT_TRUE(View().IsCalibrationValid());
    const PixelToData transform(View().m_calibration);
    EXPECT_EQ(transform.Map(CPoint{200, 0}).x, 5.0);
    EXPECT_EQ(transform.Map(CPoint{0, 300}).y, 10.0);
    EXPECT_EQ(transform.Map(CPoint{400, 300}).x, 15.0);
}

// --- cancel and restart ----------------------------------------------------------------

TEST_F(CalibrationTest, CancelEscAndCloseBoxAtEveryStepKeepTheCommittedCalibration) {
    const AxisCalibration committed = SomeCommittedCalibration();
    View().m_calibration = committed;
    struct Way {
        const char* name;
        void (*cancel)(CAxisPointDlg&);
    };
    const Way ways[] = {
        {"Cancel button",
         [](CAxisPointDlg& d) {
             QTest::mouseClick(d.Item<QPushButton>(IDCANCEL), Qt::LeftButton);
         }},
        {"Esc", [](CAxisPointDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](CAxisPointDlg& d) { d.close(); }},
    };
    // Points and values that pass the positivity check with the log boxes as offered.
    const int xs[] = {100, 300, 120, 110};
    const int ys[] = {400, 380, 400, 100};
    const char* values[] = {"3", "30", "1", "8"};
    for (const Way& way : ways) {
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(std::string(way.name) + " at step " + std::to_string(step));
            StartSetup();
            for (int i = 0; i < step; ++i) {
                TakePoint(xs[i], ys[i], values[i]);
            }
            ASSERT_EQ(View().m_nMode, step);
            ClickPicture(xs[step], ys[step]);
            TypeAtFocus("5");
            way.cancel(AxisDlg());
            // The cancel is sent, not posted: it has run when the dialog's handling returns.
            EXPECT_EQ(View().m_nMode, kModeIdle);
            EXPECT_FALSE(Frame().Router().HasPosted());
            ProcessEvents();
            ExpectIdleWithDialogsHidden();
            EXPECT_EQ(View().m_calibration, committed);
            // The dialog's own fields are not reset by the cancel.
            EXPECT_EQ(Position()->text().toStdString(),
                      "(" + std::to_string(xs[step]) + "," + std::to_string(ys[step]) + ")");
        }
    }
    EXPECT_TRUE(prompts.messages.empty());

    // The next setup starts at X-left and offers the committed X value and log flag again,
    // while the position still shows the last click of the abandoned run.
    StartSetup();
    EXPECT_EQ(View().m_nMode, kModeXLeft);
    EXPECT_EQ(Prompt(), kPromptXLeft);
    EXPECT_EQ(ValueText(), "2.5");
    EXPECT_TRUE(LogBox()->isChecked());
    EXPECT_EQ(Position()->text().toStdString(), "(110,100)");
    EXPECT_EQ(View().m_calibration, committed);
}

TEST_F(CalibrationTest, SetupDuringASequenceRestartsAtXLeftAndForgetsItsPoints) {
    StartSetup();
    TakePoint(50, 60, "1");
    TakePoint(70, 80, "2");
    // Beside a click near the top, the dialog goes partly above the screen: nothing keeps it on.
    const QSize size = DialogRect().size();
    ClickPicture(90, 100);
    const QPoint click = ScreenPoint(90, 100);
    // (The offscreen platform nudges a window that starts above the screen down by its frame
    // margin, so only x is compared exactly.)
    EXPECT_EQ(DialogRect().x(), click.x() + 10);
    EXPECT_LE(DialogRect().y(), click.y() - size.height() - 10 + 2);
    EXPECT_LT(DialogRect().y(), 0);
    TypeAtFocus("3");
    StartSetup();
    EXPECT_EQ(View().m_nMode, kModeXLeft);
    EXPECT_EQ(Prompt(), kPromptXLeft);
    EXPECT_EQ(ValueText(), "0");  // the committed X-left value, not the 2 of the abandoned run
    EXPECT_TRUE(AxisDlg().isVisible());
    ExpectAtTopRight();

    TakePoint(100, 400, "0");
    TakePoint(300, 380, "10");
    TakePoint(120, 400, "0");
    TakePoint(110, 100, "30");
    ExpectIdleWithDialogsHidden();
    AxisCalibration expected;
    expected.m_ptAxisXLeft = CPoint{100, 400};
    expected.m_ptAxisXRight = CPoint{300, 380};
    expected.m_ptAxisYBottom = CPoint{120, 400};
    expected.m_ptAxisYTop = CPoint{110, 100};
    expected.m_dAxisXRight = 10;
    expected.m_dAxisYTop = 30;
    EXPECT_EQ(View().m_calibration, expected);
}

TEST_F(CalibrationTest, SetupDuringColourPickingLeavesTheColourDialogAndAddsNoColour) {
    View().m_calibration = SomeCommittedCalibration();
    Command(ID_CONVERT);
    ASSERT_EQ(View().m_nMode, kModePickColors);
    ClickPicture(20, 30);
    ASSERT_EQ(ColorDlg().GetCount(), 1);
    StartSetup();
    EXPECT_EQ(View().m_nMode, kModeXLeft);
    EXPECT_TRUE(ColorDlg().isVisible());
    ClickPicture(100, 400);
    EXPECT_EQ(ColorDlg().GetCount(), 1);
    EXPECT_EQ(Position()->text().toStdString(), "(100,400)");
}

// --- what each step offers and takes ---------------------------------------------------

TEST_F(CalibrationTest, LogFlagsAreTakenAtXRightAndYTopOnly) {
    struct Case {
        bool xLeft, xRight, yBottom, yTop;
    };
    const Case cases[] = {
        {true, false, true, false},
        {false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "X " << c.xLeft << "->" << c.xRight << ", Y "
                                        << c.yBottom << "->" << c.yTop);
        StartSetup();
        TakePoint(100, 400, "1", c.xLeft);
        // The box carries over to X-right as it was left.
        EXPECT_EQ(LogBox()->isChecked(), c.xLeft);
        TakePoint(300, 380, "10", c.xRight);
        // Y-bottom offers the committed Y flag; the box then carries over to Y-top.
        EXPECT_EQ(LogBox()->isChecked(), View().m_calibration.m_bLogY);
        TakePoint(120, 400, "1", c.yBottom);
        EXPECT_EQ(LogBox()->isChecked(), c.yBottom);
        TakePoint(110, 100, "100", c.yTop);
        ASSERT_EQ(View().m_nMode, kModeIdle);
        EXPECT_EQ(View().m_calibration.m_bLogX, c.xRight);
        EXPECT_EQ(View().m_calibration.m_bLogY, c.yTop);
    }
    // The second run committed both axes as log: half way between 1 and 10 is 10^0.5, half way
    // between 1 and 100 is 10.
    const PixelToData transform(View().m_calibration);
    EXPECT_DOUBLE_EQ(transform.Map(CPoint{200, 250}).x, std::pow(10.0, 0.5));
    EXPECT_DOUBLE_EQ(transform.Map(CPoint{200, 250}).y, 10.0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(CalibrationTest, ValuesCarryOverAndTheCommittedOnesAreOffered) {
    AxisCalibration committed;
    committed.m_dAxisXLeft = -1.5;
    committed.m_dAxisYBottom = 42.5;
    committed.m_dAxisYTop = 1e-7;
    View().m_calibration = committed;
    StartSetup();
    EXPECT_EQ(ValueText(), "-1.5");
    TakePoint(100, 400, "7");
    EXPECT_EQ(Prompt(), kPromptXRight);
    EXPECT_EQ(ValueText(), "7");  // the value just confirmed
    TakePoint(300, 380, "8");
    EXPECT_EQ(Prompt(), kPromptYBottom);
    EXPECT_EQ(ValueText(), "42.5");  // the committed Y-bottom value
    TakePoint(120, 400, "9");
    EXPECT_EQ(Prompt(), kPromptYTop);
    EXPECT_EQ(ValueText(), "1e-07");  // the committed Y-top value
}

TEST_F(CalibrationTest, AClickAfterTypingRestoresTheValueShownBefore) {
    StartSetup();
    TakePoint(100, 400, "7");
    ClickPicture(300, 380);
    TypeAtFocus("123");
    SetLogBox(true);
    // The second click rewrites every field from the dialog's members.
    ClickPicture(310, 390);
    EXPECT_EQ(ValueText(), "7");
    EXPECT_FALSE(LogBox()->isChecked());
    EXPECT_EQ(Position()->text().toStdString(), "(310,390)");
    EXPECT_EQ(Value()->selectedText().toStdString(), "7");
    // Confirming now takes the restored value at the last click.
    ClickButton(AxisDlg(), IDOK);
    EXPECT_EQ(View().m_nMode, kModeYBottom);
    EXPECT_EQ(View().m_pending.m_dPendXRight, 7.0);
    EXPECT_EQ(View().m_pending.m_ptPendXRight, (CPoint{310, 390}));
}

TEST_F(CalibrationTest, OkWhileIdleOrPickingColoursOnlyMovesTheModeOn) {
    View().m_calibration = SomeCommittedCalibration();
    const AxisCalibration committed = View().m_calibration;
    // The conversion started in the middle of a sequence: colour picking, the axis-point
    // dialog still on screen.
    StartSetup();
    ClickPicture(100, 400);
    TypeAtFocus("4");
    Command(ID_CONVERT);
    ASSERT_EQ(View().m_nMode, kModePickColors);
    ASSERT_TRUE(AxisDlg().isVisible());
    ClickButton(AxisDlg(), IDOK);
    EXPECT_EQ(View().m_nMode, 5);
    ExpectAtTopRight();
    // Mode 5 only records a click: no position text, no colour added.
    ClickPicture(140, 150);
    EXPECT_EQ(View().m_ptClick, (CPoint{140, 150}));
    EXPECT_EQ(View().m_clrPicked, PictureColor(140, 150));
    EXPECT_EQ(Position()->text().toStdString(), "(100,400)");
    EXPECT_EQ(ColorDlg().GetCount(), 0);

    // Converting to the end leaves the view idle with the axis-point dialog still shown.
    Command(ID_CONVERT);
    ASSERT_EQ(View().m_nMode, kModePickColors);
    ClickPicture(20, 30);
    ASSERT_EQ(ColorDlg().GetCount(), 1);
    prompts.fileAnswers.push_back(TempPath("out.txt"));
    Command(ID_CONVERT_RUN);
    ASSERT_EQ(View().m_nMode, kModeIdle);
    ASSERT_TRUE(AxisDlg().isVisible());
    ClickButton(AxisDlg(), IDOK);
    EXPECT_EQ(View().m_nMode, kModeXLeft);
    // The next click is taken as the X-left point.
    ClickPicture(60, 70);
    EXPECT_EQ(Position()->text().toStdString(), "(60,70)");
    EXPECT_EQ(View().m_calibration, committed);
}

// --- the dialog ------------------------------------------------------------------------

TEST_F(CalibrationTest, OkIsEnabledOnlyWithAValueAndAPosition) {
    StartSetup();
    // No position yet: OK stays disabled whatever is typed.
    Value()->setFocus();
    QTest::keyClicks(Value(), "5");
    EXPECT_FALSE(Ok()->isEnabled());
    QTest::keyClick(Value(), Qt::Key_Backspace);
    EXPECT_FALSE(Ok()->isEnabled());
    QTest::keyClicks(Value(), "x");
    EXPECT_FALSE(Ok()->isEnabled());
    // The click fills the position and rewrites the value (x -> 0), which re-evaluates OK.
    ClickPicture(100, 400);
    EXPECT_TRUE(Ok()->isEnabled());
    // Clearing the value disables OK; any character enables it again.
    QTest::keyClick(Value(), Qt::Key_Backspace);
    EXPECT_EQ(ValueText(), "");
    EXPECT_FALSE(Ok()->isEnabled());
    QTest::keyClicks(Value(), "-");
    EXPECT_TRUE(Ok()->isEnabled());
    // The position edit cannot be typed into.
    Position()->setFocus();
    QTest::keyClicks(Position(), "99");
    QTest::keyClick(Position(), Qt::Key_Backspace);
    EXPECT_EQ(Position()->text().toStdString(), "(100,400)");
}

TEST_F(CalibrationTest, LogAxisRefusesValuesOfZeroAndBelow) {
    struct Case {
        const char* text;
        bool log;
        bool accepted;
    };
    const Case cases[] = {
        {"0", true, false},    {"-5", true, false}, {"-0", true, false},
        {"0.001", true, true}, {"0", false, true},  {"-5", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << (c.log ? " log" : " linear"));
        prompts.messages.clear();
        StartSetup();
        ClickPicture(100, 400);
        TypeAtFocus(c.text);
        SetLogBox(c.log);
        EXPECT_EQ(OkPostsThePoint(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(View().m_nMode, kModeXRight);
            EXPECT_EQ(View().m_pending.m_dPendXLeft, std::stod(c.text));
            continue;
        }
        EXPECT_EQ(prompts.messages, std::vector<std::string>{kLogRefusal});
        // Nothing changes: the dialog stays as typed and the sequence waits.
        EXPECT_EQ(View().m_nMode, kModeXLeft);
        EXPECT_TRUE(AxisDlg().isVisible());
        EXPECT_EQ(ValueText(), c.text);
        EXPECT_TRUE(LogBox()->isChecked());
        EXPECT_EQ(Position()->text().toStdString(), "(100,400)");
    }
}

TEST_F(CalibrationTest, AValueThatIsNotANumberIsRefusedAndTheSequenceWaits) {
    struct Case {
        const char* text;
        bool byEnter;  // OK by the Enter key instead of the button
    };
    const Case cases[] = {
        {"abc", false},   {"12abc", true}, {"1,5", false},  {" ", true},
        {"1e999", false}, {"nan", true},   {"-inf", false},
    };
    StartSetup();
    TakePoint(100, 400, "7");
    ASSERT_EQ(View().m_nMode, kModeXRight);
    const PendingCalibration pending = View().m_pending;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prompts.messages.clear();
        ClickPicture(300, 380);
        TypeAtFocus(c.text);
        SetLogBox(true);
        ASSERT_TRUE(Ok()->isEnabled());
        if (c.byEnter) {
            QTest::keyClick(Value(), Qt::Key_Return);
        } else {
            QTest::mouseClick(Ok(), Qt::LeftButton);
        }
        EXPECT_FALSE(Frame().Router().HasPosted());
        ProcessEvents();
        EXPECT_EQ(prompts.messages, std::vector<std::string>{kNotANumber});
        // The focus is back on the value, selected for retyping; nothing else moved.
        EXPECT_EQ(AxisDlg().focusWidget(), Value());
        EXPECT_EQ(Value()->selectedText().toStdString(), c.text);
        EXPECT_EQ(View().m_nMode, kModeXRight);
        EXPECT_EQ(Prompt(), kPromptXRight);
        EXPECT_EQ(AxisDlg().m_dValue, 7.0);
        EXPECT_FALSE(AxisDlg().m_bLogScale);
        EXPECT_EQ(View().m_pending.m_dPendXRight, pending.m_dPendXRight);
    }
    // An empty value cannot reach OK at all: the button is disabled and Enter does nothing.
    prompts.messages.clear();
    ClickPicture(300, 380);
    QTest::keyClick(Value(), Qt::Key_Backspace);
    ASSERT_EQ(ValueText(), "");
    EXPECT_FALSE(OkPostsThePoint());
    QTest::keyClick(Value(), Qt::Key_Return);
    EXPECT_FALSE(Frame().Router().HasPosted());
    ProcessEvents();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(View().m_nMode, kModeXRight);

    // A number then goes through, with the log box as set at this point.
    TypeAtFocus("10");
    SetLogBox(true);
    EXPECT_TRUE(OkPostsThePoint());
    EXPECT_EQ(View().m_nMode, kModeYBottom);
    EXPECT_EQ(View().m_pending.m_dPendXRight, 10.0);
    EXPECT_TRUE(View().m_pending.m_bPendLogX);
}

}  // namespace
}  // namespace ordinaut::test
