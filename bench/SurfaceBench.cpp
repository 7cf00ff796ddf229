// Drawing the picture on the client surface must cost about a copy of the client area,
// whatever the picture size or zoom: the scaled picture is cached between draws, so a pointer
// move (DrawImage without background, then a colour read) stays cheap on a huge picture.
//
// BM_DrawPictureAtZoom times, in the same loop, the view's DrawImage path without background
// (CDC::StretchBlt of the whole picture to the displayed size at the client origin) and a
// plain copy of the client surface, and reports draw / copy as the counter "ratio". Both are
// interleaved so that load on the machine hits them alike. Target: ratio <= 3 at every zoom.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/ClientSurface.h"

namespace ordinaut {
namespace {

constexpr int kClientWidth = 1920;
constexpr int kClientHeight = 1080;
constexpr int kPictureSide = 16384;

const CBitmap& LargePicture() {
    static const CBitmap picture = [] {
        CBitmap bitmap;
        bitmap.Create(kPictureSide, kPictureSide);
        for (int y = 0; y < kPictureSide; ++y) {
            Pixel* row = bitmap.MutableRow(y);
            for (int x = 0; x < kPictureSide; ++x) {
                row[x] = MakePixel(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
            }
        }
        return bitmap;
    }();
    return picture;
}

// The baseline: a plain copy of the client surface's pixels into a buffer of the same size.
void CopyClient(const ClientSurface& source, std::vector<Pixel>& target) {
    std::memcpy(target.data(), source.Pixels().data(), target.size() * sizeof(Pixel));
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
}

// The drawing a pointer move does before it reads the colour: DrawImage without background,
// which is one StretchBlt of the whole picture onto (0, 0, viewWidth, viewHeight).
void DrawImageWithoutBackground(ClientSurface& surface, const CBitmap& picture, int zoom) {
    CDC dc(surface);
    const int viewWidth = picture.Width() * zoom / 100;
    const int viewHeight = picture.Height() * zoom / 100;
    dc.StretchBlt(picture, picture.Width(), picture.Height(), viewWidth, viewHeight);
    benchmark::DoNotOptimize(surface.Pixels().data());
    benchmark::ClobberMemory();
}

// The copy alone, for reference.
void BM_CopyClientSurface(benchmark::State& state) {
    ClientSurface source(kClientWidth, kClientHeight);
    std::vector<Pixel> target(source.Pixels().size());
    for (auto _ : state) {
        CopyClient(source, target);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(target.size() * sizeof(Pixel)));
}
BENCHMARK(BM_CopyClientSurface);

// The reported time is the draw's; "ratio" is the draw's time over the copy's, both measured
// in this loop.
void BM_DrawPictureAtZoom(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const CBitmap& picture = LargePicture();
    const int zoom = static_cast<int>(state.range(0));
    ClientSurface surface(kClientWidth, kClientHeight);
    ClientSurface copySource(kClientWidth, kClientHeight);
    std::vector<Pixel> copyTarget(copySource.Pixels().size());

    // The first draw at a new zoom computes the scaled picture; later moves reuse it.
    const Clock::time_point firstStart = Clock::now();
    DrawImageWithoutBackground(surface, picture, zoom);
    const double firstDraw = std::chrono::duration<double>(Clock::now() - firstStart).count();

    double drawSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        DrawImageWithoutBackground(surface, picture, zoom);
        const Clock::time_point middle = Clock::now();
        CopyClient(copySource, copyTarget);
        const Clock::time_point end = Clock::now();
        const double draw = std::chrono::duration<double>(middle - start).count();
        drawSeconds += draw;
        copySeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(draw);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = copySeconds > 0 ? drawSeconds / copySeconds : 0.0;
    state.counters["copy_us"] = copySeconds / iterations * 1e6;
    state.counters["first_draw_ms"] = firstDraw * 1e3;
}
BENCHMARK(BM_DrawPictureAtZoom)->Arg(1)->Arg(100)->Arg(1000)->UseManualTime();

}  // namespace
}  // namespace ordinaut
