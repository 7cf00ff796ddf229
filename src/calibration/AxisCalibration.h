// The axis calibration: four reference points clicked on the displayed picture, the data value
// typed at each, and a base-10 logarithmic flag per axis; the rules that decide whether it is
// usable, and the transform from client pixels to data values.
//
// The view holds one committed calibration (read by the overlay and the conversion) and one
// pending calibration that the four-click sequence fills point by point; the sequence copies
// the pending set into the committed one with CommitCalibration when its last point is taken.
#pragma once

#include "platform/Geometry.h"

namespace ordinaut {

// The calibration in force. Only the x of the two X points and the y of the two Y points take
// part in the rules and the transform; the other coordinate is the rest of the click position.
// Nothing orders the points or the values: every orientation works.
struct AxisCalibration {
    CPoint m_ptAxisXLeft;
    CPoint m_ptAxisXRight;
    CPoint m_ptAxisYBottom;
    CPoint m_ptAxisYTop;
    double m_dAxisXLeft = 0.0;
    double m_dAxisXRight = 0.0;
    double m_dAxisYBottom = 0.0;
    double m_dAxisYTop = 0.0;
    bool m_bLogX = false;
    bool m_bLogY = false;

    // Usable when the two X points have different x, the two Y points different y, and each
    // axis has two different values. Values compare as plain doubles: a NaN makes its pair
    // count as equal, so the calibration is unusable. The defaults are unusable.
    bool IsCalibrationValid() const;

    // On a logarithmic axis both values must be greater than 0 (zero, negatives and NaN fail);
    // a linear axis puts no condition on its values.
    bool AreLogValuesPositive() const;

    friend bool operator==(const AxisCalibration&, const AxisCalibration&) = default;
};

// The set the calibration sequence fills step by step. There is no pending Y log flag: the Y
// flag is taken from the dialog when the last point is committed.
struct PendingCalibration {
    CPoint m_ptPendXLeft;
    CPoint m_ptPendXRight;
    CPoint m_ptPendYBottom;
    CPoint m_ptPendYTop;
    double m_dPendXLeft = 0.0;
    double m_dPendXRight = 0.0;
    double m_dPendYBottom = 0.0;
    double m_dPendYTop = 0.0;
    bool m_bPendLogX = false;
};

// Copies the pending points, then the pending values, then the pending X log flag, and sets
// the Y log flag from logY. Checks nothing: an unusable calibration is committed as it is and
// refused later by whoever needs a usable one.
void CommitCalibration(AxisCalibration& committed, const PendingCalibration& pending, bool logY);

// The pixel-to-data transform of one calibration, prepared once for many points: the base-10
// logarithms of the values of a log axis are taken at construction.
//
// Map follows a fixed order of IEEE double operations, so results are reproducible to the bit:
//   X: nx = px - xLeft.x, sx = xRight.x - xLeft.x (32-bit integers, wrapping like the 32-bit
//      arithmetic of the original tool, without undefined behaviour); r = nx / sx;
//      t = r * (b - a); X = t + a; then X = 10^X on a log axis.
//   Y: ny = yBottom.y - py, sy = yBottom.y - yTop.y; r = ny / sy; t = r * (d - c); Y = t + c;
//      then Y = 10^Y on a log axis.
// Pixels are whole numbers with no half-pixel offset and nothing is clamped, so pixels beyond
// the reference points extrapolate. Meant for a calibration that passes both rules; any other
// gives whatever IEEE arithmetic gives (infinities, NaN), never a fault.
class PixelToData {
  public:
    struct DataPoint {
        double x = 0.0;
        double y = 0.0;
    };

    explicit PixelToData(const AxisCalibration& calibration);

    DataPoint Map(CPoint pixel) const;

  private:
    int m_xLeft;
    int m_xSpan;
    int m_yBottom;
    int m_ySpan;
    double m_a;  // X-left value (its log10 on a log axis)
    double m_b;  // X-right value
    double m_c;  // Y-bottom value
    double m_d;  // Y-top value
    bool m_logX;
    bool m_logY;
};

}  // namespace ordinaut
