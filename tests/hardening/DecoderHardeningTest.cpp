// The decoders against hostile input: size bombs are refused without allocating in
// proportion to their claims, and every input that once made a fuzz target fail decodes (or
// is refused) cleanly.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>

#include "AllocationProbe.h"
#include "SizeBombs.h"
#include "import/BmpDecoder.h"
#include "import/JpegDecoder.h"
#include "import/PngDecoder.h"
#include "import/TiffDecoder.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORDINAUT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORDINAUT_ASAN 1
#endif
#endif

namespace ordinaut::test {
namespace {

using Decoder = bool (*)(const std::uint8_t*, std::size_t, CBitmap&);

Decoder DecoderFor(const std::string& extension) {
    if (extension == "bmp" || extension == "dib") {
        return &DecodeBmp;
    }
    if (extension == "jpg" || extension == "jpeg") {
        return &DecodeJpeg;
    }
    if (extension == "png") {
        return &DecodePng;
    }
    if (extension == "tif" || extension == "tiff") {
        return &DecodeTiff;
    }
    return nullptr;
}

bool Decode(const std::string& extension, const std::vector<std::uint8_t>& bytes,
            CBitmap& picture) {
    return DecoderFor(extension)(bytes.data(), bytes.size(), picture);
}

TEST(SizeBombTest, EveryBombIsAFewHundredBytesAndIsRefused) {
    for (const SizeBomb& bomb : MakeSizeBombs()) {
        SCOPED_TRACE(bomb.name);
        EXPECT_LT(bomb.bytes.size(), 1024u);
        CBitmap picture;
        ArmAllocationProbe();
        EXPECT_FALSE(Decode(bomb.extension, bomb.bytes, picture));
        const std::size_t largest = DisarmAllocationProbe();
        if (AllocationProbeAvailable()) {
            EXPECT_LE(largest, std::size_t{64} << 20);
        }
        EXPECT_TRUE(picture.IsEmpty());
        // The small picture of the same make decodes: the bombs fail on their size alone.
        EXPECT_TRUE(Decode(bomb.extension, MakeSmallPicture(bomb.extension), picture));
        EXPECT_EQ(picture.Width(), 8);
    }
}

// Allocates and touches `megabytes`; the block escapes so that the allocation is not elided.
char* volatile g_sink = nullptr;
[[maybe_unused]] int TouchMegabytes(std::size_t megabytes) {
    g_sink = new char[megabytes << 20];
    std::memset(g_sink, 1, megabytes << 20);
    delete[] g_sink;
    return 0;
}

// Runs `work` in a child whose address space may grow by at most `headroom` bytes beyond
// what it has at the fork. The child's exit status: what `work` returns, or 99 when an
// allocation failed.
[[maybe_unused]] int RunWithAddressSpaceHeadroom(std::size_t headroom,
                                                 const std::function<int()>& work) {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom;
    const pid_t child = fork();
    if (child == 0) {
        const rlimit bound{limit, limit};
        if (setrlimit(RLIMIT_AS, &bound) != 0) {
            _exit(98);
        }
        try {
            _exit(work());
        } catch (const std::bad_alloc&) {
            _exit(99);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SizeBombTest, RefusalFitsIn64MegabytesOfAddressSpace) {
#ifdef ORDINAUT_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space; no RLIMIT_AS here";
#else
    constexpr std::size_t kHeadroom = std::size_t{64} << 20;
    // The bound bites: 80 MB cannot be had in the child.
    EXPECT_EQ(RunWithAddressSpaceHeadroom(kHeadroom, [] { return TouchMegabytes(80); }), 99);
    for (const SizeBomb& bomb : MakeSizeBombs()) {
        EXPECT_EQ(RunWithAddressSpaceHeadroom(kHeadroom,
                                              [&bomb] {
                                                  CBitmap picture;
                                                  return Decode(bomb.extension, bomb.bytes, picture)
                                                             ? 1
                                                             : 0;
                                              }),
                  0)
            << bomb.name << " (1: decoded, 99: an allocation failed)";
    }
#endif
}

// tests/fixtures/fuzz holds the inputs that made a fuzz target fail, named after the decoder
// they went to (<target>-<what>.<ext>). Each must now be decoded or refused cleanly: without
// a sanitizer report (sanitizer build), and within 64 MB of address space (other builds),
// since some findings were allocations in proportion to a header's claim.
TEST(FuzzRegressionTest, FormerFindingsAreHandledCleanly) {
    const std::filesystem::path folder = std::filesystem::path(ORDINAUT_FIXTURE_DIR) / "fuzz";
    int checked = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension.empty() || DecoderFor(extension.substr(1)) == nullptr) {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        auto decode = [&] {
            CBitmap picture;
            const bool decoded = Decode(extension.substr(1), bytes, picture);
            return decoded == !picture.IsEmpty() ? 0 : 1;
        };
        // Allocations that fail under the bound below may be survived, so the requests are
        // watched as well: none may exceed 64 MB for these small files.
        if (AllocationProbeAvailable()) {
            ArmAllocationProbe();
            decode();
            EXPECT_LE(DisarmAllocationProbe(), std::size_t{64} << 20);
        }
#ifdef ORDINAUT_ASAN
        EXPECT_EQ(decode(), 0);
#else
        EXPECT_EQ(RunWithAddressSpaceHeadroom(std::size_t{64} << 20, decode), 0)
            << "(1: broken promise, 99: an allocation failed, above 128: a signal)";
#endif
        ++checked;
    }
    if (checked == 0) {
        GTEST_SKIP() << "no former findings in " << folder;
    }
}

}  // namespace
}  // namespace ordinaut::test
