#include "import/TiffDecoder.h"
#include "import/LoaderDispatch.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Color.h"
#include "platform/PictureLimit.h"

namespace ordinaut {

namespace {

// A raster word of the RGBA interface (red in bits 0-7, green 8-15, blue 16-23, alpha 24-31)
// as our pixel 0xFFRRGGBB: red and blue change places, alpha is dropped.
inline Pixel PixelFromRaster(std::uint32_t word) {
    return kPixelAlpha | ((word & 0xFFu) << 16) | (word & 0xFF00u) | ((word >> 16) & 0xFFu);
}

// Decodes the current image of an open handle. The raster the library fills is the new
// bitmap's own storage (it has exactly width x height 32-bit words), so a load needs no
// second picture-sized buffer; the bottom-up raster is then turned upright and converted to
// pixels in place.
bool DecodeTiffHandle(TIFF* tif, CBitmap& picture) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) != 1) {
        return false;
    }
    // Refuse an oversized picture before the RGBA interface or we allocate anything for it.
    if (!IsPictureSizeAllowed(width, height)) {
        return false;
    }

    char reason[1024] = "";
    if (TIFFRGBAImageOK(tif, reason) == 0) {
        TIFFError(TIFFFileName(tif), "%s", reason);
        return false;
    }
    TIFFRGBAImage image;
    std::memset(&image, 0, sizeof image);
    if (TIFFRGBAImageBegin(&image, tif, 0, reason) == 0) {
        TIFFError(TIFFFileName(tif), "%s", reason);
        return false;
    }
    if (image.width != width || image.height != height) {
        TIFFRGBAImageEnd(&image);
        return false;
    }

    CBitmap decoded;
    if (!decoded.Create(static_cast<int>(width), static_cast<int>(height))) {
        TIFFRGBAImageEnd(&image);
        return false;
    }
    std::uint32_t* const raster = decoded.MutableRow(0);
    const int ok = TIFFRGBAImageGet(&image, raster, width, height);
    TIFFRGBAImageEnd(&image);
    if (ok == 0) {
        return false;
    }

    // Raster row r is picture row height - 1 - r.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    for (int top = 0, bottom = h - 1; top <= bottom; ++top, --bottom) {
        Pixel* const upper = decoded.MutableRow(top);
        Pixel* const lower = decoded.MutableRow(bottom);
        if (top == bottom) {
            std::transform(upper, upper + w, upper, PixelFromRaster);
            break;
        }
        for (int x = 0; x < w; ++x) {
            const Pixel fromLower = PixelFromRaster(lower[x]);
            lower[x] = PixelFromRaster(upper[x]);
            upper[x] = fromLower;
        }
    }
    picture = std::move(decoded);
    return true;
}

// A read-only file in memory for TIFFClientOpen.
struct TiffMemoryFile {
    const std::uint8_t* data;
    std::size_t size;
    std::uint64_t offset;
};

tmsize_t ReadTiffMemory(thandle_t handle, void* buffer, tmsize_t count) {
    auto* file = static_cast<TiffMemoryFile*>(handle);
    if (count <= 0) {
        return 0;
    }
    const std::uint64_t available = file->offset < file->size ? file->size - file->offset : 0;
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), available);
    if (n > 0) {
        std::memcpy(buffer, file->data + file->offset, static_cast<std::size_t>(n));
    }
    file->offset += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t WriteTiffMemory(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t SeekTiffMemory(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<TiffMemoryFile*>(handle);
    // Offsets are unsigned; a step backwards arrives as its two's complement and wraps.
    switch (whence) {
        case SEEK_SET:
            file->offset = offset;
            break;
        case SEEK_CUR:
            file->offset += offset;
            break;
        case SEEK_END:
            file->offset = file->size + offset;
            break;
        default:
            return static_cast<toff_t>(-1);
    }
    return file->offset;
}

int CloseTiffMemory(thandle_t) {
    return 0;
}

toff_t SizeTiffMemory(thandle_t handle) {
    return static_cast<TiffMemoryFile*>(handle)->size;
}

// The buffer serves as the library's mapped view of the file; the handle is opened read-only,
// so the library never writes through it.
int MapTiffMemory(thandle_t handle, void** base, toff_t* size) {
    auto* file = static_cast<TiffMemoryFile*>(handle);
    *base = const_cast<std::uint8_t*>(file->data);
    *size = file->size;
    return 1;
}

void UnmapTiffMemory(thandle_t, void*, toff_t) {}

// Options for opening: no single allocation of the library may exceed what the largest
// acceptable picture could need for one strip or tile (16-bit samples, four per pixel), so a
// damaged header cannot ask for an absurd amount of memory.
struct TiffOpenOptions {
    TiffOpenOptions() : options(TIFFOpenOptionsAlloc()) {
        if (options != nullptr) {
            TIFFOpenOptionsSetMaxSingleMemAlloc(options,
                                                static_cast<tmsize_t>(kMaxPicturePixels * 8));
        }
    }
    ~TiffOpenOptions() { TIFFOpenOptionsFree(options); }
    TiffOpenOptions(const TiffOpenOptions&) = delete;
    TiffOpenOptions& operator=(const TiffOpenOptions&) = delete;
    TIFFOpenOptions* options;
};

}  // namespace

bool LoadTiffFile(const std::string& path, CBitmap& picture) {
    if (!IsRegularFile(path)) {
        return false;
    }
    const TiffOpenOptions open;
    TIFF* tif = TIFFOpenExt(path.c_str(), "r", open.options);
    if (tif == nullptr) {
        return false;
    }
    const bool ok = DecodeTiffHandle(tif, picture);
    TIFFClose(tif);
    return ok;
}

bool DecodeTiff(const std::uint8_t* data, std::size_t size, CBitmap& picture) {
    if (data == nullptr) {
        return false;
    }
    TiffMemoryFile file{data, size, 0};
    const TiffOpenOptions open;
    TIFF* tif = TIFFClientOpenExt("memory", "r", &file, ReadTiffMemory, WriteTiffMemory,
                                  SeekTiffMemory, CloseTiffMemory, SizeTiffMemory, MapTiffMemory,
                                  UnmapTiffMemory, open.options);
    if (tif == nullptr) {
        return false;
    }
    const bool ok = DecodeTiffHandle(tif, picture);
    TIFFClose(tif);
    return ok;
}

}  // namespace ordinaut
