#include "calibration/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace ordinaut {
namespace {

// The blanks a C-locale isspace accepts; written out so the process locale plays no part.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits an optional leading sign off. std::from_chars takes '-' but not '+', and must not see
// a sign after the one we removed ("+-1", "--1" are not numbers).
bool TakeSign(std::string_view& text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return negative;
}

}  // namespace

std::optional<double> ParseValueText(std::string_view text) {
    text = TrimBlanks(text);
    const bool negative = TakeSign(text);
    // The number proper must start with a digit or a full stop: this keeps out a second sign,
    // "inf" and "nan", which from_chars would otherwise take.
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) {
        return std::nullopt;
    }
    double value = 0.0;
    // chars_format::general reads decimal numbers only: "0x1p3" stops after the "0" and is then
    // refused as having text left over.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;  // not a number, trailing text, or out of range either way
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string FormatValueText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // The shortest round-trip digits in exponent form tell the decimal exponent; the same
    // digits are then written in plain form when the exponent is moderate.
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    if (exponent >= -5 && exponent <= 20) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        text.assign(buffer, result.ptr);
    }
    return text;
}

std::optional<int> ParseIntText(std::string_view text) {
    text = TrimBlanks(text);
    const bool negative = TakeSign(text);
    if (text.empty() || !IsDigit(text.front())) {
        return std::nullopt;
    }
    // Read the magnitude as an unsigned 64-bit number so that INT_MIN, whose magnitude does not
    // fit in int, can be told from an overflow.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<int>::max();
    if (magnitude > kMaxPositive + (negative ? 1 : 0)) {
        return std::nullopt;
    }
    if (negative) {
        return static_cast<int>(-static_cast<std::int64_t>(magnitude));
    }
    return static_cast<int>(magnitude);
}

}  // namespace ordinaut
