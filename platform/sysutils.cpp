#include "platform/sysutils.h"

#include <cmath>
#include <cstdio>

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
  char buf[64];
  if (std::isfinite(value) && std::fabs(value) < std::pow(10.0, precision)) {
    std::snprintf(buf, sizeof buf, "%.*f", digits, value);
  } else {
    std::snprintf(buf, sizeof buf, "%.*E", precision > 0 ? precision - 1 : 0, value);
  }
  std::string s(buf);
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
