// Tracing one colour over a large displayed picture must cost at most twice one sequential read
// of the same client surface. Both are timed in every iteration of the same run; the counter
// "ratio" is the extraction time over the read time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "digitize/TraceExtractor.h"
#include "platform/ClientSurface.h"

namespace ordinaut {
namespace {

constexpr int kSide = 4096;
constexpr COLORREF kCurveColor = RGB(220, 30, 40);

// A white chart with a grey grid every 256 pixels and one curve, three pixels thick: a sine
// across the whole width between rows 1024 and 3072.
struct Chart {
    ClientSurface surface{kSide, kSide};
    std::vector<CPoint> curve;

    Chart() {
        surface.FillRect(surface.ClientRect(), kWhite);
        for (int i = 0; i < kSide; i += 256) {
            surface.FillRect(CRect{i, 0, i + 1, kSide}, RGB(200, 200, 200));
            surface.FillRect(CRect{0, i, kSide, i + 1}, RGB(200, 200, 200));
        }
        for (int x = 0; x < kSide; ++x) {
            const int centre = 2048 + static_cast<int>(1000 * std::sin(x * 0.003));
            for (int y = centre - 1; y <= centre + 1; ++y) {
                curve.push_back(CPoint{x, y});
            }
        }
        Restore();
    }

    // Puts the curve back where the previous extraction painted it black.
    void Restore() {
        for (const CPoint& p : curve) {
            surface.SetPixel(p.x, p.y, kCurveColor);
        }
    }
};

// One sequential read of every pixel of the surface.
std::uint64_t SumPixels(const ClientSurface& surface) {
    const std::vector<Pixel>& pixels = surface.Pixels();
    std::uint64_t sums[4] = {0, 0, 0, 0};
    const std::size_t n = pixels.size();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        sums[0] += pixels[i];
        sums[1] += pixels[i + 1];
        sums[2] += pixels[i + 2];
        sums[3] += pixels[i + 3];
    }
    for (; i < n; ++i) {
        sums[0] += pixels[i];
    }
    return sums[0] + sums[1] + sums[2] + sums[3];
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Argument: 0 traces the curve's colour, 1 a colour that occurs nowhere (every column is read
// to the top, the slowest case).
void BM_ExtractTrace(benchmark::State& state) {
    static Chart chart;
    const COLORREF color = state.range(0) == 0 ? kCurveColor : RGB(0, 0, 255);
    const int interval = static_cast<int>(state.range(1));
    CPointList trace;
    double readSeconds = 0;
    double extractSeconds = 0;
    bool extractFirst = false;
    for (auto _ : state) {
        chart.Restore();
        double read = 0;
        double extract = 0;
        // Alternate the order so neither side profits from what the other left in the cache.
        for (int step = 0; step < 2; ++step) {
            const auto start = std::chrono::steady_clock::now();
            if ((step == 0) == extractFirst) {
                ExtractTrace(chart.surface, kSide, kSide, color, interval, 10, trace);
                benchmark::DoNotOptimize(trace.data());
                extract = Seconds(std::chrono::steady_clock::now() - start);
            } else {
                benchmark::DoNotOptimize(SumPixels(chart.surface));
                read = Seconds(std::chrono::steady_clock::now() - start);
            }
        }
        extractFirst = !extractFirst;
        readSeconds += read;
        extractSeconds += extract;
        state.SetIterationTime(extract);
    }
    state.counters["points"] = static_cast<double>(trace.size());
    state.counters["read_ms"] = 1000 * readSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = extractSeconds / readSeconds;
}
BENCHMARK(BM_ExtractTrace)
    ->ArgNames({"nowhere", "interval"})
    ->Args({0, 10})
    ->Args({0, 1})
    ->Args({1, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ordinaut
