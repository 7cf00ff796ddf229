// fuzz_cli: the command line and the job file of ordinaut-cli.
//
// An input is text: one argument per line, then a line "@@job", then the job file (any
// bytes). Each input goes through two runs:
//  - the job file alone through ReadJobFile and MergeSettings (pure parsing, any bytes);
//  - the whole program, RunCli(arguments) with the job file at "job.json", in a private
//    working folder holding a small picture "p.bmp". So that nothing outside that folder
//    can be written, inputs whose arguments contain '/' or "..", or whose job file contains
//    '/', '\' or "..", skip this second run.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliSettings.h"
#include "cli/RunCli.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJobSeparator = "@@job";

// A 24-bit BMP, 16 x 12: white with a red row at y = 6 and a blue column at x = 8.
std::string SmallPicture() {
    constexpr int kWidth = 16, kHeight = 12, kRow = kWidth * 3;
    std::string bytes(54 + kRow * kHeight, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, kWidth);
    put32(22, kHeight);
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>((kHeight - 1 - y) * kRow + x * 3);
            const bool red = y == 6, blue = x == 8;
            bytes[at] = static_cast<char>(blue ? 255 : red ? 0 : 255);      // B
            bytes[at + 1] = static_cast<char>(blue || red ? 0 : 255);       // G
            bytes[at + 2] = static_cast<char>(red ? 255 : blue ? 0 : 255);  // R
        }
    }
    return bytes;
}

fs::path g_workDir;

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Empties the working folder but for the picture and the job file.
void CleanWorkDir() {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(g_workDir, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name != "p.bmp" && name != "job.json") {
            fs::remove_all(entry.path(), ignored);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/ordinaut-fuzz-cli-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::abort();
    }
    g_workDir = pattern;
    fs::current_path(g_workDir);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(g_workDir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    std::string_view job;
    std::size_t at = 0;
    while (at <= input.size()) {
        std::size_t end = input.find('\n', at);
        if (end == std::string_view::npos) {
            end = input.size();
        }
        const std::string_view line = input.substr(at, end - at);
        if (line == kJobSeparator) {
            job = input.substr(std::min(end + 1, input.size()));
            break;
        }
        if (end < input.size() || !line.empty()) {
            arguments.emplace_back(line);
        }
        at = end + 1;
    }

    WriteFile(g_workDir / "job.json", job);

    // The job file alone, merged with an empty command line.
    ordinaut::cli::PartialSettings settings;
    std::string error;
    if (ordinaut::cli::ReadJobFile("job.json", settings, error)) {
        ordinaut::cli::DigitizeSettings merged;
        ordinaut::cli::MergeSettings({}, settings, merged, error);
    }

    // The whole program, confined to the working folder.
    auto confined = [](std::string_view text, std::string_view refused) {
        return text.find_first_of(refused) == std::string_view::npos &&
               text.find("..") == std::string_view::npos;
    };
    for (const std::string& argument : arguments) {
        if (!confined(argument, "/")) {
            return 0;
        }
    }
    if (!confined(job, "/\\")) {
        return 0;
    }
    WriteFile(g_workDir / "p.bmp", SmallPicture());
    std::ostringstream out, err;
    ordinaut::cli::RunCli(arguments, out, err);
    CleanWorkDir();
    return 0;
}
