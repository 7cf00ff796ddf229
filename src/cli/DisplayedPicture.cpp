#include "cli/DisplayedPicture.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "import/BmpDecoder.h"
#include "import/JpegDecoder.h"
#include "import/LoaderDispatch.h"
#include "import/PngDecoder.h"
#include "import/TiffDecoder.h"
#include "platform/CDC.h"
#include "platform/PictureLimit.h"
#include "res/StringTable.h"

namespace ordinaut::cli {

namespace {

// A fixed text of the program without its closing line break.
std::string Line(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string LoadFailed(const std::string& cause) {
    const std::string failed = Line(text::kLoadFailed);
    return cause.empty() ? failed : failed + " (" + cause + ")";
}

}  // namespace

bool DisplayedPicture::Load(const std::string& path, std::string& reason) {
    const LoaderKind kind = ChooseLoader(FileExtOf(path));
    if (kind == LoaderKind::None) {
        reason = LoadFailed(
            "no loader for this file name; known extensions: bmp, jpg, jpeg, "
            "png, tif");
        return false;
    }
    // The loaders only say whether they succeeded; a file that cannot even be opened is
    // named with the system's reason.
    if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        reason = LoadFailed(std::strerror(errno));
        return false;
    }
    CBitmap picture;
    bool loaded = false;
    std::string message;
    switch (kind) {
        case LoaderKind::Bmp:
            loaded = LoadBmpFile(path, picture);
            break;
        case LoaderKind::Jpeg:
            loaded = LoadJpegFile(path, picture, message);
            break;
        case LoaderKind::Png:
            loaded = LoadPngFile(path, picture);
            break;
        case LoaderKind::Tiff:
            loaded = LoadTiffFile(path, picture);
            break;
        case LoaderKind::Wmf:
            reason = LoadFailed("WMF pictures are not drawn; there is nothing to read");
            return false;
        case LoaderKind::None:
            break;
    }
    if (!loaded) {
        reason = LoadFailed(Line(message));
        return false;
    }
    m_picture = std::move(picture);
    m_surface.Resize(0, 0);
    return true;
}

bool DisplayedPicture::Show(int zoom, std::string& reason) {
    // The view's size arithmetic, in 64 bits so that no picture and zoom can overflow it.
    const std::int64_t viewWidth = std::int64_t{m_picture.Width()} * zoom / 100;
    const std::int64_t viewHeight = std::int64_t{m_picture.Height()} * zoom / 100;
    const std::string size = std::to_string(viewWidth) + " x " + std::to_string(viewHeight);
    if (viewWidth <= 0 || viewHeight <= 0) {
        reason = "at zoom " + std::to_string(zoom) + " the picture is displayed as " + size +
                 " pixels: nothing to show";
        return false;
    }
    if (!IsPictureSizeAllowed(viewWidth, viewHeight)) {
        reason = "at zoom " + std::to_string(zoom) + " the picture would be displayed as " + size +
                 " pixels, more than the largest picture (2^28 pixels)";
        return false;
    }
    m_surface.Resize(static_cast<int>(viewWidth), static_cast<int>(viewHeight));
    Redraw();
    return true;
}

void DisplayedPicture::Redraw() {
    if (IsUnscaled()) {
        // Stretching to the same size copies every pixel to its place; the plain copy gives
        // the same surface without building the scaled picture first.
        m_surface.CopyRowsUnscaled(m_picture, 0, m_picture.Height());
        return;
    }
    CDC dc(m_surface);
    dc.StretchBlt(m_picture, m_picture.Width(), m_picture.Height(), m_surface.Width(),
                  m_surface.Height());
}

void DisplayedPicture::EraseMarks(const CPointList& trace) {
    if (!IsUnscaled()) {
        Redraw();
        return;
    }
    const Pixel black = PixelFromColor(kBlack);
    const int height = m_surface.Height();
    for (const CPoint& point : trace) {
        // The run holds its own point (the mean row of a run lies inside it).
        for (int y = point.y; y < height && m_surface.Row(y)[point.x] == black; ++y) {
            m_surface.Row(y)[point.x] = m_picture.Row(y)[point.x];
        }
        for (int y = point.y - 1; y >= 0 && m_surface.Row(y)[point.x] == black; --y) {
            m_surface.Row(y)[point.x] = m_picture.Row(y)[point.x];
        }
    }
}

}  // namespace ordinaut::cli
