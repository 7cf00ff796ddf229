/*
 * Supports the GUI tests: it writes 24-bit BMP fixtures into the fixture's temporary folder, reads
 * files back, starts the application with an 800x600 frame, and drives it with commands and
 * synthetic mouse and key events. Command, Click and ClickButton each end with ProcessEvents, so
 * whatever the action posted has run before the test inspects the view or dialogs. TearDown
 * destroys the application before letting Qt drain its remaining events.
 */
#include "AppFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ordinaut::test {

void WriteBmp24(const std::string& path, int width, int height,
                const std::function<COLORREF(int x, int y)>& color) {
    // Each BMP row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to
    // 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes * height);
    // The 54 bytes are the 14-byte file header plus the 40-byte info header. The vector is
    // zero-filled, so fields not set below, such as compression, stay 0.
    std::vector<unsigned char> bytes(54 + dataSize, 0);
    // BMP header fields are little-endian, low byte first.
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        bytes[at] = v & 0xFF;
        bytes[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    for (int y = 0; y < height; ++y) {
        // The file stores rows bottom-up, so picture row 0 goes to the last row in the file.
        const std::size_t row = 54 + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = color(x, y);
            // Pixels are stored in blue, green, red byte order.
            bytes[row + x * 3] = static_cast<unsigned char>(GetBValue(c));
            bytes[row + x * 3 + 1] = static_cast<unsigned char>(GetGValue(c));
            bytes[row + x * 3 + 2] = static_cast<unsigned char>(GetRValue(c));
        }
    }
    // The stream is a temporary that closes at the end of this statement; a failed write is not
    // reported to the caller.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::error_code error;
    // The error_code overload reports problems without throwing, so a missing path or a directory
    // yields an empty string.
    if (!std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void AppFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
}

void AppFixture::TearDown() {
    // The application is destroyed first, then Qt is allowed to process the events its teardown
    // left queued.
    m_app.reset();
    QApplication::processEvents();
}

bool AppFixture::Start(const QStringList& arguments) {
    m_app = std::make_unique<CAbscissorApp>();
    if (!m_app->InitInstance(arguments)) {
        return false;
    }
    // A fixed client area, so positions in tests mean the same everywhere.
    Frame().resize(800, 600);
    Frame().show();
    QApplication::processEvents();
    return true;
}

std::string AppFixture::TempPath(const std::string& name) const {
    return m_dir.filePath(QString::fromStdString(name)).toStdString();
}

std::string AppFixture::MakeBmp(const std::string& name, int width, int height,
                                const std::function<COLORREF(int x, int y)>& color) {
    const std::string path = TempPath(name);
    WriteBmp24(path, width, height, color);
    return path;
}

void AppFixture::OpenPicture(const std::string& path) {
    // The answer is queued before the command, so the Open command's file prompt finds it waiting.
    prompts.fileAnswers.push_back(path);
    Command(ID_FILE_OPEN);
}

void AppFixture::Command(int id) {
    Frame().SendCommand(id);
    ProcessEvents();
}

void AppFixture::ProcessEvents() {
    // Qt events run first, then the router's posted commands, then Qt events again for whatever
    // delivering those commands queued.
    QApplication::processEvents();
    Frame().Router().DeliverPosted();
    QApplication::processEvents();
}

void AppFixture::Click(int x, int y) {
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    ProcessEvents();
}

void AppFixture::MoveMouse(int x, int y) {
    // A move with no button held, sent straight to the view; no ProcessEvents follows, so posted
    // work stays pending.
    QMouseEvent event(QEvent::MouseMove, QPointF(x, y), View().mapToGlobal(QPointF(x, y)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&View(), &event);
}

void AppFixture::ClickButton(CDialog& dialog, int id) {
    auto* button = dialog.Item<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessEvents();
}

void AppFixture::TypeText(CDialog& dialog, int id, const std::string& text) {
    auto* edit = dialog.Item<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << "no edit " << id;
    // Selecting all lets the typed text replace the old contents. For an empty text, keyClicks
    // types nothing, so Delete removes the selection instead.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    if (text.empty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    }
}

}  // namespace ordinaut::test
