#include "app/CAbscissorDoc.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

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
    // Only a regular file has bytes to read; the C++ library reports a read error (such as
    // reading a folder) by throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad()) {
            return false;
        }
    } catch (const std::exception&) {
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
