// Number text of the dialog fields: what is read, what is refused, how values are shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "calibration/DecimalCommaLocale.h"
#include "calibration/ValueText.h"

namespace ordinaut {
namespace {

// Every case is checked with EXPECT_EQ, so the parser must return the exact nearest double and not
// a close one: "0.1" must equal the literal 0.1, and the 30-digit integer must round to
// 1.2345678901234568e29. Tabs, CR and LF count as blanks around the number, and the subnormal
// 1e-310 is accepted.
TEST(ParseValueText, ReadsDecimalNumbersWithBlanks) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0.0},
        {"7", 7.0},
        {"  1.5e3 ", 1500.0},
        {"+2", 2.0},
        {"-0.25", -0.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"1E-3", 0.001},
        {"\t42\r\n", 42.0},
        {"-1e+2", -100.0},
        {"007", 7.0},
        {"1e-310", 1e-310},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"0.1", 0.1},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = ParseValueText(c.text);
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
    }
    // -0 compares equal to +0, so EXPECT_EQ cannot show the sign; signbit checks that the minus is
    // kept.
    const std::optional<double> negativeZero = ParseValueText("-0");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(*negativeZero));
}

// Refused here: blank text, a decimal comma, stray letters and signs, incomplete exponents, inner
// blanks, nan and inf in any case, values past the double range such as 1.8e308, 1e-400 (which
// would round to zero), hexadecimal forms, digit separators and a full-width digit.
TEST(ParseValueText, RefusesWhatIsNotAFiniteNumber) {
    const char* const cases[] = {
        "",       "   ",     "1,5",    "abc",   "12abc", "1e",    "1e+",      "1.5.2",
        ".",      "+",       "-",      "e5",    "+-1",   "--1",   "- 1",      "1 2",
        "nan",    "NaN",     "-nan",   "inf",   "-inf",  "+INF",  "infinity", "1e999",
        "-1e999", "1.8e308", "1e-400", "0x1p3", "0x10",  "1_000", "１",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(ParseValueText(text).has_value()) << '"' << text << '"';
    }
    // An embedded NUL is text left over, not the end of the field.
    EXPECT_FALSE(ParseValueText(std::string_view("1\0"
                                                 "2",
                                                 3))
                     .has_value());
}

// Whatever a C-locale strtod reads completely, as a finite number in range, is read the same.
TEST(ParseValueText, AgreesWithStrtodOnGeneratedNumbers) {
    // A fixed seed keeps the 20000 cases the same on every run. Each random 64-bit pattern is
    // taken as the bits of a double, so all exponents, subnormals included, get tried; NaN and
    // infinity patterns are dropped.
    std::mt19937_64 random(42);
    std::uniform_int_distribution<std::uint64_t> bits;
    char text[64];
    for (int i = 0; i < 20000; ++i) {
        double value = 0;
        const std::uint64_t pattern = bits(random);
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        // From 1 to 17 significant digits, the most a double needs. The pattern's lowest bit picks
        // %e or %g, so both exponent and plain forms are generated.
        const int precision = 1 + static_cast<int>(pattern % 17);
        std::snprintf(text, sizeof text, (pattern & 1) ? "%.*e" : "%.*g", precision, value);
        char* end = nullptr;
        const double expected = std::strtod(text, &end);
        // strtod must consume the whole text, so the text is known to be one complete number
        // before the parser is judged on it.
        ASSERT_EQ(*end, '\0') << text;
        const std::optional<double> parsed = ParseValueText(text);
        if (expected == 0.0 && value != 0.0) {
            continue;  // underflow to zero, which is refused
        }
        // Everything else must come back as exactly the double strtod gives, which checks the
        // rounding at every digit count.
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
}

// The table shows where the form switches: plain decimals from 1e-5 up to 1e20, and an exponent
// with a sign and at least two digits below that and from 1e21 up. 0.30000000000000004 keeps 17
// digits because "0.3" would read back as a different double.
TEST(FormatValueText, ShortestTextThatReadsBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {7.0, "7"},
        {0.001, "0.001"},
        {0.00001, "0.00001"},
        {1e-6, "1e-06"},
        {1e-7, "1e-07"},
        {-2.5, "-2.5"},
        {100000, "100000"},
        {1234567, "1234567"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatValueText(c.value), c.text);
    }
    // Non-finite values still get text, though ParseValueText refuses each of these three.
    EXPECT_EQ(FormatValueText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(FormatValueText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(FormatValueText(std::numeric_limits<double>::quiet_NaN()), "nan");

    // memcmp compares the bits, so a -0 that read back as +0 would fail here where == would pass.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        double value = 0;
        const std::uint64_t pattern = random();
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = FormatValueText(value);
        const std::optional<double> back = ParseValueText(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(std::memcmp(&*back, &value, sizeof value), 0) << text;
    }
}

// Both ends of int are accepted, and one past either end is refused rather than wrapped. "1.0" is
// refused although its value is whole; leading zeros and surrounding blanks are allowed.
TEST(ParseIntText, ReadsSignedDecimalIntegersOnly) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"10", 10},
        {" +5 ", 5},
        {"-3", -3},
        {"0010", 10},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12 3", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"ten", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIntText(c.text), c.value) << '"' << c.text << '"';
    }
}

// The locale object sets both the C and the C++ global locale and puts back what it saved when it
// goes out of scope, on the skip path as well. Under it a dot is still read and written and a
// comma is refused. "1.000", a thousand in German notation, is not an integer.
TEST(ValueText, DoesNotFollowTheProcessLocale) {
    testing_support::ScopedDecimalCommaLocale locale;
    if (!locale.Active()) {
        GTEST_SKIP() << "no locale with a decimal comma could be set up";
    }
    EXPECT_EQ(ParseValueText("1.5"), 1.5);
    EXPECT_EQ(ParseValueText("  -2.25e1 "), -22.5);
    EXPECT_FALSE(ParseValueText("1,5").has_value());
    EXPECT_EQ(FormatValueText(1.5), "1.5");
    EXPECT_EQ(FormatValueText(1e-7), "1e-07");
    EXPECT_EQ(ParseIntText("1.000"), std::nullopt);
}

}  // namespace
}  // namespace ordinaut
