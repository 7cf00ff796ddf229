// The Open command: loader choice by extension, the failure message, the title, and what a
// load leaves alone.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "res/StringTable.h"

namespace ordinaut::test {
namespace {

// Checks the Open command: which loader a file name selects, the failure message, the window
// title, and what a load leaves unchanged. SetUp starts the program and opens a blue 30 x 20
// first.bmp, which also records the first file-dialog request. Tests that expect a refusal call
// ExpectFirstPictureKept, which checks that the title, the image size and the picture's first
// pixel still belong to first.bmp.
class OpenCommandTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        // Solid blue at 30 x 20 differs in both size and colour from every other picture these
        // tests open.
        first = MakeBmp("first.bmp", 30, 20, [](int, int) { return RGB(0, 0, 255); });
        OpenPicture(first);
        ASSERT_TRUE(prompts.messages.empty());
    }
    // The current picture, title and image size are those of first.bmp.
    void ExpectFirstPictureKept() {
        EXPECT_EQ(Frame().windowTitle().toStdString(), "first.bmp - Ordinaut");
        EXPECT_EQ(View().m_nImageWidth, 30);
        EXPECT_EQ(View().m_nImageHeight, 20);
        // The assertion stops the helper before GetPixel would be called on a missing picture.
        ASSERT_NE(View().Picture(), nullptr);
        EXPECT_EQ(View().Picture()->GetPixel(0, 0), RGB(0, 0, 255));
    }
    std::string first;
};

TEST_F(OpenCommandTest, TheDialogOffersTheSixFilterEntries) {
    // Nothing has run since SetUp, so the first recorded request is the one made when first.bmp
    // was opened.
    ASSERT_FALSE(prompts.fileRequests.empty());
    const FileDialogRequest& request = prompts.fileRequests[0];
    EXPECT_TRUE(request.openFileDialog);
    EXPECT_EQ(request.defaultExt, "*.jpg");
    EXPECT_TRUE(request.fileName.empty());
    // The filter is a run of display-text | pattern pairs ending in "||". The first entry combines
    // all six extensions; the next five cover one format each.
    EXPECT_EQ(request.filter,
              "画像ﾌｧｲﾙ(*.bmp; *.jpeg; *.jpg; *.png; *.tif; *.wmf) "
              "|*.bmp;*.jpg;*.jpeg;*.png;*.tif;*.wmf|ﾋﾞｯﾄﾏｯﾌﾟ形式 (*.bmp)|*.bmp|JPEG形式 "
              "(*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG形式 (*.png)|*.png|TIFF形式 (*.tif)|*.tif|WMF形式 "
              "(*.wmf)|*.wmf||");
    // Qt's dialog gets the same display texts, with its own pattern lists appended.
    EXPECT_EQ(QtNameFilters("PNG形式 (*.png)|*.png|JPEG形式 (*.jpg;*.jpeg)|*.jpg;*.jpeg||"),
              "PNG形式 (*.png) (*.png);;JPEG形式 (*.jpg;*.jpeg) (*.jpg *.jpeg)");
}

TEST_F(OpenCommandTest, ShowsThePictureAndTakesItsNameAsTitle) {
    ExpectFirstPictureKept();
    // At zoom 100 the 30 x 20 picture fills columns 0..29, so (29, 19) is its last pixel and (30,
    // 19) is background.
    EXPECT_EQ(View().m_nViewWidth, 30);
    EXPECT_EQ(View().Surface().GetPixel(29, 19), RGB(0, 0, 255));
    EXPECT_EQ(View().Surface().GetPixel(30, 19), kBackgroundGrey);
}

TEST_F(OpenCommandTest, ExtensionsSelectTheirLoaderIgnoringCase) {
    struct Case {
        const char* name;
        bool loads;
    };
    // A BMP under each name: only the BMP spellings load it; the other known extensions
    // send it to a loader that refuses it; unknown extensions select no loader.
    const Case cases[] = {{"a.BMP", true},      {"b.Bmp", true},     {"c.png", false},
                          {"PHOTO.JPG", false}, {"g.Jpeg", false},   {"s.tif", false},
                          {"scan.tiff", false}, {"scan.jpe", false}, {"readme", false},
                          {"x.dib", false}};
    for (const Case& c : cases) {
        // The same 8 x 8 grey BMP content is written under each case's name.
        const std::string path = MakeBmp(c.name, 8, 8, [](int, int) { return RGB(9, 9, 9); });
        prompts.messages.clear();
        OpenPicture(path);
        if (c.loads) {
            EXPECT_TRUE(prompts.messages.empty()) << c.name;
            EXPECT_EQ(Frame().windowTitle().toStdString(), std::string(c.name) + " - Ordinaut");
            // Reopens first.bmp so the following failing cases can still expect it to be kept.
            OpenPicture(first);
        } else {
            // Whether the chosen loader refuses the BMP bytes or no loader matches (".tiff",
            // ".jpe", ".dib", no extension), the result is a single kLoadFailed message.
            ASSERT_EQ(prompts.messages.size(), 1u) << c.name;
            EXPECT_EQ(prompts.messages[0], std::string(text::kLoadFailed) + path) << c.name;
            ExpectFirstPictureKept();
        }
    }
}

TEST_F(OpenCommandTest, CancelChangesNothing) {
    // A nullopt answer makes the file dialog return with no path chosen.
    prompts.fileAnswers.push_back(std::nullopt);
    Command(ID_FILE_OPEN);
    EXPECT_TRUE(prompts.messages.empty());
    ExpectFirstPictureKept();
}

TEST_F(OpenCommandTest, MissingAndBrokenFilesGiveTheFailureMessageWithThePath) {
    const std::string missing = TempPath("nothere.bmp");
    const std::string broken = TempPath("broken.bmp");
    // A four-byte file, too short to be a loadable BMP.
    std::ofstream(broken, std::ios::binary) << "BM\x10\x00";
    for (const std::string& path : {missing, broken}) {
        prompts.messages.clear();
        OpenPicture(path);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], "ﾌｧｲﾙの読み込みに失敗しました。\n" + path);
        ExpectFirstPictureKept();
    }
}

TEST_F(OpenCommandTest, FoldersAndPipesUnderPictureNamesAreRefusedWithoutBlocking) {
    for (const char* name : {"pipe.bmp", "pipe.jpg", "pipe.png", "pipe.tif", "pipe.wmf"}) {
        const std::string path = TempPath(name);
        // mkfifo returns 0 on success. The pipe has read/write permission for the owner only and
        // is named with each picture extension in turn.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        prompts.messages.clear();
        OpenPicture(path);  // opening a pipe for reading would wait for a writer forever
        // back() is used because a loader may add its own message before the general one, as the
        // JPEG loader does for a missing file.
        EXPECT_EQ(prompts.messages.back(), text::kLoadFailed + path);
        ExpectFirstPictureKept();
    }
    const std::string folder = TempPath("folder.png");
    // A folder whose name ends in .png must be refused like a file.
    std::filesystem::create_directory(folder);
    OpenPicture(folder);
    EXPECT_EQ(prompts.messages.back(), text::kLoadFailed + folder);
    ExpectFirstPictureKept();
}

TEST_F(OpenCommandTest, ASecondPictureKeepsCalibrationZoomAndPickedColours) {
    // Calibration, zoom, mode and a picked colour are set before the second load; all of them must
    // survive it.
    View().m_calibration.m_ptAxisXRight = CPoint{100, 4};
    View().m_calibration.m_dAxisYTop = 30;
    View().m_nZoom = 200;
    ColorDlg().AddPickedColor(RGB(255, 0, 0));
    View().m_nMode = kModeXRight;
    OpenPicture(MakeBmp("second.bmp", 10, 10, [](int, int) { return kBlack; }));
    EXPECT_EQ(View().m_calibration.m_ptAxisXRight, (CPoint{100, 4}));
    EXPECT_EQ(View().m_calibration.m_dAxisYTop, 30);
    EXPECT_EQ(View().m_nMode, kModeXRight);
    EXPECT_EQ(ColorDlg().GetCount(), 1);
    // The 10 x 10 picture at the kept zoom of 200 displays as 20 wide, so (19, 19) is its last
    // black pixel.
    EXPECT_EQ(View().m_nViewWidth, 20);
    EXPECT_EQ(View().Surface().GetPixel(19, 19), kBlack);
}

TEST_F(OpenCommandTest, WmfGivesABlankPictureAndKeepsTheImageSize) {
    const std::string wmf = TempPath("drawing.wmf");
    // Plain text under a .wmf name, yet the load reports no message.
    std::ofstream(wmf) << "not really a metafile";
    OpenPicture(wmf);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Frame().windowTitle().toStdString(), "drawing.wmf - Ordinaut");
    // The image size stays at first.bmp's 30 x 20, not a size taken from the metafile.
    EXPECT_EQ(View().m_nImageWidth, 30);
    EXPECT_EQ(View().m_nImageHeight, 20);
    // The picture is blank white and as wide as the view widget.
    EXPECT_EQ(View().Surface().GetPixel(0, 0), kWhite);
    EXPECT_EQ(View().Picture()->Width(), View().width());
    // The earlier WMF load left no message, so a missing .wmf must produce exactly one.
    OpenPicture(TempPath("nothere.wmf"));
    EXPECT_EQ(prompts.messages.size(), 1u);
}

}  // namespace
}  // namespace ordinaut::test
