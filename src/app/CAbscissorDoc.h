// The document: the raw bytes of a file opened through the document path (a file named on the
// command line), and the title the frame shows. The picture itself lives in the view.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/CmdTarget.h"

namespace ordinaut {

class CAbscissorDoc : public CCmdTarget {
  public:
    CAbscissorDoc();

    // A new, empty document: the untitled name, no path. The byte block stays.
    bool OnNewDocument();
    // Opens `path` through the document: reads its bytes (Serialize) and takes its name as
    // the title. False when the file cannot be read; the document is then unchanged.
    bool OnOpenDocument(const std::string& path);
    // Loading reads the whole file into the byte block and tells the views (hint 1).
    bool SerializeLoad(const std::string& path);

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title);
    const std::string& GetPathName() const { return m_path; }
    const std::vector<std::uint8_t>& ImageData() const { return m_pImageData; }

    // Hooks set by the frame: views told of updates, and the caption refresh.
    std::function<void(int hint)> m_updateAllViews;
    std::function<void()> m_titleChanged;

  private:
    std::vector<std::uint8_t> m_pImageData;
    std::string m_title;
    std::string m_path;
};

}  // namespace ordinaut
