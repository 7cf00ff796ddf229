/*
 * WritePngFile opens the file and calls WriteRows, which sets up libpng and writes 8-bit RGB rows
 * through a single reused row buffer. libpng reports errors through OnPngError, which copies the
 * message into PngErrorState and jumps back to the setjmp in WriteRows. WritePngFile then chooses
 * between that message and the system's errno as the reason.
 */
#include "cli/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ordinaut::cli {

namespace {

// The message stays empty unless libpng reported an error; an empty message makes WritePngFile use
// errno instead.
struct PngErrorState {
    char message[256] = {};
};

// An error handler must not return to libpng; png_longjmp resumes at the setjmp in WriteRows with
// the value 1.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors end the write.
void OnPngWarning(png_structp, png_const_charp) {}

// The libpng part. Only plain values live in this frame, so the jump back on an error skips
// no destructor. Returns false with state->message set (or errno) on failure.
bool WriteRows(std::FILE* file, const Pixel* pixels, int width, int height, png_bytep row,
               PngErrorState* state) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, state, OnPngError, OnPngWarning);
    if (png == nullptr) {
        std::snprintf(state->message, sizeof state->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(state->message, sizeof state->message, "out of memory");
        return false;
    }
    // setjmp returns nonzero when OnPngError jumps back, and the structures are freed here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // The offset is computed in size_t, so width times row does not wrap around in int.
        const Pixel* in = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        png_bytep out = row;
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<png_byte>(PixelRed(in[x]));
            *out++ = static_cast<png_byte>(PixelGreen(in[x]));
            *out++ = static_cast<png_byte>(PixelBlue(in[x]));
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePngFile(const std::string& path, const Pixel* pixels, int width, int height,
                  std::string& reason) {
    if (width <= 0 || height <= 0) {
        reason = "empty picture";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    // The buffer holds 3 bytes per pixel for one row; for example, width 1000 needs 3000 bytes.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    PngErrorState state;
    // errno is cleared, so a nonzero value after WriteRows comes from writing this file.
    errno = 0;
    const bool written = WriteRows(file, pixels, width, height, row.data(), &state);
    const int writeErrno = errno;
    const bool failedStream = std::ferror(file) != 0;
    // fclose flushes buffered data, so a failing fclose is a failed write too.
    const bool closed = std::fclose(file) == 0;
    if (!written || failedStream || !closed) {
        // A stream or close failure, or a libpng failure without a message, gives the system's
        // reason. The errno saved after writing is preferred over the one fclose left.
        if (failedStream || (!written && state.message[0] == '\0') || !closed) {
            reason = std::strerror(writeErrno != 0 ? writeErrno : errno);
        } else {
            reason = state.message;
        }
        return false;
    }
    return true;
}

}  // namespace ordinaut::cli
