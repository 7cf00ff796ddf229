// Size bombs: how long each loader takes to refuse a file of a few hundred bytes claiming a
// picture far above the limit, against decoding an 8 x 8 picture of the same format in the
// same run (vs_small_decode: close to 1 means the claim cost nothing), and the memory the
// refusal needs, measured in a forked child (peak_rss_growth_kb: its peak resident set above
// an idle child's) and proven with RLIMIT_AS at 64 MB above the child's start
// (fits_in_64MB: 1 when the refusal completed under that bound).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <new>

#include "hardening/SizeBombs.h"
#include "import/BmpDecoder.h"
#include "import/JpegDecoder.h"
#include "import/PngDecoder.h"
#include "import/TiffDecoder.h"

namespace ordinaut {
namespace {

using test::SizeBomb;
using Bytes = std::vector<std::uint8_t>;

bool Decode(const std::string& extension, const Bytes& bytes) {
    CBitmap picture;
    if (extension == "png") {
        return DecodePng(bytes.data(), bytes.size(), picture);
    }
    if (extension == "jpg") {
        return DecodeJpeg(bytes.data(), bytes.size(), picture);
    }
    if (extension == "tif") {
        return DecodeTiff(bytes.data(), bytes.size(), picture);
    }
    return DecodeBmp(bytes.data(), bytes.size(), picture);
}

struct ChildResult {
    int status = -1;  // exit status, or -1 when killed
    long maxRssKb = 0;
};

// Runs `work` in a forked child, optionally with its address space bounded to `headroom`
// bytes above its size at the fork.
ChildResult RunInChild(const std::function<int()>& work, std::size_t headroom) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom;
    const pid_t child = fork();
    if (child == 0) {
        if (headroom != 0) {
            const rlimit bound{limit, limit};
            setrlimit(RLIMIT_AS, &bound);
        }
        try {
            _exit(work());
        } catch (const std::bad_alloc&) {
            _exit(99);
        }
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

double SecondsPerDecode(const std::string& extension, const Bytes& bytes, int repeats) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        benchmark::DoNotOptimize(Decode(extension, bytes));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           repeats;
}

void BM_RefuseSizeBomb(benchmark::State& state, const SizeBomb& bomb) {
    bool refused = true;
    for (auto _ : state) {
        refused = !Decode(bomb.extension, bomb.bytes) && refused;
    }
    const Bytes small = test::MakeSmallPicture(bomb.extension);
    const double smallSeconds = SecondsPerDecode(bomb.extension, small, 50);
    const double bombSeconds = SecondsPerDecode(bomb.extension, bomb.bytes, 50);

    const ChildResult idle = RunInChild([] { return 0; }, 0);
    const ChildResult measured =
        RunInChild([&bomb] { return Decode(bomb.extension, bomb.bytes) ? 1 : 0; }, 0);
    const ChildResult bounded = RunInChild(
        [&bomb] { return Decode(bomb.extension, bomb.bytes) ? 1 : 0; }, std::size_t{64} << 20);

    state.counters["refused"] = refused ? 1 : 0;
    state.counters["file_bytes"] = static_cast<double>(bomb.bytes.size());
    state.counters["refusal_us"] = bombSeconds * 1e6;
    state.counters["vs_small_decode"] = bombSeconds / smallSeconds;
    state.counters["peak_rss_growth_kb"] = static_cast<double>(measured.maxRssKb - idle.maxRssKb);
    state.counters["fits_in_64MB"] = bounded.status == 0 ? 1 : 0;
}

const bool kRegistered = [] {
    static const std::vector<SizeBomb> bombs = test::MakeSizeBombs();
    for (const SizeBomb& bomb : bombs) {
        benchmark::RegisterBenchmark(
            ("BM_RefuseSizeBomb/" + bomb.name).c_str(),
            [&bomb](benchmark::State& state) { BM_RefuseSizeBomb(state, bomb); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
}  // namespace ordinaut
