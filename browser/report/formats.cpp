#include "browser/report/formats.h"

#include "platform/sysutils.h"

std::string AddThousandsSeparators(const std::string& text) {
  // The sign of a negative amount is no digit: "-5,000", never "-,500".
  const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
  std::size_t n = text.size() - sign;
  while (n > 3) n -= 3;
  std::string result = text.substr(0, sign + n);
  for (std::size_t at = sign + n; at + 3 <= text.size(); at += 3) {
    result += ',';
    result.append(text, at, 3);
  }
  return result;
}

std::string RatingText(std::uint8_t tenths) { return FloatToStrFixed(tenths / 10.0, 6, 2); }

std::string LengthText(std::uint16_t metres) {
  // A float holds every 16-bit length exactly. The exact product m * 3.28 has a fraction
  // that is a multiple of 0.04, never within 0.02 of a half, so rounding the double
  // product to whole feet gives the exact nearest foot for every length.
  const float m = metres;
  const double feet = m * 3.28;
  return AddThousandsSeparators(FloatToStrFixed(feet, 6, 0)) + " ft, (" + AddThousandsSeparators(IntToStr(metres)) +
         " meters)";
}

std::string MoneyText(std::int32_t tenths) { return AddThousandsSeparators(IntToStr(tenths / 10)); }

std::string GroupedText(std::int64_t value) { return AddThousandsSeparators(IntToStr(value)); }
