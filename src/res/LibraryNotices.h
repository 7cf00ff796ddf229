// The notices of the image libraries the program links, shown in the About box.
#pragma once

#include <array>
#include <string>

namespace ordinaut {

// The four string-table entries of the notices, in the order the About box shows them: the
// JPEG library's notice, the PNG library's notice, the first half of the TIFF library's notice
// (to the end of its permission text) and its second half (the warranty disclaimer).
//
// Each entry is a paragraph: lines end in CR LF and every line after the first is indented
// by two spaces. The JPEG and PNG entries end with an empty line; the TIFF notice runs on from
// the third entry into the fourth, which ends without a line break.
std::array<std::string, 4> LibraryNoticeEntries();

// The four entries joined.
std::string AboutLibraryNotices();

// The whole text of the About box's edit: the thanks line, a blank line, then the notices.
std::string AboutText();

}  // namespace ordinaut
