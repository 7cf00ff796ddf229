// Loading a large 24-bit BMP must cost at most about three times reading the same file into
// memory. Both are timed in the same iterations and reported with their ratio. The ratio is
// taken on process CPU time (page faults included), which other work on a shared machine
// disturbs far less than wall time; the wall-time ratio is reported beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "import/BmpDecoder.h"

namespace ordinaut {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A kWidth x kHeight 24-bit picture in a temporary file, removed at exit.
class BenchFile {
  public:
    BenchFile() {
        m_path =
            (std::filesystem::temp_directory_path() /
             ("ordinaut_bench_" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".bmp"))
                .string();
        const std::uint32_t stride = (kWidth * 3 + 3) / 4 * 4;
        const std::uint32_t pixelBytes = stride * kHeight;
        std::vector<std::uint8_t> file{'B', 'M'};
        Put32(file, 54 + pixelBytes);
        Put32(file, 0);
        Put32(file, 54);
        Put32(file, 40);
        Put32(file, kWidth);
        Put32(file, kHeight);
        Put16(file, 1);
        Put16(file, 24);
        for (int i = 0; i < 6; ++i) {
            Put32(file, 0);
        }
        file.resize(54 + pixelBytes);
        for (std::uint32_t i = 54; i < file.size(); ++i) {
            file[i] = static_cast<std::uint8_t>(i * 7 + (i >> 11));
        }
        std::FILE* out = std::fopen(m_path.c_str(), "wb");
        if (out != nullptr) {
            std::fwrite(file.data(), 1, file.size(), out);
            std::fclose(out);
        }
    }
    ~BenchFile() { std::filesystem::remove(m_path); }
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

const std::string& BenchPath() {
    static const BenchFile file;
    return file.Path();
}

// The baseline: what any loader must do at least, read the whole file into a fresh buffer.
std::size_t ReadWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
    auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size + 1);
    const std::size_t read = std::fread(buffer.get(), 1, size, file);
    std::fclose(file);
    benchmark::DoNotOptimize(buffer.get());
    benchmark::ClobberMemory();
    return read;
}

void BM_LoadBmp24VersusFread(benchmark::State& state) {
    const std::string& path = BenchPath();
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    auto cpuMs = [] { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
    double readCpu = 0;
    double loadCpu = 0;
    Clock::duration readWall{};
    Clock::duration loadWall{};
    for (auto _ : state) {
        const double c0 = cpuMs();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ReadWholeFile(path));
        const double c1 = cpuMs();
        const auto t1 = Clock::now();
        {
            CBitmap picture;
            if (!LoadBmpFile(path, picture)) {
                state.SkipWithError("LoadBmpFile failed");
                break;
            }
            benchmark::DoNotOptimize(picture.Data());
        }
        const double c2 = cpuMs();
        const auto t2 = Clock::now();
        readCpu += c1 - c0;
        loadCpu += c2 - c1;
        readWall += t1 - t0;
        loadWall += t2 - t1;
    }
    const double iterations = static_cast<double>(state.iterations());
    if (iterations > 0 && readCpu > 0 && readWall.count() > 0) {
        state.counters["fread_cpu_ms"] = readCpu / iterations;
        state.counters["load_cpu_ms"] = loadCpu / iterations;
        state.counters["ratio_to_fread"] = loadCpu / readCpu;
        state.counters["wall_ratio"] = Ms(loadWall).count() / Ms(readWall).count();
    }
}
BENCHMARK(BM_LoadBmp24VersusFread)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ordinaut
