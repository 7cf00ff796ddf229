// Which loader a chosen file goes to, by the extension of its name alone.
#pragma once

#include <string>
#include <string_view>

namespace ordinaut {

enum class LoaderKind { None, Jpeg, Bmp, Png, Tiff, Wmf };

// Compares the extension, ignoring ASCII case, with "jpg", "jpeg", "bmp", "png", "tif" and
// "wmf"; anything else (tiff, jpe, dib, no extension) selects no loader.
LoaderKind ChooseLoader(std::string_view extension);

// The file name with extension, without the directory.
std::string FileNameOf(std::string_view path);
// The characters after the last '.' of the file name, without the dot; empty when none.
std::string FileExtOf(std::string_view path);
// True when the path names a regular file (not a folder, a pipe or a device, whose opening or
// reading would fail, block or never end).
bool IsRegularFile(const std::string& path);

// True when both paths name one existing file (through links or different spellings).
bool IsSameFile(const std::string& a, const std::string& b);

// The file name without its last extension ("scan.old.png" -> "scan.old").
std::string StripLastExtension(std::string_view name);

}  // namespace ordinaut
