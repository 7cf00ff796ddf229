// Drawing the picture on the client surface must cost about a copy of the client area,
// whatever the picture size or zoom: the scaled picture is cached between draws.
#include <benchmark/benchmark.h>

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

// Baseline: a plain copy of a client-sized pixel buffer.
void BM_CopyClientSurface(benchmark::State& state) {
    ClientSurface source(kClientWidth, kClientHeight);
    std::vector<Pixel> target(source.Pixels().size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.Pixels().data(), target.size() * sizeof(Pixel));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyClientSurface);

// DrawImage without background: the stretch of the picture at a zoom onto the client area.
void BM_DrawPictureAtZoom(benchmark::State& state) {
    const CBitmap& picture = LargePicture();
    const int zoom = static_cast<int>(state.range(0));
    ClientSurface surface(kClientWidth, kClientHeight);
    CDC dc(surface);
    const int viewWidth = kPictureSide * zoom / 100;
    dc.StretchBlt(picture, kPictureSide, kPictureSide, viewWidth, viewWidth);  // fills the cache
    for (auto _ : state) {
        dc.StretchBlt(picture, kPictureSide, kPictureSide, viewWidth, viewWidth);
        benchmark::DoNotOptimize(surface.Pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPictureAtZoom)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace ordinaut
