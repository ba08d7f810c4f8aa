#pragma once
// Text helpers in the forms the reports are written in.

#include <cstdint>
#include <string>
#include <string_view>

// The user's decimal separator; the program sets it from the system locale at start-up.
extern char DecimalSeparator;

std::string IntToStr(std::int64_t v);
// Upper-case hexadecimal with at least `digits` digits.
std::string IntToHex(std::uint64_t v, int digits);
// Fixed-point notation: rounded to `digits` decimals, DecimalSeparator, no grouping,
// whatever the C library's locale says.
// Beyond `precision` significant digits before the point the exponent form is used.
std::string FloatToStrFixed(double value, int precision, int digits);
// ASCII letters only.
std::string UpperCase(std::string_view s);
// The last path component: after the last '/', and on Windows also after the last '\\' or
// a drive's ':'.
std::string ExtractFileName(std::string_view path);
// From the last '.' of the file name on, dot included; empty when there is none.
std::string ExtractFileExt(std::string_view path);
