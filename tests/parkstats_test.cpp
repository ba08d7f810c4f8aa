/*
 * Tests the figures of the park report by writing small binary records into memory streams and
 * comparing the resulting texts and counts. Goals and dates go through the code for both games on
 * the same bytes, while ride records are laid out for one game at a time, because flags and
 * ratings sit at different offsets. Streams are often filled with other data, started at a nonzero
 * base or cut short, to show that only the record's own bytes count and that missing bytes read as
 * zero. Expected texts with a decimal separator depend on a global setting, which a scope object
 * changes and puts back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "browser/report/parkstats.h"
#include "park_fixture.h"
#include "platform/sysutils.h"
#include "support.h"

namespace {

// Reports use the locale's decimal separator; the tests pin it.
class DecimalSeparatorIs {
 public:
  // The old value is saved in the initialiser, before the body overwrites it. The object needs a
  // name: an unnamed temporary would restore the separator at the end of its own statement.
  explicit DecimalSeparatorIs(char c) : saved_(DecimalSeparator) { DecimalSeparator = c; }
  // Runs on an early return from a failed ASSERT too, so later tests do not inherit the changed
  // separator.
  ~DecimalSeparatorIs() { DecimalSeparator = saved_; }

 private:
  char saved_;
};

// ---------------------------------------------------------------------------- goal

struct GoalCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* Name;
  // Type is written at offset 0 of the record and Year at offset 1.
  std::uint8_t Type, Year;
  // Written at offset 4. Money counts in tenths, so 500000 gives $50,000, and the excitement of
  // type 9 in hundredths, so 650 gives 6.50.
  std::int32_t Value;
  // Written at offset 8, unsigned: a number of guests for types 1 and 6, metres for type 8.
  std::uint16_t Number;
  const char* FirstGame;
  const char* Sequel;
};

const GoalCase GoalCases[] = {
    {"None", 0, 0, 0, 0, "???", "???"},
    {"GuestsByYear", 1, 3, 0, 1500, "1,500 guests by end of year 3", "1,500 guests by end of year 3"},
    {"GuestsByYearSmall", 1, 255, 0, 999, "999 guests by end of year 255", "999 guests by end of year 255"},
    {"ParkValue", 2, 0, 500000, 0, "park value of at least $50,000", "park value of at least $50,000"},
    {"ParkValueNegativeTruncates", 2, 0, -15, 0, "park value of at least $-1", "park value of at least $-1"},
    {"HaveFun", 3, 0, 0, 0, "to have fun!", "to have fun!"},
    {"Competition", 4, 0, 0, 0, "competition", "competition"},
    {"TenCoasters", 5, 0, 0, 0, "10 coasters with excitement at least 6.00",
     "10 coasters with excitement at least 6.00"},
    {"GuestsAndRating", 6, 0, 0, 2000, "2,000 guests without falling below 700 rating",
     "2,000 guests without falling below 700 rating"},
    {"RideIncome", 7, 0, 123459, 0, "monthly ride income of at least $12,345",
     "monthly ride income of at least $12,345"},
    {"CoasterLength", 8, 0, 0, 500, "ten coasters with excitement 7.0 and length > 1,640 ft, (500 meters)",
     "ten coasters with excitement 7.0 and length > 1,640 ft, (500 meters)"},
    {"CoasterLengthShort", 8, 0, 0, 25, "ten coasters with excitement 7.0 and length > 82 ft, (25 meters)",
     "ten coasters with excitement 7.0 and length > 82 ft, (25 meters)"},
    {"FiveCoasters", 9, 0, 650, 0, "complete five coasters with excitement at least 6.50",
     "complete five coasters with excitement at least 6.50"},
    {"RepayLoan", 10, 0, 1000000, 0, "???", "Repay your loan and acheive a park value of at least 100,000"},
    {"MonthlyProfit", 11, 0, 50000, 0, "???",
     "Monthly profit from sales of drinks, food and merchandise of at least 5,000"},
    {"Twelve", 12, 0, 0, 0, "???", "???"},
    {"Last", 255, 0, 0, 0, "???", "???"},
};

// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const GoalCase& c, std::ostream* os) { *os << c.Name; }

class GoalTextTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(GoalTextTest, BothGames) {
  const GoalCase& c = GetParam();
  DecimalSeparatorIs point('.');
  // The record lies inside other data: only its own bytes may be read.
  TMemoryStream s(Bytes(40, 0xAA));
  // With a nonzero base, code that forgot to add it would read the 0xAA filler and give another
  // text.
  const std::int32_t base = 13;
  Put8(s, base, c.Type);
  Put8(s, base + 1, c.Year);
  // Bytes 2 and 3 belong to no field the text uses. A year wrongly read as a 16-bit word would
  // pick up the EF and turn 3 into a huge number.
  Put16(s, base + 2, 0xBEEF);
  Put32(s, base + 4, c.Value);
  Put16(s, base + 8, c.Number);
  EXPECT_EQ(GoalText(s, base, false), c.FirstGame);
  EXPECT_EQ(GoalText(s, base, true), c.Sequel);
}

INSTANTIATE_TEST_SUITE_P(Types, GoalTextTest, ::testing::ValuesIn(GoalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// 705 hundredths become "7,05", which also shows that the zero after the separator is kept.
TEST(GoalText, RatingUsesTheLocaleDecimalSeparator) {
  DecimalSeparatorIs comma(',');
  TMemoryStream s;
  Put8(s, 0, 9);
  Put32(s, 4, 705);
  EXPECT_EQ(GoalText(s, 0, true), "complete five coasters with excitement at least 7,05");
}

TEST(GoalText, FieldsBeyondTheEndReadAsZero) {
  DecimalSeparatorIs point('.');
  TMemoryStream s;
  // Type and year only: the number of guests is missing.
  Put8(s, 100, 1);
  // The stream now ends at offset 102, so the guest number at 108 is beyond the end and reads as
  // 0.
  Put8(s, 101, 4);
  EXPECT_EQ(GoalText(s, 100, false), "0 guests by end of year 4");
  // The money's upper bytes are missing.
  TMemoryStream money;
  Put8(money, 0, 2);
  // The stream ends after the low half of the value. The upper half reads as 0, leaving 1234
  // tenths, shown as 123.
  Put16(money, 4, 1234);
  EXPECT_EQ(GoalText(money, 0, true), "park value of at least $123");
  // A record wholly beyond the end, or before the start, is type 0.
  EXPECT_EQ(GoalText(s, 5000, true), "???");
  // A negative base must not reach the bytes that do exist at 100 and 101.
  EXPECT_EQ(GoalText(s, -20, true), "???");
}

// ---------------------------------------------------------------------------- date

struct DateCase {
  const char* Name;
  // The low three bits of MonthYear are the month counted from March, the rest the year counted
  // from 0: (2 << 3) | 5 is August of year 3. Day is a fraction of the month in 65536ths.
  std::uint16_t MonthYear, Day;
  const char* FirstGame;
  const char* Sequel;
};

// The first game splits the month into 32 parts of 2048, so 0x07FF is day 1 and 0x0800 day 2. The
// sequel uses 31 parts, even in April: 2114 * 31 is 65534, still day 1, and 2115 * 31 is 65565,
// day 2.
const DateCase DateCases[] = {
    {"Zero", 0, 0, "March 1, year 1", "March 1, year 1"},
    {"LastMonthAndYear", 0xFFFF, 0, "October 1, year 8192", "October 1, year 8192"},
    {"LastDay", 0, 0xFFFF, "March 32, year 1", "March 31, year 1"},
    {"AugustOfYearThree", (2 << 3) | 5, 0x1000, "August 3, year 3", "August 2, year 3"},
    {"SequelDayBoundaryBelow", 1, 2114, "April 2, year 1", "April 1, year 1"},
    {"SequelDayBoundary", 1, 2115, "April 2, year 1", "April 2, year 1"},
    {"FirstGameDayBoundary", 6, 0x07FF, "September 1, year 1", "September 1, year 1"},
    {"FirstGameNextDay", 6, 0x0800, "September 2, year 1", "September 1, year 1"},
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.Name; }

class DateTextTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTextTest, BothGames) {
  const DateCase& c = GetParam();
  // The 0x55 filler on both sides of the four record bytes would change the date if a word were
  // read from the wrong offset.
  TMemoryStream s(Bytes(12, 0x55));
  Put16(s, 6, c.MonthYear);
  Put16(s, 8, c.Day);
  EXPECT_EQ(DateText(s, 6, false), c.FirstGame);
  EXPECT_EQ(DateText(s, 6, true), c.Sequel);
}

INSTANTIATE_TEST_SUITE_P(Words, DateTextTest, ::testing::ValuesIn(DateCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DateText, WordsBeyondTheEndReadAsZero) {
  TMemoryStream s;
  // Only the first word exists. It gives month 3, June, and year 7 + 1; the missing day word reads
  // as 0, the first of the month.
  Put16(s, 0, (7 << 3) | 3);
  EXPECT_EQ(DateText(s, 0, true), "June 1, year 8");
  TMemoryStream empty;
  EXPECT_EQ(DateText(empty, 0, false), "March 1, year 1");
}

// ---------------------------------------------------------------------------- rides

constexpr int RecordSize = 608;

struct GameLayout {
  bool ForSequel;
  // Offsets from the start of a record. RatingsAt is the first of three 16-bit words in a row:
  // excitement, intensity, nausea.
  int FlagsAt, RatingsAt;
};
// The flags come before the ratings here and after them in the sequel, which decides what survives
// when a record is cut short.
constexpr GameLayout FirstGame = {false, 2, 240};
constexpr GameLayout Sequel = {true, 464, 320};

// A park's 255 ride records at `base`, all empty.
TMemoryStream EmptyRides(std::int64_t base) {
  TMemoryStream s;
  // Zero bytes alone would not do: type 0 is a ride in both games, so a zeroed park would count
  // 255 rides.
  PutEmptyRides(s, base);
  return s;
}

// Overwrites only the type, flags and three ratings of one record. The stream must already hold
// the empty rides, or the other records would read as type 0.
void PutRide(TMemoryStream& s, std::int64_t base, int index, const GameLayout& g, std::uint8_t type,
             std::uint16_t flags, std::uint16_t excitement, std::uint16_t intensity, std::uint16_t nausea) {
  const std::int64_t r = base + std::int64_t{RecordSize} * index;
  Put8(s, r, type);
  Put16(s, r + g.FlagsAt, flags);
  Put16(s, r + g.RatingsAt, excitement);
  Put16(s, r + g.RatingsAt + 2, intensity);
  Put16(s, r + g.RatingsAt + 4, nausea);
}

// Ignored and Unexpected both count nowhere; the difference is that an unexpected code shows a
// message.
enum class Class { Ride, Stall, Ignored, Unexpected };

// Both ends of a range are included, so a single code is written as {43, 43}. Overlaps would merge
// silently, which is why the callers check the set's size.
std::set<int> Codes(std::initializer_list<std::pair<int, int>> ranges) {
  std::set<int> codes;
  for (auto [first, last] : ranges)
    for (int c = first; c <= last; ++c) codes.insert(c);
  return codes;
}

// How CountRides treats a code, seen from outside: what it counts and what it shows.
Class ClassOf(int code, bool forSequel) {
  // Must exist before CountRides runs, so that the messages shown land in its list.
  RecordingUi ui;
  TMemoryStream s = EmptyRides(0);
  // Only record 0 gets the code. The other 254 keep 255, which counts nowhere in either game, so
  // the result belongs to this code alone.
  Put8(s, 0, static_cast<std::uint8_t>(code));
  const TRideCounts counts = CountRides(s, 0, forSequel);
  if (counts.Rides == 1 && counts.Stalls == 0 && ui.Messages.empty()) return Class::Ride;
  if (counts.Rides == 0 && counts.Stalls == 1 && ui.Messages.empty()) return Class::Stall;
  if (counts.Rides == 0 && counts.Stalls == 0 && ui.Messages.size() == 1) return Class::Unexpected;
  // A mixed outcome, such as a counted ride with a message, reaches this point and fails instead
  // of passing as Ignored.
  EXPECT_TRUE(counts.Rides == 0 && counts.Stalls == 0 && ui.Messages.empty()) << "code " << code;
  return Class::Ignored;
}

// Each of the 256 codes falls into one class: 20 stalls and 173 ignored codes leave 63 rides. The
// set sizes are asserted first, because a slip in the ranges would make the later failures
// misleading.
TEST(CountRides, FirstGameClasses) {
  const std::set<int> stalls =
      Codes({{28, 32}, {34, 36}, {43, 43}, {45, 45}, {48, 48}, {55, 58}, {78, 78}, {80, 80}, {82, 84}});
  const std::set<int> ignored = Codes({{64, 64}, {68, 68}, {85, 255}});
  ASSERT_EQ(stalls.size(), 20u);
  ASSERT_EQ(ignored.size(), 173u);
  int rides = 0;
  for (int code = 0; code < 256; ++code) {
    const Class expected = stalls.count(code) ? Class::Stall : ignored.count(code) ? Class::Ignored : Class::Ride;
    rides += expected == Class::Ride;
    EXPECT_EQ(ClassOf(code, false), expected) << "code " << code;
  }
  EXPECT_EQ(rides, 63);
}

// 7 stalls, 175 unexpected codes and the empty marker 255 leave 73 rides. Some codes change class
// between the games: 55 is a stall in the first and a ride here.
TEST(CountRides, SequelClasses) {
  const std::set<int> stalls = Codes({{28, 28}, {30, 30}, {32, 32}, {35, 36}, {45, 45}, {48, 48}});
  const std::set<int> unexpected = Codes(
      {{29, 29}, {31, 31}, {34, 34}, {56, 56}, {58, 58}, {64, 64}, {80, 80}, {82, 85}, {91, 254}});
  ASSERT_EQ(stalls.size(), 7u);
  ASSERT_EQ(unexpected.size(), 175u);
  int rides = 0;
  for (int code = 0; code < 256; ++code) {
    const Class expected = stalls.count(code)       ? Class::Stall
                           : unexpected.count(code) ? Class::Unexpected
                           : code == 255            ? Class::Ignored
                                                    : Class::Ride;
    rides += expected == Class::Ride;
    EXPECT_EQ(ClassOf(code, true), expected) << "code " << code;
  }
  EXPECT_EQ(rides, 73);
}

TEST(CountRides, UnexpectedTypeShowsOneBoxPerRecordInIndexOrder) {
  RecordingUi ui;
  TMemoryStream s = EmptyRides(100);
  // Records are written out of index order, so the order of the messages can only come from the
  // scan. This one also has the rated flag and ratings, which must not count for an unexpected
  // type.
  PutRide(s, 100, 12, Sequel, 91, 2, 500, 500, 500);
  PutRide(s, 100, 3, Sequel, 29, 0, 0, 0, 0);
  PutRide(s, 100, 254, Sequel, 0xFE, 0, 0, 0, 0);
  // A proper ride between two bad records shows that counting goes on after a message.
  PutRide(s, 100, 20, Sequel, 0, 0, 0, 0, 0);
  const TRideCounts counts = CountRides(s, 100, true);
  // The index is shown in decimal and the type in hex: 29 is 1D and 91 is 5B.
  EXPECT_EQ(ui.Messages, (std::vector<std::string>{"@3 there is 1D", "@12 there is 5B", "@254 there is FE"}));
  EXPECT_EQ(counts.Rides, 1);
  EXPECT_EQ(counts.Stalls, 0);
  EXPECT_EQ(counts.RatedRides, 0);
}

TEST(CountRides, SequelOnlyCodeCountsNowhereInTheFirstGame) {
  RecordingUi ui;
  TMemoryStream s = EmptyRides(0);
  // 91 lies in the first game's ignored range from 85 to 255, so it gives no message, and its
  // rated flag adds nothing.
  PutRide(s, 0, 12, FirstGame, 91, 2, 500, 500, 500);
  const TRideCounts counts = CountRides(s, 0, false);
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(counts.Rides, 0);
  EXPECT_EQ(counts.RatedRides, 0);
}

void PrintTo(const GameLayout& g, std::ostream* os) { *os << (g.ForSequel ? "sequel" : "first game"); }

class CountRidesRatings : public ::testing::TestWithParam<GameLayout> {};

TEST_P(CountRidesRatings, RatedRidesAddToTheSums) {
  const GameLayout& g = GetParam();
  TMemoryStream s = EmptyRides(40);
  // Flag value 2 is bit 1, the one that marks a ride as rated.
  PutRide(s, 40, 0, g, 0, 2, 650, 700, 300);
  PutRide(s, 40, 7, g, 0, 0xFFFF, 651, 702, 301);  // every flag bit, bit 1 among them
  PutRide(s, 40, 8, g, 1, 0xFFFD, 900, 900, 900);  // every flag bit but bit 1: not rated
  PutRide(s, 40, 9, g, 28, 2, 900, 900, 900);      // a stall's ratings never count
  const TRideCounts c = CountRides(s, 40, g.ForSequel);
  EXPECT_EQ(c.Rides, 3);
  EXPECT_EQ(c.Stalls, 1);
  EXPECT_EQ(c.RatedRides, 2);
  // Only records 0 and 7 add up: 650 + 651. The average is 650.5 hundredths, cut to 6.50.
  EXPECT_EQ(c.ExcitementSum, 1301);
  EXPECT_EQ(c.IntensitySum, 1402);
  EXPECT_EQ(c.NauseaSum, 601);
  EXPECT_EQ(AverageText(c.ExcitementSum, c.RatedRides), "6.50");
}

TEST_P(CountRidesRatings, ExcitementNotYetWorkedOutIsNotRated) {
  // The game marks a rating it has not computed yet with 0xFFFF, even when the ride's
  // flags already say "rated".
  const GameLayout& g = GetParam();
  TMemoryStream s = EmptyRides(0);
  PutRide(s, 0, 0, g, 0, 2, 0xFFFF, 0xFFFF, 0xFFFF);
  PutRide(s, 0, 1, g, 0, 2, 0xFFFF, 100, 100);
  PutRide(s, 0, 2, g, 0, 2, 400, 0xFFFF, 200);  // only the excitement tells
  const TRideCounts c = CountRides(s, 0, g.ForSequel);
  EXPECT_EQ(c.Rides, 3);
  EXPECT_EQ(c.RatedRides, 1);
  EXPECT_EQ(c.ExcitementSum, 400);
  // The 0xFFFF intensity of record 2 is summed as an ordinary number, because only the excitement
  // decides whether a ride is rated.
  EXPECT_EQ(c.IntensitySum, 0xFFFF);
  EXPECT_EQ(c.NauseaSum, 200);
}

// With no rated ride the divisor is 0, and AverageText must give zero instead of dividing by it.
TEST_P(CountRidesRatings, NoRatedRideGivesZeroAverages) {
  const GameLayout& g = GetParam();
  DecimalSeparatorIs point('.');
  TMemoryStream s = EmptyRides(0);
  PutRide(s, 0, 5, g, 0, 0, 800, 800, 800);
  PutRide(s, 0, 6, g, 0, 0, 800, 800, 800);
  const TRideCounts c = CountRides(s, 0, g.ForSequel);
  EXPECT_EQ(c.Rides, 2);
  EXPECT_EQ(c.RatedRides, 0);
  EXPECT_EQ(AverageText(c.ExcitementSum, c.RatedRides), "0.00");
}

TEST(CountRides, RecordCutShortReadsZeroForTheMissingBytes) {
  // First game: the stream ends after the low byte of the last ride's excitement.
  TMemoryStream first = EmptyRides(0);
  PutRide(first, 0, 254, FirstGame, 0, 2, 0x1234, 500, 500);
  // Words are little-endian, so the one byte left of 0x1234 is 0x34. Intensity and nausea are gone
  // and read as 0, while the flags at offset 2 are intact.
  first.SetSize(254 * RecordSize + FirstGame.RatingsAt + 1);
  TRideCounts c = CountRides(first, 0, false);
  EXPECT_EQ(c.Rides, 1);
  EXPECT_EQ(c.RatedRides, 1);
  EXPECT_EQ(c.ExcitementSum, 0x34);
  EXPECT_EQ(c.IntensitySum, 0);
  EXPECT_EQ(c.NauseaSum, 0);
  // Sequel: the flags come after the ratings; the low byte of the flags is still there.
  TMemoryStream sequel = EmptyRides(0);
  PutRide(sequel, 0, 254, Sequel, 0, 0xFF02, 0x1234, 500, 501);
  // Keeps one byte of the flags word. It is 0x02, so the rated bit survives and the ratings before
  // it are whole.
  sequel.SetSize(254 * RecordSize + Sequel.FlagsAt + 1);
  c = CountRides(sequel, 0, true);
  EXPECT_EQ(c.RatedRides, 1);
  EXPECT_EQ(c.ExcitementSum, 0x1234);
  EXPECT_EQ(c.NauseaSum, 501);
  // Records beyond the end read as type 0, a ride without ratings.
  sequel.SetSize(253 * RecordSize + 1);
  // The stream now ends with the type byte of record 253, still 0xFF. Record 254 is the only one
  // wholly beyond the end, hence exactly one ride.
  c = CountRides(sequel, 0, true);
  EXPECT_EQ(c.Rides, 1);
  EXPECT_EQ(c.RatedRides, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, CountRidesRatings, ::testing::Values(FirstGame, Sequel),
                         [](const auto& info) { return std::string(info.param.ForSequel ? "Sequel" : "FirstGame"); });

TEST(CountRides, EachGameReadsItsOwnFieldOffsets) {
  // Flags and ratings where the other game keeps them are not seen.
  TMemoryStream first = EmptyRides(0);
  // The ride itself is still seen, since the type is at offset 0 in both layouts, but the flags at
  // offset 2 stay 0.
  PutRide(first, 0, 0, Sequel, 0, 2, 500, 500, 500);
  EXPECT_EQ(CountRides(first, 0, false).RatedRides, 0);
  TMemoryStream sequel = EmptyRides(0);
  PutRide(sequel, 0, 0, FirstGame, 0, 2, 500, 500, 500);
  EXPECT_EQ(CountRides(sequel, 0, true).RatedRides, 0);
}

TEST(CountRides, ReadsExactly255Records) {
  TMemoryStream s = EmptyRides(0);
  // The empty park ends exactly here, so this byte is the type of a 256th record; reading it would
  // make the count 1.
  Put8(s, 255 * RecordSize, 0);  // a record 255 would be a ride
  EXPECT_EQ(CountRides(s, 0, false).Rides, 0);
}

// ---------------------------------------------------------------------------- averages

struct AverageCase {
  // Sum is in hundredths, as the ratings are stored; Rated is the divisor and may be 0.
  std::int32_t Sum, Rated;
  const char* Text;
};

void PrintTo(const AverageCase& c, std::ostream* os) { *os << c.Sum << " / " << c.Rated; }

class AverageTextTest : public ::testing::TestWithParam<AverageCase> {};

// The quotient is cut, not rounded: 299 / 3 is 99.67 hundredths and shows as 0.99. A result of 7
// needs a leading zero to read 0.07. The largest case is 255 rides at 65534, the highest
// excitement that still counts as rated.
TEST_P(AverageTextTest, CutToHundredths) {
  DecimalSeparatorIs point('.');
  EXPECT_EQ(AverageText(GetParam().Sum, GetParam().Rated), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Values, AverageTextTest,
                         ::testing::Values(AverageCase{0, 0, "0.00"}, AverageCase{635, 1, "6.35"},
                                           AverageCase{1301, 2, "6.50"}, AverageCase{100, 3, "0.33"},
                                           AverageCase{299, 3, "0.99"}, AverageCase{7, 1, "0.07"},
                                           AverageCase{65534 * 255, 255, "655.34"}));

TEST(AverageText, UsesTheLocaleDecimalSeparator) {
  DecimalSeparatorIs comma(',');
  EXPECT_EQ(AverageText(1301, 2), "6,50");
}

// ---------------------------------------------------------------------------- staff

struct StaffRecord {
  int Index;
  // EntityKind is written at offset 0 of a 256-byte record, PersonKind at offset 46.
  std::uint8_t EntityKind, PersonKind;
};

TEST(CountStaff, BothKindsMustBeOne) {
  TMemoryStream s(Bytes(8, 0x01));  // data before the records: never read
  const std::int32_t base = 8;
  // Records 0, 9 and 49 have both kinds 1. The others each have one kind that is 0 or 2, so
  // testing a single field would count too many.
  const StaffRecord records[] = {{0, 1, 1}, {1, 1, 2}, {2, 2, 1}, {3, 0, 1}, {4, 1, 0}, {9, 1, 1}, {49, 1, 1}};
  s.SetSize(base + 256 * 50);
  for (const auto& r : records) {
    Put8(s, base + 256 * r.Index, r.EntityKind);
    Put8(s, base + 256 * r.Index + 46, r.PersonKind);
  }
  EXPECT_EQ(CountStaff(s, base, 50), 3);
  // Only the records asked for are read.
  EXPECT_EQ(CountStaff(s, base, 49), 2);
  EXPECT_EQ(CountStaff(s, base, 0), 0);
}

TEST(CountStaff, RecordCutShortIsNoStaff) {
  TMemoryStream s;
  Put8(s, 0, 1);
  Put8(s, 46, 1);
  Put8(s, 256, 1);  // its person kind lies beyond the end
  // The count asked for goes far beyond the stream. Record 1 lacks its second kind, which reads as
  // 0, and the records after it read as 0 throughout, so only record 0 counts.
  EXPECT_EQ(CountStaff(s, 0, 10000), 1);
}

}  // namespace
