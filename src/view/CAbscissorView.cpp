#include "view/CAbscissorView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/CAbscissorDoc.h"
#include "app/CMainFrame.h"
#include "calibration/CAxisPointDlg.h"
#include "digitize/CColorSelectDlg.h"
#include "platform/Prompts.h"
#include "res/Resource.h"

namespace ordinaut {

namespace {

// The displayed length of `source` picture pixels at `zoom` percent: the product first, the
// quotient truncated. The product is taken in 64 bits, since in an int it overflows for a
// picture over 2147483 pixels wide at 1000 %; a quotient beyond the int range (over 214748364
// pixels at 1000 %) is held at INT_MAX, and the client area cuts it off like any other large
// picture.
int DisplayedLength(int source, int zoom) {
    const std::int64_t length = std::int64_t{source} * zoom / 100;
    return static_cast<int>(std::clamp<std::int64_t>(length, INT_MIN, INT_MAX));
}

}  // namespace

CAbscissorView::CAbscissorView(CAbscissorDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
    m_timer.setInterval(kOverlayTimerIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });

    // Message map.
    OnCommand(ID_CONVERT, [this] { OnConvert(); });
    OnUpdateCommand(ID_CONVERT, [this](CCmdUI& state) { state.Enable(m_nViewWidth != 0); });
    OnCommand(ID_CONVERT_RUN, [this] { OnConvertRun(); });
    OnCommand(ID_AXIS_POINT_OK, [this] { OnAxisPointOk(); });
    OnCommand(ID_AXIS_SETUP, [this] { OnAxisSetup(); });
    OnCommand(ID_ZOOM, [this] { OnZoom(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_CANCEL_MODE, [this] { OnModeCancel(); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(false); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(true); });
}

CAbscissorView::~CAbscissorView() {
    OnDestroy();
}

// --- drawing ---------------------------------------------------------------------------

void CAbscissorView::DrawBackground(CDC& dc) {
    const Pen previousPen = dc.SelectPen(Pen{PenStyle::Solid, kBackgroundGrey});
    const COLORREF previousBrush = dc.SelectBrush(kBackgroundGrey);
    dc.Rectangle(CRect{0, 0, width(), height()});
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
}

void CAbscissorView::DrawImage(CDC& dc, bool background) {
    if (background) {
        DrawBackground(dc);
    }
    if (!m_pBitmap) {
        return;
    }
    m_nViewWidth = DisplayedLength(m_nImageWidth, m_nZoom);
    m_nViewHeight = DisplayedLength(m_nImageHeight, m_nZoom);
    dc.StretchBlt(*m_pBitmap, m_nImageWidth, m_nImageHeight, m_nViewWidth, m_nViewHeight);
}

void CAbscissorView::Redraw(bool background) {
    CClientDC dc(*this);
    DrawImage(dc, background);
}

void CAbscissorView::OnDraw(CDC& dc) {
    DrawImage(dc, true);
}

// --- lifecycle -------------------------------------------------------------------------

void CAbscissorView::OnInitialUpdate() {
    OnUpdate(0);
    if (m_pAxisDlg == nullptr) {
        m_pAxisDlg = new CAxisPointDlg(*this);
        m_pAxisDlg->Create();
        m_pAxisDlg->hide();
    }
    if (m_pColorDlg == nullptr) {
        m_pColorDlg = new CColorSelectDlg(*this);
        m_pColorDlg->Create();
        m_pColorDlg->hide();
    }
    if (m_nTimerID != 0) {
        m_timer.stop();
        m_nTimerID = 0;
    }
    m_timer.start();
    m_nTimerID = kOverlayTimerId;
}

void CAbscissorView::OnUpdate(int hint) {
    if (hint != 1) {
        return;
    }
    m_nMode = kModeIdle;
    if (m_pAxisDlg != nullptr) {
        m_pAxisDlg->hide();
    }
    if (m_pColorDlg != nullptr) {
        m_pColorDlg->hide();
    }
    Redraw(true);
}

void CAbscissorView::OnModeCancel() {
    Redraw(false);
    m_nMode = kModeIdle;
    if (m_pColorDlg != nullptr) {
        m_pColorDlg->hide();
    }
    if (m_pAxisDlg != nullptr) {
        m_pAxisDlg->hide();
    }
}

void CAbscissorView::OnDestroy() {
    if (m_nTimerID != 0) {
        m_timer.stop();
        m_nTimerID = 0;
    }
}

// --- printing --------------------------------------------------------------------------

void CAbscissorView::OnFilePrint(bool direct) {
    QPrinter printer(QPrinter::ScreenResolution);
    if (!GetPrompts().PreparePrinter(printer, !direct)) {
        return;
    }
    PrintTo(printer);
}

void CAbscissorView::PrintTo(QPrinter& printer) {
    // The page gets what OnDraw draws: the background rectangle of the client size and the
    // picture at its displayed size, one device unit per displayed pixel, from the top-left
    // corner of the printable area; whatever does not fit on the page is cut off.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    int viewWidth = 0;
    int viewHeight = 0;
    if (m_pBitmap) {
        viewWidth = DisplayedLength(m_nImageWidth, m_nZoom);
        viewHeight = DisplayedLength(m_nImageHeight, m_nZoom);
    }
    const int paperWidth = std::min(std::max(width(), viewWidth), std::max(page.width(), 1));
    const int paperHeight = std::min(std::max(height(), viewHeight), std::max(page.height(), 1));
    ClientSurface paper(paperWidth, paperHeight);
    paper.FillRect(paper.ClientRect(), kWhite);
    CDC dc(paper);
    OnDraw(dc);
    const QImage image(reinterpret_cast<const uchar*>(paper.Pixels().data()), paper.Width(),
                       paper.Height(), paper.Width() * static_cast<int>(sizeof(Pixel)),
                       QImage::Format_RGB32);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    painter.drawImage(QPoint(0, 0), image);
    painter.end();
}

// --- window events ---------------------------------------------------------------------

void CAbscissorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage image(reinterpret_cast<const uchar*>(m_surface.Pixels().data()), m_surface.Width(),
                       m_surface.Height(), m_surface.Width() * static_cast<int>(sizeof(Pixel)),
                       QImage::Format_RGB32);
    painter.drawImage(QPoint(0, 0), image);
}

void CAbscissorView::resizeEvent(QResizeEvent*) {
    // A resized window is repainted by the system: OnDraw with the background.
    m_surface.Resize(width(), height());
    CClientDC dc(*this);
    OnDraw(dc);
}

void CAbscissorView::showEvent(QShowEvent*) {
    m_surface.Resize(width(), height());
    CClientDC dc(*this);
    OnDraw(dc);
}

void CAbscissorView::mousePressEvent(QMouseEvent* event) {
    // All click work happens on release.
    QWidget::mousePressEvent(event);
}

void CAbscissorView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint position = event->position().toPoint();
        OnLButtonUp(CPoint{position.x(), position.y()});
    }
    QWidget::mouseReleaseEvent(event);
}

void CAbscissorView::mouseMoveEvent(QMouseEvent* event) {
    // The view does not capture the pointer: moves reach it only over its client area. Qt
    // keeps sending them while a button pressed on the view is dragged outside; those are
    // left to the default handling.
    const QPoint position = event->position().toPoint();
    if (rect().contains(position)) {
        OnMouseMove(CPoint{position.x(), position.y()});
    }
    QWidget::mouseMoveEvent(event);
}

// --- helpers ---------------------------------------------------------------------------

void CAbscissorView::Message(const std::string& text) {
    GetPrompts().MessageBox(text);
}

void CAbscissorView::PlaceAtTopRight(QWidget& dialog, int dy) {
    const QPoint corner = mapToGlobal(QPoint(width() - dialog.frameGeometry().width(), 0));
    dialog.move(corner.x(), corner.y() + dy);
}

void CAbscissorView::InstallPicture(CBitmap&& picture, bool showRows) {
    m_pBitmap = std::make_unique<CBitmap>(std::move(picture));
    CClientDC dc(*this);
    DrawBackground(dc);
    if (showRows) {
        m_surface.CopyRowsUnscaled(*m_pBitmap, 0, m_pBitmap->Height());
    }
    m_nImageWidth = m_pBitmap->Width();
    m_nImageHeight = m_pBitmap->Height();
}

}  // namespace ordinaut
