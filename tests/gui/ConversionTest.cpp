// The conversion in the window: colour picking into the colour-selection dialog, its list,
// buttons and settings, and the conversion run from the dialog's Convert button to the output
// file, driven with clicks on the picture and on the dialogs and a scripted save dialog.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "res/StringTable.h"

namespace ordinaut::test {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The chart, 60 x 40 on white. Red runs along rows 20-21 left of column 30 and rows 24-26
// from there on. Blue starts at column 11 with two runs per column, rows 29 and 5: only the
// lower one counts.
COLORREF Chart(int x, int y) {
    if (x >= 11 && (y == 29 || y == 5)) {
        return kBlue;
    }
    if (x < 30 ? (y == 20 || y == 21) : (y >= 24 && y <= 26)) {
        return kRed;
    }
    return kWhite;
}

// Where the colours are clicked: on the red and the blue curve, and outside the picture
// (the view's grey background, which matches nothing in the picture).
constexpr CPoint kOnRed{15, 20};
constexpr CPoint kOnBlue{15, 29};
constexpr CPoint kOnBackground{300, 300};

// The calibration the tests click: X 0 at pixel x 10 and 4000000 at x 50, Y 0 at pixel y 30
// and 0.0002 at y 10. So X = (x - 10) * 100000 and Y = (30 - y) * 0.00001.
//
// With the default interval 10 and tolerance 10, red gives the points (0,20) (10,20) (20,20)
// (30,25) (40,25) (50,25) and blue, first met at column 11, (11,29) (21,29) ... (51,29). The
// blocks come in the list's text order: blue, grey, red.
constexpr const char* kExpectedTab =
    "# x\ty for RGB(0,0,255)\r\n"
    "100000\t1E-005\r\n"
    "1.1E+006\t1E-005\r\n"
    "2.1E+006\t1E-005\r\n"
    "3.1E+006\t1E-005\r\n"
    "4.1E+006\t1E-005\r\n"
    "# x\ty for RGB(192,192,192)\r\n"
    "# x\ty for RGB(255,0,0)\r\n"
    "-1E+006\t0.0001\r\n"
    "0\t0.0001\r\n"
    "1E+006\t0.0001\r\n"
    "2E+006\t5E-005\r\n"
    "3E+006\t5E-005\r\n"
    "4E+006\t5E-005\r\n";

constexpr const char* kExpectedComma =
    "# x,y for RGB(0,0,255)\r\n"
    "100000,1E-005\r\n"
    "1.1E+006,1E-005\r\n"
    "2.1E+006,1E-005\r\n"
    "3.1E+006,1E-005\r\n"
    "4.1E+006,1E-005\r\n"
    "# x,y for RGB(192,192,192)\r\n"
    "# x,y for RGB(255,0,0)\r\n"
    "-1E+006,0.0001\r\n"
    "0,0.0001\r\n"
    "1E+006,0.0001\r\n"
    "2E+006,5E-005\r\n"
    "3E+006,5E-005\r\n"
    "4E+006,5E-005\r\n";

// Red alone, traced with interval 20, written with commas.
constexpr const char* kExpectedRedEvery20Comma =
    "# x,y for RGB(255,0,0)\r\n"
    "-1E+006,0.0001\r\n"
    "1E+006,0.0001\r\n"
    "3E+006,5E-005\r\n";

constexpr const char* kExpectedRedTab =
    "# x\ty for RGB(255,0,0)\r\n"
    "-1E+006\t0.0001\r\n"
    "0\t0.0001\r\n"
    "1E+006\t0.0001\r\n"
    "2E+006\t5E-005\r\n"
    "3E+006\t5E-005\r\n"
    "4E+006\t5E-005\r\n";

class ConversionTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        OpenPicture(MakeBmp("scan.old.bmp", 60, 40, Chart));
        ASSERT_EQ(View().m_nViewWidth, 60);
        ASSERT_TRUE(prompts.messages.empty());
        CalibrateByClicks();
        ASSERT_EQ(View().m_nMode, kModeIdle);
        ASSERT_TRUE(prompts.messages.empty());
    }

    // The four-click calibration sequence with typed values.
    void CalibrateByClicks() {
        struct Step {
            CPoint click;
            const char* value;
        };
        const Step steps[] = {
            {{10, 35}, "0"}, {{50, 35}, "4000000"}, {{5, 30}, "0"}, {{5, 10}, "0.0002"}};
        Command(ID_AXIS_SETUP);
        for (const Step& step : steps) {
            Click(step.click.x, step.click.y);
            TypeText(AxisDlg(), IDC_VALUE, step.value);
            ClickButton(AxisDlg(), IDOK);
        }
        const AxisCalibration& c = View().m_calibration;
        EXPECT_EQ(c.m_ptAxisXLeft.x, 10);
        EXPECT_EQ(c.m_ptAxisXRight.x, 50);
        EXPECT_EQ(c.m_ptAxisYBottom.y, 30);
        EXPECT_EQ(c.m_ptAxisYTop.y, 10);
        EXPECT_EQ(c.m_dAxisXRight, 4000000.0);
        EXPECT_EQ(c.m_dAxisYTop, 0.0002);
        EXPECT_FALSE(c.m_bLogX || c.m_bLogY);
    }

    void Pick(CPoint point) { Click(point.x, point.y); }
    // Starts a conversion and picks red, blue and the background, in that order.
    void StartAndPickThree() {
        Command(ID_CONVERT);
        ASSERT_EQ(View().m_nMode, kModePickColors);
        Pick(kOnRed);
        Pick(kOnBlue);
        Pick(kOnBackground);
        ASSERT_EQ(ColorDlg().GetCount(), 3);
    }
    // Presses 変換 with the save dialog answering `answer` (nullopt cancels).
    void Convert(const std::optional<std::string>& answer) {
        prompts.fileAnswers.push_back(answer);
        ClickButton(ColorDlg(), IDOK);
        prompts.fileAnswers.clear();
    }

    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (int i = 0; i < ColorDlg().GetCount(); ++i) {
            texts.push_back(ColorDlg().GetText(i));
        }
        return texts;
    }
    bool ConvertEnabled() { return ColorDlg().GetDlgItem(IDOK)->isEnabled(); }
    bool DeleteEnabled() { return ColorDlg().GetDlgItem(IDC_DELETE)->isEnabled(); }
    QListWidget& List() { return ColorDlg().List(); }
    std::string EditText(int id) { return ColorDlg().ItemText(id); }
    bool CommaChecked() { return ColorDlg().Item<QAbstractButton>(IDC_DELIM_COMMA)->isChecked(); }
    bool TabChecked() { return ColorDlg().Item<QAbstractButton>(IDC_DELIM_TAB)->isChecked(); }
    // Selects a list entry with a click, as the user does.
    void SelectEntry(int index) {
        QListWidget& list = List();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.visualItemRect(list.item(index)).center());
        ProcessEvents();
    }
    // Where the dialog goes on 変換: its right edge on the client area's right edge, its top
    // 50 pixels below the client area's top.
    QPoint ExpectedDialogPlace() {
        const QPoint clientTopRight = View().mapToGlobal(QPoint(View().width(), 0));
        return QPoint(clientTopRight.x() - ColorDlg().frameGeometry().width(),
                      clientTopRight.y() + 50);
    }
    std::vector<std::string> TextFiles() {
        std::vector<std::string> names;
        for (const QString& name : QDir(m_dir.path()).entryList({"*.txt"}, QDir::Files)) {
            names.push_back(name.toStdString());
        }
        return names;
    }

    // Both delimiters, as two conversions in a row: the byte-exact files.
    void ConvertWithBothDelimiters() {
        StartAndPickThree();
        EXPECT_EQ(Texts(),
                  (std::vector<std::string>{"RGB(0,0,255)", "RGB(192,192,192)", "RGB(255,0,0)"}));
        const std::string tab = TempPath("tab.txt");
        Convert(tab);
        EXPECT_EQ(ReadFile(tab), kExpectedTab);

        StartAndPickThree();
        ClickButton(ColorDlg(), IDC_DELIM_COMMA);
        const std::string comma = TempPath("comma.txt");
        Convert(comma);
        EXPECT_EQ(ReadFile(comma), kExpectedComma);
        EXPECT_EQ(prompts.messages,
                  (std::vector<std::string>{text::kConversionDone, text::kConversionDone}));
    }
};

TEST_F(ConversionTest, WritesTheExactFileWithTabAndWithComma) {
    ConvertWithBothDelimiters();
}

// A decimal point that the user's locale makes a comma must not reach the file.
struct CommaDecimalPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(ConversionTest, TheFileIsTheSameUnderADecimalCommaLocale) {
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    bool commaC = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                             "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr &&
            std::string(std::localeconv()->decimal_point) == ",") {
            commaC = true;
            break;
        }
    }
    if (!commaC) {
        std::setlocale(LC_ALL, previousC.c_str());
        std::cout << "[   NOTE   ] no decimal-comma C locale is installed; only the C++ and Qt "
                     "locales use a decimal comma in this run\n";
        RecordProperty("decimal_comma_c_locale", "none installed");
    }
    const std::locale previousCpp =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimalPoint));
    const QLocale previousQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    std::ostringstream cppText;
    cppText << 0.5;
    EXPECT_EQ(cppText.str(), "0,5");
    if (commaC) {
        char cText[16];
        std::snprintf(cText, sizeof cText, "%G", 0.5);
        EXPECT_STREQ(cText, "0,5");
    }
    ConvertWithBothDelimiters();

    QLocale::setDefault(previousQt);
    std::locale::global(previousCpp);
    std::setlocale(LC_ALL, previousC.c_str());
}

TEST_F(ConversionTest, ColoursAreListedInCharacterCodeOrderWithTheColourAsItemData) {
    const COLORREF swatches[] = {RGB(200, 0, 0), RGB(10, 0, 0), RGB(9, 0, 0), kRed};
    OpenPicture(MakeBmp("swatches.bmp", 40, 10, [&](int x, int) { return swatches[x / 10]; }));
    Command(ID_CONVERT);
    for (int i = 0; i < 3; ++i) {
        Pick(CPoint{10 * i + 5, 5});
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"RGB(10,0,0)", "RGB(200,0,0)", "RGB(9,0,0)"}));
    EXPECT_EQ(ColorDlg().GetItemData(0), RGB(10, 0, 0));
    EXPECT_EQ(ColorDlg().GetItemData(1), RGB(200, 0, 0));
    EXPECT_EQ(ColorDlg().GetItemData(2), RGB(9, 0, 0));

    Pick(CPoint{35, 5});
    ASSERT_EQ(ColorDlg().GetText(2), "RGB(255,0,0)");
    EXPECT_EQ(ColorDlg().GetItemData(2), 255u);
    // The same colour twice is listed twice; the dialog does not move with the clicks.
    const QPoint place = ColorDlg().pos();
    Pick(CPoint{35, 5});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"RGB(10,0,0)", "RGB(200,0,0)", "RGB(255,0,0)",
                                                 "RGB(255,0,0)", "RGB(9,0,0)"}));
    EXPECT_EQ(ColorDlg().pos(), place);
}

TEST_F(ConversionTest, ConvertAndDeleteAreEnabledExactlyWhileTheListHasEntries) {
    Command(ID_CONVERT);
    EXPECT_FALSE(ConvertEnabled());
    EXPECT_FALSE(DeleteEnabled());
    Pick(kOnRed);
    Pick(kOnBlue);
    EXPECT_TRUE(ConvertEnabled());
    EXPECT_TRUE(DeleteEnabled());

    // No entry selected: Delete removes nothing.
    ASSERT_TRUE(List().selectedItems().isEmpty());
    ClickButton(ColorDlg(), IDC_DELETE);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"RGB(0,0,255)", "RGB(255,0,0)"}));
    EXPECT_TRUE(ConvertEnabled());
    EXPECT_TRUE(DeleteEnabled());

    SelectEntry(0);
    ClickButton(ColorDlg(), IDC_DELETE);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"RGB(255,0,0)"}));
    EXPECT_TRUE(ConvertEnabled());
    EXPECT_TRUE(DeleteEnabled());
    // The deleted entry took the selection with it: a second Delete removes nothing.
    ClickButton(ColorDlg(), IDC_DELETE);
    EXPECT_EQ(ColorDlg().GetCount(), 1);

    SelectEntry(0);
    ClickButton(ColorDlg(), IDC_DELETE);
    EXPECT_EQ(ColorDlg().GetCount(), 0);
    EXPECT_FALSE(ConvertEnabled());
    EXPECT_FALSE(DeleteEnabled());
}

TEST_F(ConversionTest, ConvertPlacesTheDialogAndASecondConvertEmptiesItsList) {
    ASSERT_FALSE(ColorDlg().isVisible());
    Command(ID_CONVERT);
    EXPECT_TRUE(ColorDlg().isVisible());
    EXPECT_EQ(ColorDlg().pos(), ExpectedDialogPlace());
    EXPECT_EQ(ColorDlg().frameGeometry().right() + 1,
              View().mapToGlobal(QPoint(View().width(), 0)).x());
    EXPECT_EQ(ColorDlg().GetCount(), 0);
    EXPECT_EQ(EditText(IDC_INTERVAL), "10");
    EXPECT_EQ(EditText(IDC_TOLERANCE), "10");
    EXPECT_TRUE(TabChecked());

    Pick(kOnRed);
    Pick(kOnBlue);
    ColorDlg().move(ColorDlg().pos() - QPoint(200, 30));
    Command(ID_CONVERT);
    EXPECT_EQ(View().m_nMode, kModePickColors);
    EXPECT_TRUE(ColorDlg().isVisible());
    EXPECT_EQ(ColorDlg().pos(), ExpectedDialogPlace());
    EXPECT_EQ(ColorDlg().GetCount(), 0);
    EXPECT_FALSE(ConvertEnabled());
    EXPECT_FALSE(DeleteEnabled());
    EXPECT_TRUE(prompts.messages.empty());

    // Cancel ends colour picking and keeps the list.
    Pick(kOnRed);
    ClickButton(ColorDlg(), IDCANCEL);
    EXPECT_EQ(View().m_nMode, kModeIdle);
    EXPECT_FALSE(ColorDlg().isVisible());
    EXPECT_EQ(ColorDlg().GetCount(), 1);
}

TEST_F(ConversionTest, PickingAColourPutsUnconfirmedSettingsBack) {
    Command(ID_CONVERT);
    TypeText(ColorDlg(), IDC_INTERVAL, "77");
    TypeText(ColorDlg(), IDC_TOLERANCE, "5");
    ClickButton(ColorDlg(), IDC_DELIM_COMMA);
    Pick(kOnRed);
    EXPECT_EQ(EditText(IDC_INTERVAL), "10");
    EXPECT_EQ(EditText(IDC_TOLERANCE), "10");
    EXPECT_TRUE(TabChecked());
    EXPECT_FALSE(CommaChecked());

    // A refused interval is not kept either: the next pick shows the last accepted one.
    TypeText(ColorDlg(), IDC_INTERVAL, "0");
    ClickButton(ColorDlg(), IDOK);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(ColorDlg().m_nInterval, 10);
    Pick(kOnBlue);
    EXPECT_EQ(EditText(IDC_INTERVAL), "10");
}

TEST_F(ConversionTest, SettingsOutsideTheirRangesAreRefusedAndStartNoConversion) {
    struct Case {
        const char* interval;
        const char* tolerance;
        const char* refusal;  // null: accepted
        int refusedId;
    };
    const Case cases[] = {
        {"0", "10", "1 から 10000 までの整数を入力してください。", IDC_INTERVAL},
        {"10001", "10", "1 から 10000 までの整数を入力してください。", IDC_INTERVAL},
        {"10", "257", "0 から 256 までの整数を入力してください。", IDC_TOLERANCE},
        {"10", "-1", "0 から 256 までの整数を入力してください。", IDC_TOLERANCE},
        {"2.5", "10", text::kParseInt, IDC_INTERVAL},
        {"10", "", text::kParseInt, IDC_TOLERANCE},
        {"1", "0", nullptr, 0},
        {"10000", "256", nullptr, 0},
    };
    Command(ID_CONVERT);
    Pick(kOnRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interval) + " / " + c.tolerance);
        prompts.messages.clear();
        const std::size_t requests = prompts.fileRequests.size();
        const int interval = ColorDlg().m_nInterval;
        const int tolerance = ColorDlg().m_nTolerance;
        TypeText(ColorDlg(), IDC_INTERVAL, c.interval);
        TypeText(ColorDlg(), IDC_TOLERANCE, c.tolerance);
        Convert(std::nullopt);
        // The run, when it starts, asks for the file; here it is cancelled, which shows the
        // dialog again in colour picking either way.
        EXPECT_EQ(View().m_nMode, kModePickColors);
        EXPECT_TRUE(ColorDlg().isVisible());
        EXPECT_EQ(ColorDlg().GetCount(), 1);
        if (c.refusal != nullptr) {
            EXPECT_EQ(prompts.messages, std::vector<std::string>{c.refusal});
            EXPECT_EQ(prompts.fileRequests.size(), requests);
            EXPECT_EQ(ColorDlg().focusWidget(), ColorDlg().GetDlgItem(c.refusedId));
            EXPECT_EQ(ColorDlg().m_nTolerance, tolerance);
            if (c.refusedId == IDC_INTERVAL) {
                EXPECT_EQ(ColorDlg().m_nInterval, interval);
            }
        } else {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(prompts.fileRequests.size(), requests + 1);
            EXPECT_EQ(ColorDlg().m_nInterval, std::stoi(c.interval));
            EXPECT_EQ(ColorDlg().m_nTolerance, std::stoi(c.tolerance));
        }
    }
}

TEST_F(ConversionTest, CancellingTheSaveDialogReturnsToColourPicking) {
    StartAndPickThree();
    const QPoint place = ColorDlg().pos();
    Convert(std::nullopt);

    ASSERT_EQ(prompts.fileRequests.size(), 2u);  // the Open command's, then the save dialog
    const FileDialogRequest& request = prompts.fileRequests.back();
    EXPECT_FALSE(request.openFileDialog);
    EXPECT_EQ(request.defaultExt, "*.txt");
    EXPECT_EQ(request.fileName, "scan.old");
    EXPECT_EQ(request.filter, "ﾃｷｽﾄ (*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_TRUE(request.overwritePrompt);

    EXPECT_TRUE(TextFiles().empty());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(View().m_nMode, kModePickColors);
    EXPECT_TRUE(ColorDlg().isVisible());
    EXPECT_EQ(ColorDlg().pos(), place);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"RGB(0,0,255)", "RGB(192,192,192)", "RGB(255,0,0)"}));
    EXPECT_TRUE(ConvertEnabled());
    // The marks of the traced colours are gone.
    EXPECT_EQ(View().Surface().GetPixel(0, 20), kRed);
    EXPECT_EQ(View().Surface().GetPixel(50, 25), kRed);

    // Picking goes on, and the next Convert runs.
    Pick(kOnRed);
    EXPECT_EQ(ColorDlg().GetCount(), 4);
    Convert(TempPath("after-cancel.txt"));
    EXPECT_EQ(prompts.messages, std::vector<std::string>{text::kConversionDone});
}

TEST_F(ConversionTest, TheInitialFileNameIsTheTitleWithoutItsLastExtension) {
    struct Case {
        const char* title;
        const char* name;
    };
    const Case cases[] = {{"scan.old.png", "scan.old"}, {"chart", "chart"}};
    Command(ID_CONVERT);
    Pick(kOnRed);
    for (const Case& c : cases) {
        Doc().SetTitle(c.title);
        Convert(std::nullopt);
        ASSERT_FALSE(prompts.fileRequests.empty());
        EXPECT_EQ(prompts.fileRequests.back().fileName, c.name) << c.title;
    }
}

TEST_F(ConversionTest, SettingsAreKeptForTheNextConversion) {
    Command(ID_CONVERT);
    Pick(kOnRed);
    TypeText(ColorDlg(), IDC_INTERVAL, "20");
    TypeText(ColorDlg(), IDC_TOLERANCE, "0");
    ClickButton(ColorDlg(), IDC_DELIM_COMMA);
    const std::string first = TempPath("first.txt");
    Convert(first);
    EXPECT_EQ(ReadFile(first), kExpectedRedEvery20Comma);

    Command(ID_CONVERT);
    EXPECT_EQ(EditText(IDC_INTERVAL), "20");
    EXPECT_EQ(EditText(IDC_TOLERANCE), "0");
    EXPECT_TRUE(CommaChecked());
    EXPECT_EQ(ColorDlg().GetCount(), 0);
    Pick(kOnRed);
    const std::string second = TempPath("second.txt");
    Convert(second);
    EXPECT_EQ(ReadFile(second), kExpectedRedEvery20Comma);
    EXPECT_EQ(prompts.messages,
              (std::vector<std::string>{text::kConversionDone, text::kConversionDone}));
}

TEST_F(ConversionTest, AnUnusableCalibrationIsRefusedAndNothingChanges) {
    struct Case {
        const char* name;
        void (*spoil)(AxisCalibration&);
        const char* message;
    };
    const Case cases[] = {
        {"X points at the same x", [](AxisCalibration& c) { c.m_ptAxisXRight.x = 10; },
         text::kCalibrationUnusable},
        {"equal Y values", [](AxisCalibration& c) { c.m_dAxisYTop = 0; },
         text::kCalibrationUnusable},
        {"log X with a value 0",
         [](AxisCalibration& c) {
             c.m_bLogX = true;
             c.m_dAxisXRight = 100;
         },
         text::kLogValueNotPositiveConvert},
    };
    const AxisCalibration good = View().m_calibration;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From idle: the dialog stays hidden and the view idle.
        prompts.messages.clear();
        View().m_calibration = good;
        c.spoil(View().m_calibration);
        Command(ID_CONVERT);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(View().m_nMode, kModeIdle);
        EXPECT_FALSE(ColorDlg().isVisible());

        // While picking: list, place, buttons and screen stay as they are.
        prompts.messages.clear();
        View().m_calibration = good;
        Command(ID_CONVERT);
        Pick(kOnRed);
        Pick(kOnBlue);
        const QPoint moved = ColorDlg().pos() - QPoint(100, 0);
        ColorDlg().move(moved);
        View().Surface().SetPixel(200, 200, RGB(1, 2, 3));
        c.spoil(View().m_calibration);
        Command(ID_CONVERT);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(View().m_nMode, kModePickColors);
        EXPECT_TRUE(ColorDlg().isVisible());
        EXPECT_EQ(ColorDlg().pos(), moved);
        EXPECT_EQ(ColorDlg().GetCount(), 2);
        EXPECT_TRUE(ConvertEnabled());
        EXPECT_TRUE(DeleteEnabled());
        EXPECT_EQ(View().Surface().GetPixel(200, 200), RGB(1, 2, 3));
        Command(ID_CANCEL_MODE);
    }
}

TEST_F(ConversionTest, CompletionIsReportedBeforeTheViewGoesIdleAndTheLastMarksStay) {
    StartAndPickThree();
    int modeDuringMessage = 0;
    bool dialogShownDuringMessage = true;
    prompts.onMessage = [&](const std::string&) {
        modeDuringMessage = View().m_nMode;
        dialogShownDuringMessage = ColorDlg().isVisible();
    };
    Convert(TempPath("done.txt"));
    prompts.onMessage = nullptr;
    EXPECT_EQ(prompts.messages, std::vector<std::string>{text::kConversionDone});
    EXPECT_EQ(modeDuringMessage, kModePickColors);
    EXPECT_FALSE(dialogShownDuringMessage);
    EXPECT_EQ(View().m_nMode, kModeIdle);
    EXPECT_FALSE(ColorDlg().isVisible());
    EXPECT_EQ(ColorDlg().GetCount(), 3);

    // Red, the last block, left its marks on the examined columns' runs only; blue's marks
    // were wiped by the repaints of the later colours.
    const ClientSurface& surface = View().Surface();
    EXPECT_EQ(surface.GetPixel(0, 20), kBlack);
    EXPECT_EQ(surface.GetPixel(0, 21), kBlack);
    EXPECT_EQ(surface.GetPixel(30, 24), kBlack);
    EXPECT_EQ(surface.GetPixel(50, 26), kBlack);
    EXPECT_EQ(surface.GetPixel(1, 20), kRed);
    EXPECT_EQ(surface.GetPixel(11, 29), kBlue);
    // The picture itself is untouched.
    EXPECT_EQ(View().Picture()->GetPixel(0, 20), kRed);
}

TEST_F(ConversionTest, AnOutputFileThatFailsIsReportedAndNeverCalledFinished) {
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {TempPath("missing/out.txt"), text::kOutputCannotCreate},
        {"/dev/full", text::kOutputWriteFailed},
        // The picture being digitised is never replaced by its own numbers.
        {TempPath("scan.old.bmp"), text::kOutputIsPicture},
    };
    const std::string pictureBytes = ReadFile(TempPath("scan.old.bmp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.path == "/dev/full" && !QFile::exists("/dev/full")) {
            continue;
        }
        prompts.messages.clear();
        Command(ID_CONVERT);
        Pick(kOnRed);
        Convert(c.path);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{c.message + c.path});
        EXPECT_EQ(View().m_nMode, kModePickColors);
        EXPECT_FALSE(ColorDlg().isVisible());
        // The marks stay on the screen.
        EXPECT_EQ(View().Surface().GetPixel(0, 20), kBlack);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(TempPath("missing/out.txt"))));
    EXPECT_EQ(ReadFile(TempPath("scan.old.bmp")), pictureBytes);

    // A second attempt to a good path works.
    prompts.messages.clear();
    Command(ID_CONVERT);
    Pick(kOnRed);
    const std::string good = TempPath("good.txt");
    Convert(good);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{text::kConversionDone});
    EXPECT_EQ(ReadFile(good), kExpectedRedTab);
    EXPECT_EQ(View().m_nMode, kModeIdle);
}

}  // namespace
}  // namespace ordinaut::test
