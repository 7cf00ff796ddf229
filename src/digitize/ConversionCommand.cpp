// The conversion: ID_CONVERT checks the calibration and starts colour picking; ID_CONVERT_RUN
// traces every picked colour on the displayed picture, asks for the output file and writes
// one block of X/Y pairs per colour.
#include "app/CAbscissorDoc.h"
#include "digitize/CColorSelectDlg.h"
#include "digitize/TextExport.h"
#include "import/LoaderDispatch.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"
#include "view/CAbscissorView.h"

namespace ordinaut {

void CAbscissorView::ExtractTrace(COLORREF color, CPointList& trace) {
    CClientDC dc(*this);
    // The repaint removes the marks of an earlier colour and any overlay lines, and brings
    // the displayed size up to date.
    DrawImage(dc, false);
    ordinaut::ExtractTrace(m_surface, m_nViewWidth, m_nViewHeight, color, m_pColorDlg->m_nInterval,
                           m_pColorDlg->m_nTolerance, trace);
}

void CAbscissorView::OnConvert() {
    if (!m_calibration.IsCalibrationValid()) {
        Message(text::kCalibrationUnusable);
        return;
    }
    if (!m_calibration.AreLogValuesPositive()) {
        Message(text::kLogValueNotPositiveConvert);
        return;
    }
    Redraw(false);
    PlaceAtTopRight(*m_pColorDlg, 50);
    m_pColorDlg->ClearColors();
    m_nMode = kModePickColors;
    m_pColorDlg->show();
    // A window shown for the first time gets its frame only now, which widens it: place it
    // again so its right edge, frame included, still meets the client area's right edge.
    PlaceAtTopRight(*m_pColorDlg, 50);
}

void CAbscissorView::OnConvertRun() {
    m_pColorDlg->hide();
    const int count = m_pColorDlg->GetCount();
    const char delimiter = m_pColorDlg->m_nDelimiter == 1 ? ',' : '\t';

    // The traces exist only while this command runs.
    std::vector<CPointList> traces(static_cast<std::size_t>(count));
    m_pTraces = &traces;
    struct ReleaseTraces {
        std::vector<CPointList>*& traces;
        ~ReleaseTraces() { traces = nullptr; }
    } release{m_pTraces};

    for (int i = 0; i < count; ++i) {
        ExtractTrace(m_pColorDlg->GetItemData(i), traces[static_cast<std::size_t>(i)]);
    }

    FileDialogRequest request;
    request.openFileDialog = false;
    request.defaultExt = text::kSaveDefaultExt;
    request.fileName = StripLastExtension(GetDocument()->GetTitle());
    request.filter = text::kSaveFilter;
    request.overwritePrompt = true;
    const std::optional<std::string> path = GetPrompts().FileDialog(request);
    if (!path) {
        // Back to colour picking: marks removed, the dialog shown again with its list.
        Redraw(false);
        m_pColorDlg->show();
        return;
    }

    // The conversion never replaces the picture it reads, nor the file the document holds.
    if (IsSameFile(*path, m_strPicturePath) || IsSameFile(*path, GetDocument()->GetPathName())) {
        Message(text::kOutputIsPicture + *path);
        return;
    }

    // The calibration current at this moment, prepared once for the whole file.
    const PixelToData transform(m_calibration);
    std::vector<ColorTrace> blocks;
    blocks.reserve(traces.size());
    for (int i = 0; i < count; ++i) {
        blocks.push_back(
            ColorTrace{m_pColorDlg->GetItemData(i), &traces[static_cast<std::size_t>(i)]});
    }
    const ExportStatus status = WriteConversion(*path, blocks, delimiter, transform);
    switch (status) {
        case ExportStatus::Ok:
            break;
        case ExportStatus::OpenFailed:
            // Nothing written; the view stays in colour picking with the marks on screen.
            Message(text::kOutputCannotCreate + *path);
            return;
        case ExportStatus::WriteFailed:
        case ExportStatus::CloseFailed:
            // Never reported as a finished conversion.
            Message(text::kOutputWriteFailed + *path);
            return;
    }
    Message(text::kConversionDone);
    m_nMode = kModeIdle;
}

}  // namespace ordinaut
