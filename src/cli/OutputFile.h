// An output file that never looks complete unless it is: the content goes to a temporary file
// in the same directory, which takes the final name only when everything was written. A
// failed or abandoned output removes the temporary file and leaves whatever had the final
// name before untouched.
#pragma once

#include <string>
#include <utility>

namespace ordinaut::cli {

class OutputFile {
  public:
    explicit OutputFile(std::string path) : m_path(std::move(path)) {}
    ~OutputFile() { Discard(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Claims a fresh temporary name beside the final one (created empty, with the permissions
    // a new file gets). False with the system's reason when the directory does not take it.
    bool Begin(std::string& reason);
    // Where to write the content between Begin and Commit.
    const std::string& TempPath() const { return m_tempPath; }
    // Gives the temporary file the final name. False with the system's reason (the temporary
    // file is then removed).
    bool Commit(std::string& reason);
    // Removes the temporary file, if any.
    void Discard();

    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
    std::string m_tempPath;
};

}  // namespace ordinaut::cli
