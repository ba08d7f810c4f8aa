/*
 * Checks the track and object palette tables, and the handles BuildPalette makes from them,
 * against colours written out as hex text. The text is parsed into a full expected track table,
 * and the expected object table is that one with a short list of entries replaced. Comparisons
 * turn each entry back into hex text, so a failure prints a readable colour and its index. Further
 * tests use decimal colours and plain counts, which do not depend on the parsing helpers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "decoding/palettes.h"

namespace {
// The first game's track colours, RRGGBB, eight entries a line.
const char* const TrackRows[32] = {
      "000000 000000 000000 000000 000000 000000 000000 000000",
      "000000 000000 172323 233333 2F4343 3F5353 4B6363 5B7373",
      "6F8383 839797 9FAFAF B7C3C3 D3DBDB EFF3F3 332F00 3F3B00",
      "4F4B0B 5B5B13 6B6B1F 777B2F 878B3B 979B4F A7AF5F BBBF73",
      "CBCF8B DFE3A3 432B07 573B0B 6F4B17 7F571F 8F6327 9F7333",
      "B38343 BF9757 CBAF6F DBC787 E7DBA3 F7EFC3 471B00 5F2B00",
      "773F00 8F5307 A76F07 BF8B0F D7A713 F3CB1B FFE72F FFF35F",
      "FFFB8F FFFFC3 230000 4F0000 5F0707 6F0F0F 7F1B1B 8F2727",
      "A33B3B B34F4F C76767 D77F7F EB9F9F FFBFBF 1B3313 233F17",
      "2F4F1F 3B5F27 476F2B 577F33 638F3B 739B43 83AB4B 93BB53",
      "A3CB5F B7DB67 1F371B 2F4723 3B532B 4B6337 5B6F43 6F874F",
      "879F5F 9FB76F B7CF7F C3DB93 CFE7A7 DFF7BF 0F3F00 135300",
      "176700 1F7B00 278F07 379F17 47AF27 5BBF3F 6FCF57 8BDF73",
      "A3EF8F C3FFB3 4F2B13 63371B 77472B 8B573B A76343 BB7353",
      "CF8363 D79773 E3AB83 EFBF97 F7CFAB FFE3C3 0F1337 272B57",
      "333767 3F4377 53538B 63639B 7777AF 8B8BBF 9F9FCF B7B7DF",
      "D3D3EF EFEFFF 001B6F 002797 0733A7 0F43BB 1B53CB 2B67DF",
      "4387E3 5BA3E7 77BBEF 8FD3F3 AFE7FB D7F7FF 0B2B0F 0F3717",
      "17471F 23532B 2F633B 3B734B 4F875F 639B77 7BAF8B 93C7A7",
      "AFDBC3 CFF3DF 3F005F 4B0773 530F7F 5F1F8F 6B2B9B 7B3FAB",
      "8753BB 9B67C7 AB7FD7 BF9BE7 D7C3F3 F3EBFF 3F0000 570000",
      "730000 8F0000 AB0000 C70000 E30700 FF0700 FF4F43 FF7B73",
      "FFABA3 FFDBD7 4F2700 6F3300 933F00 B74700 DB4F00 FF5300",
      "FF6F17 FF8B33 FFA34F FFB76B FFCB87 FFDBA3 00332F 003F37",
      "004B43 00574F 076B63 177F77 2B938F 47A7A3 63BBBB 83CFCF",
      "ABE7E7 CFFFFF 3F001B 5B0027 77003B 93074B B30B63 C71F77",
      "DB3B8F EF5BAB F377BB F797CB FBB7DF FFD7EF 271300 371F07",
      "472F0F 5B3F1F 6B5333 7B674B 8F7F6B A3937F BBAB93 CFC3AB",
      "E7DBC3 FFF3DF FF00FF FFB700 FFDB00 FFFF00 076B63 076B63",
      "076B63 1B837B 278F87 379B97 379B97 379B97 73CBCB 9BE3E3",
      "2F2F2F 57472F 2F2F2F 000063 1B2B8B 273B97 000000 000000",
      "000000 000000 000000 000000 000000 000000 000000 000000",
};

// Where the object colours differ from the track colours.
const std::pair<int, const char*> ObjectDifferences[] = {
    {226, "374B4B"}, {232, "0F776F"}, {233, "379B97"}, {234, "0F776F"}, {237, "53B3AF"}, {238, "C7FFFF"},
    {239, "53B3AF"}, {240, "435B5B"}, {241, "536B6B"}, {242, "637B7B"}, {243, "084308"}, {244, "105510"},
    {245, "186718"}, {246, "207920"}, {247, "288B28"}, {248, "309D30"}, {249, "38AF38"}, {250, "40C140"},
    {251, "48D348"}, {252, "50DB50"}, {253, "58ED58"}, {254, "5CFF5C"},
};

// Each cast keeps the lowest byte, so no masking is needed: 47AF27 shifted right by 8 is 47AF,
// which is cut to AF. The result is red 71, green 175, blue 39.
TPaletteEntry Colour(const std::string& rrggbb) {
  const unsigned long v = std::stoul(rrggbb, nullptr, 16);
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// Entries are value-initialised, so a row that is skipped stays black and shows up again as
// mismatches later.
TPaletteEntries ExpectedTrack() {
  TPaletteEntries entries{};
  for (int row = 0; row < 32; ++row) {
    const std::string line = TrackRows[row];
    // Eight groups of six digits and seven spaces make 55 characters. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value; the check on the next line does the
    // skipping instead.
    EXPECT_EQ(line.size(), 8u * 7 - 1) << row;
    if (line.size() != 8u * 7 - 1) continue;
    // A step of 7 jumps over the space after each colour. The last group starts at 49 and ends
    // with the line.
    for (int i = 0; i < 8; ++i) entries[static_cast<std::size_t>(row * 8 + i)] = Colour(line.substr(7 * i, 6));
  }
  return entries;
}

// Entries missing from the list must equal the track table, so a stray change in the object table
// fails as well.
TPaletteEntries ExpectedObject() {
  TPaletteEntries entries = ExpectedTrack();
  for (const auto& [index, colour] : ObjectDifferences) entries[static_cast<std::size_t>(index)] = Colour(colour);
  return entries;
}

// The bytes are promoted to int when passed, which suits %X. Six digits and the terminator need 7
// of the 16 characters.
std::string Text(const TPaletteEntry& e) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", e.Red, e.Green, e.Blue);
  return buf;
}

void ExpectSameEntries(const TPaletteEntries& actual, const TPaletteEntries& expected) {
  for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(Text(actual[i]), Text(expected[i])) << "entry " << i;
}
}  // namespace

TEST(Palettes, TrackTableEntryByEntry) { ExpectSameEntries(TrackImagePalette, ExpectedTrack()); }

TEST(Palettes, ObjectTableEntryByEntry) { ExpectSameEntries(ObjectImagePalette, ExpectedObject()); }

// Compares the two real tables directly: 7 entries between 226 and 239 differ, and all 15 from 240
// to 254.
TEST(Palettes, TablesDifferInExactlyTheTwentyTwoEntries) {
  int differing = 0;
  for (std::size_t i = 0; i < 256; ++i)
    if (!(TrackImagePalette[i] == ObjectImagePalette[i])) ++differing;
  EXPECT_EQ(differing, 22);
}

// The same index is looked up in both palettes where possible: entry 100 is shared, while 239, 243
// and 254 tell the tables apart.
TEST(Palettes, KnownEntriesInDecimal) {
  struct Case {
    int which, index;
    TPaletteEntry colour;
  };
  const Case cases[] = {
      {1, 10, {23, 35, 35}},  {1, 100, {71, 175, 39}}, {1, 239, {155, 227, 227}}, {1, 243, {0, 0, 99}},
      {1, 254, {0, 0, 0}},    {1, 255, {0, 0, 0}},     {2, 10, {23, 35, 35}},     {2, 100, {71, 175, 39}},
      {2, 239, {83, 179, 175}}, {2, 243, {8, 67, 8}},  {2, 254, {92, 255, 92}},   {2, 255, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const HPALETTE p = BuildPalette(c.which);
    // Stops the test before a null handle is dereferenced below.
    ASSERT_TRUE(p);
    EXPECT_EQ(Text((*p)[static_cast<std::size_t>(c.index)]), Text(c.colour)) << c.which << "/" << c.index;
  }
}

TEST(Palettes, BlackEntries) {
  for (const TPaletteEntries* t : {&TrackImagePalette, &ObjectImagePalette}) {
    for (std::size_t i = 0; i <= 9; ++i) EXPECT_EQ(Text((*t)[i]), "000000") << i;
    EXPECT_EQ(Text((*t)[255]), "000000");
  }
  // Holds for the track table only; the object table has greens at these indices.
  for (std::size_t i = 246; i <= 254; ++i) EXPECT_EQ(Text(TrackImagePalette[i]), "000000") << i;
}

// The temporary handle lives until the end of the full expression, so the reference to its entries
// stays valid during the comparison.
TEST(BuildPalette, CopiesTheChosenTable) {
  ExpectSameEntries(*BuildPalette(1), ExpectedTrack());
  ExpectSameEntries(*BuildPalette(2), ExpectedObject());
}

TEST(BuildPalette, EveryCallMakesItsOwnHandle) {
  // 0 is included because the all-black palette must be a fresh handle too, not one shared object.
  for (int which : {1, 2, 0}) {
    const HPALETTE a = BuildPalette(which);
    const HPALETTE b = BuildPalette(which);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get()) << which;
    EXPECT_EQ(*a, *b) << which;
    // The caller is the only owner.
    EXPECT_EQ(a.use_count(), 1);
  }
}

TEST(BuildPalette, AnyOtherNumberGivesAllBlack) {
  // Takes the neighbours of 1 and 2, a negative number and large ones; each must still give a
  // usable handle.
  for (int which : {0, 3, -1, 256, 0x7FFFFFFF}) {
    const HPALETTE p = BuildPalette(which);
    ASSERT_TRUE(p) << which;
    for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(Text((*p)[i]), "000000") << which << "/" << i;
  }
}
