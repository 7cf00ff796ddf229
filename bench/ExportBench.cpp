// Writing a conversion of 1,000,000 points must take at most twice what the same points cost
// written with plain snprintf("%G") and fwrite. Both write a file in the same folder, map the
// same points through the same transform, and are timed in every iteration of the same run;
// the counter "ratio" is the export time over the baseline time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "digitize/TextExport.h"

namespace ordinaut {
namespace {

constexpr int kPoints = 1000000;

PixelToData ExampleTransform() {
    AxisCalibration cal;
    cal.m_ptAxisXLeft = {37, 900};
    cal.m_ptAxisXRight = {3900, 910};
    cal.m_ptAxisYBottom = {40, 3950};
    cal.m_ptAxisYTop = {45, 60};
    cal.m_dAxisXLeft = 0.01;
    cal.m_dAxisXRight = 1000;
    cal.m_dAxisYBottom = -3.5;
    cal.m_dAxisYTop = 12.25;
    cal.m_bLogX = true;
    return PixelToData(cal);
}

// The plain way: one snprintf and one fwrite per line.
bool WriteWithSnprintf(const std::string& path, const std::vector<ColorTrace>& traces,
                       const PixelToData& transform) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    char line[128];
    for (const ColorTrace& block : traces) {
        int n =
            std::snprintf(line, sizeof line, "# x\ty for RGB(%d,%d,%d)\r\n", GetRValue(block.color),
                          GetGValue(block.color), GetBValue(block.color));
        std::fwrite(line, 1, static_cast<std::size_t>(n), file);
        for (const CPoint& point : *block.points) {
            const PixelToData::DataPoint data = transform.Map(point);
            n = std::snprintf(line, sizeof line, "%G\t%G\r\n", data.x, data.y);
            std::fwrite(line, 1, static_cast<std::size_t>(n), file);
        }
    }
    return std::fclose(file) == 0;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_WriteConversion(benchmark::State& state) {
    // Four colours, a trace of 250,000 points each, like a wide chart read at interval 1.
    std::vector<CPointList> lists(4);
    for (int i = 0; i < kPoints; ++i) {
        const auto y = 200 + static_cast<int>((static_cast<std::int64_t>(i) * 7919) % 3700);
        lists[static_cast<std::size_t>(i % 4)].push_back(CPoint{i / 4, y});
    }
    std::vector<ColorTrace> traces;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        traces.push_back({RGB(static_cast<int>(i) * 60, 10, 200), &lists[i]});
    }
    const PixelToData transform = ExampleTransform();
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string exportPath = (folder / "ordinaut-bench-export.txt").string();
    const std::string baselinePath = (folder / "ordinaut-bench-snprintf.txt").string();

    double exportSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (WriteConversion(exportPath, traces, '\t', transform) != ExportStatus::Ok) {
            state.SkipWithError("export failed");
            break;
        }
        const double exported = Seconds(std::chrono::steady_clock::now() - start);

        start = std::chrono::steady_clock::now();
        if (!WriteWithSnprintf(baselinePath, traces, transform)) {
            state.SkipWithError("baseline failed");
            break;
        }
        baselineSeconds += Seconds(std::chrono::steady_clock::now() - start);
        exportSeconds += exported;
        state.SetIterationTime(exported);
    }
    std::error_code ignored;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(exportPath, ignored));
    state.counters["baseline_ms"] =
        1000 * baselineSeconds / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["ratio"] = baselineSeconds > 0 ? exportSeconds / baselineSeconds : 0;
    std::filesystem::remove(exportPath, ignored);
    std::filesystem::remove(baselinePath, ignored);
}
BENCHMARK(BM_WriteConversion)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ordinaut
