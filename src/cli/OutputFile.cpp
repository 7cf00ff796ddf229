/*
 * Begin claims a hidden temporary file beside the final path, the content is written to TempPath,
 * and Commit renames it onto the final path. Any failure calls Discard, which removes the
 * temporary file. m_tempPath is the only state the methods share: an empty m_tempPath means
 * nothing is prepared.
 */
#include "cli/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "import/LoaderDispatch.h"

namespace ordinaut::cli {

bool OutputFile::Begin(std::string& reason) {
    // Removes the temporary file of an earlier Begin, so calling Begin again does not leave that
    // file behind.
    Discard();
    const std::string name = FileNameOf(m_path);
    // The directory part is kept as written, so the temporary file lies in the same directory as
    // the final name and rename only has to swap names there.
    const std::string directory = m_path.substr(0, m_path.size() - name.size());
    // A hidden name that says what it is, unique per process and attempt. O_EXCL never takes
    // over a file that is already there.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = directory + "." + name + ".ordinaut-" +
                                      std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                                      ".tmp";
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_tempPath = candidate;
            return true;
        }
        // Only a taken name is worth another try. After 100 taken names, the reason given is the
        // text for EEXIST.
        if (errno != EEXIST) {
            break;
        }
    }
    reason = std::strerror(errno);
    return false;
}

bool OutputFile::Commit(std::string& reason) {
    if (m_tempPath.empty()) {
        reason = "no output was prepared";
        return false;
    }
    // The rename replaces any file already at the final name.
    if (std::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
        reason = std::strerror(errno);
        Discard();
        return false;
    }
    m_tempPath.clear();
    return true;
}

void OutputFile::Discard() {
    if (!m_tempPath.empty()) {
        std::remove(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

}  // namespace ordinaut::cli
