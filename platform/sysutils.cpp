#include "platform/sysutils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

char DecimalSeparator = '.';

std::string IntToStr(std::int64_t v) { return std::to_string(v); }

std::string IntToHex(std::uint64_t v, int digits) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), hex[v & 15]);
    v >>= 4;
  } while (v != 0);
  while (static_cast<int>(out.size()) < digits) out.insert(out.begin(), '0');
  return out;
}

std::string FloatToStrFixed(double value, int precision, int digits) {
  // std::to_chars never looks at the C library's locale, which need not agree with the
  // separator the program took at start-up.
  char buf[400];
  std::to_chars_result r;
  if (std::isfinite(value) && std::fabs(value) < std::pow(10.0, precision)) {
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::clamp(digits, 0, 40));
  } else {
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                      std::clamp(precision - 1, 0, 40));
  }
  std::string s = UpperCase(std::string_view(buf, r.ec == std::errc() ? r.ptr : buf));  // 1.5E+07, INF, NAN
  for (char& c : s)
    if (c == '.') c = DecimalSeparator;
  return s;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ExtractFileName(std::string_view path) {
  // Only where they separate: on a system without drives ':' and '\' are name characters.
#ifdef _WIN32
  const auto cut = path.find_last_of("/\\:");
#else
  const auto cut = path.rfind('/');
#endif
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string ExtractFileExt(std::string_view path) {
  const std::string name = ExtractFileName(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}
