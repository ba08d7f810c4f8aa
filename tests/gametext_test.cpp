// Game texts in the game's code page, Windows-1252, turned into UTF-8 report text.
#include <gtest/gtest.h>

#include <string>

#include "browser/report/gametext.h"

namespace {

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(Windows1252ToUtf8, AsciiStaysAsItIs) {
  for (int b = 0; b < 0x80; ++b) EXPECT_EQ(Windows1252ToUtf8(Byte(b)), Byte(b)) << b;
  EXPECT_EQ(Windows1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3)) << "a NUL is kept";
  EXPECT_EQ(Windows1252ToUtf8(""), "");
}

TEST(Windows1252ToUtf8, TheBlockFrom80To9F) {
  // The undefined bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D become the C1 controls of the
  // same value.
  const char* const expected[32] = {
      "€", "\u0081", "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",
      "\u0090", "‘", "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "\u009D", "ž", "Ÿ",
  };
  for (int b = 0x80; b < 0xA0; ++b) EXPECT_EQ(Windows1252ToUtf8(Byte(b)), expected[b - 0x80]) << std::hex << b;
  EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xC2\x81");
}

TEST(Windows1252ToUtf8, FromA0OnTheCodePointsOfTheSameValue) {
  const char* const rows[6] = {
      "\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯", "°±²³´µ¶·¸¹º»¼½¾¿", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ",
      "ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß",           "àáâãäåæçèéêëìíîï", "ðñòóôõö÷øùúûüýþÿ",
  };
  for (int row = 0; row < 6; ++row) {
    std::string bytes;
    for (int b = 0xA0 + 16 * row; b < 0xB0 + 16 * row; ++b) bytes += Byte(b);
    EXPECT_EQ(Windows1252ToUtf8(bytes), rows[row]) << "row " << std::hex << 0xA0 + 16 * row;
  }
}

TEST(Windows1252ToUtf8, MixedText) {
  EXPECT_EQ(Windows1252ToUtf8("Gr\xFC\xDF Gott \x80 5 \x96 \x93Park\x94"), "Grüß Gott € 5 – “Park”");
}

}  // namespace
