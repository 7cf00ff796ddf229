// The digitising view: holds the picture, the zoom, the interaction mode, the axis
// calibration and the two tool dialogs, and handles every command of the digitising work.
//
// Everything the view draws goes onto its client surface (m_surface); the paint handler only
// presents it. The member functions are defined by subsystem: the view core here and in
// CAbscissorView.cpp, pointer tracking and overlay in view/PointerTracking.cpp, the zoom in
// view/ZoomCommand.cpp, the Open command and loaders in import/OpenCommand.cpp, the
// calibration sequence in calibration/CalibrationSequence.cpp and the conversion in
// digitize/ConversionCommand.cpp.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "calibration/AxisCalibration.h"
#include "digitize/TraceExtractor.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/ClientSurface.h"
#include "platform/CmdTarget.h"

class QPrinter;

namespace ordinaut {

class CAbscissorDoc;
class CAxisPointDlg;
class CColorSelectDlg;
class CMainFrame;

// Interaction modes.
inline constexpr int kModeIdle = -1;
inline constexpr int kModeXLeft = 0;
inline constexpr int kModeXRight = 1;
inline constexpr int kModeYBottom = 2;
inline constexpr int kModeYTop = 3;
inline constexpr int kModePickColors = 4;

class CAbscissorView : public QWidget, public CCmdTarget {
    Q_OBJECT
  public:
    CAbscissorView(CAbscissorDoc& document, QWidget* parent);
    ~CAbscissorView() override;

    CAbscissorDoc* GetDocument() const { return &m_document; }
    // The frame that routes the tool dialogs' commands and shows the status text.
    void SetFrame(CMainFrame* frame) { m_frame = frame; }
    CMainFrame* GetFrame() const { return m_frame; }

    // Drawing operations.
    void DrawBackground(CDC& dc);
    void DrawImage(CDC& dc, bool background);
    void Redraw(bool background);
    void OnDraw(CDC& dc);

    // Lifecycle.
    void OnInitialUpdate();
    void OnUpdate(int hint);
    void OnModeCancel();
    void OnDestroy();

    // Printing: the same drawing as the screen, one printer device unit per displayed pixel.
    void OnFilePrint(bool direct);
    // Draws what the view shows onto a printer (or any paint device set up by the caller).
    void PrintTo(QPrinter& printer);

    // Pointer and overlay.
    void OnMouseMove(CPoint point);
    void OnTimer();
    void DrawAxisLines(CDC& dc);

    // Zoom.
    void OnZoom();

    // Open command and loaders; each loader returns true when a picture was installed.
    void OnFileOpen();
    bool LoadBmpFile(const std::string& path);
    bool LoadJpegFile(const std::string& path);
    bool LoadPngFile(const std::string& path);
    bool LoadTiffFile(const std::string& path);
    bool LoadWmfFile(const std::string& path);

    // Calibration sequence.
    void OnAxisSetup();
    void OnLButtonUp(CPoint point);
    void OnAxisPointOk();
    bool IsCalibrationValid() const { return m_calibration.IsCalibrationValid(); }
    bool AreLogValuesPositive() const { return m_calibration.AreLogValuesPositive(); }
    void CommitCalibration(bool logY);

    // Conversion.
    void OnConvert();
    void OnConvertRun();
    void ExtractTrace(COLORREF color, CPointList& trace);

    // State, for the frame, the dialogs and tests.
    ClientSurface& Surface() { return m_surface; }
    const CBitmap* Picture() const { return m_pBitmap.get(); }
    CAxisPointDlg* AxisDialog() const { return m_pAxisDlg; }
    CColorSelectDlg* ColorDialog() const { return m_pColorDlg; }
    bool IsOverlayTimerRunning() const { return m_timer.isActive(); }

    int m_nZoom = 100;
    COLORREF m_clrPicked = kWhite;
    CPoint m_ptClick;
    int m_nPickedRed = 0;
    int m_nPickedBlue = 0;
    int m_nPickedGreen = 0;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    int m_nViewWidth = 0;
    int m_nViewHeight = 0;
    int m_nMode = kModeIdle;
    CPoint m_ptMouse;
    // The committed calibration (m_ptAxis*, m_dAxis*, m_bLogX, m_bLogY) and the pending one
    // that a calibration sequence fills point by point.
    AxisCalibration m_calibration;
    PendingCalibration m_pending;
    unsigned m_nTimerID = 0;
    // The file the shown picture was loaded from; no command writes to it.
    std::string m_strPicturePath;
    COLORREF m_clrCursor = RGB(150, 0, 150);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // Replaces the picture by `picture`: the installation every loader ends with. With
    // showRows the decoded rows are copied unscaled onto the client area, as they complete.
    void InstallPicture(CBitmap&& picture, bool showRows);
    // Shows a message through the prompts service.
    static void Message(const std::string& text);
    // Moves a tool dialog so its top-right corner meets the client area's top-right corner,
    // `dy` pixels lower.
    void PlaceAtTopRight(QWidget& dialog, int dy);

    CAbscissorDoc& m_document;
    CMainFrame* m_frame = nullptr;
    CAxisPointDlg* m_pAxisDlg = nullptr;
    CColorSelectDlg* m_pColorDlg = nullptr;
    std::vector<CPointList>* m_pTraces = nullptr;
    std::unique_ptr<CBitmap> m_pBitmap;
    ClientSurface m_surface;
    QTimer m_timer;
};

// A drawing context on the view's client surface that presents the surface when released,
// standing in for taking and releasing the window's device context.
class CClientDC : public CDC {
  public:
    explicit CClientDC(CAbscissorView& view) : CDC(view.Surface()), m_view(view) {}
    ~CClientDC() { m_view.update(); }
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;

  private:
    CAbscissorView& m_view;
};

}  // namespace ordinaut
