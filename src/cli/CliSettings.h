// The settings of a `digitize` run, as given on the command line and in a job file, and the
// texts they are written in.
//
// Both sources fill a PartialSettings (what they do not name stays unset); MergeSettings lays
// the command line over the job file and checks the result against the rules the dialogs
// apply: zoom 1 to 1000, interval 1 to 10000, tolerance 0 to 256, four calibration points,
// at least one colour, and a usable calibration.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/AxisCalibration.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

namespace ordinaut::cli {

// One reference point of the calibration: where it lies on the displayed picture and the
// data value there.
struct AxisPointSetting {
    CPoint point;
    double value = 0.0;
};

inline constexpr int kDefaultZoom = 100;
inline constexpr int kDefaultInterval = 10;
inline constexpr int kDefaultTolerance = 10;
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 1000;
inline constexpr int kMinInterval = 1;
inline constexpr int kMaxInterval = 10000;
inline constexpr int kMinTolerance = 0;
inline constexpr int kMaxTolerance = 256;

// Settings from one source; unset members were not given there.
struct PartialSettings {
    std::optional<AxisPointSetting> xLeft;
    std::optional<AxisPointSetting> xRight;
    std::optional<AxisPointSetting> yBottom;
    std::optional<AxisPointSetting> yTop;
    std::optional<bool> logX;
    std::optional<bool> logY;
    // The colour list: colours given as values and points to read them from. A source that
    // names either gives the whole list.
    std::optional<std::vector<COLORREF>> colours;
    std::optional<std::vector<CPoint>> picks;
    std::optional<int> interval;
    std::optional<int> tolerance;
    std::optional<int> zoom;
    std::optional<char> delimiter;
    std::optional<std::string> outputDir;
};

// The settings a run uses.
struct DigitizeSettings {
    AxisCalibration calibration;
    std::vector<COLORREF> colours;
    std::vector<CPoint> picks;
    int interval = kDefaultInterval;
    int tolerance = kDefaultTolerance;
    int zoom = kDefaultZoom;
    char delimiter = '\t';
    std::optional<std::string> outputDir;
};

// "X,Y=V": the displayed pixel X,Y (integers) and the value V, read as the axis-point dialog
// reads its field. Blanks around each part are allowed.
std::optional<AxisPointSetting> ParseAxisPointText(std::string_view text);
// "R,G,B": three integers 0 to 255.
std::optional<COLORREF> ParseColourText(std::string_view text);
// "X,Y": two integers.
std::optional<CPoint> ParsePointText(std::string_view text);
// "tab" or "comma".
std::optional<char> ParseDelimiterText(std::string_view text);

// Reads a job file (JSON, one object whose keys are named after the options) into `job`.
// On failure returns false with `error` naming what is wrong; `job` is then unspecified.
bool ReadJobFile(const std::string& path, PartialSettings& job, std::string& error);

// The command line over the job file, checked. On failure returns false with `error`.
bool MergeSettings(const PartialSettings& commandLine, const PartialSettings& job,
                   DigitizeSettings& settings, std::string& error);

}  // namespace ordinaut::cli
