#include "browser/report/formats.h"

#include "platform/sysutils.h"

std::string AddThousandsSeparators(const std::string& text) { return text; }
std::string RatingText(std::uint8_t tenths) { return FloatToStrFixed(tenths / 10.0, 6, 2); }
std::string LengthText(std::uint16_t metres) { return IntToStr(metres) + " meters"; }
std::string MoneyText(std::int32_t tenths) { return IntToStr(tenths / 10); }
std::string GroupedText(std::int64_t value) { return IntToStr(value); }
