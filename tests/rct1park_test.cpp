/*
 * Checks the report lines made from a decoded park image, and the unscrambling that expansion
 * scenarios need before they can be read. SamplePark builds one image from fields at fixed
 * offsets; the tests change single fields, run DescribeRCT1Park through Describe and compare
 * lines. Scramble is the inverse of ScenarioUnscramble, so noise and whole parks can be sent both
 * ways. The built-file tests go through all stages in order: scramble where the edition calls for
 * it, encode, add the trailer, write the file and describe it from disk.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "browser/report/rct1park.h"
#include "expected_reports.h"
#include "park_fixture.h"
#include "platform/sysutils.h"
#include "support.h"

namespace {

using Lines = std::vector<std::string>;

// Offsets of the decoded image that the report reads.
constexpr std::int64_t DateAt = 0;
// Records of 256 bytes. Record 4999, the highest that SamplePark fills, ends at 393236 + 5000 *
// 256 = 1673236, which is 32 bytes before the cash, so an image cut off at the cash still has all
// its staff.
constexpr std::int64_t EntitiesAt = 393236;
constexpr std::int64_t CashAt = 1673268;
constexpr std::int64_t GuestsAt = 1674396;
constexpr std::int64_t RatingAt = 1675528;
constexpr std::int64_t ObjectiveAt = 1676624;
constexpr std::int64_t RidesAt = 1718432;
// The name takes 32 bytes, up to 2065204. The two bytes of the slot number are the last of the
// image.
constexpr std::int64_t NameAt = 2065172;
constexpr std::int64_t SlotAt = 2065234;
constexpr std::int64_t ImageSize = 2065236;

// Four bytes into the first entity record. From here to ImageSize there are 1671996 bytes, exactly
// 417999 words of four bytes.
constexpr std::int64_t ScrambledFrom = 393240;

// DecimalSeparator is global, so it is saved before the constructor body changes it and put back
// afterwards. Tests that compare averages such as 6.50 need this fixture to pass under any
// regional setting.
class PointDecimals : public ::testing::Test {
 protected:
  PointDecimals() : saved_(DecimalSeparator) { DecimalSeparator = '.'; }
  ~PointDecimals() override { DecimalSeparator = saved_; }

 private:
  char saved_;
};

// resize pads with NULs or cuts to 32 bytes, so the whole field is written and nothing of a
// longer, earlier name stays behind.
void PutName(TMemoryStream& image, const std::string& name) {
  std::string field = name;
  field.resize(32, '\0');
  PutBytes(image, NameAt, field);
}

// Both bytes matter: SamplePark writes records with 1 and 1, which count as staff, and with 1 and
// 2 or 2 and 1, which do not.
void PutStaff(TMemoryStream& image, int index, std::uint8_t entityKind, std::uint8_t personKind) {
  Put8(image, EntitiesAt + 256 * index, entityKind);
  Put8(image, EntitiesAt + 256 * index + 46, personKind);
}

void PutRide(TMemoryStream& image, int index, std::uint8_t type, std::uint16_t flags, std::uint16_t excitement,
             std::uint16_t intensity, std::uint16_t nausea) {
  // The ratings are stored in hundredths, so 650 stands for 6.50.
  const std::int64_t r = RidesAt + 608 * index;
  Put8(image, r, type);
  Put16(image, r + 2, flags);
  Put16(image, r + 240, excitement);
  Put16(image, r + 242, intensity);
  Put16(image, r + 244, nausea);
}

// A whole image with a park in it; fields the report never shows hold noise.
TMemoryStream SamplePark() {
  TMemoryStream image;
  image.SetSize(ImageSize);
  // Has to run before PutRide, because it writes type 0xFF into all 255 records. Without it the
  // zeroed records would be of type 0 and would count as rides.
  PutEmptyRides(image, RidesAt);
  // Months count from March of year 1, eight to a year: 8 + 2 = 10 is the third month of year 2.
  Put16(image, DateAt, (1 << 3) | 2);  // May, year 2
  Put16(image, DateAt + 2, 0x1000);   // day 3
  PutName(image, "Forest Frontiers");
  Put16(image, SlotAt, 30);
  Put8(image, ObjectiveAt, 1);
  Put8(image, ObjectiveAt + 1, 3);
  Put16(image, ObjectiveAt + 8, 1200);
  Put16(image, RatingAt, 1000);
  Put32(image, CashAt, 12345);
  Put16(image, GuestsAt, 1000);
  // Only the first two records enter the averages: type 1 lacks flag bit 1, types 28 and 64 are no
  // rides, and type 3 holds 0xFFFF. Excitement is (650 + 651) / 2 = 650.5, shown as 6.50;
  // intensity is 501, shown as 5.01; nausea is 300.5, shown as 3.00. The ride count ignores flags
  // and ratings and gives 4.
  PutRide(image, 0, 0, 2, 650, 500, 300);
  PutRide(image, 1, 52, 3, 651, 502, 301);
  PutRide(image, 2, 1, 0, 900, 900, 900);
  PutRide(image, 3, 28, 2, 900, 900, 900);   // a stall
  PutRide(image, 4, 64, 2, 900, 900, 900);   // neither
  PutRide(image, 5, 3, 2, 0xFFFF, 0xFFFF, 0xFFFF);  // not rated yet
  PutStaff(image, 0, 1, 1);
  PutStaff(image, 7, 1, 1);
  // The highest record, so a count that stops one record early gives 2 instead of 3.
  PutStaff(image, 4999, 1, 1);
  PutStaff(image, 8, 1, 2);
  PutStaff(image, 9, 2, 1);
  return image;
}

// Some tests describe one image twice without rewinding it, so the lines must not depend on the
// stream's position.
Lines Describe(TMemoryStream& image, bool isScenario) {
  TStringList lines;
  DescribeRCT1Park(image, isScenario, lines);
  return lines.Lines;
}

// A saved game has no goal line, so each line after the first stands one index lower than in a
// scenario. The tests that pick lines by index rely on this.
TEST_F(PointDecimals, SavedGameHasNoGoalAndNoSlot) {
  TMemoryStream image = SamplePark();
  EXPECT_EQ(Describe(image, false), (Lines{
                                        "  Scenario: Forest Frontiers",
                                        "      Date: May 3, year 2",
                                        "    Rating: 1000",
                                        "      Cash: $1,234",
                                        "    #Rides: 4,  #Stalls: 1",
                                        "Avg Excite: 6.50",
                                        "Avg Intens: 5.01",
                                        "Avg Nausea: 3.00",
                                        "   #Guests: 1,000 ,  #Staff: 3",
                                    }));
}

TEST_F(PointDecimals, ScenarioHasGoalAndSlot) {
  TMemoryStream image = SamplePark();
  EXPECT_EQ(Describe(image, true), (Lines{
                                       "  Scenario: Forest Frontiers  ; slot #30",
                                       "      Goal: 1,200 guests by end of year 3",
                                       "      Date: May 3, year 2",
                                       "    Rating: 1000",
                                       "      Cash: $1,234",
                                       "    #Rides: 4,  #Stalls: 1",
                                       "Avg Excite: 6.50",
                                       "Avg Intens: 5.01",
                                       "Avg Nausea: 3.00",
                                       "   #Guests: 1,000 ,  #Staff: 3",
                                   }));
}

TEST_F(PointDecimals, FirstGameGoalRules) {
  // Types the sequel added read as unknown in the first game.
  TMemoryStream image = SamplePark();
  Put8(image, ObjectiveAt, 10);
  Put32(image, ObjectiveAt + 4, 1000000);
  EXPECT_EQ(Describe(image, true)[1], "      Goal: ???");
}

struct NameCase {
  const char* Name;
  // A std::string and not a char pointer, since one case has a NUL inside.
  std::string Field;  // the 32 bytes, or fewer followed by NULs
  bool IsScenario;
  const char* Line;
};

// GoogleTest finds PrintTo through the argument's type and uses it in its messages; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Name; }

class NameLine : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameLine, FirstLine) {
  TMemoryStream image = SamplePark();
  Put16(image, SlotAt, 7);
  PutName(image, GetParam().Field);
  // A name of 32 characters has no NUL, so a reader that only looks for one would run on into XY.
  PutBytes(image, NameAt + 32, "XY");  // the bytes after the field are not part of it
  EXPECT_EQ(Describe(image, GetParam().IsScenario)[0], GetParam().Line);
}

// The length 11 is needed for the name with a NUL inside, because a string made from the bare
// literal would end after Park. The lambda turns Name into the test's suffix, so each Name must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, NameLine,
    ::testing::Values(
        NameCase{"Full32", std::string(32, 'A'), false, "  Scenario: AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
        NameCase{"Full32Scenario", std::string(32, 'B'), true,
                 "  Scenario: BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB  ; slot #7"},
        NameCase{"Empty", "", false, "  Scenario: "}, NameCase{"EmptyScenario", "", true, "  Scenario:   ; slot #7"},
        NameCase{"StopsAtFirstNul", std::string("Park\0Hidden", 11), false, "  Scenario: Park"},
        // The game's code page: 0x80 is the euro sign, 0x8D one of the bytes it leaves undefined.
        NameCase{"EightBitCharacters", "Caf\xE9 \xE4 \x80\x8D", false, "  Scenario: Café ä €\u008D"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct CashCase {
  std::int32_t Stored;
  const char* Line;
};

void PrintTo(const CashCase& c, std::ostream* os) { *os << c.Stored; }

// Does without PointDecimals, because the cash line has no decimals.
class CashLine : public ::testing::TestWithParam<CashCase> {};

// The stored value is in tenths and the last digit is dropped, not rounded: 99 gives $9, and -15
// gives $-1 and not $-2. With -5 nothing is left, and the line shows $0 without a sign. Index 3 is
// the cash line of a saved game.
TEST_P(CashLine, TenthsTruncatedTowardZero) {
  TMemoryStream image = SamplePark();
  Put32(image, CashAt, GetParam().Stored);
  EXPECT_EQ(Describe(image, false)[3], GetParam().Line);
}

// -2147483647 - 1 spells the lowest 32-bit value without a literal too large for int. Dividing it
// by 10 toward zero gives -214748364.
INSTANTIATE_TEST_SUITE_P(Values, CashLine,
                         ::testing::Values(CashCase{12345, "      Cash: $1,234"}, CashCase{-15, "      Cash: $-1"},
                                           CashCase{-5, "      Cash: $0"}, CashCase{99, "      Cash: $9"},
                                           CashCase{1234567, "      Cash: $123,456"},
                                           CashCase{-2147483647 - 1, "      Cash: $-214,748,364"}));

// With the flags of the two rated rides cleared, the averages have nothing to divide by and must
// read 0.00. The ride with the flag but ratings of 0xFFFF still does not count as rated.
TEST_F(PointDecimals, NoRatedRideGivesZeroAverages) {
  TMemoryStream image = SamplePark();
  PutRide(image, 0, 0, 0, 650, 500, 300);
  PutRide(image, 1, 52, 0, 651, 502, 301);
  const Lines lines = Describe(image, false);
  EXPECT_EQ(lines[4], "    #Rides: 4,  #Stalls: 1");
  EXPECT_EQ(lines[5], "Avg Excite: 0.00");
  EXPECT_EQ(lines[6], "Avg Intens: 0.00");
  EXPECT_EQ(lines[7], "Avg Nausea: 0.00");
}

// ---------------------------------------------------------------------------- short images

TEST_F(PointDecimals, EmptyImageStillGivesEveryLine) {
  // Every field reads as 0: the ride records, type 0, are rides without ratings.
  TMemoryStream image;
  EXPECT_EQ(Describe(image, true), (Lines{
                                       "  Scenario:   ; slot #0",
                                       "      Goal: ???",
                                       "      Date: March 1, year 1",
                                       "    Rating: 0",
                                       "      Cash: $0",
                                       "    #Rides: 255,  #Stalls: 0",
                                       "Avg Excite: 0.00",
                                       "Avg Intens: 0.00",
                                       "Avg Nausea: 0.00",
                                       "   #Guests: 0 ,  #Staff: 0",
                                   }));
}

TEST_F(PointDecimals, ImageEndingInsideAFieldKeepsTheBytesItHolds) {
  TMemoryStream image = SamplePark();
  // The name's first five bytes and the slot number's low byte are there.
  image.SetSize(SlotAt + 1);
  PutName(image, "Hello");
  image.SetSize(SlotAt + 1);
  // 0x22 is 34. The high byte of the slot number lies past the end and counts as 0.
  Put8(image, SlotAt, 0x22);
  EXPECT_EQ(Describe(image, true)[0], "  Scenario: Hello  ; slot #34");
  // Cuts right after Hello: the rest of the name reads as NULs and the slot number as 0.
  image.SetSize(NameAt + 5);
  EXPECT_EQ(Describe(image, true)[0], "  Scenario: Hello  ; slot #0");
  // Cash with its two low bytes only: 0x3039 = 12345 tenths.
  image.SetSize(CashAt);
  // The write grows the image to CashAt + 2 bytes. The entities lie before that, so the staff
  // count stays 3. Name, guests and ride types lie beyond it and read as 0, which turns all 255
  // records into rides of type 0.
  Put16(image, CashAt, 12345);
  const Lines lines = Describe(image, false);
  EXPECT_EQ(lines[0], "  Scenario: ");
  EXPECT_EQ(lines[3], "      Cash: $1,234");
  EXPECT_EQ(lines[4], "    #Rides: 255,  #Stalls: 0");
  EXPECT_EQ(lines[8], "   #Guests: 0 ,  #Staff: 3");
}

// ---------------------------------------------------------------------------- unscrambling

// What the game does when it writes an expansion scenario: the inverse, word by word.
void Scramble(Bytes& image) {
  // Stops at the last whole word before the end of the image or ImageSize, whichever comes first.
  // Testing at + 4 instead of subtracting from the unsigned size keeps the test right for images
  // shorter than a word.
  for (std::size_t at = ScrambledFrom; at + 4 <= std::min<std::size_t>(image.size(), ImageSize); at += 4) {
    std::uint32_t w = LoadLE<std::uint32_t>(image.data() + at);
    w = std::rotr(w, 17);
    // The cast makes rotl turn eight bits only; on the 32-bit value the bits leaving the low byte
    // would end up in its neighbour.
    w = (w & 0xFFFFFF00u) | std::rotl(static_cast<std::uint8_t>(w), 3);
    w = std::rotl(w, 8);
    w ^= 0x9C9C9C9Cu;
    StoreLE(image.data() + at, w);
  }
}

// The C++ standard fixes the output of mt19937 for a given seed, so each run gets the same bytes.
Bytes Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

TEST(ScenarioUnscramble, UndoesTheGamesScrambling) {
  const Bytes plain = Noise(ImageSize + 100, 1);
  Bytes scrambled = plain;
  Scramble(scrambled);
  // Guards the test itself: if Scramble changed nothing, a ScenarioUnscramble that does nothing
  // would pass as well.
  ASSERT_NE(scrambled, plain);
  TMemoryStream image = StreamOf(scrambled);
  ScenarioUnscramble(image);
  EXPECT_EQ(BytesOf(image), plain);
}

// Noise that was never scrambled will do, since only the place of the changes matters. The two
// words compared with NE must not happen to map to themselves, which the fixed seed keeps constant
// from run to run.
TEST(ScenarioUnscramble, TouchesExactlyItsRange) {
  const Bytes before = Noise(ImageSize + 100, 2);
  TMemoryStream image = StreamOf(before);
  ScenarioUnscramble(image);
  const Bytes after = BytesOf(image);
  ASSERT_EQ(after.size(), before.size());
  // The date words and the first four bytes of the first entity record are read as decoded.
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + ScrambledFrom, after.begin()));
  EXPECT_TRUE(std::equal(before.begin() + ImageSize, before.end(), after.begin() + ImageSize));
  // The last word, the slot number among it, is unscrambled.
  EXPECT_NE(LoadLE<std::uint32_t>(after.data() + ImageSize - 4), LoadLE<std::uint32_t>(before.data() + ImageSize - 4));
  EXPECT_NE(LoadLE<std::uint32_t>(after.data() + ScrambledFrom), LoadLE<std::uint32_t>(before.data() + ScrambledFrom));
}

// Checks the steps against fixed results, independent of Scramble. The word 0 becomes 0x9C9C9C9C
// by the xor and is the same after turning right by 8. Its low byte 0x9C turned right by 3 is
// 0x93, and 0x9C9C9C93 turned left by 17 is 0x39273939.
TEST(ScenarioUnscramble, KnownWord) {
  TMemoryStream image;
  image.SetSize(ScrambledFrom + 8);
  Put32(image, ScrambledFrom + 4, 0x12345678);
  ScenarioUnscramble(image);
  const Bytes after = BytesOf(image);
  EXPECT_EQ(LoadLE<std::uint32_t>(after.data() + ScrambledFrom), 0x39273939u);
  EXPECT_EQ(LoadLE<std::uint32_t>(after.data() + ScrambledFrom + 4), 0x50B3C91Du);
}

struct ShortImageCase {
  std::int64_t Size;
  std::int64_t WholeWords;
};

void PrintTo(const ShortImageCase& c, std::ostream* os) { *os << c.Size << " bytes"; }

class ScenarioUnscrambleShort : public ::testing::TestWithParam<ShortImageCase> {};

TEST_P(ScenarioUnscrambleShort, OnlyTheWholeWordsItHolds) {
  const Bytes before = Noise(static_cast<std::size_t>(GetParam().Size), 3);
  TMemoryStream image = StreamOf(before);
  ScenarioUnscramble(image);
  const Bytes after = BytesOf(image);
  ASSERT_EQ(after.size(), before.size());
  // For images that end before the range this lies past their end, but the loop stops at Size, so
  // each of their bytes must be unchanged.
  const std::int64_t changedEnd = ScrambledFrom + 4 * GetParam().WholeWords;
  for (std::int64_t i = 0; i < GetParam().Size; ++i) {
    const bool inRange = i >= ScrambledFrom && i < changedEnd;
    if (!inRange) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  // Scrambling the result again must give the input back, which shows that the whole words were
  // unscrambled correctly and not merely left or altered.
  Bytes scrambled = after;
  Scramble(scrambled);
  EXPECT_EQ(scrambled, before);
}

// ScrambledFrom + 10 holds two words and two spare bytes. ImageSize - 1 lacks one byte of its last
// word, so 417998 of the 417999 words remain.
INSTANTIATE_TEST_SUITE_P(Sizes, ScenarioUnscrambleShort,
                         ::testing::Values(ShortImageCase{0, 0}, ShortImageCase{100, 0},
                                           ShortImageCase{ScrambledFrom, 0}, ShortImageCase{ScrambledFrom + 3, 0},
                                           ShortImageCase{ScrambledFrom + 10, 2},
                                           ShortImageCase{ImageSize - 1, 417998}, ShortImageCase{ImageSize, 417999}));

// The report of the restored image must equal that of the park that was never scrambled, goal and
// slot lines included.
TEST_F(PointDecimals, ScrambledScenarioReadsBackAfterUnscrambling) {
  TMemoryStream park = SamplePark();
  Bytes bytes = BytesOf(park);
  Scramble(bytes);
  TMemoryStream image = StreamOf(bytes);
  ScenarioUnscramble(image);
  EXPECT_EQ(Describe(image, true), Describe(park, true));
}

// ---------------------------------------------------------------------------- whole files

TEST_F(PointDecimals, RealLoopyLandscapesScenario) {
  SKIP_WITHOUT_TEST_DATA("SC30.SC4");
  TParkDescribeFixture f;
  EXPECT_EQ(f.Describe(TestData("SC30.SC4")), gvLL);
  EXPECT_EQ(f.Lines.Lines, ExpectedReportOf("SC30.SC4"));
}

TEST_F(PointDecimals, RealScenarioInASelectAllPassForAnotherVersion) {
  SKIP_WITHOUT_TEST_DATA("SC30.SC4");
  TParkDescribeFixture f;
  // One flag per edition: the first is the original game, the third Loopy Landscapes. The version
  // is still returned, but no line is added, not even the separator that was asked for.
  TShowFlags onlyOriginal{true, false, false, false};
  EXPECT_EQ(f.Describe(TestData("SC30.SC4"), onlyOriginal, true), gvLL);
  EXPECT_TRUE(f.Lines.Lines.empty());
}

TEST_F(PointDecimals, BuiltScenarioInASelectAllPassForAnotherVersion) {
  Bytes plain = BytesOf(SamplePark());
  Scramble(plain);
  TempDir dir;
  // Scrambling comes before encoding, so that reading can undo the two in reverse: decode first,
  // then unscramble.
  CreateFile(dir / "sc.SC4", WithTrailer(EncodeLiteral(plain), -LoopyDifference));
  TParkDescribeFixture f;
  TShowFlags onlyOriginal{true, false, false, false};
  EXPECT_EQ(f.Describe(dir / "sc.SC4", onlyOriginal, true), gvLL);
  EXPECT_TRUE(f.Lines.Lines.empty());
  // The same file with the matching flag, to show that the empty report above came from the flags
  // and not from a file that could not be read.
  TShowFlags onlyLoopy{false, false, true, false};
  EXPECT_EQ(f.Describe(dir / "sc.SC4", onlyLoopy, true), gvLL);
  EXPECT_FALSE(f.Lines.Lines.empty());
}

// Built files: a park image, literal-encoded, with the trailer of each edition.
struct BuiltFileCase {
  const char* Name;
  const char* FileName;
  // Positive in the saved game cases and negative in the scenario cases.
  std::int32_t Difference;
  bool Scrambled;
  const char* Version;
};

void PrintTo(const BuiltFileCase& c, std::ostream* os) { *os << c.Name; }

// Combines the point as decimal separator, needed for the averages in the expected lines, with the
// parameters of the cases.
class BuiltParkFile : public PointDecimals, public ::testing::WithParamInterface<BuiltFileCase> {};

TEST_P(BuiltParkFile, HeaderThenParkLines) {
  const BuiltFileCase& c = GetParam();
  TMemoryStream park = SamplePark();
  // The extension decides whether goal and slot lines are expected. It is compared in upper case,
  // as the cases use both sc1.sc4 and sc2.SC4.
  const bool isScenario = UpperCase(ExtractFileExt(c.FileName)) == ".SC4";
  Bytes plain = BytesOf(park);
  if (c.Scrambled) Scramble(plain);
  TempDir dir;
  CreateFile(dir / c.FileName, WithTrailer(EncodeLiteral(plain), c.Difference));

  TParkDescribeFixture f;
  f.Describe(dir / c.FileName, {}, true);
  Lines expected = {SeparatorLineText, std::string("File Name : ") + c.FileName, std::string("   Version: ") + c.Version};
  // Taken from the park before scrambling, so a match means that the file was decoded and, where
  // needed, unscrambled on the way.
  const Lines park_lines = Describe(park, isScenario);
  expected.insert(expected.end(), park_lines.begin(), park_lines.end());
  EXPECT_EQ(f.Lines.Lines, expected);
}

// The original scenario is stored unscrambled although it is a scenario too, so running it through
// ScenarioUnscramble would garble its lines. The extension alone cannot decide; the edition has to
// be known first.
INSTANTIATE_TEST_SUITE_P(
    Editions, BuiltParkFile,
    ::testing::Values(BuiltFileCase{"OriginalSavedGame", "park.sv4", OriginalDifference, false, "original RCT"},
                      BuiltFileCase{"LoopySavedGame", "park.SV4", LoopyDifference, false, "Loopy Landscapes"},
                      BuiltFileCase{"OriginalScenarioIsNotScrambled", "sc1.sc4", -OriginalDifference, false, "original RCT"},
                      BuiltFileCase{"CorkscrewScenario", "sc2.SC4", -CorkscrewDifference, true,
                                    "Corkscrew Follies/Added Attractions"},
                      BuiltFileCase{"LoopyScenario", "sc3.SC4", -LoopyDifference, true, "Loopy Landscapes"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
