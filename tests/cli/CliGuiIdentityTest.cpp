// The same chart digitised through the GUI's real dialogs and through ordinaut-cli gives the
// same file, byte for byte: the zoom dialog, the four-click calibration with typed values and
// log boxes, colour picking by clicks, the colour dialog's settings, and 変換 with a scripted
// save dialog, against one command line with the same points, values and settings.
#include <QAbstractButton>
#include <QTest>

#include "AppFixture.h"
#include "CliTestSupport.h"
#include "cli/DisplayedPicture.h"
#include "cli/RunCli.h"
#include "res/StringTable.h"

namespace ordinaut::test {
namespace {

using cli::test::ChartColour;
using cli::test::kBlue;
using cli::test::kChartHeight;
using cli::test::kChartWidth;
using cli::test::kDarkGrey;
using cli::test::kRed;

struct AxisPoint {
    int x;
    int y;  // picture pixels at zoom 100; both front ends get them scaled to the zoom
    const char* value;
};

struct Case {
    const char* name;
    int zoom;
    bool comma;
    bool logX;
    bool logY;
    int interval;
    int tolerance;
    AxisPoint points[4];  // X-left, X-right, Y-bottom, Y-top
    std::vector<COLORREF> picked;
};

const Case kCases[] = {
    {"zoom100_tab_linear",
     100,
     false,
     false,
     false,
     10,
     10,
     {{10, 90, "0"}, {140, 90, "13"}, {10, 90, "-2.5"}, {10, 10, "8"}},
     {kRed, kBlue}},
    {"zoom50_comma_logY",
     50,
     true,
     false,
     true,
     3,
     0,
     {{10, 90, "0"}, {140, 90, "13"}, {10, 90, "1"}, {10, 10, "1000"}},
     {kBlue, kRed}},
    // Dark grey traced after blue with a tolerance of 30: blue's black marks must be gone,
    // on a picture shown 1:1 and on an enlarged one.
    {"zoom100_comma_three_colours",
     100,
     true,
     false,
     false,
     1,
     30,
     {{10, 90, "0"}, {140, 90, "13"}, {10, 90, "-2.5"}, {10, 10, "8"}},
     {kRed, kDarkGrey, kBlue}},
    {"zoom200_tab_logX_three_colours",
     200,
     false,
     true,
     false,
     1,
     30,
     {{10, 90, "0.1"}, {140, 90, "1e3"}, {10, 90, "0"}, {10, 10, "8"}},
     {kDarkGrey, kRed, kBlue}},
    {"zoom200_comma_logXY",
     200,
     true,
     true,
     true,
     7,
     5,
     {{10, 90, "1"}, {140, 90, "100"}, {10, 90, "0.01"}, {10, 10, "10"}},
     {kRed, kBlue}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CliGuiIdentityTest : public AppFixture, public testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
    }

    // A displayed pixel of exactly this colour, as the user would aim at it.
    static CPoint FindColour(const cli::DisplayedPicture& picture, COLORREF colour) {
        for (int y = 0; y < picture.ViewHeight(); ++y) {
            for (int x = 0; x < picture.ViewWidth(); ++x) {
                if (picture.GetPixel(x, y) == colour) {
                    return CPoint{x, y};
                }
            }
        }
        ADD_FAILURE() << "colour not displayed";
        return CPoint{};
    }

    // One step of the calibration sequence: click, type the value, set the log box, OK.
    void CalibrationStep(CPoint click, const char* value, bool log) {
        Click(click.x, click.y);
        TypeText(AxisDlg(), IDC_VALUE, value);
        auto* box = AxisDlg().Item<QAbstractButton>(IDC_LOG_SCALE);
        ASSERT_NE(box, nullptr);
        if (box->isChecked() != log) {
            // On the box itself: a check box takes clicks on its box and label only, not
            // on the empty rest of its control rectangle.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
            ProcessEvents();
        }
        ASSERT_EQ(box->isChecked(), log);
        ClickButton(AxisDlg(), IDOK);
    }
};

TEST_P(CliGuiIdentityTest, GuiAndCommandLineWriteTheSameFile) {
    const Case& c = GetParam();
    const std::string picture = MakeBmp("chart.bmp", kChartWidth, kChartHeight, ChartColour);
    const std::string guiFile = TempPath("gui.txt");
    const std::string cliFile = TempPath("cli.txt");
    auto scaled = [&](int v) { return v * c.zoom / 100; };

    // Where the curves show at this zoom, found as the user finds them: by looking.
    cli::DisplayedPicture displayed;
    std::string reason;
    ASSERT_TRUE(displayed.Load(picture, reason)) << reason;
    ASSERT_TRUE(displayed.Show(c.zoom, reason)) << reason;
    std::vector<CPoint> picks;
    for (const COLORREF colour : c.picked) {
        picks.push_back(FindColour(displayed, colour));
    }

    // --- the GUI ---
    OpenPicture(picture);
    ASSERT_TRUE(prompts.messages.empty());
    if (c.zoom != 100) {
        prompts.modalScripts.push_back([&](CDialog& dialog) {
            TypeText(dialog, IDC_ZOOM_PERCENT, std::to_string(c.zoom));
            ClickButton(dialog, IDOK);
        });
        Command(ID_ZOOM);
    }
    ASSERT_EQ(View().m_nZoom, c.zoom);
    ASSERT_EQ(View().m_nViewWidth, displayed.ViewWidth());

    Command(ID_AXIS_SETUP);
    // The X log box is taken at the X-right step, the Y box at the last step.
    CalibrationStep({scaled(c.points[0].x), scaled(c.points[0].y)}, c.points[0].value, c.logX);
    CalibrationStep({scaled(c.points[1].x), scaled(c.points[1].y)}, c.points[1].value, c.logX);
    CalibrationStep({scaled(c.points[2].x), scaled(c.points[2].y)}, c.points[2].value, c.logY);
    CalibrationStep({scaled(c.points[3].x), scaled(c.points[3].y)}, c.points[3].value, c.logY);
    ASSERT_EQ(View().m_nMode, kModeIdle);
    ASSERT_TRUE(View().IsCalibrationValid());
    ASSERT_EQ(View().m_calibration.m_bLogX, c.logX);
    ASSERT_EQ(View().m_calibration.m_bLogY, c.logY);

    Command(ID_CONVERT);
    ASSERT_EQ(View().m_nMode, kModePickColors);
    for (const CPoint& pick : picks) {
        Click(pick.x, pick.y);
    }
    ASSERT_EQ(ColorDlg().GetCount(), static_cast<int>(c.picked.size()));
    TypeText(ColorDlg(), IDC_INTERVAL, std::to_string(c.interval));
    TypeText(ColorDlg(), IDC_TOLERANCE, std::to_string(c.tolerance));
    ClickButton(ColorDlg(), c.comma ? IDC_DELIM_COMMA : IDC_DELIM_TAB);
    prompts.fileAnswers.push_back(guiFile);
    ClickButton(ColorDlg(), IDOK);
    ASSERT_EQ(prompts.messages, std::vector<std::string>{text::kConversionDone});

    // --- the command line ---
    static constexpr const char* kPointOptions[4] = {"--x-left", "--x-right", "--y-bottom",
                                                     "--y-top"};
    std::vector<std::string> arguments = {"digitize", picture, "--zoom", std::to_string(c.zoom)};
    for (int i = 0; i < 4; ++i) {
        arguments.push_back(kPointOptions[i]);
        arguments.push_back(std::to_string(scaled(c.points[i].x)) + "," +
                            std::to_string(scaled(c.points[i].y)) + "=" + c.points[i].value);
    }
    if (c.logX) {
        arguments.push_back("--log-x");
    }
    if (c.logY) {
        arguments.push_back("--log-y");
    }
    for (const CPoint& pick : picks) {
        arguments.push_back("--pick");
        arguments.push_back(std::to_string(pick.x) + "," + std::to_string(pick.y));
    }
    for (const std::string& option :
         {std::string("--interval"), std::to_string(c.interval), std::string("--tolerance"),
          std::to_string(c.tolerance), std::string("--delimiter"),
          std::string(c.comma ? "comma" : "tab"), std::string("-o"), cliFile}) {
        arguments.push_back(option);
    }
    const cli::test::CliResult result = cli::test::RunInProcess(arguments);
    ASSERT_EQ(result.status, cli::kExitOk) << result.err;

    const std::string gui = ReadFile(guiFile);
    const std::string cliText = ReadFile(cliFile);
    EXPECT_EQ(cliText, gui);
    // Every colour was found: one header per colour, and points under each.
    std::size_t headers = 0;
    for (std::size_t at = 0; (at = gui.find("# x", at)) != std::string::npos; ++at) {
        ++headers;
    }
    EXPECT_EQ(headers, c.picked.size());
    EXPECT_GT(gui.size(), c.picked.size() * 40) << gui;
    if (c.comma) {
        EXPECT_EQ(gui.find('\t'), std::string::npos);
    } else {
        EXPECT_NE(gui.find("# x\ty for RGB("), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliGuiIdentityTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace ordinaut::test
