/*
 * Maps a file name's extension to a loader kind through a case-insensitive lookup in a fixed
 * table, and splits paths at the last '/' and last '.' into name, extension and stem. Filesystem
 * queries take an error_code, so a missing path yields false rather than an exception.
 */
#include "import/LoaderDispatch.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

namespace ordinaut {

namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only 'A'..'Z' are folded; every other byte, non-ASCII included, must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

LoaderKind ChooseLoader(std::string_view extension) {
    static constexpr std::array<std::pair<std::string_view, LoaderKind>, 6> kTable = {{
        {"jpg", LoaderKind::Jpeg},
        {"jpeg", LoaderKind::Jpeg},
        {"bmp", LoaderKind::Bmp},
        {"png", LoaderKind::Png},
        {"tif", LoaderKind::Tiff},
        {"wmf", LoaderKind::Wmf},
    }};
    for (const auto& [spelling, kind] : kTable) {
        if (EqualsIgnoringAsciiCase(extension, spelling)) {
            return kind;
        }
    }
    return LoaderKind::None;
}

std::string FileNameOf(std::string_view path) {
    // Only '/' separates directories: "a/b.png" gives "b.png"; a backslash stays part of the name.
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FileExtOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    // Searching the name, not the path, keeps a dot in a directory from counting: "v1.2/readme"
    // gives an empty extension.
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    std::error_code error;
    // equivalent fails on a missing path; checking the error keeps that false.
    return std::filesystem::equivalent(a, b, error) && !error;
}

std::string StripLastExtension(std::string_view name) {
    const auto dot = name.find_last_of('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace ordinaut
