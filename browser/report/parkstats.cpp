/*
 * Reads the figures that the park reports of both games share from fixed offsets relative to a
 * base the caller passes. The forSequel flag selects the ride class table, the ride record layout,
 * the day formula and the goals that are recognised. CountRides gathers counts and rating sums in
 * one pass, and AverageText later turns each sum into a printed average. Apart from the message
 * box for unexpected ride types, the functions only read the stream and keep no state between
 * calls.
 */
#include "browser/report/parkstats.h"

#include <array>
#include <initializer_list>

#include "browser/report/formats.h"
#include "platform/sysutils.h"
#include "platform/ui.h"

namespace {

// Neither rcIgnored nor rcUnexpected adds to a count; the difference is that an unexpected type is
// also shown to the user.
enum TRideClass : std::uint8_t { rcRide, rcStall, rcIgnored, rcUnexpected };
using TRideClassTable = std::array<TRideClass, 256>;

// Both ends are included, so a single code is written as {43, 43}.
struct TCodeRange {
  int First, Last;
};

// Fills the whole table first, then applies the ranges in order, so a later range would win where
// two overlap. With 256 entries, any type byte is a valid index. As the tables are constexpr, a
// range reaching past 255 would fail to compile.
constexpr TRideClassTable ClassTable(TRideClass fill, std::initializer_list<std::pair<TRideClass, TCodeRange>> ranges) {
  TRideClassTable table{};
  for (auto& c : table) c = fill;
  for (const auto& [cls, range] : ranges)
    for (int code = range.First; code <= range.Last; ++code) table[static_cast<std::size_t>(code)] = cls;
  return table;
}

// Every code not named below is a ride.
constexpr TRideClassTable RCT1RideClasses = ClassTable(
    rcRide, {{rcStall, {28, 32}}, {rcStall, {34, 36}}, {rcStall, {43, 43}}, {rcStall, {45, 45}},
             {rcStall, {48, 48}}, {rcStall, {55, 58}}, {rcStall, {78, 78}}, {rcStall, {80, 80}},
             {rcStall, {82, 84}}, {rcIgnored, {64, 64}}, {rcIgnored, {68, 68}}, {rcIgnored, {85, 255}}});

// Code 33 is not named, so it counts as a ride; 29 raises a message, while 255 is passed over
// silently.
constexpr TRideClassTable RCT2RideClasses = ClassTable(
    rcRide, {{rcStall, {28, 28}}, {rcStall, {30, 30}}, {rcStall, {32, 32}}, {rcStall, {35, 36}},
             {rcStall, {45, 45}}, {rcStall, {48, 48}}, {rcIgnored, {255, 255}}, {rcUnexpected, {29, 29}},
             {rcUnexpected, {31, 31}}, {rcUnexpected, {34, 34}}, {rcUnexpected, {56, 56}},
             {rcUnexpected, {58, 58}}, {rcUnexpected, {64, 64}}, {rcUnexpected, {80, 80}},
             {rcUnexpected, {82, 85}}, {rcUnexpected, {91, 254}}});

// Indexed by the low three bits of the month word, so there must be exactly eight names.
constexpr const char* GameMonthNames[8] = {"March", "April", "May", "June", "July", "August", "September", "October"};

// The scenario goal record, alike in both games.
constexpr std::int64_t GoalTypeAt = 0;
constexpr std::int64_t GoalYearAt = 1;
constexpr std::int64_t GoalValueAt = 4;  // money or a rating
constexpr std::int64_t GoalNumberAt = 8;  // guests or a length

// The date: the month-and-year word, then the day word.
constexpr std::int64_t MonthYearAt = 0;
constexpr std::int64_t DayAt = 2;

// A park's ride records, and where each game keeps a record's fields.
constexpr int RideRecordSize = 608;
constexpr int RideRecordCount = 255;
constexpr std::int64_t RideTypeAt = 0;
// Only these two offsets differ between the games; record size, record count and the type's offset
// are shared.
struct TRideRecordLayout {
  std::int64_t StatusFlagsAt, RatingsAt;
};
constexpr TRideRecordLayout RCT1RideRecord = {2, 240};
constexpr TRideRecordLayout RCT2RideRecord = {464, 320};
constexpr std::uint16_t RatingsKnown = 0x02;  // of the status flags
constexpr std::uint16_t NotRatedYet = 0xFFFF;

// The entity records: a person whose kind is staff counts.
constexpr int EntityRecordSize = 256;
constexpr std::int64_t EntityKindAt = 0;
constexpr std::int64_t PersonKindAt = 46;
constexpr std::uint8_t PersonEntity = 1;
constexpr std::uint8_t StaffPerson = 1;
}  // namespace

std::string GoalText(TMemoryStream& stream, std::int32_t base, bool forSequel) {
  const std::int64_t b = base;
  const std::uint8_t type = ReadU8At(stream, b + GoalTypeAt);
  switch (type) {
    case 1: {
      const std::uint8_t year = ReadU8At(stream, b + GoalYearAt);
      const std::uint16_t guests = ReadU16At(stream, b + GoalNumberAt);
      return AddThousandsSeparators(IntToStr(guests)) + " guests by end of year " + IntToStr(year);
    }
    case 2:
      return "park value of at least $" + MoneyText(ReadS32At(stream, b + GoalValueAt));
    case 3:
      return "to have fun!";
    case 4:
      return "competition";
    case 5:
      return "10 coasters with excitement at least 6.00";
    case 6:
      return AddThousandsSeparators(IntToStr(ReadU16At(stream, b + GoalNumberAt))) +
             " guests without falling below 700 rating";
    case 7:
      return "monthly ride income of at least $" + MoneyText(ReadS32At(stream, b + GoalValueAt));
    case 8:
      return "ten coasters with excitement 7.0 and length > " + LengthText(ReadU16At(stream, b + GoalNumberAt));
    case 9:
      // The rating is stored in hundredths: 650 is shown as 6.50.
      return "complete five coasters with excitement at least " +
             FloatToStrFixed(ReadS32At(stream, b + GoalValueAt) / 100.0, 6, 2);
    case 10:
      if (!forSequel) break;
      return "Repay your loan and acheive a park value of at least " + MoneyText(ReadS32At(stream, b + GoalValueAt));
    case 11:
      if (!forSequel) break;
      return "Monthly profit from sales of drinks, food and merchandise of at least " +
             MoneyText(ReadS32At(stream, b + GoalValueAt));
    default:
      break;
  }
  return "???";
}

std::string DateText(TMemoryStream& stream, std::int32_t base, bool forSequel) {
  const std::uint16_t monthYear = ReadU16At(stream, static_cast<std::int64_t>(base) + MonthYearAt);
  const std::uint16_t progress = ReadU16At(stream, static_cast<std::int64_t>(base) + DayAt);
  // The word counts months from zero, eight to a year. A value of 10 gives 10 >> 3 = 1, so year 2,
  // and 10 & 7 = 2, so May.
  const std::uint32_t year = (monthYear >> 3) + 1u;
  // The second word is the progress through the month, scaled to a day starting at 1. In the first
  // game 4096 >> 11 is 2, so day 3. In the sequel the largest value, 65535, gives 1048560 / 33825
  // = 30, so day 31.
  const std::uint32_t day = forSequel ? (progress * 16u) / 33825u + 1u : (progress >> 11) + 1u;
  return std::string(GameMonthNames[monthYear & 7]) + " " + IntToStr(day) + ", year " + IntToStr(year);
}

TRideCounts CountRides(TMemoryStream& stream, std::int32_t base, bool forSequel) {
  const TRideClassTable& classes = forSequel ? RCT2RideClasses : RCT1RideClasses;
  const TRideRecordLayout& record = forSequel ? RCT2RideRecord : RCT1RideRecord;
  TRideCounts counts;
  for (int i = 0; i < RideRecordCount; ++i) {
    const std::int64_t r = static_cast<std::int64_t>(base) + static_cast<std::int64_t>(RideRecordSize) * i;
    const std::uint8_t type = ReadU8At(stream, r + RideTypeAt);
    switch (classes[type]) {
      case rcStall:
        ++counts.Stalls;
        break;
      case rcIgnored:
        break;
      case rcUnexpected: {
        // Appended in turn: a text put before a temporary string makes GCC 12 warn
        // falsely of overlapping copies (-Wrestrict) in optimised builds.
        std::string message = "@";
        message += IntToStr(i);
        message += " there is ";
        message += IntToHex(type, 2);
        Platform().ShowMessage(message);
        break;
      }
      case rcRide: {
        ++counts.Rides;
        // An unrated ride still counts in Rides but not in RatedRides, which is the divisor for
        // the averages.
        if ((ReadU16At(stream, r + record.StatusFlagsAt) & RatingsKnown) == 0) break;
        // The three ratings lie one after another, so the reads below must keep this order.
        stream.SetPosition(r + record.RatingsAt);
        const std::uint16_t excitement = ReadU16(stream);
        const std::uint16_t intensity = ReadU16(stream);
        const std::uint16_t nausea = ReadU16(stream);
        // Saved games hold rides flagged as rated whose ratings the game has not
        // worked out yet; counting them would spoil the averages.
        if (excitement == NotRatedYet) break;
        ++counts.RatedRides;
        // Even 255 records of 65535 add up to 16,711,425, well within 32 bits.
        counts.ExcitementSum += excitement;
        counts.IntensitySum += intensity;
        counts.NauseaSum += nausea;
        break;
      }
    }
  }
  return counts;
}

std::string AverageText(std::int32_t sum, std::int32_t ratedRides) {
  // The integer division drops the remainder: a sum of 1999 over 3 rides gives 666, shown as 6.66.
  // With no rated rides the division is skipped, and the sum from CountRides is then 0.
  const std::int32_t average = ratedRides > 0 ? sum / ratedRides : sum;
  return FloatToStrFixed(average / 100.0, 7, 2);
}

std::int32_t CountStaff(TMemoryStream& stream, std::int32_t base, std::int32_t records) {
  std::int32_t staff = 0;
  for (std::int32_t j = 0; j < records; ++j) {
    const std::int64_t e = static_cast<std::int64_t>(base) + static_cast<std::int64_t>(EntityRecordSize) * j;
    // The person kind is only looked at once the record is known to be a person, since other
    // entities may hold anything at that offset.
    if (ReadU8At(stream, e + EntityKindAt) == PersonEntity && ReadU8At(stream, e + PersonKindAt) == StaffPerson)
      ++staff;
  }
  return staff;
}
