// The text of the number fields of the dialogs: the axis value (a double) and the interval and
// tolerance (integers). Reading and writing never depend on the process locale: the decimal
// point is always a full stop, whatever the user's language settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ordinaut {

// Reads an axis value the way a C-locale strtod reads a decimal number that fills the whole
// field: an optional sign ('+' or '-'), digits with an optional full stop (at least one digit
// in all), and an optional exponent ('e' or 'E', optional sign, digits). Blanks (space, TAB,
// CR, LF, VT, FF) before and after are allowed.
// Refused (nullopt): empty or blank text, anything left over after the number ("1,5", "1e",
// "12abc"), "inf", "infinity" and "nan" in any case, hexadecimal numbers ("0x1p3"), and values
// outside the range of a double either way: too large ("1e999") or so small that they would
// become zero ("1e-400"). Subnormal values ("1e-310") are accepted.
std::optional<double> ParseValueText(std::string_view text);

// The shortest text that ParseValueText reads back as exactly the same double: the fewest
// significant digits that round-trip, in plain decimal form when the decimal exponent lies in
// -5..20 ("0", "7", "-0", "0.001", "100000", "1234567", "0.30000000000000004"), otherwise in
// exponent form with a lower-case 'e', a sign and at least two exponent digits ("1e-07",
// "1.5e+21"). Infinities and NaN, which ParseValueText never gives, are written "inf", "-inf"
// and "nan".
std::string FormatValueText(double value);

// Reads an integer field: an optional sign ('+' or '-') and decimal digits, with blanks before
// and after allowed. Refused (nullopt): empty text, anything else in the field ("1.0", "1e3",
// "0x10", "12 3"), and values outside the range of int.
std::optional<int> ParseIntText(std::string_view text);

}  // namespace ordinaut
