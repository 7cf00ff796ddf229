/*
 * Implements the two usability rules of a calibration, its commit from the pending set, and the
 * pixel-to-data transform. PixelToData does the work of a calibration once in its constructor,
 * taking the integer spans and the base-10 logarithms of the values on log axes. Map then only
 * interpolates linearly and undoes the logarithm. A constructed PixelToData keeps copies, so later
 * changes to the calibration do not reach it.
 */
#include "calibration/AxisCalibration.h"

#include <cmath>
#include <cstdint>

namespace ordinaut {
namespace {

// The difference of two client coordinates as a 32-bit integer. Taken in 64 bits and brought
// back modulo 2^32, which is what 32-bit integer arithmetic gives and is well defined in C++20.
int Difference32(int a, int b) {
    // For example, a = 2147483647 and b = -1 give 2147483648 in 64 bits, which comes back from 32
    // bits as -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) - b));
}

}  // namespace

bool AxisCalibration::IsCalibrationValid() const {
    // Written as negated equality so that a NaN makes the test fail.
    if (m_ptAxisXLeft.x == m_ptAxisXRight.x) {
        return false;
    }
    if (m_ptAxisYBottom.y == m_ptAxisYTop.y) {
        return false;
    }
    if (!(m_dAxisXLeft < m_dAxisXRight || m_dAxisXLeft > m_dAxisXRight)) {
        return false;
    }
    if (!(m_dAxisYBottom < m_dAxisYTop || m_dAxisYBottom > m_dAxisYTop)) {
        return false;
    }
    return true;
}

bool AxisCalibration::AreLogValuesPositive() const {
    // Both ends are tested on a log axis, because the constructor of PixelToData takes log10 of
    // each.
    if (m_bLogX && !(m_dAxisXRight > 0.0 && m_dAxisXLeft > 0.0)) {
        return false;
    }
    if (m_bLogY && !(m_dAxisYTop > 0.0 && m_dAxisYBottom > 0.0)) {
        return false;
    }
    return true;
}

void CommitCalibration(AxisCalibration& committed, const PendingCalibration& pending, bool logY) {
    committed.m_ptAxisXLeft = pending.m_ptPendXLeft;
    committed.m_ptAxisXRight = pending.m_ptPendXRight;
    committed.m_ptAxisYBottom = pending.m_ptPendYBottom;
    committed.m_ptAxisYTop = pending.m_ptPendYTop;
    committed.m_dAxisXLeft = pending.m_dPendXLeft;
    committed.m_dAxisXRight = pending.m_dPendXRight;
    committed.m_dAxisYBottom = pending.m_dPendYBottom;
    committed.m_dAxisYTop = pending.m_dPendYTop;
    committed.m_bLogX = pending.m_bPendLogX;
    committed.m_bLogY = logY;
}

PixelToData::PixelToData(const AxisCalibration& calibration)
    : m_xLeft(calibration.m_ptAxisXLeft.x),
      m_xSpan(Difference32(calibration.m_ptAxisXRight.x, calibration.m_ptAxisXLeft.x)),
      m_yBottom(calibration.m_ptAxisYBottom.y),
      m_ySpan(Difference32(calibration.m_ptAxisYBottom.y, calibration.m_ptAxisYTop.y)),
      m_a(calibration.m_dAxisXLeft),
      m_b(calibration.m_dAxisXRight),
      m_c(calibration.m_dAxisYBottom),
      m_d(calibration.m_dAxisYTop),
      m_logX(calibration.m_bLogX),
      m_logY(calibration.m_bLogY) {
    // Taking logarithms here lets Map interpolate linearly in log space. With a = 1 and b = 1000
    // the ends become 0 and 3, and halfway maps to 10^1.5 ≈ 31.62.
    if (m_logX) {
        m_a = std::log10(m_a);
        m_b = std::log10(m_b);
    }
    if (m_logY) {
        m_c = std::log10(m_c);
        m_d = std::log10(m_d);
    }
}

PixelToData::DataPoint PixelToData::Map(CPoint pixel) const {
    const int nx = Difference32(pixel.x, m_xLeft);
    // Example: with xLeft = 100, xRight = 300, a = 0 and b = 10, pixel x = 200 gives nx = 100, r =
    // 0.5, t = 5 and X = 5.
    double r = static_cast<double>(nx) / static_cast<double>(m_xSpan);
    double t = r * (m_b - m_a);
    double x = t + m_a;

    // Example: with yBottom = 400, yTop = 100, c = 0 and d = 30, pixel y = 250 gives ny = 150, a
    // span of 300, r = 0.5 and Y = 15.
    const int ny = Difference32(m_yBottom, pixel.y);
    r = static_cast<double>(ny) / static_cast<double>(m_ySpan);
    t = r * (m_d - m_c);
    double y = t + m_c;

    if (m_logX) {
        x = std::pow(10.0, x);
    }
    if (m_logY) {
        y = std::pow(10.0, y);
    }
    return DataPoint{x, y};
}

}  // namespace ordinaut
