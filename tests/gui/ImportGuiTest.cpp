// JPEG, PNG, TIFF and WMF pictures through the Open command, and the About box.
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "app/CAboutDlg.h"
#include "res/LibraryNotices.h"
#include "res/StringTable.h"

namespace ordinaut::test {
namespace {

// Checks how pictures written by Qt and a TIFF sample open through the Open command, and how the
// About box shows its notices and lays out its controls. SetUp starts the program and opens a
// green 12 x 12 previous.bmp. Every refused or failed load can then be checked with
// ExpectPreviousPictureKept, which compares the title, the width and one pixel against that green
// picture. Failure cases read prompts.messages to see which messages the loaders raised and in
// what order.
class ImportGuiTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        // A plain green picture, so pixel (5, 5) is enough to tell it apart from any red and blue
        // picture loaded later.
        previous = MakeBmp("previous.bmp", 12, 12, [](int, int) { return RGB(0, 128, 0); });
        OpenPicture(previous);
        // Any message here means the baseline load failed, and the later checks would not start
        // from previous.bmp.
        ASSERT_TRUE(prompts.messages.empty());
    }
    void ExpectPreviousPictureKept() {
        EXPECT_EQ(Frame().windowTitle().toStdString(), "previous.bmp - Ordinaut");
        EXPECT_EQ(View().m_nImageWidth, 12);
        EXPECT_EQ(View().Surface().GetPixel(5, 5), RGB(0, 128, 0));
    }
    // A picture written by Qt: left half red, right half blue.
    std::string WriteWithQt(const std::string& name, const char* format) {
        // Pixels with x < 20 are red and the rest blue. At zoom 50 the 40 x 30 picture shows as 20
        // x 15, so displayed columns 0..9 are red and 10..19 are blue.
        QImage image(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                image.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
            }
        }
        const std::string path = TempPath(name);
        // Quality 100 keeps JPEG artefacts small; the PNG/JPEG test still allows 8 levels of error
        // for JPEG.
        EXPECT_TRUE(image.save(QString::fromStdString(path), format, 100));
        return path;
    }
    std::string previous;
};

TEST_F(ImportGuiTest, PngAndJpegOpenUprightAtTheCurrentZoom) {
    // Zoom is set before opening, so the new picture must take it: 40 * 50 / 100 gives the
    // expected view width of 20.
    View().m_nZoom = 50;
    for (const auto& [name, format, tolerance] :
         {std::tuple{"chart.png", "PNG", 0}, std::tuple{"chart.JPG", "JPEG", 8}}) {
        OpenPicture(WriteWithQt(name, format));
        EXPECT_TRUE(prompts.messages.empty()) << name;
        EXPECT_EQ(Frame().windowTitle().toStdString(), std::string(name) + " - Ordinaut");
        EXPECT_EQ(View().m_nImageWidth, 40);
        EXPECT_EQ(View().m_nImageHeight, 30);
        EXPECT_EQ(View().m_nViewWidth, 20);
        // At zoom 50, displayed (2, 2) maps to picture column 4 (red), and displayed (17, 12) maps
        // to column 34 (blue).
        const COLORREF left = View().Surface().GetPixel(2, 2);
        const COLORREF right = View().Surface().GetPixel(17, 12);
        EXPECT_NEAR(GetRValue(left), 255, tolerance) << name;
        EXPECT_NEAR(GetBValue(right), 255, tolerance) << name;
        EXPECT_NEAR(GetRValue(right), 0, tolerance) << name;
        // Column 20 is the first one past the displayed width of 20, so it must be background.
        EXPECT_EQ(View().Surface().GetPixel(20, 2), kBackgroundGrey);
    }
}

TEST_F(ImportGuiTest, TiffSampleOpensWithItsSize) {
    const std::filesystem::path tiff =
        std::filesystem::path(ORDINAUT_TESTDATA_DIR) / "tiff/pillow/hopper.tif";
    // The sample comes from an external test-data tree, so the test is skipped, not failed, when
    // that tree is absent.
    if (!std::filesystem::exists(tiff)) {
        GTEST_SKIP() << "conformance suites not present";
    }
    const std::string copy = TempPath("hopper.tif");
    // Opened from the temporary folder, like every other picture in these tests.
    std::filesystem::copy_file(tiff, copy);
    OpenPicture(copy);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(View().m_nImageWidth, 128);
    EXPECT_EQ(View().m_nImageHeight, 128);
}

TEST_F(ImportGuiTest, AFileInAnotherFormatIsRefusedByItsNameAlone) {
    const std::string pngAsBmp = TempPath("chart.bmp");
    // Each copy puts one format's bytes under another format's extension: PNG as .bmp, BMP as
    // .tif, PNG as .jpg. The loader picked by the name must refuse it with exactly one kLoadFailed
    // message.
    std::filesystem::copy_file(WriteWithQt("real.png", "PNG"), pngAsBmp);
    const std::string bmpAsTif = TempPath("scan.tif");
    std::filesystem::copy_file(previous, bmpAsTif);
    const std::string pngAsJpg = TempPath("picture.jpg");
    std::filesystem::copy_file(TempPath("real.png"), pngAsJpg);
    for (const std::string& path : {pngAsBmp, bmpAsTif, pngAsJpg}) {
        // Cleared on every pass so the size check counts only the messages for this path.
        prompts.messages.clear();
        OpenPicture(path);
        ASSERT_EQ(prompts.messages.size(), 1u) << path;
        EXPECT_EQ(prompts.messages[0], text::kLoadFailed + path);
        ExpectPreviousPictureKept();
    }
}

TEST_F(ImportGuiTest, AMissingJpegGivesTheLoadersMessageThenTheGeneralOne) {
    const std::string missing = TempPath("gone.jpeg");
    OpenPicture(missing);
    // A missing .jpeg produces two messages: the JPEG loader's own message comes first, then the
    // general kLoadFailed text with the path.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0], "エラー: " + missing + " が開きません。\n");
    EXPECT_EQ(prompts.messages[1], "ﾌｧｲﾙの読み込みに失敗しました。\n" + missing);
    ExpectPreviousPictureKept();
}

TEST_F(ImportGuiTest, AboutBoxShowsTheNoticesReadOnlyAndChangesNothing) {
    CDialog* shown = nullptr;
    std::string text;
    bool readOnly = false;
    // The queued script gets the dialog that ID_APP_ABOUT opens. It records the dialog and the
    // text of the edit and whether it is read-only, then closes the dialog with Escape so Command
    // can return.
    prompts.modalScripts.push_back([&](CDialog& dialog) {
        shown = &dialog;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "ﾊﾞｰｼﾞｮﾝ情報");
        auto* edit = dialog.Item<QPlainTextEdit>(IDC_ABOUT_TEXT);
        ASSERT_NE(edit, nullptr);
        text = edit->toPlainText().toStdString();
        readOnly = edit->isReadOnly();
        // Typing into it changes nothing.
        edit->setFocus();
        // The typed keys reach the edit, but because it is read-only its text must stay the same.
        QTest::keyClicks(edit, QStringLiteral("xyz"));
        EXPECT_EQ(edit->toPlainText().toStdString(), text);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Snapshot of the picture before the dialog, compared afterwards to show that the About box
    // draws nothing on the view.
    const auto pixels = View().Surface().Pixels();
    Command(ID_APP_ABOUT);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(readOnly);
    const std::string thanks =
        "本ソフトウェアの画像読み込み処理には以下のライブラリを利用させていただきました。\n\n";
    // The text must begin with the thanks line and a blank line before any notice.
    ASSERT_EQ(text.substr(0, thanks.size()), thanks);
    const auto notices = LibraryNoticeEntries();
    std::size_t at = thanks.size();
    // Each notice is taken by value, so the CR LF replacement changes only the copy.
    for (std::string notice : notices) {
        // The edit shows CR LF line ends as plain line breaks.
        for (std::size_t p; (p = notice.find("\r\n")) != std::string::npos;) {
            notice.replace(p, 2, "\n");
        }
        // Only the first 40 characters of each notice are matched, and the search starts where the
        // previous notice was found. The notices must therefore appear in the order
        // LibraryNoticeEntries gives; one that appears earlier than its predecessor is not found.
        const std::size_t found = text.find(notice.substr(0, 40), at);
        ASSERT_NE(found, std::string::npos);
        at = found;
    }
    // The first mentions of the three library names must come in the order JPEG, PNG, TIFF.
    EXPECT_LT(text.find("JPEG"), text.find("PNG"));
    EXPECT_LT(text.find("PNG"), text.find("TIFF"));
    EXPECT_EQ(View().Surface().Pixels(), pixels);
    ExpectPreviousPictureKept();
}

TEST_F(ImportGuiTest, AboutBoxLayoutFollowsItsTemplate) {
    // The dialog is built but not shown; its size and geometry come from the template in dialog
    // units.
    CAboutDlg dialog(&Frame());
    const DialogTemplate& t = dialog.Template();
    // The template's 281 x 227 dialog units, converted by the dialog's own scale.
    EXPECT_EQ(dialog.width(), dialog.DluToPixelsX(281));
    EXPECT_EQ(dialog.height(), dialog.DluToPixelsY(227));
    EXPECT_EQ(dialog.ItemText(IDOK), "OK");
    // The template has four controls; index 1 holds the version text.
    ASSERT_EQ(t.controls.size(), 4u);
    EXPECT_EQ(t.controls[1].text, "Ordinaut Version 1.8");
    // The notice edit sits at 7, 43 dialog units and measures 267 x 177, each converted by axis.
    EXPECT_EQ(dialog.GetDlgItem(IDC_ABOUT_TEXT)->geometry(),
              QRect(dialog.DluToPixelsX(7), dialog.DluToPixelsY(43), dialog.DluToPixelsX(267),
                    dialog.DluToPixelsY(177)));
}

}  // namespace
}  // namespace ordinaut::test
