// Opening a large JPEG, PNG and TIFF picture must cost at most 1.3 times the library's own plain
// decode of the same file to memory. Both are timed in the same iterations, CPU time and wall
// time, and reported with their ratios. A separate benchmark reports the peak memory of each
// load beyond the new picture's bitmap.
//
// The pictures (6000 x 4000, a chart with grid, curves and scanner-like noise) are written at
// start-up into a temporary folder with the libraries themselves.
#include <benchmark/benchmark.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "import/JpegDecoder.h"
#include "import/PngDecoder.h"
#include "import/TiffDecoder.h"

namespace ordinaut {
namespace {

namespace fs = std::filesystem;

// The test pictures are 6000 x 4000, so kPixels is 24,000,000; the size_t type keeps later
// products such as kPixels * 4 (96,000,000 bytes, about 91.6 MiB) in size_t arithmetic.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

// --- The pictures -----------------------------------------------------------------------------

std::vector<std::uint8_t> ChartRgb() {
    // Packed RGB rows of kWidth * 3 bytes, all starting white (255) before the grid, axes and
    // curves are drawn over them.
    std::vector<std::uint8_t> rgb(kPixels * 3, 255);
    auto plot = [&](int x, int y, int r, int g, int b) {
        // Points outside the picture are dropped, so curves that swing past the top or bottom edge
        // are simply clipped.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
            return;
        }
        // Byte offset of pixel (x, y): for x = 2, y = 1 it is (6000 + 2) * 3 = 18006.
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
        p[0] = static_cast<std::uint8_t>(r);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(b);
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // A grid line every 250 pixels: columns 0, 250, ..., 5750 (24 lines) and rows 0, 250,
            // ..., 3750 (16 lines).
            if (x % 250 == 0 || y % 250 == 0) {
                plot(x, y, 200, 200, 200);  // grid
            }
        }
    }
    for (int i = 0; i < kWidth; ++i) {
        plot(i, kHeight - 300, 0, 0, 0);  // axes, 3 pixels thick
        plot(i, kHeight - 301, 0, 0, 0);
        // The vertical axis spreads kWidth steps over kHeight rows, i * 4000 / 6000, so every row
        // from 0 to 3999 is reached and some rows are drawn twice.
        plot(300, i * kHeight / kWidth, 0, 0, 0);
        plot(301, i * kHeight / kWidth, 0, 0, 0);
    }
    const int colors[4][3] = {{220, 0, 0}, {0, 0, 220}, {0, 150, 0}, {200, 0, 200}};
    for (int curve = 0; curve < 4; ++curve) {
        for (int x = 300; x < kWidth; ++x) {
            const double t = (x - 300) / 900.0;
            const double v = std::sin(t + curve) * std::exp(-0.1 * t * curve) * 1400.0;
            // With t = (x - 300) / 900, curve c sits at 2000 - sin(t + c) * exp(-0.1 t c) * 1400 +
            // 150 c; at x = 300, curve 1 gives 2000 - 1178 + 150 = 972, and d then paints rows 970
            // to 974.
            const int y = kHeight / 2 - static_cast<int>(v) + curve * 150;
            for (int d = -2; d <= 2; ++d) {
                plot(x, y + d, colors[curve][0], colors[curve][1], colors[curve][2]);
            }
        }
    }
    // A fixed seed makes every run write byte-for-byte the same pictures, so results from
    // different runs are comparable.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (std::uint8_t& v : rgb) {
        // The sum is an int, so 255 + 6 clamps to 255 and 0 - 6 clamps to 0 rather than wrapping
        // around.
        v = static_cast<std::uint8_t>(std::clamp(v + noise(random), 0, 255));
    }
    return rgb;
}

void WriteJpeg(const fs::path& path, const std::vector<std::uint8_t>& rgb) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes non-const row pointers, hence the const_cast; the rows are only read.
        // Scanlines are written in order because next_scanline advances by one per call.
        JSAMPROW row = const_cast<JSAMPLE*>(&rgb[cinfo.next_scanline * kWidth * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

void WritePng(const fs::path& path, const std::vector<std::uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng the rows are packed at width times three bytes, which matches
    // ChartRgb's layout.
    png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
}

void WriteTiff(const fs::path& path, const std::vector<std::uint8_t>& rgb) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // LZW with the horizontal predictor and strips of 16 rows; scanlines are written in order from
    // row 0.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    for (int y = 0; y < kHeight; ++y) {
        TIFFWriteScanline(tif,
                          const_cast<std::uint8_t*>(&rgb[static_cast<std::size_t>(y) * kWidth * 3]),
                          static_cast<std::uint32_t>(y), 0);
    }
    TIFFClose(tif);
}

struct Pictures {
    fs::path dir;
    fs::path jpeg;
    fs::path png;
    fs::path tiff;
    // The folder and all three pictures are deleted when the static Pictures is destroyed at
    // program exit.
    ~Pictures() { fs::remove_all(dir); }
};

const Pictures& TestPictures() {
    // The lambda runs once, on the first call from whichever benchmark comes first, and that call
    // happens before its timed loop, so writing the pictures is never timed.
    static const Pictures pictures = [] {
        Pictures p;
        p.dir = fs::temp_directory_path() / ("ordinaut_picture_bench_" + std::to_string(getpid()));
        fs::create_directories(p.dir);
        p.jpeg = p.dir / "chart.jpg";
        p.png = p.dir / "chart.png";
        p.tiff = p.dir / "chart.tif";
        const std::vector<std::uint8_t> rgb = ChartRgb();
        WriteJpeg(p.jpeg, rgb);
        WritePng(p.png, rgb);
        WriteTiff(p.tiff, rgb);
        return p;
    }();
    return pictures;
}

// --- The libraries' own plain decodes to memory ----------------------------------------------

bool LibjpegToBuffer(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const std::size_t rowBytes = static_cast<std::size_t>(cinfo.output_width) *
                                 static_cast<std::size_t>(cinfo.output_components);
    // One buffer for the whole decoded picture, output_width * output_components bytes per row,
    // filled one scanline at a time.
    auto* buffer = static_cast<JSAMPLE*>(std::malloc(rowBytes * cinfo.output_height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = buffer + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    // Reads the first byte of the second row so the decode cannot be discarded as unused.
    benchmark::DoNotOptimize(buffer[rowBytes]);
    std::free(buffer);
    return true;
}

bool LibpngToBuffer(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    // Asking for RGBA makes PNG_IMAGE_SIZE 6000 * 4000 * 4 = 96,000,000 bytes; BM_PeakMemory
    // counts four bytes a pixel for this baseline.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr) != 0;
    benchmark::DoNotOptimize(buffer.data());
    return ok;
}

bool LibtiffToBuffer(const fs::path& path) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    auto* raster = static_cast<std::uint32_t*>(
        _TIFFmalloc(static_cast<tmsize_t>(width) * static_cast<tmsize_t>(height) * 4));
    // TIFFReadRGBAImage fills one 32-bit value per pixel, the width * height * 4 bytes allocated
    // above.
    const bool ok = TIFFReadRGBAImage(tif, width, height, raster, 0) != 0;
    benchmark::DoNotOptimize(raster[width]);
    _TIFFfree(raster);
    TIFFClose(tif);
    return ok;
}

bool OursJpeg(const fs::path& path) {
    // The bitmap goes out of scope before the function returns, so the measured load includes its
    // destruction.
    CBitmap picture;
    std::string message;
    return LoadJpegFile(path.string(), picture, message);
}
bool OursPng(const fs::path& path) {
    CBitmap picture;
    return LoadPngFile(path.string(), picture);
}
bool OursTiff(const fs::path& path) {
    CBitmap picture;
    return LoadTiffFile(path.string(), picture);
}

struct Format {
    const char* name;
    // A member pointer picks which of the three paths in Pictures this format reads.
    fs::path Pictures::*file;
    bool (*baseline)(const fs::path&);
    bool (*ours)(const fs::path&);
};

// Indexed by the benchmark argument, so Arg(0), Arg(1) and Arg(2) are jpeg, png and tiff in this
// order.
const Format kFormats[] = {
    {"jpeg", &Pictures::jpeg, LibjpegToBuffer, OursJpeg},
    {"png", &Pictures::png, LibpngToBuffer, OursPng},
    {"tiff", &Pictures::tiff, LibtiffToBuffer, OursTiff},
};

double CpuSeconds() {
    timespec t{};
    // Process CPU time adds up all threads, so work a loader spreads over several threads is
    // counted in full.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One iteration loads the picture through our loader and decodes it with the library's own
// plain decode; the benchmark's time is ours, and the counters give both and their ratios.
void BM_LoadPicture(benchmark::State& state) {
    const Format& format = kFormats[state.range(0)];
    const fs::path& path = TestPictures().*format.file;
    state.SetLabel(format.name);
    using Clock = std::chrono::steady_clock;
    double baseCpu = 0;
    double oursCpu = 0;
    Clock::duration baseWall{};
    Clock::duration oursWall{};
    for (auto _ : state) {
        // The baseline runs with the benchmark's clock paused, so the reported time is ours alone;
        // its own CPU and wall time go only into the counters.
        state.PauseTiming();
        const double c0 = CpuSeconds();
        const auto w0 = Clock::now();
        if (!format.baseline(path)) {
            state.SkipWithError("baseline decode failed");
            break;
        }
        baseWall += Clock::now() - w0;
        baseCpu += CpuSeconds() - c0;
        state.ResumeTiming();

        const double c1 = CpuSeconds();
        const auto w1 = Clock::now();
        if (!format.ours(path)) {
            state.SkipWithError("load failed");
            break;
        }
        oursWall += Clock::now() - w1;
        oursCpu += CpuSeconds() - c1;
    }
    const double n = static_cast<double>(state.iterations());
    // Guards the divisions below: a skipped first iteration leaves baseCpu at zero.
    if (n > 0 && baseCpu > 0) {
        using Ms = std::chrono::duration<double, std::milli>;
        state.counters["library_ms"] = Ms(baseWall).count() / n;
        state.counters["load_ms"] = Ms(oursWall).count() / n;
        state.counters["ratio_cpu"] = oursCpu / baseCpu;
        state.counters["ratio_wall"] = Ms(oursWall).count() / Ms(baseWall).count();
    }
}
// Four fixed iterations per format keep the run short on these large pictures.
BENCHMARK(BM_LoadPicture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(4);

// --- Peak memory ------------------------------------------------------------------------------

// Resident set figures from /proc/self/status, in bytes.
double StatusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A prefix test: rfind from position 0 matches only lines that start with the key. For
        // "VmHWM:   20480 kB", atof skips the spaces, stops at " kB" and gives 20480, so
        // 20,971,520 bytes; a missing key gives -1.
        if (line.rfind(key, 0) == 0) {
            return std::atof(line.c_str() + std::strlen(key)) * 1024.0;
        }
    }
    return -1;
}

// Resets the kernel's peak resident set of this process to its current size.
bool ResetPeakResidentSet() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    // The flush sends the write to the kernel now, so a refused write shows in the stream's state
    // checked on the next line.
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

// The peak resident set during one load, above the resident set before it, measured with the
// kernel's high-water mark (VmHWM) after resetting it; the bitmap is kept alive until the peak
// is read. Reported as the bitmap's size and what the load needed beyond it (library included),
// beside the same figure for the library's own decode to memory.
void BM_PeakMemory(benchmark::State& state) {
    const Format& format = kFormats[state.range(0)];
    const fs::path& path = TestPictures().*format.file;
    state.SetLabel(format.name);
    constexpr double kMiB = 1024.0 * 1024.0;
    double oursExtra = 0;
    double baseExtra = 0;
    for (auto _ : state) {
        if (!ResetPeakResidentSet()) {
            state.SkipWithError("cannot reset the peak resident set (/proc/self/clear_refs)");
            break;
        }
        double before = StatusBytes("VmRSS:");
        {
            CBitmap picture;
            std::string message;
            // The loader is chosen by the first letter of the format's name, 'j', 'p' or otherwise
            // TIFF, matching the order in kFormats.
            const bool ok = format.name[0] == 'j'   ? LoadJpegFile(path.string(), picture, message)
                            : format.name[0] == 'p' ? LoadPngFile(path.string(), picture)
                                                    : LoadTiffFile(path.string(), picture);
            if (!ok) {
                state.SkipWithError("load failed");
                break;
            }
            // Read while the picture is still alive, so the peak includes the bitmap, which is
            // counted at four bytes a pixel: if VmRSS was 100 MiB and VmHWM reads 230 MiB, the
            // extra is 130 - 91.6 = 38.4 MiB.
            oursExtra = StatusBytes("VmHWM:") - before - static_cast<double>(kPixels) * 4.0;
        }
        // Reset again so the baseline's peak is not masked by the higher mark our load left
        // behind.
        ResetPeakResidentSet();
        before = StatusBytes("VmRSS:");
        format.baseline(path);
        // The baseline frees its buffer before returning; its peak still includes it.
        baseExtra = StatusBytes("VmHWM:") - before -
                    static_cast<double>(kPixels) * (format.name[0] == 'j' ? 3.0 : 4.0);
    }
    // These counters hold the last iteration's figures; with Iterations(1) that is the only one.
    state.counters["bitmap_MiB"] = static_cast<double>(kPixels) * 4.0 / kMiB;
    state.counters["load_extra_MiB"] = oursExtra / kMiB;
    state.counters["library_extra_MiB"] = baseExtra / kMiB;
}
BENCHMARK(BM_PeakMemory)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ordinaut
