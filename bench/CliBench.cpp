// ordinaut-cli as a whole process: `digitize` (load, draw, trace three colours, write the
// text) must take at most 1.5 times `info` (load the same picture) on a 6000 x 4000 PNG
// chart with three curves. Both commands run as real processes, one after the other in
// every iteration, and the ratio of their wall times is reported.
//
// `info` decodes the whole picture with the same loader as `digitize` (it reports the size
// the loader reads), so the baseline is a full load, not a header read.
//
// The chart is written at start-up with libpng into a temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace ordinaut {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A clean chart as a plotting program saves it: white, a light grid, black axes and three
// curves of 5 pixels in red, blue and green.
std::vector<std::uint8_t> ChartRgb() {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3, 255);
    auto plot = [&](int x, int y, int r, int g, int b) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
            return;
        }
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
        p[0] = static_cast<std::uint8_t>(r);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(b);
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (x % 250 == 0 || y % 250 == 0) {
                plot(x, y, 210, 210, 210);
            }
        }
    }
    for (int i = 0; i < kWidth; ++i) {
        plot(i, kHeight - 300, 0, 0, 0);
        plot(300, i * kHeight / kWidth, 0, 0, 0);
    }
    const int colours[3][3] = {{220, 0, 0}, {0, 0, 220}, {0, 150, 0}};
    for (int curve = 0; curve < 3; ++curve) {
        for (int x = 301; x < kWidth; ++x) {
            const double t = (x - 300) / 900.0;
            const double v = std::sin(t + curve) * std::exp(-0.1 * t * curve) * 1400.0;
            const int y = kHeight / 2 - static_cast<int>(v) + curve * 150;
            for (int d = -2; d <= 2; ++d) {
                plot(x, y + d, colours[curve][0], colours[curve][1], colours[curve][2]);
            }
        }
    }
    return rgb;
}

struct Chart {
    fs::path dir;
    fs::path png;
    fs::path text;
    Chart() {
        dir = fs::temp_directory_path() / ("ordinaut_cli_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        png = dir / "chart.png";
        text = dir / "chart.txt";
        const std::vector<std::uint8_t> rgb = ChartRgb();
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGB;
        if (png_image_write_to_file(&image, png.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
            std::fprintf(stderr, "cannot write %s\n", png.c_str());
            std::exit(1);
        }
    }
    ~Chart() { fs::remove_all(dir); }
};

const Chart& TheChart() {
    static const Chart chart;
    return chart;
}

// Runs ordinaut-cli with these arguments, standard output to /dev/null; false unless it
// exits with 0.
bool RunCli(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = ORDINAUT_CLI_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_DigitizeVersusInfo(benchmark::State& state) {
    const Chart& chart = TheChart();
    const std::vector<std::string> info = {"info", chart.png.string()};
    const std::vector<std::string> digitize = {
        "digitize",  chart.png.string(), "--x-left",   "300,3700=0",
        "--x-right", "5900,3700=100",    "--y-bottom", "300,3700=0",
        "--y-top",   "300,200=50",       "--colour",   "220,0,0",
        "--colour",  "0,0,220",          "--colour",   "0,150,0",
        "-o",        chart.text.string()};
    using Clock = std::chrono::steady_clock;
    double infoSeconds = 0.0;
    double digitizeSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!RunCli(info)) {
            state.SkipWithError("info failed");
            return;
        }
        const auto middle = Clock::now();
        if (!RunCli(digitize)) {
            state.SkipWithError("digitize failed");
            return;
        }
        const auto end = Clock::now();
        infoSeconds += std::chrono::duration<double>(middle - start).count();
        digitizeSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["info_ms"] = infoSeconds / iterations * 1000.0;
    state.counters["digitize_ms"] = digitizeSeconds / iterations * 1000.0;
    state.counters["ratio"] = digitizeSeconds / infoSeconds;
    state.counters["target_ratio"] = 1.5;
}
BENCHMARK(BM_DigitizeVersusInfo)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ordinaut
