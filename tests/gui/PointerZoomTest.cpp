// Pointer read-out, guide lines, the blinking axis overlay and the zoom dialog.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "view/CZoomDlg.h"

namespace ordinaut::test {
namespace {

// Checks the view's pointer read-out, the guide lines each mode draws, the blinking axis overlay
// and the zoom dialog. PictureColor builds a picture whose colour changes with position, with one
// red pixel, and ReadOut formats the expected status text. StartWithPicture stops the overlay
// timer so the overlay changes only when a test calls OnTimer. Snapshot and ChangedSince compare
// the view surface pixel by pixel to find what a move, tick or zoom redrew. Zoom queues a script
// for the dialog that ID_ZOOM opens, and ZoomTo uses it to type a value and press OK.
constexpr COLORREF kRed = RGB(255, 0, 0);
// The pen colour of the guide lines in the four axis modes.
constexpr COLORREF kGuide = RGB(150, 0, 150);
// The picture is smaller than the view by more than 50 pixels in each direction (StartWithPicture
// asserts this), so there is a grey area to the right and below.
constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 100;

// Neither white, grey, the guide colour nor red, except the one red pixel at (12, 34).
COLORREF PictureColor(int x, int y) {
    // The one red pixel. Moving the pointer there in picking mode gives a red read-out and red
    // guide lines.
    if (x == 12 && y == 34) {
        return kRed;
    }
    // The red channel stays below 200 and blue is fixed at 60. For example, (150, 7) gives
    // RGB(150, 7, 60).
    return RGB(x % 200, y % 200, 60);
}

COLORREF Inverted(COLORREF color) {
    // XOR with 0xFFFFFF flips each of the three colour bytes. For example, RGB(150, 7, 60) becomes
    // RGB(105, 248, 195).
    return color ^ 0xFFFFFFu;
}

std::string ReadOut(int x, int y, COLORREF color) {
    char text[96];
    // Two spaces separate the position from the colour. For example, ReadOut(12, 34, kRed) gives
    // "Position(12, 34)  RGB(255,0,0)".
    std::snprintf(text, sizeof text, "Position(%d, %d)  RGB(%d,%d,%d)", x, y, GetRValue(color),
                  GetGValue(color), GetBValue(color));
    return text;
}

// A usable calibration inside the 200 x 100 picture.
AxisCalibration UsableCalibration() {
    // The two X points differ in x (20 and 180), the two Y points differ in y (80 and 10), and
    // both value pairs differ. The no-calibration test breaks each of these conditions in turn.
    AxisCalibration calibration;
    calibration.m_ptAxisXLeft = CPoint{20, 90};
    calibration.m_ptAxisXRight = CPoint{180, 85};
    calibration.m_ptAxisYBottom = CPoint{15, 80};
    calibration.m_ptAxisYTop = CPoint{10, 10};
    calibration.m_dAxisXLeft = 0.0;
    calibration.m_dAxisXRight = 10.0;
    calibration.m_dAxisYBottom = 0.0;
    calibration.m_dAxisYTop = 5.0;
    return calibration;
}

class PointerZoomTest : public AppFixture {
  protected:
    // Starts the program with the test picture displayed at zoom 100, in the idle mode, with
    // the overlay timer stopped so that the overlay ticks only when a test calls OnTimer.
    void StartWithPicture(int width = kPictureWidth, int height = kPictureHeight) {
        ASSERT_TRUE(Start());
        // OnDestroy stops the overlay timer, as the next line checks.
        View().OnDestroy();
        ASSERT_FALSE(View().IsOverlayTimerRunning());
        OpenPicture(MakeBmp("picture.bmp", width, height, PictureColor));
        ASSERT_EQ(View().m_nViewWidth, width);
        ASSERT_EQ(View().m_nViewHeight, height);
        ASSERT_GT(View().width(), kPictureWidth + 50);
        ASSERT_GT(View().height(), kPictureHeight + 50);
        // Opening a picture does not reset the mode, so it is set to idle here explicitly.
        View().m_nMode = kModeIdle;
    }

    std::vector<Pixel> Snapshot() { return View().Surface().Pixels(); }
    COLORREF At(int x, int y) { return View().Surface().GetPixel(x, y); }

    // The pixels where the surface differs from `before`, as (x, y).
    std::vector<CPoint> ChangedSince(const std::vector<Pixel>& before) {
        std::vector<CPoint> changed;
        const ClientSurface& surface = View().Surface();
        const std::vector<Pixel>& now = surface.Pixels();
        // Pixels are stored row by row: index i is (i % w, i / w). For example, with w = 500,
        // index 1203 is (203, 2). before must come from the same surface size.
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] != before[i]) {
                const int w = surface.Width();
                changed.push_back(CPoint{static_cast<int>(i % static_cast<std::size_t>(w)),
                                         static_cast<int>(i / static_cast<std::size_t>(w))});
            }
        }
        return changed;
    }

    // Runs the zoom command with a dialog script.
    void Zoom(std::function<void(CZoomDlg&)> script) {
        prompts.modalScripts.push_back([script](CDialog& dialog) {
            // The command must open a CZoomDlg. The script is responsible for closing it, or
            // Command would not return.
            auto* zoom = dynamic_cast<CZoomDlg*>(&dialog);
            ASSERT_NE(zoom, nullptr);
            script(*zoom);
        });
        // The script is queued before the command, so it is waiting when the dialog opens.
        Command(ID_ZOOM);
    }
    // Types a value into the zoom dialog and presses OK.
    void ZoomTo(const std::string& value) {
        Zoom([this, value](CZoomDlg& dialog) {
            TypeText(dialog, IDC_ZOOM_PERCENT, value);
            ClickButton(dialog, IDOK);
            // An accepted value must close the dialog; the value is printed if it stays open.
            EXPECT_FALSE(dialog.isVisible()) << value;
        });
    }
};

// --- read-out ----------------------------------------------------------------------------

TEST_F(PointerZoomTest, ReadOutShowsPositionAndDisplayedColourInEveryMode) {
    StartWithPicture();
    // Every named mode plus the value 5 must show the same read-out.
    for (int mode : {kModeIdle, kModeXLeft, kModeYTop, kModePickColors, 5}) {
        View().m_nMode = mode;
        // At zoom 100 client coordinates equal picture coordinates, so (12, 34) is the red pixel.
        MoveMouse(12, 34);
        EXPECT_EQ(Frame().MessageText(), "Position(12, 34)  RGB(255,0,0)") << "mode " << mode;
        MoveMouse(150, 7);
        EXPECT_EQ(Frame().MessageText(), ReadOut(150, 7, PictureColor(150, 7))) << "mode " << mode;
        EXPECT_EQ(View().m_ptMouse, (CPoint{150, 7}));
    }
}

TEST_F(PointerZoomTest, GreyAreaReadsGreyWithoutRepaintAndKeepsTheLastGuideLines) {
    StartWithPicture();
    for (int mode : {kModeXLeft, kModeYBottom, kModePickColors, 5}) {
        // Each mode starts from a freshly painted picture.
        View().Redraw(true);
        View().m_nMode = mode;
        MoveMouse(50, 20);
        // A mark on the picture that a repaint would remove.
        View().Surface().SetPixel(100, 60, kBlack);
        const std::vector<Pixel> before = Snapshot();
        // x = 200 and y = 100 are the first grey column and row; the other points lie further into
        // the background.
        for (CPoint point : {CPoint{kPictureWidth, 20}, CPoint{300, 20}, CPoint{50, kPictureHeight},
                             CPoint{50, 150}, CPoint{250, 150}}) {
            MoveMouse(point.x, point.y);
            EXPECT_EQ(Frame().MessageText(), ReadOut(point.x, point.y, kBackgroundGrey))
                << "mode " << mode << " at " << point.x << ", " << point.y;
            // Nothing is drawn either, so the guide lines from the move to (50, 20) stay as they
            // were.
            EXPECT_TRUE(ChangedSince(before).empty()) << "mode " << mode;
            EXPECT_EQ(View().m_ptMouse, point);
        }
    }
}

TEST_F(PointerZoomTest, IdleReadOutOnAShowingOverlayLineReportsTheInvertedColour) {
    StartWithPicture();
    View().m_calibration = UsableCalibration();
    const int x = View().m_calibration.m_ptAxisXLeft.x;
    const std::vector<Pixel> before = Snapshot();
    // In the idle mode with a usable calibration, one tick draws the overlay.
    View().OnTimer();
    // A drawn dot of the X-left line.
    int y = -1;
    // The X-left line is dotted, so the first changed pixel in column 20 is a drawn dot.
    for (CPoint p : ChangedSince(before)) {
        if (p.x == x) {
            y = p.y;
            break;
        }
    }
    ASSERT_GE(y, 0);
    MoveMouse(x, y);
    // In the idle mode the read-out takes the colour shown on the surface, which is the inverted
    // picture colour.
    EXPECT_EQ(Frame().MessageText(), ReadOut(x, y, Inverted(PictureColor(x, y))));
    // Outside the idle mode the move repaints first and reads the picture itself.
    View().m_nMode = kModeXLeft;
    // The overlay draws nothing outside the idle mode, as TicksOutsideTheIdleModeDrawNothing
    // shows.
    View().OnTimer();  // dropped
    MoveMouse(x, y);
    EXPECT_EQ(Frame().MessageText(), ReadOut(x, y, PictureColor(x, y)));
}

TEST_F(PointerZoomTest, MovesDraggedOutsideTheViewAreNotTracked) {
    StartWithPicture();
    View().m_nMode = kModeXLeft;
    MoveMouse(40, 30);
    const std::string text = Frame().MessageText();
    const std::vector<Pixel> before = Snapshot();
    // With a button held Qt keeps sending moves to the view when the pointer leaves it.
    for (QPoint outside : {QPoint(-3, 30), QPoint(View().width() + 5, 30), QPoint(40, -1),
                           QPoint(40, View().height())}) {
        // The pointer is outside the view while the left button is reported as held. width() and
        // height() are the first positions past the last pixel.
        QMouseEvent event(QEvent::MouseMove, QPointF(outside), View().mapToGlobal(QPointF(outside)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&View(), &event);
        EXPECT_EQ(Frame().MessageText(), text);
        EXPECT_EQ(View().m_ptMouse, (CPoint{40, 30}));
    }
    // The surface is also untouched: no repaint and no guide line.
    EXPECT_EQ(Snapshot(), before);
}

// --- guide lines -------------------------------------------------------------------------

TEST_F(PointerZoomTest, GuideLinesFollowThePointerPerMode) {
    StartWithPicture();
    View().Redraw(true);
    const std::vector<Pixel> clean = Snapshot();
    struct Case {
        int mode;
        bool vertical;
        bool horizontal;
        COLORREF pen;
        bool repaints;
    };
    // For each mode: whether it draws a vertical line, a horizontal line, its pen colour, and
    // whether a move repaints first. The idle mode neither draws nor repaints.
    const Case cases[] = {
        {kModeIdle, false, false, 0, false},
        {kModeXLeft, true, false, kGuide, true},
        {kModeXRight, true, false, kGuide, true},
        {kModeYBottom, false, true, kGuide, true},
        {kModeYTop, false, true, kGuide, true},
        {kModePickColors, true, true, kRed, true},
        {5, false, false, 0, true},
    };
    const int px = 12;
    const int py = 34;  // the red pixel
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        View().Redraw(true);
        View().m_nMode = c.mode;
        // Leftovers of an earlier move: a stale guide line and a mark.
        for (int y = 0; y < kPictureHeight; ++y) {
            View().Surface().SetPixel(150, y, kGuide);
        }
        View().Surface().SetPixel(100, 60, kBlack);
        // Repainting modes are compared with the clean picture, so removed leftovers do not count
        // as changes. The idle mode is compared with the surface as it is now.
        const std::vector<Pixel> base = c.repaints ? clean : Snapshot();
        MoveMouse(px, py);
        EXPECT_EQ(Frame().MessageText(), ReadOut(px, py, kRed));

        int dots = 0;
        int gaps = 0;
        for (CPoint p : ChangedSince(base)) {
            // Vertical lines lie in column 12 within the picture's rows; horizontal lines lie in
            // row 34 within its columns. Any changed pixel elsewhere fails.
            const bool onVertical = c.vertical && p.x == px && p.y >= 0 && p.y < kPictureHeight;
            const bool onHorizontal = c.horizontal && p.y == py && p.x >= 0 && p.x < kPictureWidth;
            ASSERT_TRUE(onVertical || onHorizontal) << "stray pixel at " << p.x << ", " << p.y;
            const COLORREF now = At(p.x, p.y);
            // The lines are dotted: each changed pixel is either the pen colour (a dot) or white
            // (a gap), and each line has more than 10 of both.
            ASSERT_TRUE(now == c.pen || now == kWhite) << "pixel " << p.x << ", " << p.y;
            (now == c.pen ? dots : gaps) += 1;
        }
        if (c.vertical || c.horizontal) {
            EXPECT_GT(dots, 10);
            EXPECT_GT(gaps, 10);
            // The end points lie on the background just past the picture and stay grey.
            EXPECT_EQ(At(px, kPictureHeight), kBackgroundGrey);
            EXPECT_EQ(At(kPictureWidth, py), kBackgroundGrey);
        } else {
            EXPECT_EQ(dots + gaps, 0);
        }
        // Every other pixel: the repainted picture, or the untouched surface in the idle mode.
        if (!c.repaints) {
            EXPECT_EQ(At(100, 60), kBlack);
            // Without a repaint, both the mark and the stale line stay.
            EXPECT_EQ(At(150, 50), kGuide);
        } else {
            // The repaint has restored the picture under the mark.
            EXPECT_EQ(At(100, 60), PictureColor(100, 60));
        }
    }
}

TEST_F(PointerZoomTest, EachMoveRemovesThePreviousGuideLines) {
    StartWithPicture();
    View().Redraw(true);
    const std::vector<Pixel> clean = Snapshot();
    View().m_nMode = kModePickColors;
    MoveMouse(40, 40);
    MoveMouse(41, 70);
    // Only pixels on the second move's lines differ from the clean picture; the lines at x = 40
    // and y = 40 are gone.
    for (CPoint p : ChangedSince(clean)) {
        EXPECT_TRUE(p.x == 41 || p.y == 70) << p.x << ", " << p.y;
    }
    // The lines take the colour under the pointer, read after the repaint.
    EXPECT_EQ(At(41, 0), PictureColor(41, 70));
}

// --- axis overlay ------------------------------------------------------------------------

TEST_F(PointerZoomTest, OverlayInvertsTheFourAxisLinesAndTwoTicksRestoreThePicture) {
    StartWithPicture();
    const AxisCalibration calibration = UsableCalibration();
    View().m_calibration = calibration;
    const std::vector<Pixel> before = Snapshot();
    View().OnTimer();
    const std::vector<CPoint> changed = ChangedSince(before);
    ASSERT_FALSE(changed.empty());
    std::set<int> columns;
    std::set<int> rows;
    for (CPoint p : changed) {
        // The vertical lines cover only the picture's rows and the horizontal lines only its
        // columns.
        const bool onVertical =
            (p.x == calibration.m_ptAxisXLeft.x || p.x == calibration.m_ptAxisXRight.x) &&
            p.y < kPictureHeight;
        const bool onHorizontal =
            (p.y == calibration.m_ptAxisYBottom.y || p.y == calibration.m_ptAxisYTop.y) &&
            p.x < kPictureWidth;
        ASSERT_TRUE(onVertical || onHorizontal) << "stray pixel at " << p.x << ", " << p.y;
        // Every drawn pixel is the XOR inversion of the picture pixel beneath it.
        EXPECT_EQ(At(p.x, p.y), Inverted(PictureColor(p.x, p.y)));
        (onVertical ? columns : rows).insert(onVertical ? p.x : p.y);
    }
    EXPECT_EQ(columns, (std::set<int>{20, 180}));
    EXPECT_EQ(rows, (std::set<int>{10, 80}));
    // Transparent gaps: on each line some pixels besides the two crossings keep their colour.
    for (int x : columns) {
        const auto count =
            std::count_if(changed.begin(), changed.end(), [x](CPoint p) { return p.x == x; });
        // The bound leaves room for the two crossing pixels and still requires at least one more
        // pixel that kept its colour, a gap in the dotted line.
        EXPECT_LT(count, kPictureHeight - 2) << "column " << x;
    }
    for (int y : rows) {
        const auto count =
            std::count_if(changed.begin(), changed.end(), [y](CPoint p) { return p.y == y; });
        EXPECT_LT(count, kPictureWidth - 2) << "row " << y;
    }
    // A second tick inverts the same pixels again and restores the picture exactly; a third tick
    // draws the same set again.
    View().OnTimer();
    EXPECT_EQ(Snapshot(), before);
    View().OnTimer();
    EXPECT_EQ(ChangedSince(before).size(), changed.size());
}

TEST_F(PointerZoomTest, OverlayDrawsNothingWithoutAUsableCalibration) {
    StartWithPicture();
    AxisCalibration sameX = UsableCalibration();
    // Each case breaks one condition of a usable calibration: equal X columns, equal Y rows, or
    // equal X values. The default-constructed calibration is also included.
    sameX.m_ptAxisXRight.x = sameX.m_ptAxisXLeft.x;
    AxisCalibration sameY = UsableCalibration();
    sameY.m_ptAxisYTop.y = sameY.m_ptAxisYBottom.y;
    AxisCalibration sameXValues = UsableCalibration();
    sameXValues.m_dAxisXRight = sameXValues.m_dAxisXLeft;
    const AxisCalibration cases[] = {AxisCalibration{}, sameX, sameY, sameXValues};
    const std::vector<Pixel> before = Snapshot();
    for (const AxisCalibration& calibration : cases) {
        View().m_calibration = calibration;
        View().OnTimer();
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(PointerZoomTest, TicksOutsideTheIdleModeDrawNothing) {
    StartWithPicture();
    View().m_calibration = UsableCalibration();
    const std::vector<Pixel> before = Snapshot();
    // Every mode other than idle is covered, including 5.
    for (int mode : {kModeXLeft, kModeXRight, kModeYBottom, kModeYTop, kModePickColors, 5}) {
        View().m_nMode = mode;
        View().OnTimer();
        EXPECT_EQ(Snapshot(), before) << "mode " << mode;
    }
}

// --- zoom --------------------------------------------------------------------------------

TEST_F(PointerZoomTest, DisplayedSizeFollowsTheZoomWithTruncation) {
    struct Case {
        int width;
        int height;
        const char* zoom;
        int viewWidth;
        int viewHeight;
    };
    // Displayed size is size × zoom / 100 with the fraction dropped: 333 × 50 / 100 = 166.5 gives
    // 166, 101 at 50 gives 50 and 51 gives 25, and 99 at 1 gives 0.
    const Case cases[] = {
        {333, 10, "50", 166, 5}, {200, 100, "1000", 2000, 1000}, {99, 40, "1", 0, 0},
        {101, 51, "50", 50, 25}, {200, 100, "1", 2, 1},          {200, 100, "100", 200, 100},
    };
    ASSERT_TRUE(Start());
    // The timer is stopped so overlay ticks cannot change the pixels being checked.
    View().OnDestroy();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + c.zoom);
        OpenPicture(
            MakeBmp("zoom" + std::to_string(c.width) + ".bmp", c.width, c.height, PictureColor));
        ZoomTo(c.zoom);
        EXPECT_EQ(View().m_nZoom, std::stoi(c.zoom));
        EXPECT_EQ(View().m_nViewWidth, c.viewWidth);
        EXPECT_EQ(View().m_nViewHeight, c.viewHeight);
        // Convert is enabled only while the displayed width is nonzero, so the 99 × 40 at 1% case
        // disables it.
        EXPECT_EQ(Frame().Router().QueryState(ID_CONVERT).IsEnabled(), c.viewWidth != 0);
        // The picture ends at the displayed size; the background shows beyond it.
        const int lastX = std::min(c.viewWidth, View().width()) - 1;
        const int lastY = std::min(c.viewHeight, View().height()) - 1;
        if (lastX >= 0 && lastY >= 0) {
            EXPECT_NE(At(lastX, lastY), kBackgroundGrey);
        }
        if (c.viewWidth < View().width()) {
            EXPECT_EQ(At(c.viewWidth, 0), kBackgroundGrey);
        }
        if (c.viewHeight < View().height()) {
            EXPECT_EQ(At(0, c.viewHeight), kBackgroundGrey);
        }
    }
}

TEST_F(PointerZoomTest, DialogOpensWithTheCurrentZoomAndTheFocusOnOk) {
    StartWithPicture();
    // Setting 250 first shows that the dialog starts from the current zoom, not from 100.
    ZoomTo("250");
    bool ran = false;
    Zoom([&](CZoomDlg& dialog) {
        ran = true;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "表示倍率の設定");
        EXPECT_EQ(dialog.ItemText(IDC_ZOOM_PERCENT), "250");
        EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDOK));
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_TRUE(ran);
}

TEST_F(PointerZoomTest, RefusedValuesKeepTheDialogOpenAndTheZoomUnchanged) {
    StartWithPicture();
    ZoomTo("200");
    const std::string range = "1 から 1000 までの整数を入力してください。";
    const std::string integer = "整数を入力してください。";
    const std::pair<std::string, std::string> cases[] = {
        {"0", range},  {"1001", range},          {"-5", range}, {"abc", integer}, {"12x", integer},
        {"", integer}, {"99999999999", integer},
    };
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE("typed \"" + typed + "\"");
        const std::vector<Pixel> before = Snapshot();
        prompts.messages.clear();
        bool stayedOpen = false;
        Zoom([&](CZoomDlg& dialog) {
            TypeText(dialog, IDC_ZOOM_PERCENT, typed);
            ClickButton(dialog, IDOK);
            // After a refused value the dialog stays open, the field has the focus, and its text
            // is selected so it can be retyped.
            stayedOpen = dialog.isVisible();
            auto* edit = dialog.Item<QLineEdit>(IDC_ZOOM_PERCENT);
            EXPECT_EQ(dialog.focusWidget(), edit);
            EXPECT_EQ(edit->selectedText().toStdString(), typed);
            ClickButton(dialog, IDCANCEL);
        });
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{message});
        EXPECT_EQ(View().m_nZoom, 200);
        // The zoom of 200 set before the loop stays, so the view is still 400 wide.
        EXPECT_EQ(View().m_nViewWidth, 2 * kPictureWidth);
        EXPECT_EQ(Snapshot(), before);
    }
    // After a refusal the corrected value goes through.
    Zoom([&](CZoomDlg& dialog) {
        TypeText(dialog, IDC_ZOOM_PERCENT, "1001");
        ClickButton(dialog, IDOK);
        TypeText(dialog, IDC_ZOOM_PERCENT, "1000");
        // Enter in the field presses the default button, OK.
        QTest::keyClick(dialog.GetDlgItem(IDC_ZOOM_PERCENT), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(View().m_nZoom, 1000);
}

TEST_F(PointerZoomTest, AcceptingTheUnchangedValueStillClearsAndRedraws) {
    StartWithPicture();
    View().m_nMode = kModeXLeft;
    // In the X-left mode the move draws a vertical guide line at column 30.
    MoveMouse(30, 30);                            // a guide line on the picture
    View().Surface().SetPixel(400, 300, kBlack);  // a mark on the background
    Zoom([&](CZoomDlg& dialog) {
        EXPECT_EQ(dialog.ItemText(IDC_ZOOM_PERCENT), "100");
        ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(View().m_nZoom, 100);
    EXPECT_EQ(View().m_nMode, kModeXLeft);
    // OK with the same value still clears and repaints: the guide line and the background mark are
    // both gone.
    EXPECT_EQ(At(30, 0), PictureColor(30, 0));
    EXPECT_EQ(At(400, 300), kBackgroundGrey);
}

TEST_F(PointerZoomTest, CancellingInAnyWayChangesNothing) {
    StartWithPicture();
    View().Surface().SetPixel(30, 30, kBlack);
    const std::vector<Pixel> before = Snapshot();
    // Three ways to close the dialog: the Cancel button, Escape, and close(). Each must give
    // IDCANCEL and leave the typed 300 unused.
    const std::function<void(CZoomDlg&)> ways[] = {
        [this](CZoomDlg& dialog) { ClickButton(dialog, IDCANCEL); },
        [](CZoomDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](CZoomDlg& dialog) { dialog.close(); },
    };
    for (const auto& cancel : ways) {
        Zoom([&](CZoomDlg& dialog) {
            TypeText(dialog, IDC_ZOOM_PERCENT, "300");
            cancel(dialog);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), IDCANCEL);
        });
        EXPECT_EQ(View().m_nZoom, 100);
        EXPECT_EQ(View().m_nViewWidth, kPictureWidth);
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PointerZoomTest, ZoomLeavesTheCalibrationAndTheOverlayPositionsAlone) {
    StartWithPicture();
    const AxisCalibration calibration = UsableCalibration();
    View().m_calibration = calibration;
    View().m_nMode = kModeIdle;
    ZoomTo("200");
    // Zoom does not touch the calibration points, which stay in client coordinates.
    EXPECT_EQ(View().m_calibration, calibration);
    EXPECT_EQ(View().m_nViewWidth, 2 * kPictureWidth);
    // The overlay stays at the same client positions, now across the larger picture.
    const std::vector<Pixel> before = Snapshot();
    View().OnTimer();
    std::set<int> columns;
    std::set<int> rows;
    int rightmost = 0;
    for (CPoint p : ChangedSince(before)) {
        if (p.x == 20 || p.x == 180) {
            columns.insert(p.x);
            // At zoom 200 the picture is 400 × 200, so the vertical lines may run down to row 199.
            EXPECT_LT(p.y, 2 * kPictureHeight);
        } else {
            ASSERT_TRUE(p.y == 10 || p.y == 80) << p.x << ", " << p.y;
            rows.insert(p.y);
            EXPECT_LT(p.x, 2 * kPictureWidth);
            rightmost = std::max(rightmost, p.x);
        }
    }
    // The horizontal lines now run across the larger picture.
    EXPECT_GT(rightmost, kPictureWidth);
    EXPECT_EQ(columns, (std::set<int>{20, 180}));
    EXPECT_EQ(rows, (std::set<int>{10, 80}));
}

TEST_F(PointerZoomTest, AVeryWidePictureAtTheLargestZoomGetsItsTrueDisplayedWidth) {
    // The product 2147484 x 1000 does not fit in an int; the displayed width does.
    constexpr int kWide = 2147484;
    ASSERT_TRUE(Start());
    View().OnDestroy();
    OpenPicture(MakeBmp("wide.bmp", kWide, 1, PictureColor));
    ASSERT_EQ(View().m_nViewWidth, kWide);
    ZoomTo("1000");
    EXPECT_EQ(View().m_nViewWidth, 21474840);
    // The 1-pixel height at zoom 1000 displays as 10 rows.
    EXPECT_EQ(View().m_nViewHeight, 10);
    const int lastX = View().width() - 1;
    // Each picture pixel covers 10 client pixels, so client column lastX shows picture column
    // lastX / 10 of the single row.
    EXPECT_EQ(At(lastX, 9), PictureColor(lastX / 10, 0));
    EXPECT_EQ(At(lastX, 10), kBackgroundGrey);
    EXPECT_TRUE(Frame().Router().QueryState(ID_CONVERT).IsEnabled());
    // The pointer read-out and the guide lines work across it.
    View().m_nMode = kModePickColors;
    MoveMouse(lastX, 5);
    EXPECT_EQ(Frame().MessageText(), ReadOut(lastX, 5, PictureColor(lastX / 10, 0)));
    const COLORREF start = At(0, 5);
    // The guide line reaches column 0 as either a white gap or a dot in the pen colour taken under
    // the pointer.
    EXPECT_TRUE(start == kWhite || start == PictureColor(lastX / 10, 0));
}

TEST_F(PointerZoomTest, ZoomWithoutAPictureOnlyClearsAndAppliesToTheNextPicture) {
    ASSERT_TRUE(Start());
    View().OnDestroy();
    View().Surface().SetPixel(5, 5, kBlack);
    // With no picture, zoom only clears the surface to grey and leaves the view width at 0.
    ZoomTo("50");
    EXPECT_EQ(View().m_nZoom, 50);
    EXPECT_EQ(View().m_nViewWidth, 0);
    EXPECT_EQ(At(5, 5), kBackgroundGrey);
    OpenPicture(MakeBmp("later.bmp", kPictureWidth, kPictureHeight, PictureColor));
    // The stored zoom of 50 applies to the next picture: 200 × 100 displays as 100 × 50.
    EXPECT_EQ(View().m_nViewWidth, kPictureWidth / 2);
    EXPECT_EQ(View().m_nViewHeight, kPictureHeight / 2);
}

}  // namespace
}  // namespace ordinaut::test
