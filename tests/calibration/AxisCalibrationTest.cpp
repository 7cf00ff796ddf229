// The calibration rules and the pixel-to-data transform, as known answers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "calibration/AxisCalibration.h"

namespace ordinaut {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a calibration field by field, with both log scales off unless asked for. a and b are the
// X-left and X-right values, c and d the Y-bottom and Y-top values, each following its axis's two
// points.
AxisCalibration Calibration(CPoint xLeft, CPoint xRight, double a, double b, CPoint yBottom,
                            CPoint yTop, double c, double d, bool logX = false, bool logY = false) {
    AxisCalibration cal;
    cal.m_ptAxisXLeft = xLeft;
    cal.m_ptAxisXRight = xRight;
    cal.m_ptAxisYBottom = yBottom;
    cal.m_ptAxisYTop = yTop;
    cal.m_dAxisXLeft = a;
    cal.m_dAxisXRight = b;
    cal.m_dAxisYBottom = c;
    cal.m_dAxisYTop = d;
    cal.m_bLogX = logX;
    cal.m_bLogY = logY;
    return cal;
}

// The X points of the worked examples: (100, 400) and (300, 380); the Y points (120, 400) and
// (110, 100).
AxisCalibration Example(double a, double b, double c, double d, bool logX = false,
                        bool logY = false) {
    // With these points the X span is 300 - 100 = 200 pixels and the Y span 100 - 400 = -300. So
    // pixel x 200 lies halfway along X, and pixel y 300 lies a third of the way from Y-bottom to
    // Y-top, giving 10 for values 0 and 30.
    return Calibration({100, 400}, {300, 380}, a, b, {120, 400}, {110, 100}, c, d, logX, logY);
}

struct RuleCase {
    const char* name;
    AxisCalibration calibration;
    bool valid;
    bool logPositive;
};

TEST(AxisCalibration, ValidityAndLogRules) {
    // "defaults" is unusable yet log-positive, and "negative values on linear axes" passes the log
    // rule, so that rule looks only at axes marked log. "log X with negative right" is usable but
    // fails the log rule, and a NaN value fails both rules.
    const RuleCase cases[] = {
        {"defaults", AxisCalibration{}, false, true},
        {"usable linear", Example(0, 10, 0, 30), true, true},
        {"same x for the X points", Calibration({5, 0}, {5, 9}, 0, 10, {0, 9}, {0, 1}, 0, 1), false,
         true},
        {"same y for the Y points", Calibration({1, 0}, {5, 9}, 0, 10, {0, 4}, {7, 4}, 0, 1), false,
         true},
        {"equal X values", Example(3, 3, 0, 30), false, true},
        {"equal Y values", Example(0, 10, -2, -2), false, true},
        {"NaN X value", Example(kNaN, 10, 0, 30), false, true},
        {"NaN on both ends of Y", Example(0, 10, kNaN, kNaN), false, true},
        {"infinite values differ", Example(-kInf, kInf, 0, 30), true, true},
        {"log Y with bottom 0", Example(0, 10, 0, 30, false, true), true, false},
        {"same values, linear Y", Example(0, 10, 0, 30, false, false), true, true},
        {"log X with negative right", Example(1, -100, 0, 30, true), true, false},
        {"log X with left 0", Example(0, 100, 0, 30, true), true, false},
        {"log X with NaN", Example(kNaN, 100, 0, 30, true), false, false},
        {"log both positive", Example(1, 100, 0.001, 1000, true, true), true, true},
        {"negative values on linear axes", Example(-1, -100, -5, 0, false, false), true, true},
    };
    for (const RuleCase& c : cases) {
        // Every row runs in one test, so each failure is labelled with its row's name.
        EXPECT_EQ(c.calibration.IsCalibrationValid(), c.valid) << c.name;
        EXPECT_EQ(c.calibration.AreLogValuesPositive(), c.logPositive) << c.name;
    }
}

struct MapCase {
    const char* name;
    AxisCalibration calibration;
    CPoint pixel;
    double x;
    double y;
};

// Compares bit for bit; two NaNs are equal.
void ExpectSameDouble(double actual, double expected, const char* name, const char* axis) {
    // A NaN never compares equal, so it is checked with isnan. For other values, signbit tells 0.0
    // from -0.0, which EXPECT_EQ treats as equal.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << name << " " << axis;
    } else {
        EXPECT_EQ(actual, expected) << name << " " << axis;
        EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << name << " " << axis;
    }
}

TEST(PixelToData, KnownAnswers) {
    // With log X and values 1 and 100, pixel x 200 is r = 0.5 of the span, so the log moves
    // halfway from log 1 to log 100, giving 10. Pixel x 400 is r = 1.5, giving 1000. With the X
    // points reversed, 300 then 100, pixel 250 gives (250 - 300) / (100 - 300) = 0.25, so 2.5. For
    // the zero span, X pixel 8 gives (8 - 7) / 0, infinity, and pixel 7 gives 0 / 0, NaN.
    const MapCase cases[] = {
        {"midpoints", Example(0, 10, 0, 30), {200, 300}, 5, 10},
        {"X ignores y, Y ignores x", Example(0, 10, 0, 30), {200, -200}, 5, 60},
        {"X ignores y, Y ignores x (2)", Example(0, 10, 0, 30), {-50, 300}, -7.5, 10},
        {"extrapolation beyond X-right", Example(0, 10, 0, 30), {400, 400}, 15, 0},
        {"log X", Example(1, 100, 0, 30, true), {200, 300}, 10, 10},
        {"log X at the reference points", Example(1, 100, 0, 30, true), {300, 100}, 100, 30},
        {"log X extrapolates along the power law",
         Example(1, 100, 0, 30, true),
         {400, 0},
         1000,
         40},
        {"log Y", Example(0, 10, 1, 1000, false, true), {100, 300}, 0, 10},
        {"reversed X points",
         Calibration({300, 0}, {100, 0}, 0, 10, {0, 400}, {0, 100}, 0, 30),
         {250, 400},
         2.5,
         0},
        {"Y-top below Y-bottom",
         Calibration({0, 0}, {10, 0}, 0, 10, {0, 100}, {0, 400}, 0, 30),
         {0, 300},
         0,
         20},
        {"decreasing values", Example(10, 0, 30, 0), {150, 100}, 7.5, 0},
        // r * (b - a) + a with these operands differs in the last bit from a + nx * (b - a) / sx
        // and from a fused multiply-add: only the fixed order gives these answers.
        {"operation order",
         Calibration({100, 0}, {115, 0}, 0.1, 0.7, {0, 400}, {0, 385}, 0.1, 0.7),
         {114, 386},
         0.65999999999999992,
         0.65999999999999992},
        {"unusable: zero span gives infinity",
         Calibration({7, 0}, {7, 0}, 0, 10, {0, 7}, {0, 7}, 0, 10),
         {8, 6},
         kInf,
         kInf},
        {"unusable: zero span at the point gives NaN",
         Calibration({7, 0}, {7, 0}, 0, 10, {0, 7}, {0, 7}, 0, 10),
         {7, 7},
         kNaN,
         kNaN},
        {"unusable: log of 0", Example(0, 100, 0, 30, true), {200, 300}, kNaN, 10},
        {"unusable: NaN value", Example(kNaN, 10, 0, 30), {200, 300}, kNaN, 10},
        // The spans are 32-bit differences: INT_MAX - INT_MIN wraps to -1, without fault.
        {"extreme coordinates wrap",
         Calibration({INT_MIN, 0}, {INT_MAX, 0}, 0, 1, {0, INT_MAX}, {0, INT_MIN}, 0, 1),
         {INT_MIN + 2, INT_MAX - 3},
         -2,
         -3},
    };
    // Each row gets its own transform, built from that row's calibration.
    for (const MapCase& c : cases) {
        const PixelToData transform(c.calibration);
        const PixelToData::DataPoint data = transform.Map(c.pixel);
        ExpectSameDouble(data.x, c.x, c.name, "X");
        ExpectSameDouble(data.y, c.y, c.name, "Y");
    }
}

// The transform keeps what it was built from. Changing cal afterwards, to a new X-right value and
// a linear X scale, still leaves the log-X midpoint answer of 10.
TEST(PixelToData, TakesTheCalibrationAtConstruction) {
    AxisCalibration cal = Example(1, 100, 0, 30, true);
    const PixelToData transform(cal);
    cal.m_dAxisXRight = 10000;
    cal.m_bLogX = false;
    EXPECT_EQ(transform.Map({200, 300}).x, 10);
}

TEST(CommitCalibration, CopiesThePendingSetAndTakesLogYFromTheArgument) {
    PendingCalibration pending;
    pending.m_ptPendXLeft = {1, 2};
    pending.m_ptPendXRight = {3, 4};
    pending.m_ptPendYBottom = {5, 6};
    pending.m_ptPendYTop = {7, 8};
    pending.m_dPendXLeft = 0.5;
    pending.m_dPendXRight = 1.5;
    pending.m_dPendYBottom = 2.5;
    pending.m_dPendYTop = 3.5;
    pending.m_bPendLogX = true;

    // The committed set starts with log Y on, so the test can see the false argument replace it;
    // the pending log-X flag is carried over as it is.
    AxisCalibration committed = Example(0, 10, 1, 1000, false, true);
    CommitCalibration(committed, pending, false);
    EXPECT_EQ(committed,
              Calibration({1, 2}, {3, 4}, 0.5, 1.5, {5, 6}, {7, 8}, 2.5, 3.5, true, false));

    // Nothing is checked: an unusable set is committed as it is.
    PendingCalibration unusable;
    // A default pending set commits zero points and values. The result is unusable because both X
    // points share x = 0, and it takes log Y from the argument true.
    CommitCalibration(committed, unusable, true);
    EXPECT_EQ(committed, Calibration({}, {}, 0, 0, {}, {}, 0, 0, false, true));
    EXPECT_FALSE(committed.IsCalibrationValid());
}

}  // namespace
}  // namespace ordinaut
