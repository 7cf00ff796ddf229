/*
 * Builds the about-box text: a fixed introductory sentence followed by the licence notices of the
 * JPEG, PNG and TIFF libraries. Each notice starts with a heading naming the library and a version
 * read from that library's own macros or version call, then its lines, each indented and ended by
 * CR LF. LibraryNoticeEntries returns the notices as four strings, which AboutLibraryNotices joins
 * and AboutText prefixes. The notice texts are constexpr string_view arrays, so strings are only
 * built when the text is assembled.
 */
#include "res/LibraryNotices.h"

#include <cstdio>
#include <string_view>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace ordinaut {

namespace {

// Two levels are needed: the outer macro expands its argument first, so a version macro becomes
// the text of its value and not its own name.
#define ORDINAUT_STRINGIFY_TOKENS(x) #x
#define ORDINAUT_STRINGIFY(x) ORDINAUT_STRINGIFY_TOKENS(x)

// Every line break in the assembled text is CR LF on every platform.
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kIndent = "  ";

// The texts below are quoted from the libraries' own distributions, line for line:
//  - JPEG: the "In legalese" part of LEGAL ISSUES in README.ijg of libjpeg-turbo 2.1.5, after
//    the acknowledgement its condition (2) asks executable distributions to state;
//  - PNG: "PNG Reference Library License version 2", the licence of libpng 1.6.36 and later,
//    from the LICENSE notice of libpng 1.6.39 (also at the top of its png.h);
//  - TIFF: the COPYRIGHT notice of libtiff 4.5.0 (also at the top of its tiffio.h).

constexpr std::string_view kJpegNotice[] = {
    "This software is based in part on the work of the Independent JPEG Group.",
    "The authors make NO WARRANTY or representation, either express or implied,",
    "with respect to this software, its quality, accuracy, merchantability, or",
    "fitness for a particular purpose.  This software is provided \"AS IS\", and you,",
    "its user, assume the entire risk as to its quality and accuracy.",
    "This software is copyright (C) 1991-2020, Thomas G. Lane, Guido Vollbeding.",
    "All Rights Reserved except as specified below.",
    "Permission is hereby granted to use, copy, modify, and distribute this",
    "software (or portions thereof) for any purpose, without fee, subject to these",
    "conditions:",
    "(1) If any part of the source code for this software is distributed, then this",
    "README file must be included, with this copyright and no-warranty notice",
    "unaltered; and any additions, deletions, or changes to the original files",
    "must be clearly indicated in accompanying documentation.",
    "(2) If only executable code is distributed, then the accompanying",
    "documentation must state that \"this software is based in part on the work of",
    "the Independent JPEG Group\".",
    "(3) Permission for use of this software is granted only if the user accepts",
    "full responsibility for any undesirable consequences; the authors accept",
    "NO LIABILITY for damages of any kind.",
    "These conditions apply to any software derived from or based on the IJG code,",
    "not just to the unmodified library.  If you use our work, you ought to",
    "acknowledge us.",
    "Permission is NOT granted for the use of any IJG author's name or company name",
    "in advertising or publicity relating to this software or products derived from",
    "it.  This software may be referred to only as \"the Independent JPEG Group's",
    "software\".",
    "We specifically permit and encourage the use of this software as the basis of",
    "commercial products, provided that all warranty or liability claims are",
    "assumed by the product vendor.",
};

constexpr std::string_view kPngNotice[] = {
    "PNG Reference Library License version 2",
    " * Copyright (c) 1995-2022 The PNG Reference Library Authors.",
    " * Copyright (c) 2018-2022 Cosmin Truta.",
    " * Copyright (c) 2000-2002, 2004, 2006-2018 Glenn Randers-Pehrson.",
    " * Copyright (c) 1996-1997 Andreas Dilger.",
    " * Copyright (c) 1995-1996 Guy Eric Schalnat, Group 42, Inc.",
    "The software is supplied \"as is\", without warranty of any kind,",
    "express or implied, including, without limitation, the warranties",
    "of merchantability, fitness for a particular purpose, title, and",
    "non-infringement.  In no event shall the Copyright owners, or",
    "anyone distributing the software, be liable for any damages or",
    "other liability, whether in contract, tort or otherwise, arising",
    "from, out of, or in connection with the software, or the use or",
    "other dealings in the software, even if advised of the possibility",
    "of such damage.",
    "Permission is hereby granted to use, copy, modify, and distribute",
    "this software, or portions hereof, for any purpose, without fee,",
    "subject to the following restrictions:",
    " 1. The origin of this software must not be misrepresented; you",
    "    must not claim that you wrote the original software.  If you",
    "    use this software in a product, an acknowledgment in the product",
    "    documentation would be appreciated, but is not required.",
    " 2. Altered source versions must be plainly marked as such, and must",
    "    not be misrepresented as being the original software.",
    " 3. This Copyright notice may not be removed or altered from any",
    "    source or altered source distribution.",
};

// The TIFF notice is held as two arrays because it is split across two entries of
// LibraryNoticeEntries.
constexpr std::string_view kTiffPermission[] = {
    "Copyright (c) 1988-1997 Sam Leffler",
    "Copyright (c) 1991-1997 Silicon Graphics, Inc.",
    "Permission to use, copy, modify, distribute, and sell this software and",
    "its documentation for any purpose is hereby granted without fee, provided",
    "that (i) the above copyright notices and this permission notice appear in",
    "all copies of the software and related documentation, and (ii) the names of",
    "Sam Leffler and Silicon Graphics may not be used in any advertising or",
    "publicity relating to the software without the specific, prior written",
    "permission of Sam Leffler and Silicon Graphics.",
};

constexpr std::string_view kTiffDisclaimer[] = {
    "THE SOFTWARE IS PROVIDED \"AS-IS\" AND WITHOUT WARRANTY OF ANY KIND,",
    "EXPRESS, IMPLIED OR OTHERWISE, INCLUDING WITHOUT LIMITATION, ANY",
    "WARRANTY OF MERCHANTABILITY OR FITNESS FOR A PARTICULAR PURPOSE.",
    "IN NO EVENT SHALL SAM LEFFLER OR SILICON GRAPHICS BE LIABLE FOR",
    "ANY SPECIAL, INCIDENTAL, INDIRECT OR CONSEQUENTIAL DAMAGES OF ANY KIND,",
    "OR ANY DAMAGES WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS,",
    "WHETHER OR NOT ADVISED OF THE POSSIBILITY OF DAMAGE, AND ON ANY THEORY OF",
    "LIABILITY, ARISING OUT OF OR IN CONNECTION WITH THE USE OR PERFORMANCE",
    "OF THIS SOFTWARE.",
};

// Appends continuation lines of a paragraph: each indented, each ended by CR LF.
template <std::size_t N>
void AppendIndentedLines(std::string& text, const std::string_view (&lines)[N]) {
    // N is deduced from the array, so each table is passed whole with no separate count to keep in
    // step.
    for (std::string_view line : lines) {
        text += kIndent;
        text += line;
        text += kCrLf;
    }
}

// The library's name and version as its own macros or version call give them.
std::string JpegHeading() {
#ifdef LIBJPEG_TURBO_VERSION
    // Adjacent string literals concatenate at compile time, so the heading is a single literal.
    return "JPEG: libjpeg-turbo " ORDINAUT_STRINGIFY(LIBJPEG_TURBO_VERSION);
#else
    return "JPEG: IJG libjpeg " ORDINAUT_STRINGIFY(JPEG_LIB_VERSION);
#endif
}

std::string PngHeading() {
    // PNG_LIBPNG_VER_STRING is already a string literal, so no stringizing is needed.
    return "PNG: libpng " PNG_LIBPNG_VER_STRING;
}

// TIFFGetVersion() gives "LIBTIFF, Version x.y.z" followed by copyright lines; the first
// line names the library.
std::string TiffHeading() {
    // version only views the library's string; just its first line is copied into the result.
    std::string_view version = TIFFGetVersion();
    // When the text has no newline, find returns npos and substr keeps the whole string.
    version = version.substr(0, version.find('\n'));
    return "TIFF: " + std::string(version);
}

}  // namespace

// The concatenation of the four entries in order is AboutLibraryNotices; entries 2 and 3 together
// make up the TIFF notice.
std::array<std::string, 4> LibraryNoticeEntries() {
    std::array<std::string, 4> entries;

    entries[0] = JpegHeading() + std::string(kCrLf);
    AppendIndentedLines(entries[0], kJpegNotice);
    // The extra CR LF leaves a blank line between this notice and the next.
    entries[0] += kCrLf;

    entries[1] = PngHeading() + std::string(kCrLf);
    AppendIndentedLines(entries[1], kPngNotice);
    entries[1] += kCrLf;

    // This entry gets no trailing blank line, so the disclaimer in entry 3, which has no heading
    // of its own, follows directly.
    entries[2] = TiffHeading() + std::string(kCrLf);
    AppendIndentedLines(entries[2], kTiffPermission);

    // entries[3] starts empty, so it holds only the indented disclaimer lines.
    AppendIndentedLines(entries[3], kTiffDisclaimer);
    // The disclaimer has nine lines, so the entry is always longer than kCrLf, and the whole text
    // ends without a trailing break.
    entries[3].resize(entries[3].size() - kCrLf.size());  // the last line has no break
    return entries;
}

// Rebuilds all four entries on each call.
std::string AboutLibraryNotices() {
    std::string text;
    // Entries are joined with nothing in between, because their own CR LFs supply all the
    // separation.
    for (const std::string& entry : LibraryNoticeEntries()) {
        text += entry;
    }
    return text;
}

// The fixed introductory sentence and one blank line come before the notices.
std::string AboutText() {
    return "本ソフトウェアの画像読み込み処理には以下のライブラリを利用させていただきました。\r\n"
           "\r\n" +
           AboutLibraryNotices();
}

}  // namespace ordinaut
