#include "digitize/TextExport.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace ordinaut {
namespace {

// Longest number FormatG writes: "-1.23457E+308" with one more exponent digit, plus room.
constexpr std::size_t kMaxNumberChars = 32;
// Longest line: two numbers, the delimiter and CR LF (the header is shorter).
constexpr std::size_t kMaxLineChars = 2 * kMaxNumberChars + 3;
// Lines are gathered into chunks of this size before they are handed to the sink.
constexpr std::size_t kChunkChars = std::size_t{1} << 16;

// Writes value as FormatG describes at out (room for kMaxNumberChars) and returns the end.
char* WriteG(char* out, double value) {
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
        const std::size_t length = std::strlen(text);
        std::memcpy(out, text, length);
        return out + length;
    }
    // to_chars with the general format and a precision is "%.6g" in the "C" locale.
    char* end = std::to_chars(out, out + kMaxNumberChars, value, std::chars_format::general, 6).ptr;
    // Exponent form ends in e, a sign and two or three digits: make it E and three digits.
    const std::ptrdiff_t length = end - out;
    if (length >= 5 && end[-4] == 'e') {
        char* e = end - 4;
        e[0] = 'E';
        e[4] = e[3];
        e[3] = e[2];
        e[2] = '0';
        return end + 1;
    }
    if (length >= 6 && end[-5] == 'e') {
        end[-5] = 'E';  // already three digits (|exponent| >= 100)
    }
    return end;
}

char* WriteInt(char* out, int value) {
    return std::to_chars(out, out + 16, value).ptr;
}

char* WriteLineEnd(char* out) {
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
}

char* WriteHeader(char* out, COLORREF color, char delimiter) {
    static constexpr char kStart[] = "# x";
    static constexpr char kMiddle[] = "y for RGB(";
    std::memcpy(out, kStart, sizeof kStart - 1);
    out += sizeof kStart - 1;
    *out++ = delimiter;
    std::memcpy(out, kMiddle, sizeof kMiddle - 1);
    out += sizeof kMiddle - 1;
    out = WriteInt(out, GetRValue(color));
    *out++ = ',';
    out = WriteInt(out, GetGValue(color));
    *out++ = ',';
    out = WriteInt(out, GetBValue(color));
    *out++ = ')';
    return WriteLineEnd(out);
}

// Builds the conversion text chunk by chunk and hands each chunk to sink(const char*, size_t),
// which returns false to stop at once. Returns false when the sink stopped.
template <typename Sink>
bool WriteBlocks(const std::vector<ColorTrace>& traces, char delimiter,
                 const PixelToData& transform, Sink&& sink) {
    std::vector<char> chunk(kChunkChars + kMaxLineChars);
    char* const begin = chunk.data();
    char* const limit = begin + kChunkChars;
    char* out = begin;
    for (const ColorTrace& block : traces) {
        out = WriteHeader(out, block.color, delimiter);
        for (const CPoint& point : *block.points) {
            if (out >= limit) {
                if (!sink(begin, static_cast<std::size_t>(out - begin))) {
                    return false;
                }
                out = begin;
            }
            const PixelToData::DataPoint data = transform.Map(point);
            out = WriteG(out, data.x);
            *out++ = delimiter;
            out = WriteG(out, data.y);
            out = WriteLineEnd(out);
        }
        if (out >= limit) {
            if (!sink(begin, static_cast<std::size_t>(out - begin))) {
                return false;
            }
            out = begin;
        }
    }
    return out == begin || sink(begin, static_cast<std::size_t>(out - begin));
}

bool WriteBlocksToStream(std::FILE* out, const std::vector<ColorTrace>& traces, char delimiter,
                         const PixelToData& transform) {
    return WriteBlocks(traces, delimiter, transform, [out](const char* data, std::size_t size) {
        return std::fwrite(data, 1, size, out) == size;
    });
}

}  // namespace

std::string FormatG(double value) {
    char buffer[kMaxNumberChars];
    return std::string(buffer, WriteG(buffer, value));
}

std::string BuildConversionText(const std::vector<ColorTrace>& traces, char delimiter,
                                const PixelToData& transform) {
    std::string text;
    WriteBlocks(traces, delimiter, transform, [&text](const char* data, std::size_t size) {
        text.append(data, size);
        return true;
    });
    return text;
}

ExportStatus WriteConversion(const std::string& path, const std::vector<ColorTrace>& traces,
                             char delimiter, const PixelToData& transform) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return ExportStatus::OpenFailed;
    }
    if (!WriteBlocksToStream(file, traces, delimiter, transform)) {
        const int reason = errno;
        std::fclose(file);  // the write error is the one to report
        errno = reason;
        return ExportStatus::WriteFailed;
    }
    // Buffered lines reach the file only now: a full disk may show here first.
    if (std::fclose(file) != 0) {
        return ExportStatus::CloseFailed;
    }
    return ExportStatus::Ok;
}

ExportStatus WriteConversionTo(std::FILE* out, const std::vector<ColorTrace>& traces,
                               char delimiter, const PixelToData& transform) {
    if (!WriteBlocksToStream(out, traces, delimiter, transform) || std::fflush(out) != 0) {
        return ExportStatus::WriteFailed;
    }
    return ExportStatus::Ok;
}

}  // namespace ordinaut
