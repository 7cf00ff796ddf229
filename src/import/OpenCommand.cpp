// The Open command of the view and its loaders: a file dialog, a loader chosen by the name's
// extension, and the installation of the decoded picture. A loader decodes the whole file
// into a new bitmap first, so any failure leaves the current picture untouched.
#include <fstream>

#include "app/CAbscissorDoc.h"
#include "import/BmpDecoder.h"
#include "import/JpegDecoder.h"
#include "import/LoaderDispatch.h"
#include "import/PngDecoder.h"
#include "import/TiffDecoder.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"
#include "view/CAbscissorView.h"

namespace ordinaut {

void CAbscissorView::OnFileOpen() {
    FileDialogRequest request;
    request.openFileDialog = true;
    request.defaultExt = text::kOpenDefaultExt;
    request.filter = text::kOpenFilter;
    const std::optional<std::string> path = GetPrompts().FileDialog(request);
    if (!path) {
        return;
    }
    bool loaded = false;
    switch (ChooseLoader(FileExtOf(*path))) {
        case LoaderKind::Jpeg:
            loaded = LoadJpegFile(*path);
            break;
        case LoaderKind::Bmp:
            loaded = LoadBmpFile(*path);
            break;
        case LoaderKind::Png:
            loaded = LoadPngFile(*path);
            break;
        case LoaderKind::Tiff:
            loaded = LoadTiffFile(*path);
            break;
        case LoaderKind::Wmf:
            loaded = LoadWmfFile(*path);
            break;
        case LoaderKind::None:
            break;
    }
    if (!loaded) {
        Message(text::kLoadFailed + *path);
        return;
    }
    m_strPicturePath = *path;
    Redraw(true);
    GetDocument()->SetTitle(FileNameOf(*path));
}

bool CAbscissorView::LoadBmpFile(const std::string& path) {
    CBitmap picture;
    if (!ordinaut::LoadBmpFile(path, picture)) {
        return false;
    }
    // A BMP is drawn into the bitmap in one go; only the background shows meanwhile.
    InstallPicture(std::move(picture), false);
    return true;
}

bool CAbscissorView::LoadJpegFile(const std::string& path) {
    CBitmap picture;
    std::string message;
    if (!ordinaut::LoadJpegFile(path, picture, message)) {
        if (!message.empty()) {
            Message(message);
        }
        return false;
    }
    InstallPicture(std::move(picture), true);
    return true;
}

bool CAbscissorView::LoadPngFile(const std::string& path) {
    CBitmap picture;
    if (!ordinaut::LoadPngFile(path, picture)) {
        return false;
    }
    InstallPicture(std::move(picture), true);
    return true;
}

bool CAbscissorView::LoadTiffFile(const std::string& path) {
    CBitmap picture;
    if (!ordinaut::LoadTiffFile(path, picture)) {
        return false;
    }
    InstallPicture(std::move(picture), true);
    return true;
}

bool CAbscissorView::LoadWmfFile(const std::string& path) {
    // The metafile is not drawn: any file that opens gives a blank (white) picture the size
    // of the client area, and the image size stays as it was.
    std::ifstream file;
    if (IsRegularFile(path)) {
        file.open(path, std::ios::binary);
    }
    if (!file.is_open()) {
        return false;
    }
    auto blank = std::make_unique<CBitmap>();
    blank->Create(width(), height());  // an empty client area leaves the bitmap empty
    m_pBitmap = std::move(blank);
    return true;
}

}  // namespace ordinaut
