// The zoom command: the modal zoom dialog, then a repaint at the new size.
#include "platform/Prompts.h"
#include "res/Resource.h"
#include "view/CAbscissorView.h"
#include "view/CZoomDlg.h"

namespace ordinaut {

void CAbscissorView::OnZoom() {
    CZoomDlg dialog(window());
    dialog.m_nZoom = m_nZoom;
    if (GetPrompts().RunModal(dialog) == IDOK) {
        // The repaint happens even when the value did not change. Calibration points, picked
        // colours and settings keep their client positions and values.
        m_nZoom = dialog.m_nZoom;
        Redraw(true);
    }
}

}  // namespace ordinaut
