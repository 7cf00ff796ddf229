// ordinaut-cli in-process: info, render, digitize with its settings, job files, batches,
// usage errors and outputs that fail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "cli/DisplayedPicture.h"
#include "cli/RunCli.h"
#include "platform/CDC.h"
#include "platform/ClientSurface.h"
#include "res/StringTable.h"

namespace ordinaut::cli::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a new, empty folder named by the process id and a counter. The folder listings
// the tests check therefore hold only what that test wrote. The folder is removed after the test.
class CliTest : public testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("ordinaut-cli-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string MakeChart(const std::string& name) {
        WriteBmp(Path(name), kChartWidth, kChartHeight, ChartColour);
        return Path(name);
    }
    // A 21 x 21 picture whose traces are easy to follow by hand: a red row at y = 10, and
    // blue runs at x = 0 (rows 15..17), x = 10 (rows 3..4) and x = 20 (row 20).
    std::string MakeSteps(const std::string& name) {
        WriteBmp(Path(name), 21, 21, [](int x, int y) {
            if ((x == 0 && y >= 15 && y <= 17) || (x == 10 && (y == 3 || y == 4)) ||
                (x == 20 && y == 20)) {
                return kBlue;
            }
            return y == 10 ? kRed : RGB(255, 255, 255);
        });
        return Path(name);
    }
    // The calibration of the steps picture: X = x / 10, Y = (20 - y) / 20 * 0.0001.
    static std::vector<std::string> StepsCalibration() {
        // Worked through: X-left at pixel 0 is 0 and X-right at pixel 20 is 2; Y-bottom at row 20
        // is 0 and Y-top at row 0 is 0.0001. The red row 10 then gives (20 - 10) / 20 * 0.0001 =
        // 5E-005, small enough that the output takes its exponent form.
        return {"--x-left",   "0,20=0", "--x-right", "20,20=2",
                "--y-bottom", "0,20=0", "--y-top",   "0,0=0.0001"};
    }
    // Takes the first list by value and appends the second, so option lists can be built up
    // without changing the shared ones.
    static std::vector<std::string> Concat(std::vector<std::string> a,
                                           const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    fs::path dir;
};

// The two blocks of the steps picture, blue first (its text sorts first).
const char kStepsTab[] =
    "# x\ty for RGB(0,0,255)\r\n0\t2E-005\r\n1\t8.5E-005\r\n2\t0\r\n"
    "# x\ty for RGB(255,0,0)\r\n0\t5E-005\r\n1\t5E-005\r\n2\t5E-005\r\n";
// As the expected text shows, each Y comes from the middle row of a run, rounded down. Blue rows
// 15..17 give row 16 and 2E-005, rows 3..4 give row 3 and 8.5E-005, and row 20 gives 0. Exponents
// have three digits and lines end in CR LF.
const char kStepsComma[] =
    "# x,y for RGB(0,0,255)\r\n0,2E-005\r\n1,8.5E-005\r\n2,0\r\n"
    "# x,y for RGB(255,0,0)\r\n0,5E-005\r\n1,5E-005\r\n2,5E-005\r\n";

// --- info ----------------------------------------------------------------------------------

TEST_F(CliTest, InfoPrintsNameWidthAndHeightOfEachPictureAsTheLoadersReadThem) {
    // Skips rather than fails when the conformance pictures that the golden file lists are absent.
    const std::string testdata = ORDINAUT_TESTDATA_DIR;
    if (!fs::exists(testdata + "/pngsuite")) {
        GTEST_SKIP() << "conformance suites not present";
    }
    std::string golden = ReadBytes(std::string(ORDINAUT_FIXTURE_DIR) + "/cli/info_testdata.golden");
    ASSERT_FALSE(golden.empty());
    std::vector<std::string> arguments = {"info"};
    std::istringstream lines(golden);
    // Each golden line starts with $TESTDATA, nine characters, then the rest of the path and a
    // tab. That part, joined to the real folder, becomes an argument, so the pictures are given in
    // golden-file order.
    for (std::string line; std::getline(lines, line);) {
        arguments.push_back(testdata + line.substr(9, line.find('\t') - 9));  // after $TESTDATA
    }
    // Every $TESTDATA in the expected text is then replaced by the real folder, which turns the
    // golden file into the exact standard output.
    for (std::size_t at; (at = golden.find("$TESTDATA")) != std::string::npos;) {
        golden.replace(at, 9, testdata);
    }
    const CliResult result = RunInProcess(arguments);
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(result.out, golden);
    EXPECT_EQ(result.err, "");
}

// Unreadable pictures are each reported on standard error: a PNG signature followed by junk, a
// metafile, a GIF with only its header, and a missing file. The readable ones are still printed,
// one with an upper-case extension among them, and any failure makes the status kExitFailed.
TEST_F(CliTest, InfoReportsUnreadablePicturesAndGoesOnWithTheOthers) {
    WriteBmp(Path("one.bmp"), 1, 1, [](int, int) { return kRed; });
    WriteBmp(Path("wide.BMP"), 7, 5, [](int, int) { return kBlue; });
    WriteBytes(Path("broken.png"), "\x89PNG\r\n\x1a\n not really");
    WriteBytes(Path("drawing.wmf"), "metafile");
    WriteBytes(Path("photo.gif"), "GIF89a");
    const CliResult result =
        RunInProcess({"info", Path("one.bmp"), Path("broken.png"), Path("missing.jpg"),
                      Path("wide.BMP"), Path("drawing.wmf"), Path("photo.gif")});
    EXPECT_EQ(result.status, kExitFailed);
    EXPECT_EQ(result.out, Path("one.bmp") + "\t1\t1\n" + Path("wide.BMP") + "\t7\t5\n");
    const std::string failed = std::string("ﾌｧｲﾙの読み込みに失敗しました。");
    for (const char* name : {"broken.png", "missing.jpg", "drawing.wmf", "photo.gif"}) {
        EXPECT_NE(result.err.find("ordinaut-cli: " + Path(name) + ": " + failed), std::string::npos)
            << name << "\n"
            << result.err;
    }
    // For the missing file, the message also carries the system's own reason.
    EXPECT_NE(result.err.find("(No such file or directory)"), std::string::npos);
}

// --- render --------------------------------------------------------------------------------

TEST_F(CliTest, RenderWritesThePictureAsDisplayedAtTheZoom) {
    // Every pixel its own colour, so that any misplaced pixel shows.
    auto colour = [](int x, int y) { return RGB(40 * x + 15, 50 * y + 7, 200 - 9 * x * y); };
    // The same colours also go into an in-memory bitmap, so the uneven zooms can be predicted by
    // drawing it the way the view does.
    WriteBmp(Path("grid.bmp"), 6, 4, colour);
    CBitmap grid;
    grid.Create(6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            grid.SetPixelV(x, y, colour(x, y));
        }
    }
    struct Case {
        int zoom;
        int width;
        int height;
        // The expected displayed colour at (x, y).
        std::function<COLORREF(int, int)> expected;
    };
    // The displayed size is the picture size times zoom / 100, truncated. 6 x 4 at zoom 150 gives
    // 9 x 6; at zoom 33 it gives 1.98 x 1.32, so 1 x 1.
    const Case cases[] = {
        {100, 6, 4, colour},
        // Enlarging repeats each pixel.
        {200, 12, 8, [&](int x, int y) { return colour(x / 2, y / 2); }},
        // Shrinking combines each 2 x 2 block by bitwise AND.
        {50, 3, 2,
         [&](int x, int y) {
             // Worked example: displayed (0, 0) at zoom 50 is the AND of picture pixels (0, 0),
             // (1, 0), (0, 1) and (1, 1).
             return colour(2 * x, 2 * y) & colour(2 * x + 1, 2 * y) & colour(2 * x, 2 * y + 1) &
                    colour(2 * x + 1, 2 * y + 1);
         }},
        // Uneven factors: as the view's drawing context draws the picture (9 x 6).
        {150, 9, 6,
         [&](int x, int y) {
             // A fresh surface is drawn for every pixel asked for; the expected value comes from
             // the same StretchBlt call rather than from a formula.
             ClientSurface surface(9, 6);
             CDC(surface).StretchBlt(grid, 6, 4, 9, 6);
             return surface.GetPixel(x, y);
         }},
        // 6 x 4 at zoom 33 is 1 x 1 (truncated).
        {33, 1, 1,
         [&](int x, int y) {
             ClientSurface surface(1, 1);
             CDC(surface).StretchBlt(grid, 6, 4, 1, 1);
             return surface.GetPixel(x, y);
         }},
    };
    for (const Case& c : cases) {
        const std::string out = Path("grid-" + std::to_string(c.zoom) + ".png");
        const CliResult result =
            RunInProcess({"render", Path("grid.bmp"), "--zoom", std::to_string(c.zoom), "-o", out});
        ASSERT_EQ(result.status, kExitOk) << result.err;
        // A successful render prints nothing on either stream.
        EXPECT_EQ(result.out + result.err, "");
        const CBitmap png = ReadPng(out);
        ASSERT_EQ(png.Width(), c.width) << c.zoom;
        ASSERT_EQ(png.Height(), c.height) << c.zoom;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(png.GetPixel(x, y), c.expected(x, y))
                    << "zoom " << c.zoom << " at " << x << "," << y;
            }
        }
    }
}

// 3 x 3 at zoom 10 is 0.3 x 0.3, truncated to 0 x 0, which render refuses. The folder listing
// shows that no PNG was left behind.
TEST_F(CliTest, RenderRefusesAnEmptyDisplayedPictureAndWritesNothing) {
    WriteBmp(Path("tiny.bmp"), 3, 3, [](int, int) { return kRed; });
    const CliResult result =
        RunInProcess({"render", Path("tiny.bmp"), "--zoom", "10", "-o", Path("t.png")});
    EXPECT_EQ(result.status, kExitFailed);
    EXPECT_NE(result.err.find("0 x 0"), std::string::npos) << result.err;
    EXPECT_EQ(ListFolder(dir.string()), std::vector<std::string>{"tiny.bmp"});
}

// --- digitize ------------------------------------------------------------------------------

TEST_F(CliTest, DigitizeWritesTheBlocksInColourListOrderWithEitherDelimiter) {
    const std::string steps = MakeSteps("steps.bmp");
    struct Case {
        std::vector<std::string> options;
        const char* expected;
    };
    const Case cases[] = {
        // Red given first: the blocks still come in the list's text order.
        {{"--colour", "255,0,0", "--colour", "0,0,255"}, kStepsTab},
        {{"--colour", "255,0,0", "--colour", "0,0,255", "--delimiter", "tab"}, kStepsTab},
        {{"--colour", "0,0,255", "--colour", "255,0,0", "--delimiter", "comma"}, kStepsComma},
        // Picked from the displayed picture as a click reads it.
        {{"--pick", "5,10", "--pick", "0,16"}, kStepsTab},
        {{"--pick", "5,10", "--colour", "0,0,255", "-o", "-"}, kStepsTab},
    };
    // Tab is the delimiter when none is given. --pick 5,10 lands on the red row and 0,16 on the
    // blue run at x = 0. -o - writes to standard output, just like no -o at all.
    for (const Case& c : cases) {
        const CliResult result =
            RunInProcess(Concat(Concat({"digitize", steps}, StepsCalibration()), c.options));
        EXPECT_EQ(result.status, kExitOk) << result.err;
        EXPECT_EQ(result.out, c.expected) << c.options[0];
        EXPECT_EQ(result.err, "");
    }
    // The same text into a file.
    const CliResult toFile =
        RunInProcess(Concat(Concat({"digitize", steps}, StepsCalibration()),
                            {"--pick", "5,10", "--pick", "0,16", "-o", Path("steps.txt")}));
    // With a file output, standard output stays empty.
    EXPECT_EQ(toFile.status, kExitOk) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(ReadBytes(Path("steps.txt")), kStepsTab);
}

TEST_F(CliTest, DigitizeAppliesIntervalToleranceZoomAndLogAxes) {
    // A red row at y = 10 of a 41 x 21 picture and a near-red pixel row at y = 12.
    WriteBmp(Path("rows.bmp"), 41, 21, [](int, int y) {
        // The near-red row differs from red by 10 in one channel. That is inside the default
        // tolerance of 10 and outside a tolerance of 9.
        return y == 10 ? kRed : y == 12 ? RGB(245, 0, 0) : RGB(255, 255, 255);
    });
    // In the base settings X is logarithmic, from 1 at pixel 0 to 10000 at pixel 40, so X = 10^(x
    // / 10) and column 20 gives 100. Y is linear, 20 at row 0 and 0 at row 20, so Y = 20 - y: the
    // red row gives 10 and the near-red row 8.
    const std::vector<std::string> base = {"digitize",  Path("rows.bmp"), "--x-left",   "0,0=1",
                                           "--x-right", "40,0=10000",     "--y-bottom", "0,20=0",
                                           "--y-top",   "0,0=20",         "--log-x",    "--colour",
                                           "255,0,0"};
    struct Case {
        std::vector<std::string> options;
        const char* expected;
    };
    // Zoom 50 shows 41 x 21 as 20 x 10, so interval 10 takes columns 0 and 10 only. With --log-y
    // from 1 at row 20 to 100 at row 0, the red row 10 lies halfway up and gives 10.
    const Case cases[] = {
        // Interval 20: columns 0, 20, 40; X = 10^(x / 10).
        {{"--interval", "20", "--tolerance", "9"},
         "# x\ty for RGB(255,0,0)\r\n1\t10\r\n100\t10\r\n10000\t10\r\n"},
        // The default tolerance of 10 takes the near-red row below: the lowest run.
        {{"--interval", "20"}, "# x\ty for RGB(255,0,0)\r\n1\t8\r\n100\t8\r\n10000\t8\r\n"},
        // At zoom 50 the picture shows as 20 x 10 and the calibration stays in displayed
        // pixels: the red row is displayed row 4, X = 10^(x / 10) again.
        {{"--interval", "10", "--zoom", "50", "--tolerance", "0"},
         "# x\ty for RGB(255,0,0)\r\n1\t16\r\n10\t16\r\n"},
        // A log Y axis as well.
        {{"--interval", "40", "--tolerance", "0", "--log-y", "--y-bottom", "0,20=1", "--y-top",
          "0,0=100"},
         "# x\ty for RGB(255,0,0)\r\n1\t10\r\n10000\t10\r\n"},
    };
    for (const Case& c : cases) {
        const CliResult result = RunInProcess(Concat(base, c.options));
        EXPECT_EQ(result.status, kExitOk) << result.err;
        EXPECT_EQ(result.out, c.expected) << testing::PrintToString(c.options);
    }
}

TEST_F(CliTest, OverlayMarksTheAcceptedPixelsOfEveryColour) {
    const std::string steps = MakeSteps("steps.bmp");
    const CliResult result =
        RunInProcess(Concat(Concat({"digitize", steps}, StepsCalibration()),
                            {"--colour", "255,0,0", "--colour", "0,0,255", "--zoom", "200",
                             "--overlay", Path("marks.png"), "-o", Path("steps.txt")}));
    ASSERT_EQ(result.status, kExitOk) << result.err;
    const CBitmap overlay = ReadPng(Path("marks.png"));
    // 21 x 21 doubled gives 42 x 42, the displayed size.
    ASSERT_EQ(overlay.Width(), 42);
    ASSERT_EQ(overlay.Height(), 42);
    DisplayedPicture displayed;
    std::string reason;
    ASSERT_TRUE(displayed.Load(steps, reason));
    ASSERT_TRUE(displayed.Show(200, reason));
    // Interval 10 at zoom 200: columns 0, 10, 20, 30 and 40 are taken. Their lowest runs are
    // black, every other pixel is as displayed.
    auto marked = [](int x, int y) {
        if (x % 10 != 0) {
            return false;
        }
        const bool red = y == 20 || y == 21;
        const bool blue = (x == 0 && y >= 30 && y <= 35) ||
                          (x == 20 && (y == 6 || y == 7 || y == 8 || y == 9)) ||
                          (x == 40 && (y == 40 || y == 41));
        return red || blue;
    };
    for (int y = 0; y < 42; ++y) {
        for (int x = 0; x < 42; ++x) {
            // Every pixel is compared, so a mark in a column that was not taken, or a pixel that
            // was changed, fails at its place.
            EXPECT_EQ(overlay.GetPixel(x, y), marked(x, y) ? kBlack : displayed.GetPixel(x, y))
                << x << "," << y;
        }
    }
}

TEST_F(CliTest, ErasingMarksAtOneToOneLeavesTheSurfaceOfAFreshRepaint) {
    // Every colour of the chart, each traced on a surface that still holds the marks of the
    // one before and then erased: the surface must equal the picture drawn anew.
    const std::string chart = MakeChart("chart.bmp");
    // Two copies of the same picture: one is traced and erased, and the other is never touched and
    // stands for the fresh repaint.
    DisplayedPicture displayed;
    DisplayedPicture fresh;
    std::string reason;
    ASSERT_TRUE(displayed.Load(chart, reason));
    ASSERT_TRUE(fresh.Load(chart, reason));
    ASSERT_TRUE(displayed.Show(100, reason));
    ASSERT_TRUE(fresh.Show(100, reason));
    // The list mixes the chart's colours with grey, black and white, and each must give a
    // non-empty trace.
    for (const COLORREF colour :
         {kBlue, kDarkGrey, kRed, kNearRed, RGB(128, 128, 128), kBlack, RGB(255, 255, 255)}) {
        CPointList trace;
        ExtractTrace(displayed.Surface(), displayed.ViewWidth(), displayed.ViewHeight(), colour, 1,
                     40, trace);
        ASSERT_FALSE(trace.empty());
        displayed.EraseMarks(trace);
        // The whole pixel buffers are compared after every colour, so a mark left over shows at
        // that colour, printed in hex.
        ASSERT_EQ(displayed.Surface().Pixels(), fresh.Surface().Pixels()) << std::hex << colour;
    }
}

TEST_F(CliTest, JobFileGivesTheSettingsAndTheCommandLineOverridesThem) {
    const std::string steps = MakeSteps("steps.bmp");
    // Points are given both as X,Y=VALUE text and as objects, and colours both as number arrays
    // and as text. The job alone gives the comma-delimited blocks of the steps picture.
    WriteBytes(Path("job.json"), R"({
        "x-left": "0,20=0", "x-right": {"x": 20, "y": 20, "value": 2},
        "y-bottom": "0,20=0", "y-top": {"x": 0, "y": 0, "value": 0.0001},
        "colour": [[255, 0, 0], "0,0,255"], "delimiter": "comma", "interval": 10,
        "tolerance": 0, "zoom": 100, "log-x": false
    })");
    struct Case {
        std::vector<std::string> options;
        const char* expected;
    };
    // Worked: --x-right 20,0=4 gives the X-right point the value 4 at pixel 20, so X = x / 5 and
    // columns 0, 10 and 20 give 0, 2 and 4, while Y stays as before. Interval 20 takes columns 0
    // and 20 only.
    const Case cases[] = {
        {{}, kStepsComma},
        {{"--delimiter", "tab"}, kStepsTab},
        // A colour on the command line replaces the job's whole colour list.
        {{"--pick", "5,10"}, "# x,y for RGB(255,0,0)\r\n0,5E-005\r\n1,5E-005\r\n2,5E-005\r\n"},
        {{"--interval", "20", "--colour", "255,0,0"},
         "# x,y for RGB(255,0,0)\r\n0,5E-005\r\n2,5E-005\r\n"},
        {{"--x-right", "20,0=4"},
         "# x,y for RGB(0,0,255)\r\n0,2E-005\r\n2,8.5E-005\r\n4,0\r\n"
         "# x,y for RGB(255,0,0)\r\n0,5E-005\r\n2,5E-005\r\n4,5E-005\r\n"},
    };
    for (const Case& c : cases) {
        const CliResult result =
            RunInProcess(Concat({"digitize", steps, "--job", Path("job.json")}, c.options));
        EXPECT_EQ(result.status, kExitOk) << result.err;
        EXPECT_EQ(result.out, c.expected) << testing::PrintToString(c.options);
    }
    // A job's log flag is turned off from the command line.
    WriteBytes(Path("log.json"), R"({"log-x": true, "colour": [[255, 0, 0]], "interval": 20,
        "x-left": "0,20=1", "x-right": "20,20=100", "y-bottom": "0,20=0", "y-top": "0,0=20"})");
    // log.json makes X = 10^(x / 10), from 1 at pixel 0 to 100 at pixel 20, and Y = 20 - y, so the
    // red row gives 10. With --no-log-x the same points are linear: column 10 gives 1 + 99 * 10 /
    // 20 = 50.5.
    EXPECT_EQ(RunInProcess({"digitize", steps, "--job", Path("log.json")}).out,
              "# x\ty for RGB(255,0,0)\r\n1\t10\r\n100\t10\r\n");
    EXPECT_EQ(RunInProcess({"digitize", steps, "--job", Path("log.json"), "--interval", "10"}).out,
              "# x\ty for RGB(255,0,0)\r\n1\t10\r\n10\t10\r\n100\t10\r\n");
    EXPECT_EQ(RunInProcess(
                  {"digitize", steps, "--job", Path("log.json"), "--no-log-x", "--interval", "10"})
                  .out,
              "# x\ty for RGB(255,0,0)\r\n1\t10\r\n50.5\t10\r\n100\t10\r\n");
}

TEST_F(CliTest, BatchWritesEveryGoodPictureAndReportsTheOthers) {
    MakeSteps("a.bmp");
    MakeSteps("c.old.bmp");
    WriteBytes(Path("b.png"), "not a picture at all");
    const std::string out = Path("out");
    const CliResult result = RunInProcess(
        Concat({"digitize", Path("a.bmp"), Path("b.png"), Path("missing.tif"), Path("c.old.bmp"),
                "--output-dir", out, "--colour", "0,0,255", "--colour", "255,0,0"},
               StepsCalibration()));
    EXPECT_EQ(result.status, kExitFailed);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(Path("b.png") + ": "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(Path("missing.tif") + ": "), std::string::npos) << result.err;
    EXPECT_EQ(ListFolder(out), (std::vector<std::string>{"a.txt", "c.old.txt"}));
    EXPECT_EQ(ReadBytes(out + "/a.txt"), kStepsTab);
    EXPECT_EQ(ReadBytes(out + "/c.old.txt"), kStepsTab);
}

// Both pictures are called steps.bmp, so both would write out/steps.txt. The first one is written,
// and the second is refused with a message that names it.
TEST_F(CliTest, BatchRefusesToWriteTwoPicturesIntoOneOutputName) {
    fs::create_directories(dir / "x");
    MakeSteps("steps.bmp");
    MakeSteps("x/steps.bmp");
    const CliResult result =
        RunInProcess(Concat({"digitize", Path("steps.bmp"), Path("x/steps.bmp"), "--output-dir",
                             Path("out"), "--colour", "255,0,0"},
                            StepsCalibration()));
    EXPECT_EQ(result.status, kExitFailed);
    EXPECT_NE(result.err.find(Path("x/steps.bmp") + ": its output steps.txt"), std::string::npos)
        << result.err;
    EXPECT_EQ(ListFolder(Path("out")), std::vector<std::string>{"steps.txt"});
}

// At zoom 50, 21 * 50 / 100 = 10.5 is truncated to 10, so columns run from 0 to 9 and x = 10 is
// outside. The failure leaves no output file.
TEST_F(CliTest, PickPointOutsideTheDisplayedPictureFailsThatPicture) {
    const std::string steps = MakeSteps("steps.bmp");
    // 21 x 21 at zoom 50 shows 10 x 10: (10, 5) is beyond it.
    const CliResult result = RunInProcess(
        Concat({"digitize", steps, "--zoom", "50", "--pick", "10,5", "-o", Path("steps.txt")},
               StepsCalibration()));
    EXPECT_EQ(result.status, kExitFailed);
    EXPECT_NE(result.err.find("pick point 10,5 lies outside the displayed picture (10 x 10"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(ListFolder(dir.string()), std::vector<std::string>{"steps.bmp"});
}

TEST_F(CliTest, AFailedOutputLeavesNoFileBehind) {
    const std::string steps = MakeSteps("steps.bmp");
    fs::create_directories(dir / "taken.txt");  // a folder where the output file should go
    struct Case {
        std::vector<std::string> options;
        std::string failing;
    };
    // Each case makes one output fail: a folder stands at its name, its parent folder is missing,
    // or it names the picture being read. In the third and last cases only the overlay fails.
    const Case cases[] = {
        {{"-o", Path("taken.txt")}, Path("taken.txt")},
        {{"-o", Path("no/such/folder/out.txt")}, Path("no/such/folder/out.txt")},
        {{"-o", Path("fine.txt"), "--overlay", Path("taken.txt")}, Path("taken.txt")},
        // The picture being read is never replaced by an output.
        {{"-o", steps}, steps},
        {{"-o", Path("fine.txt"), "--overlay", steps}, steps},
    };
    const std::string pictureBytes = ReadBytes(steps);
    for (const Case& c : cases) {
        const CliResult result = RunInProcess(Concat(
            Concat({"digitize", steps, "--colour", "255,0,0"}, StepsCalibration()), c.options));
        EXPECT_EQ(result.status, kExitFailed);
        EXPECT_NE(result.err.find("ordinaut-cli: " + c.failing + ": "), std::string::npos)
            << result.err;
    }
    // Only the output that could be written is there (complete), and no temporary file.
    EXPECT_EQ(ListFolder(dir.string()),
              (std::vector<std::string>{"fine.txt", "steps.bmp", "taken.txt"}));
    // The folder standing at taken.txt stays empty, so nothing was written into it either, and the
    // picture keeps its bytes.
    EXPECT_EQ(ListFolder(Path("taken.txt")), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(steps), pictureBytes);
    EXPECT_EQ(ReadBytes(Path("fine.txt")),
              "# x\ty for RGB(255,0,0)\r\n0\t5E-005\r\n1\t5E-005\r\n2\t5E-005\r\n");
}

// The limits are inclusive: zoom 1 and 1000, interval 1 and 10000, and tolerance 0 and 256 must
// all succeed. The values just beyond them are usage errors in the next test.
TEST_F(CliTest, SettingsAtTheEndsOfTheirRangesAreAccepted) {
    WriteBmp(Path("big.bmp"), 100, 100, [](int, int) { return kRed; });
    const std::vector<std::vector<std::string>> cases = {
        {"--zoom", "1"},         {"--zoom", "1000"},   {"--interval", "1"},
        {"--interval", "10000"}, {"--tolerance", "0"}, {"--tolerance", "256"},
    };
    for (const auto& options : cases) {
        const CliResult result = RunInProcess(
            Concat(Concat({"digitize", Path("big.bmp"), "--colour", "255,0,0"}, StepsCalibration()),
                   options));
        EXPECT_EQ(result.status, kExitOk) << options[0] << " " << options[1] << result.err;
    }
}

// --- usage errors --------------------------------------------------------------------------

TEST_F(CliTest, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
    const std::string steps = MakeSteps("steps.bmp");
    WriteBytes(Path("syntax.json"), "{\"zoom\": 100,");
    WriteBytes(Path("unknown.json"), R"({"zoom": 100, "colour-list": []})");
    WriteBytes(Path("type.json"), R"({"interval": "ten"})");
    WriteBytes(Path("range.json"), R"({"tolerance": 300})");
    const std::vector<std::string> calibration = StepsCalibration();
    // A complete command that would succeed. Each case adds one option, and a later option
    // replaces an earlier one, as the calibration cases show, so that option alone decides the
    // error.
    auto digitize = [&](std::vector<std::string> options) {
        return Concat(Concat({"digitize", steps, "--colour", "255,0,0"}, calibration), options);
    };
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Worked: --x-right 0,20=2 puts X-right on the same pixel column as X-left, and --y-top 0,0=0
    // gives Y-top the same value as Y-bottom. --log-y fails because Y-bottom is 0. A job file's
    // syntax error, unknown key, wrong type and out-of-range value are usage errors too.
    const Case cases[] = {
        {{}, "A subcommand is required"},
        {{"scan", steps}, "unknown command \"scan\""},
        {{"info"}, "IMAGE is required"},
        {{"render", steps}, "--output is required"},
        {{"render", steps, "-o", Path("r.png"), "--zoom", "0"}, "zoom must be from 1 to 1000"},
        {{"render", steps, "-o", Path("r.png"), "--zoom", "1001"}, "zoom must be from 1 to 1000"},
        {{"digitize", steps, "--colour", "255,0,0", "--x-left", "0,20=0"}, "--x-right is required"},
        {digitize({"--interval", "0"}), "interval must be from 1 to 10000, not 0"},
        {digitize({"--interval", "10001"}), "interval must be from 1 to 10000, not 10001"},
        {digitize({"--tolerance", "-1"}), "tolerance must be from 0 to 256, not -1"},
        {digitize({"--tolerance", "257"}), "tolerance must be from 0 to 256, not 257"},
        {digitize({"--zoom", "1001"}), "zoom must be from 1 to 1000, not 1001"},
        {digitize({"--interval", "1.5"}), "--interval"},
        {digitize({"--x-left", "0,20"}), "--x-left \"0,20\": expected X,Y=VALUE"},
        {digitize({"--y-top", "0,0=1,5"}), "--y-top \"0,0=1,5\""},
        {digitize({"--colour", "256,0,0"}), "--colour \"256,0,0\""},
        {digitize({"--pick", "3"}), "--pick \"3\""},
        {digitize({"--delimiter", "semicolon"}), "--delimiter"},
        {Concat({"digitize", steps}, calibration), "no colour to trace"},
        // The conversion command's own reasons for an unusable calibration.
        {digitize({"--x-right", "0,20=2"}), text::kCalibrationUnusable},
        {digitize({"--y-top", "0,0=0"}), text::kCalibrationUnusable},
        {digitize({"--log-y"}), text::kLogValueNotPositiveConvert},
        {digitize({steps, "-o", Path("both.txt")}), "several pictures need --output-dir"},
        {digitize({steps}), "several pictures need --output-dir"},
        {digitize({"-o", Path("o.txt"), "--output-dir", Path("d")}), "--output-dir"},
        {digitize({steps, "--output-dir", Path("d"), "--overlay", Path("o.png")}),
         "--overlay takes one picture only"},
        {digitize({"--job", Path("none.json")}),
         "job file " + Path("none.json") + ": cannot be read"},
        {digitize({"--job", Path("syntax.json")}), "job file " + Path("syntax.json") + ": "},
        {digitize({"--job", Path("unknown.json")}), "unknown key \"colour-list\""},
        {digitize({"--job", Path("type.json")}), "\"interval\" must be an integer"},
        {digitize({"--job", Path("range.json")}), "tolerance must be from 0 to 256, not 300"},
    };
    // None of the cases may get as far as writing: the listing after the loop still holds only the
    // job files and the picture.
    for (const Case& c : cases) {
        const CliResult result = RunInProcess(c.arguments);
        EXPECT_EQ(result.status, kExitUsage) << testing::PrintToString(c.arguments);
        EXPECT_EQ(result.err.rfind("ordinaut-cli: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos)
            << testing::PrintToString(c.arguments) << "\n"
            << result.err;
        EXPECT_EQ(result.out, "") << testing::PrintToString(c.arguments);
    }
    // Nothing was written by any of them.
    EXPECT_EQ(ListFolder(dir.string()),
              (std::vector<std::string>{"range.json", "steps.bmp", "syntax.json", "type.json",
                                        "unknown.json"}));
}

// Help and version count as successes, not usage errors: status kExitOk, text on standard output
// and nothing on standard error. The digitize help also names the digitize options.
TEST_F(CliTest, HelpAndVersionGoToStandardOutput) {
    const CliResult version = RunInProcess({"--version"});
    EXPECT_EQ(version.status, kExitOk);
    EXPECT_EQ(version.out, "ordinaut-cli 1.8\n");
    const CliResult help = RunInProcess({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    for (const char* word : {"info", "render", "digitize"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    const CliResult digitizeHelp = RunInProcess({"digitize", "--help"});
    EXPECT_EQ(digitizeHelp.status, kExitOk);
    for (const char* word : {"--x-left", "--pick", "--overlay", "--job", "--output-dir"}) {
        EXPECT_NE(digitizeHelp.out.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(help.err + digitizeHelp.err, "");
}

}  // namespace
}  // namespace ordinaut::cli::test
