// The program against hostile files and failing disks, through the window: size bombs get the
// usual load failure, conversions whose output cannot be written are never called finished,
// and no command ever writes to the opened picture file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTest>
#include <fstream>
#include <optional>

#include "AppFixture.h"
#include "SizeBombs.h"
#include "res/StringTable.h"

namespace ordinaut::test {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A 600 x 40 chart: white with a red line along row 20. Traced at interval 1 it gives 600
// points, several kilobytes of output, more than one stream buffer.
COLORREF LongChart(int, int y) {
    return y == 20 ? kRed : kWhite;
}

class HardeningGuiTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        picture = MakeBmp("chart.bmp", 600, 40, LongChart);
        OpenPicture(picture);
        ASSERT_TRUE(prompts.messages.empty());
    }

    // The four-click calibration with typed values over the whole picture: X 0 at the left
    // column and width - 1 at the right one, Y 0 at the bottom row and height - 1 at the top.
    void Calibrate() {
        const int w = View().m_nImageWidth, h = View().m_nImageHeight;
        const struct {
            CPoint click;
            std::string value;
        } steps[] = {{{0, h - 1}, "0"},
                     {{w - 1, h - 1}, std::to_string(w - 1)},
                     {{1, h - 1}, "0"},
                     {{1, 0}, std::to_string(h - 1)}};
        Command(ID_AXIS_SETUP);
        for (const auto& step : steps) {
            Click(step.click.x, step.click.y);
            TypeText(AxisDlg(), IDC_VALUE, step.value);
            ClickButton(AxisDlg(), IDOK);
        }
        ASSERT_TRUE(View().m_calibration.IsCalibrationValid());
        ASSERT_EQ(View().m_nMode, kModeIdle);
    }

    // Starts a conversion, picks the red line, sets interval 1 and presses 変換 with the save
    // dialog answering `path`.
    void ConvertRedTo(const std::string& path) {
        Command(ID_CONVERT);
        ASSERT_EQ(View().m_nMode, kModePickColors);
        Click(100, 20);
        ASSERT_EQ(ColorDlg().GetCount(), 1);
        TypeText(ColorDlg(), IDC_INTERVAL, "1");
        prompts.fileAnswers.push_back(path);
        ClickButton(ColorDlg(), IDOK);
        prompts.fileAnswers.clear();
    }

    std::string picture;
};

TEST_F(HardeningGuiTest, SizeBombsGetTheLoadFailureAndKeepThePicture) {
    for (const SizeBomb& bomb : MakeSizeBombs()) {
        SCOPED_TRACE(bomb.name);
        const std::string path = TempPath(bomb.name + "." + bomb.extension);
        WriteBytes(path, bomb.bytes);
        prompts.messages.clear();
        OpenPicture(path);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{text::kLoadFailed + path});
        EXPECT_EQ(Frame().windowTitle().toStdString(), "chart.bmp - Ordinaut");
        EXPECT_EQ(View().m_nImageWidth, 600);
        ASSERT_NE(View().Picture(), nullptr);
        EXPECT_EQ(View().Picture()->GetPixel(0, 20), kRed);
    }
}

// Raises the soft file-size limit back on destruction; SIGXFSZ is ignored meanwhile so that
// a write past the limit fails with EFBIG instead of killing the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_saved{};
    sighandler_t m_previousHandler = SIG_DFL;
};

struct WriteFailure {
    const char* name;
    const char* message;  // followed by the path
};
void PrintTo(const WriteFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class WriteFailureTest : public HardeningGuiTest,
                         public testing::WithParamInterface<WriteFailure> {};

TEST_P(WriteFailureTest, IsReportedNeverCalledFinishedAndASecondAttemptWorks) {
    const std::string name = GetParam().name;
    Calibrate();
    std::string path;
    std::optional<FileSizeLimit> limit;
    if (name == "ReadOnlyFolder") {
        if (geteuid() == 0) {
            GTEST_SKIP() << "running as root: permission bits do not stop root's writes";
        }
        const std::string folder = TempPath("readonly");
        ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
        path = folder + "/out.txt";
    } else if (name == "PathIsAFolder") {
        path = TempPath("folder.txt");
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    } else {
        // The disk fills after 1000 bytes of the file.
        path = TempPath("full.txt");
        limit.emplace(1000);
    }

    ConvertRedTo(path);
    limit.reset();
    EXPECT_EQ(prompts.messages, std::vector<std::string>{GetParam().message + path});
    EXPECT_EQ(View().m_nMode, kModePickColors);
    EXPECT_FALSE(ColorDlg().isVisible());
    if (name == "DiskFillsDuringTheWrite") {
        EXPECT_LE(QFile(QString::fromStdString(path)).size(), 1000);
    }

    // Still usable: the pointer read-out, a zoom, and a second attempt to a good path.
    MoveMouse(50, 20);
    prompts.messages.clear();
    const std::string good = TempPath("good.txt");
    ConvertRedTo(good);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{text::kConversionDone});
    const std::string written = ReadFile(good);
    EXPECT_EQ(written.substr(0, 26), "# x\ty for RGB(255,0,0)\r\n0\t");
    EXPECT_GT(written.size(), 3000u);
    EXPECT_EQ(View().m_nMode, kModeIdle);
}

INSTANTIATE_TEST_SUITE_P(
    Output, WriteFailureTest,
    testing::Values(WriteFailure{"ReadOnlyFolder", text::kOutputCannotCreate},
                    WriteFailure{"PathIsAFolder", text::kOutputCannotCreate},
                    WriteFailure{"DiskFillsDuringTheWrite", text::kOutputWriteFailed}),
    [](const testing::TestParamInfo<WriteFailure>& param) { return param.param.name; });

// Every format, opened and put through a whole session: the picture file keeps every byte
// and its modification time.
TEST_F(HardeningGuiTest, ASessionNeverWritesToTheOpenedPicture) {
    std::vector<std::string> pictures = {picture};
    for (const char* extension : {"png", "jpg", "tif"}) {
        pictures.push_back(TempPath(std::string("small.") + extension));
        WriteBytes(pictures.back(), MakeSmallPicture(extension));
    }
    for (const std::string& path : pictures) {
        SCOPED_TRACE(path);
        const std::string before = ReadFile(path);
        ASSERT_FALSE(before.empty());
        struct stat statBefore {};
        ASSERT_EQ(stat(path.c_str(), &statBefore), 0);

        prompts.messages.clear();
        OpenPicture(path);
        ASSERT_TRUE(prompts.messages.empty());
        Calibrate();
        prompts.messages.clear();
        // The pick lands on whatever colour the picture has there.
        Command(ID_CONVERT);
        Click(3, 3);
        prompts.fileAnswers.push_back(TempPath("session.txt"));
        ClickButton(ColorDlg(), IDOK);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{text::kConversionDone});
        // Ctrl+S, from the keyboard and as a command.
        Frame().activateWindow();
        QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
        ProcessEvents();
        Command(ID_FILE_SAVE);
        // Printing, to a PDF file, with and without the print dialog.
        prompts.printFile = TempPath("session.pdf");
        Command(ID_FILE_PRINT);
        Command(ID_FILE_PRINT_DIRECT);
        prompts.printFile.clear();
        EXPECT_GT(QFile(QString::fromStdString(TempPath("session.pdf"))).size(), 0);

        EXPECT_EQ(ReadFile(path), before);
        struct stat statAfter {};
        ASSERT_EQ(stat(path.c_str(), &statAfter), 0);
        EXPECT_EQ(statAfter.st_mtim.tv_sec, statBefore.st_mtim.tv_sec);
        EXPECT_EQ(statAfter.st_mtim.tv_nsec, statBefore.st_mtim.tv_nsec);
    }
}

}  // namespace
}  // namespace ordinaut::test
