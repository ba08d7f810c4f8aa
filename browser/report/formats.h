#pragma once
// The number formats every report uses.

#include <cstdint>
#include <string>

// "," between groups of three characters counted from the right; a leading minus sign
// stays out of the grouping.
std::string AddThousandsSeparators(const std::string& text);
// A track design rating in tenths, with two decimals.
std::string RatingText(std::uint8_t tenths);
// "<feet> ft, (<metres> meters)".
std::string LengthText(std::uint16_t metres);
// Money stored in tenths of a dollar: whole dollars, truncated toward zero, grouped.
std::string MoneyText(std::int32_t tenths);
// A count shown with thousands separators (guests).
std::string GroupedText(std::int64_t value);
