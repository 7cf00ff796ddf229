// The text export of a conversion: one block per colour, a header line and one X/Y line per
// traced point, mapped to data values through the calibration. The GUI and the command-line
// front end write through these functions, so their files are byte for byte the same.
//
// Block layout, every line ended by CR LF on every platform:
//   # x<delimiter>y for RGB(<red>,<green>,<blue>)
//   <X><delimiter><Y>                       one line per point, in trace order
// Nothing before the first block, between blocks or after the last one; a colour whose trace
// is empty gives its header line alone.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "calibration/AxisCalibration.h"
#include "digitize/TraceExtractor.h"
#include "platform/Color.h"

namespace ordinaut {

// A number as C's "%G" writes it in the "C" locale, except that the exponent has at least
// three digits: six significant digits, plain notation for decimal exponents -4..5, otherwise
// d.dddddE+XXX; trailing zeros and a trailing full stop dropped. The decimal point is a full
// stop whatever the process locale. Examples: 0.00001 -> "1E-005", 1234567 -> "1.23457E+006",
// 100000 -> "100000", 0.0001 -> "0.0001", -0.0 -> "-0".
// Infinities and NaN (possible only from an unusable calibration) are written "INF", "-INF"
// and "NAN", as "%G" writes them; the sign of a NaN is not written.
std::string FormatG(double value);

// One block of the file: the colour of a colour-list entry and its trace.
struct ColorTrace {
    COLORREF color = 0;
    const CPointList* points = nullptr;  // never null
};

enum class ExportStatus {
    Ok,
    OpenFailed,   // the file could not be created or opened; nothing was written
    WriteFailed,  // a write failed; the file keeps what was written before the failure
    CloseFailed,  // every write was accepted but completing the file (flush, close) failed
};

// The whole text of a conversion in memory.
std::string BuildConversionText(const std::vector<ColorTrace>& traces, char delimiter,
                                const PixelToData& transform);

// Creates or empties the file at path (binary mode: the CR LF line ends are written as such)
// and writes the conversion into it. Stops at the first failing write. After a failure, errno
// holds the system's reason; the caller names the path in its message.
ExportStatus WriteConversion(const std::string& path, const std::vector<ColorTrace>& traces,
                             char delimiter, const PixelToData& transform);

// Writes the conversion to an open stream (the command-line front end's standard output) and
// flushes it. Gives Ok or WriteFailed; a failing flush counts as a failed write. The stream
// stays open.
ExportStatus WriteConversionTo(std::FILE* out, const std::vector<ColorTrace>& traces,
                               char delimiter, const PixelToData& transform);

}  // namespace ordinaut
