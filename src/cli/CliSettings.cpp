/*
 * Reads conversion settings from two sources, the command-line texts and a JSON job file, and
 * merges them into one DigitizeSettings. The text parsers for points, axis points, colours and
 * delimiters are shared by both sources. Inside the job reader every bad entry throws JobError
 * with a message naming the key, and only ReadJobFile catches it and turns it into an error text.
 * MergeSettings lets each command-line value override the job file's, fills defaults, and then
 * applies the range, colour and calibration checks that the conversion needs.
 */
#include "cli/CliSettings.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "calibration/ValueText.h"
#include "res/StringTable.h"

namespace ordinaut::cli {

namespace {

using nlohmann::json;

// Splits text at every `separator`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // Empty parts are kept and there is always at least one part: "1,2," gives "1", "2" and "",
    // and "" gives one empty part. The callers' part counts rely on this.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<CPoint> PointFromParts(std::string_view xText, std::string_view yText) {
    // The parts are not trimmed here, since ParseIntText allows blanks around the digits; " 20 "
    // reads as 20.
    const std::optional<int> x = ParseIntText(xText);
    const std::optional<int> y = ParseIntText(yText);
    if (!x || !y) {
        return std::nullopt;
    }
    return CPoint{*x, *y};
}

std::optional<COLORREF> ColourFromComponents(int r, int g, int b) {
    // A component outside one byte is refused rather than clamped; for example, 256 makes the
    // whole colour fail.
    auto inByte = [](int v) { return v >= 0 && v <= 255; };
    if (!inByte(r) || !inByte(g) || !inByte(b)) {
        return std::nullopt;
    }
    return RGB(r, g, b);
}

// --- job file ------------------------------------------------------------------------------

// A job file entry that cannot be used: the key and what was expected.
struct JobError {
    // Thrown only inside the job reader and caught in ReadJobFile, so it never leaves this file.
    std::string text;
};

int JobInt(const json& value, const std::string& key) {
    // JSON floats such as 1.0 are refused, and only integer numbers pass.
    if (!value.is_number_integer()) {
        throw JobError{"\"" + key + "\" must be an integer"};
    }
    const auto wide = value.get<long long>();
    // A JSON integer beyond int is refused rather than truncated; for example, 3000000000 fails
    // here.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        throw JobError{"\"" + key + "\" is out of range"};
    }
    return static_cast<int>(wide);
}

bool JobBool(const json& value, const std::string& key) {
    if (!value.is_boolean()) {
        throw JobError{"\"" + key + "\" must be true or false"};
    }
    return value.get<bool>();
}

std::string JobString(const json& value, const std::string& key) {
    if (!value.is_string()) {
        throw JobError{"\"" + key + "\" must be a string"};
    }
    return value.get<std::string>();
}

// "X,Y=V" or {"x": X, "y": Y, "value": V}.
AxisPointSetting JobAxisPoint(const json& value, const std::string& key) {
    // The text form goes through the same parser as the command line, so both accept the same
    // spellings.
    if (value.is_string()) {
        const std::optional<AxisPointSetting> point = ParseAxisPointText(value.get<std::string>());
        if (!point) {
            throw JobError{"\"" + key + "\" must be \"X,Y=VALUE\""};
        }
        return *point;
    }
    if (value.is_object()) {
        // Unknown names are checked before the required ones, so a misspelt "valu" is reported as
        // unknown rather than as "value" missing.
        for (const auto& [name, item] : value.items()) {
            if (name != "x" && name != "y" && name != "value") {
                throw JobError{"\"" + key + "\" has an unknown key \"" + name + "\""};
            }
        }
        if (!value.contains("x") || !value.contains("y") || !value.contains("value")) {
            throw JobError{"\"" + key + "\" needs \"x\", \"y\" and \"value\""};
        }
        // The presence check must come first, because operator[] on a const json requires the key
        // to exist.
        const json& number = value["value"];
        // Integers and floats both pass; an integer value of 5 becomes 5.0. JSON itself has no
        // infinity or NaN to let through.
        if (!number.is_number()) {
            throw JobError{"\"" + key + ".value\" must be a number"};
        }
        return AxisPointSetting{
            CPoint{JobInt(value["x"], key + ".x"), JobInt(value["y"], key + ".y")},
            number.get<double>()};
    }
    throw JobError{"\"" + key + "\" must be \"X,Y=VALUE\" or {\"x\", \"y\", \"value\"}"};
}

// An array of entries, each either an array of `count` integers or a text the parser reads.
template <typename T, typename FromInts, typename FromText>
std::vector<T> JobList(const json& value, const std::string& key, std::size_t count,
                       FromInts fromInts, FromText fromText, const char* shape) {
    if (!value.is_array()) {
        throw JobError{"\"" + key + "\" must be an array of " + shape};
    }
    std::vector<T> list;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& entry = value[i];
        const std::string where = key + "[" + std::to_string(i) + "]";
        std::optional<T> item;
        // A string goes to the text parser. An array is taken only when it has exactly `count`
        // entries, so [255, 0] for a colour falls through to the shape error.
        if (entry.is_string()) {
            item = fromText(entry.get<std::string>());
        } else if (entry.is_array() && entry.size() == count) {
            std::vector<int> ints;
            for (const json& part : entry) {
                // A non-integer or out-of-range part throws JobInt's own message, which names the
                // entry as key[i].
                ints.push_back(JobInt(part, where));
            }
            // The converter may still refuse, as a colour with a component of 300 does, and that
            // also ends in the shape error.
            item = fromInts(ints);
        }
        if (!item) {
            throw JobError{"\"" + where + "\" must be " + shape};
        }
        list.push_back(*item);
    }
    return list;
}

void ReadJobObject(const json& root, PartialSettings& job) {
    if (!root.is_object()) {
        throw JobError{"the file must hold one JSON object"};
    }
    for (const auto& [key, value] : root.items()) {
        if (key == "x-left") {
            job.xLeft = JobAxisPoint(value, key);
        } else if (key == "x-right") {
            job.xRight = JobAxisPoint(value, key);
        } else if (key == "y-bottom") {
            job.yBottom = JobAxisPoint(value, key);
        } else if (key == "y-top") {
            job.yTop = JobAxisPoint(value, key);
        } else if (key == "log-x") {
            job.logX = JobBool(value, key);
        } else if (key == "log-y") {
            job.logY = JobBool(value, key);
        } else if (key == "colour" || key == "color") {
            job.colours = JobList<COLORREF>(
                value, key, 3,
                [](const std::vector<int>& c) { return ColourFromComponents(c[0], c[1], c[2]); },
                [](const std::string& text) { return ParseColourText(text); },
                "[R, G, B] with components 0 to 255");
        } else if (key == "pick") {
            job.picks = JobList<CPoint>(
                value, key, 2,
                [](const std::vector<int>& p) {
                    return CPoint{p[0], p[1]};
                },
                [](const std::string& text) { return ParsePointText(text); }, "[X, Y]");
        } else if (key == "interval") {
            // Interval, tolerance and zoom are only checked as ints here; their ranges are checked
            // in MergeSettings after the defaults are filled.
            job.interval = JobInt(value, key);
        } else if (key == "tolerance") {
            job.tolerance = JobInt(value, key);
        } else if (key == "zoom") {
            job.zoom = JobInt(value, key);
        } else if (key == "delimiter") {
            // The names must match exactly: no blanks or other letter case are accepted.
            job.delimiter = ParseDelimiterText(JobString(value, key));
            if (!job.delimiter) {
                throw JobError{"\"delimiter\" must be \"tab\" or \"comma\""};
            }
        } else if (key == "output-dir") {
            job.outputDir = JobString(value, key);
        } else {
            // Any other key stops the whole file, so a misspelt key is never silently ignored.
            throw JobError{"unknown key \"" + key + "\""};
        }
    }
}

// The message states the range and the value given, and false stops the caller at the first field
// out of range.
bool CheckRange(const char* name, int value, int low, int high, std::string& error) {
    if (value < low || value > high) {
        error = std::string(name) + " must be from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not " + std::to_string(value);
        return false;
    }
    return true;
}

}  // namespace

// Exactly one '=' is allowed, so "1,2=3=4" is refused. "10, 20 = 1.5" gives point (10, 20) and
// value 1.5, because each parser trims its own blanks.
std::optional<AxisPointSetting> ParseAxisPointText(std::string_view text) {
    const std::vector<std::string_view> sides = Split(text, '=');
    if (sides.size() != 2) {
        return std::nullopt;
    }
    const std::optional<CPoint> point = ParsePointText(sides[0]);
    const std::optional<double> value = ParseValueText(sides[1]);
    if (!point || !value) {
        return std::nullopt;
    }
    return AxisPointSetting{*point, *value};
}

std::optional<COLORREF> ParseColourText(std::string_view text) {
    // Exactly three parts are allowed, so "255,0" and "255,0,0,0" are both refused.
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const std::optional<int> r = ParseIntText(parts[0]);
    const std::optional<int> g = ParseIntText(parts[1]);
    const std::optional<int> b = ParseIntText(parts[2]);
    if (!r || !g || !b) {
        return std::nullopt;
    }
    return ColourFromComponents(*r, *g, *b);
}

std::optional<CPoint> ParsePointText(std::string_view text) {
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    return PointFromParts(parts[0], parts[1]);
}

std::optional<char> ParseDelimiterText(std::string_view text) {
    if (text == "tab") {
        return '\t';
    }
    if (text == "comma") {
        return ',';
    }
    return std::nullopt;
}

bool ReadJobFile(const std::string& path, PartialSettings& job, std::string& error) {
    // The file is opened in binary mode so its bytes reach the JSON parser unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot be read";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // Only bad() counts as a failure, because reading to the end normally sets eof and fail.
    if (file.bad()) {
        error = "cannot be read";
        return false;
    }
    try {
        // Malformed JSON makes the library throw, and its own message becomes the error text.
        ReadJobObject(json::parse(text), job);
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    } catch (const JobError& e) {
        error = e.text;
        return false;
    }
    return true;
}

bool MergeSettings(const PartialSettings& commandLine, const PartialSettings& job,
                   DigitizeSettings& settings, std::string& error) {
    // The command-line value wins whenever it is set, and the job file's value is used otherwise.
    // It works for every optional type used below.
    auto pick = [](const auto& first, const auto& second) { return first ? first : second; };

    const std::optional<AxisPointSetting> points[4] = {
        pick(commandLine.xLeft, job.xLeft), pick(commandLine.xRight, job.xRight),
        pick(commandLine.yBottom, job.yBottom), pick(commandLine.yTop, job.yTop)};
    static constexpr const char* kPointNames[4] = {"--x-left", "--x-right", "--y-bottom",
                                                   "--y-top"};
    for (int i = 0; i < 4; ++i) {
        // The points are checked in order X-left, X-right, Y-bottom, Y-top, and only the first
        // missing one is reported.
        if (!points[i]) {
            error = std::string(kPointNames[i]) +
                    " is required (on the command line or in the "
                    "job file)";
            return false;
        }
    }
    AxisCalibration& calibration = settings.calibration;
    calibration.m_ptAxisXLeft = points[0]->point;
    calibration.m_dAxisXLeft = points[0]->value;
    calibration.m_ptAxisXRight = points[1]->point;
    calibration.m_dAxisXRight = points[1]->value;
    calibration.m_ptAxisYBottom = points[2]->point;
    calibration.m_dAxisYBottom = points[2]->value;
    calibration.m_ptAxisYTop = points[3]->point;
    calibration.m_dAxisYTop = points[3]->value;
    // An axis named by neither source is linear.
    calibration.m_bLogX = pick(commandLine.logX, job.logX).value_or(false);
    calibration.m_bLogY = pick(commandLine.logY, job.logY).value_or(false);

    // The colour list comes whole from one source: the command line when it names any colour.
    const PartialSettings& listSource =
        (commandLine.colours || commandLine.picks) ? commandLine : job;
    settings.colours = listSource.colours.value_or(std::vector<COLORREF>{});
    settings.picks = listSource.picks.value_or(std::vector<CPoint>{});

    settings.interval = pick(commandLine.interval, job.interval).value_or(kDefaultInterval);
    settings.tolerance = pick(commandLine.tolerance, job.tolerance).value_or(kDefaultTolerance);
    settings.zoom = pick(commandLine.zoom, job.zoom).value_or(kDefaultZoom);
    settings.delimiter = pick(commandLine.delimiter, job.delimiter).value_or('\t');
    // The output directory stays optional when neither source names it.
    settings.outputDir = pick(commandLine.outputDir, job.outputDir);

    // Zoom is checked first, then interval, then tolerance, and only the first failure is
    // reported.
    if (!CheckRange("zoom", settings.zoom, kMinZoom, kMaxZoom, error) ||
        !CheckRange("interval", settings.interval, kMinInterval, kMaxInterval, error) ||
        !CheckRange("tolerance", settings.tolerance, kMinTolerance, kMaxTolerance, error)) {
        return false;
    }
    // Either list is enough to go on, but with both empty there is nothing to trace.
    if (settings.colours.empty() && settings.picks.empty()) {
        error = "no colour to trace: give --colour R,G,B or --pick X,Y at least once";
        return false;
    }
    // The rules the conversion command applies before it starts, with its own texts.
    if (!calibration.IsCalibrationValid()) {
        error = text::kCalibrationUnusable;
        return false;
    }
    if (!calibration.AreLogValuesPositive()) {
        error = text::kLogValueNotPositiveConvert;
        return false;
    }
    return true;
}

}  // namespace ordinaut::cli
