// The text export: number format, block layout, line ends and the reporting of file failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "calibration/DecimalCommaLocale.h"
#include "digitize/TextExport.h"

namespace ordinaut {
namespace {

// The C library's "%G" in the "C" locale (the test process never changes it outside the
// locale test), with the exponent widened to three digits.
std::string ReferenceG(double value) {
    // "%G" prints at least two exponent digits, counted after the 'E' and its sign. "1E-05" has
    // two, so one '0' is inserted to give "1E-005". INF and NAN contain no 'E' and pass through
    // unchanged.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%G", value);
    std::string text(buffer);
    const std::size_t e = text.find('E');
    if (e != std::string::npos) {
        const std::size_t digits = text.size() - e - 2;
        if (digits < 3) {
            text.insert(e + 2, 3 - digits, '0');
        }
    }
    return text;
}

// The known answers cover six significant digits, the switch to exponent form when rounding
// carries 999999.5 up to 1E+006, signed zero, and infinities. They also show that NaN prints
// without a sign either way. The reference text is attached to each failure.
TEST(FormatG, KnownAnswers) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.00001, "1E-005"},
        {1234567, "1.23457E+006"},
        {100000, "100000"},
        {999999, "999999"},
        {999999.5, "1E+006"},
        {0.0001, "0.0001"},
        {0.000099999, "9.9999E-005"},
        {-0.0, "-0"},
        {0, "0"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {1.0 / 3, "0.333333"},
        {123456.5, "123456"},  // a tie goes to the even digit, as in the C library
        {1e100, "1E+100"},
        {-1.5e-300, "-1.5E-300"},
        {std::numeric_limits<double>::max(), "1.79769E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94066E-324"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatG(c.value), c.text) << ReferenceG(c.value);
    }
}

// Random bit patterns reach every exponent range. Non-finite values are dropped here and left to
// the known answers.
TEST(FormatG, SameAsTheCLibraryWithAThreeDigitExponent) {
    std::vector<double> values;
    std::mt19937_64 random(99);
    for (int i = 0; i < 200000; ++i) {
        double value = 0;
        const std::uint64_t pattern = random();
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    // Decimal values near the rounding points of six digits, including exact ties.
    for (int i = 0; i < 200000; ++i) {
        // Mantissas have up to eight digits, so six-digit rounding has to drop digits. The halves
        // and eighths that follow are exactly representable, which produces exact ties.
        const double mantissa = static_cast<double>(random() % 100000000);
        const int exponent = static_cast<int>(random() % 30) - 15;
        values.push_back(mantissa * std::pow(10.0, exponent));
        values.push_back(mantissa + 0.5);
        values.push_back(-mantissa / 8);
    }
    for (double value : values) {
        // The assertion stops at the first mismatch, and the hex form shows the exact bits of the
        // value.
        ASSERT_EQ(FormatG(value), ReferenceG(value)) << std::hexfloat << value;
    }
}

constexpr COLORREF kRed = RGB(255, 0, 0);

// X: 0 at x = 0 to 0.001 at x = 100. Y: 0 at y = 100 to 1000000 at y = 0.
PixelToData ExampleTransform() {
    AxisCalibration cal;
    cal.m_ptAxisXLeft = {0, 50};
    cal.m_ptAxisXRight = {100, 50};
    cal.m_ptAxisYBottom = {50, 100};
    cal.m_ptAxisYTop = {50, 0};
    cal.m_dAxisXLeft = 0;
    cal.m_dAxisXRight = 0.001;
    cal.m_dAxisYBottom = 0;
    cal.m_dAxisYTop = 1e6;
    return PixelToData(cal);
}

// Traced through the transform, (1, 90) becomes 1E-005 and 100000, and (50, 0) becomes 0.0005 and
// 1E+006. (200, -1000) lies beyond the axis points and extrapolates to 0.002 and 1.1E+007.
const CPointList kRedPoints = {{0, 100}, {1, 90}, {50, 0}, {200, -1000}};
const CPointList kNoPoints;

std::vector<ColorTrace> ExampleTraces() {
    // An empty trace still yields its header, and the same trace given twice yields two identical
    // blocks in order.
    return {{kRed, &kRedPoints}, {RGB(10, 200, 3), &kNoPoints}, {kRed, &kRedPoints}};
}

// Each block is a header naming the colour as RGB(r,g,b), then one line per point. Every line ends
// in CRLF, and there is no blank line between blocks.
const char kRedBlockTab[] =
    "# x\ty for RGB(255,0,0)\r\n"
    "0\t0\r\n"
    "1E-005\t100000\r\n"
    "0.0005\t1E+006\r\n"
    "0.002\t1.1E+007\r\n";
const char kEmptyBlockTab[] = "# x\ty for RGB(10,200,3)\r\n";

TEST(BuildConversionText, BlocksWithEitherDelimiter) {
    const std::string tab = std::string(kRedBlockTab) + kEmptyBlockTab + kRedBlockTab;
    EXPECT_EQ(BuildConversionText(ExampleTraces(), '\t', ExampleTransform()), tab);

    const std::string comma =
        "# x,y for RGB(255,0,0)\r\n0,0\r\n1E-005,100000\r\n0.0005,1E+006\r\n0.002,1.1E+007\r\n"
        "# x,y for RGB(10,200,3)\r\n"
        "# x,y for RGB(255,0,0)\r\n0,0\r\n1E-005,100000\r\n0.0005,1E+006\r\n0.002,1.1E+007\r\n";
    EXPECT_EQ(BuildConversionText(ExampleTraces(), ',', ExampleTransform()), comma);

    // With no traces the result is empty, without even a header.
    EXPECT_EQ(BuildConversionText({}, '\t', ExampleTransform()), "");
}

TEST(BuildConversionText, DoesNotFollowTheProcessLocale) {
    // The test is skipped when no decimal-comma locale is available. Otherwise it shows that the
    // output keeps a point as the decimal separator.
    testing_support::ScopedDecimalCommaLocale locale;
    if (!locale.Active()) {
        GTEST_SKIP() << "no locale with a decimal comma could be set up";
    }
    EXPECT_EQ(FormatG(0.5), "0.5");
    EXPECT_EQ(FormatG(1.5e-7), "1.5E-007");
    EXPECT_EQ(BuildConversionText({{kRed, &kRedPoints}}, '\t', ExampleTransform()), kRedBlockTab);
}

std::string ReadFile(const std::filesystem::path& path) {
    // The buffer is sized from the file size and then shrunk to what fread returned. On an open
    // failure the test is marked failed but zero-filled text is returned.
    std::string text(std::filesystem::file_size(path), '\0');
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr) {
        text.resize(std::fread(text.data(), 1, text.size(), file));
        std::fclose(file);
    }
    return text;
}

class WriteConversionTest : public testing::Test {
  protected:
    void SetUp() override {
        // Each test gets a folder named after itself. The folder is cleared both before the test,
        // for leftovers, and after it.
        m_folder = std::filesystem::path(testing::TempDir()) /
                   ("ordinaut-export-" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

TEST_F(WriteConversionTest, FileHoldsExactlyTheTextAndReplacesOlderContent) {
    const std::filesystem::path path = m_folder / "chart.txt";
    {
        // The older content is longer than the new text, so the exact comparison also proves
        // truncation.
        std::ofstream old(path, std::ios::binary);
        old << std::string(100000, 'x');
    }
    const std::vector<ColorTrace> traces = ExampleTraces();
    EXPECT_EQ(WriteConversion(path.string(), traces, ',', ExampleTransform()), ExportStatus::Ok);
    EXPECT_EQ(ReadFile(path), BuildConversionText(traces, ',', ExampleTransform()));
}

TEST_F(WriteConversionTest, LargeOutputIsWrittenWhole) {
    // Many chunks' worth of lines, to cross the internal buffering.
    CPointList points;
    // 300000 points whose y values cycle through 0 to 100.
    for (int x = 0; x < 300000; ++x) {
        points.push_back({x, (x * 7) % 101});
    }
    const std::vector<ColorTrace> traces = {{kRed, &points}, {RGB(1, 2, 3), &points}};
    const std::filesystem::path path = m_folder / "large.txt";
    ASSERT_EQ(WriteConversion(path.string(), traces, '\t', ExampleTransform()), ExportStatus::Ok);
    const std::string expected = BuildConversionText(traces, '\t', ExampleTransform());
    EXPECT_EQ(ReadFile(path), expected);

    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(WriteConversionTo(stream, traces, '\t', ExampleTransform()), ExportStatus::Ok);
    std::rewind(stream);
    // The buffer is one byte longer than expected, so any surplus output would make the sizes
    // differ.
    std::string streamed(expected.size() + 1, '\0');
    streamed.resize(std::fread(streamed.data(), 1, streamed.size(), stream));
    std::fclose(stream);
    EXPECT_EQ(streamed, expected);
}

TEST_F(WriteConversionTest, FileInAMissingFolderIsAnOpenFailure) {
    const std::filesystem::path path = m_folder / "missing" / "out.txt";
    EXPECT_EQ(WriteConversion(path.string(), ExampleTraces(), '\t', ExampleTransform()),
              ExportStatus::OpenFailed);
    // The failed open must not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
}

TEST(WriteConversion, FullDiskIsReportedWhetherAtAWriteOrAtTheClose) {
    // Writes to /dev/full fail for lack of space. Platforms without it skip the test.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    // A few lines stay in the stream's buffer until the close: the failure shows there.
    EXPECT_EQ(WriteConversion("/dev/full", ExampleTraces(), '\t', ExampleTransform()),
              ExportStatus::CloseFailed);
    // Many lines fail at the first write; the writing stops there.
    CPointList points(200000, CPoint{3, 4});
    EXPECT_EQ(WriteConversion("/dev/full", {{kRed, &points}}, '\t', ExampleTransform()),
              ExportStatus::WriteFailed);

    // Given a stream opened by the caller, even the small export reports WriteFailed rather than
    // CloseFailed. The caller still closes the stream.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(WriteConversionTo(full, ExampleTraces(), '\t', ExampleTransform()),
              ExportStatus::WriteFailed);
    std::fclose(full);
}

}  // namespace
}  // namespace ordinaut
