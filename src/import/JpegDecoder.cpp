#include "import/JpegDecoder.h"
#include "import/LoaderDispatch.h"

#include <bit>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <utility>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "platform/Color.h"
#include "platform/PictureLimit.h"

namespace ordinaut {

namespace {

// The library's standard error manager followed by the jump buffer its error exit returns
// through. The decompression object's `err` points at `pub`, so the exit finds `jump` from
// the pointer the library passes it.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Everything the decoding function touches after its return point lives here, in the
// caller's frame, so nothing the library changed is lost when control jumps back.
struct JpegDecodeState {
    jpeg_decompress_struct cinfo;
    JpegErrorManager error;
    // Set once every row is in the bitmap: a library error in the trailing data after that
    // point no longer costs the picture.
    bool rowsComplete;
};

enum class JpegOutcome { kDecoded, kRefused, kNoMemory };

// Fatal library errors: let the library print its text (to the standard error stream), then
// return to the decoding function's return point. Warnings never come here.
void JpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// libjpeg-turbo writes a pixel in the byte order of our Pixel word (0xFFRRGGBB) itself,
// alpha byte 0xFF, so colour rows are decoded straight into the bitmap.
constexpr J_COLOR_SPACE kPixelColorSpace =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// a * b / 255, rounded to the nearest integer, for a, b in 0..255.
inline int MulDiv255(int a, int b) {
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// CMYK rows as the library delivers them: four samples per pixel. Files written with an
// Adobe marker (Photoshop and most others) store the inks inverted (0 = full ink); the rest
// store ink amounts directly. Either way the colour is the naive subtractive mix
// R = (1 - C)(1 - K), and so on.
void ConvertCmykRow(const JSAMPLE* in, Pixel* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        int c = in[0];
        int m = in[1];
        int y = in[2];
        int k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = MakePixel(MulDiv255(c, k), MulDiv255(m, k), MulDiv255(y, k));
    }
}

// Decodes from `file` when it is set, otherwise from the buffer. Written in plain C style:
// it calls setjmp, so it keeps no object with a destructor of its own and everything that
// changes after the return point lives in `state` or `bitmap`, both owned by the caller.
JpegOutcome DecodeJpegInto(JpegDecodeState* state, std::FILE* file, const std::uint8_t* data,
                           std::size_t size, CBitmap* bitmap) {
    jpeg_decompress_struct* const cinfo = &state->cinfo;
    cinfo->err = jpeg_std_error(&state->error.pub);
    state->error.pub.error_exit = JpegErrorExit;
    state->rowsComplete = false;
    if (setjmp(state->error.jump) != 0) {
        // cinfo->mem is null until the object was created, and the destroy call checks it.
        jpeg_destroy_decompress(cinfo);
        return state->rowsComplete ? JpegOutcome::kDecoded : JpegOutcome::kRefused;
    }

    jpeg_create_decompress(cinfo);
    if (file != nullptr) {
        jpeg_stdio_src(cinfo, file);
    } else {
        if (size > ULONG_MAX) {
            jpeg_destroy_decompress(cinfo);
            return JpegOutcome::kRefused;
        }
        jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    }
    jpeg_read_header(cinfo, TRUE);

    // Refuse an oversized picture before the library or we allocate anything for it.
    if (!IsPictureSizeAllowed(cinfo->image_width, cinfo->image_height)) {
        jpeg_destroy_decompress(cinfo);
        return JpegOutcome::kRefused;
    }

    // Default output settings, except the colour space: grey, YCbCr and RGB files come out
    // as our pixels directly; CMYK and YCCK files come out as CMYK and are converted here.
    bool cmyk = false;
    switch (cinfo->jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB:
            cinfo->out_color_space = kPixelColorSpace;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            cinfo->out_color_space = JCS_CMYK;
            cmyk = true;
            break;
        default:
            jpeg_destroy_decompress(cinfo);
            return JpegOutcome::kRefused;
    }

    jpeg_calc_output_dimensions(cinfo);
    if (cinfo->output_components != 4 ||
        !IsPictureSizeAllowed(cinfo->output_width, cinfo->output_height)) {
        jpeg_destroy_decompress(cinfo);
        return JpegOutcome::kRefused;
    }
    if (!bitmap->CreateForOverwrite(static_cast<int>(cinfo->output_width),
                                    static_cast<int>(cinfo->output_height))) {
        jpeg_destroy_decompress(cinfo);
        return JpegOutcome::kNoMemory;
    }

    jpeg_start_decompress(cinfo);
    const JDIMENSION width = cinfo->output_width;
    const bool inverted = cinfo->saw_Adobe_marker != FALSE;
    JSAMPARRAY cmykRow = nullptr;
    if (cmyk) {
        cmykRow = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                              width * 4, 1);
    }

    while (cinfo->output_scanline < cinfo->output_height) {
        Pixel* const out = bitmap->MutableRow(static_cast<int>(cinfo->output_scanline));
        JSAMPROW row = cmyk ? cmykRow[0] : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
            // Cannot happen with a source that never suspends; refuse rather than loop.
            jpeg_destroy_decompress(cinfo);
            return JpegOutcome::kRefused;
        }
        if (cmyk) {
            ConvertCmykRow(row, out, width, inverted);
        }
    }
    state->rowsComplete = true;

    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return JpegOutcome::kDecoded;
}

JpegOutcome DecodeJpegSource(std::FILE* file, const std::uint8_t* data, std::size_t size,
                             CBitmap& picture) {
    CBitmap decoded;
    JpegDecodeState state{};
    const JpegOutcome outcome = DecodeJpegInto(&state, file, data, size, &decoded);
    if (outcome == JpegOutcome::kDecoded) {
        picture = std::move(decoded);
    }
    return outcome;
}

}  // namespace

bool LoadJpegFile(const std::string& path, CBitmap& picture, std::string& message) {
    message.clear();
    std::FILE* file = IsRegularFile(path) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (file == nullptr) {
        message = "エラー: " + path + " が開きません。\n";
        return false;
    }
    const JpegOutcome outcome = DecodeJpegSource(file, nullptr, 0, picture);
    std::fclose(file);
    if (outcome == JpegOutcome::kNoMemory) {
        message = "エラー: 画像バッファの確保に失敗しました。(" + path + ")\n";
    }
    return outcome == JpegOutcome::kDecoded;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, CBitmap& picture) {
    return DecodeJpegSource(nullptr, data, size, picture) == JpegOutcome::kDecoded;
}

}  // namespace ordinaut
