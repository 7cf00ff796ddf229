#include "app/CAbscissorDoc.h"

#include <fstream>
#include <iterator>

#include "import/LoaderDispatch.h"
#include "res/StringTable.h"

namespace ordinaut {

CAbscissorDoc::CAbscissorDoc() : m_title(text::kUntitled) {
    // No document commands of its own: in particular no save. The document has nothing to
    // save, and saving must never empty or replace the picture file it was opened from, so
    // Ctrl+S finds no handler and does nothing.
}

bool CAbscissorDoc::OnNewDocument() {
    m_path.clear();
    SetTitle(text::kUntitled);
    return true;
}

bool CAbscissorDoc::OnOpenDocument(const std::string& path) {
    if (!SerializeLoad(path)) {
        return false;
    }
    m_path = path;
    SetTitle(FileNameOf(path));
    return true;
}

bool CAbscissorDoc::SerializeLoad(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (file.bad()) {
        return false;
    }
    m_pImageData = std::move(bytes);
    if (m_updateAllViews) {
        m_updateAllViews(1);
    }
    return true;
}

void CAbscissorDoc::SetTitle(const std::string& title) {
    m_title = title;
    if (m_titleChanged) {
        m_titleChanged();
    }
}

}  // namespace ordinaut
