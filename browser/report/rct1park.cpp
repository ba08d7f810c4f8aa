#include "browser/report/rct1park.h"

#include <bit>
#include <cstdint>
#include <string>

#include "browser/report/formats.h"
#include "browser/report/gametext.h"
#include "browser/report/parkstats.h"
#include "platform/sysutils.h"

namespace {

// Where the decoded image holds what the report shows.
constexpr std::int32_t DateAt = 0;
constexpr std::int32_t EntitiesAt = 393236;
constexpr std::int32_t EntityCount = 5000;
constexpr std::int32_t CashAt = 1673268;
constexpr std::int32_t GuestsAt = 1674396;
constexpr std::int32_t RatingAt = 1675528;
constexpr std::int32_t ObjectiveAt = 1676624;
constexpr std::int32_t RidesAt = 1718432;
constexpr std::int32_t NameAt = 2065172;
constexpr std::int32_t NameSize = 32;
constexpr std::int32_t SlotAt = 2065234;

// The expansions scramble a scenario from four bytes into the first entity record up to
// and including the slot number.
constexpr std::int64_t ScrambledFrom = 393240;
constexpr std::int64_t ScrambledEnd = 2065236;
// The scenario format's mask: the byte 0x9C in all four places.
constexpr std::uint32_t ScrambleMask = 0x9C9C9C9Cu;
}  // namespace

void ScenarioUnscramble(TMemoryStream& image) {
  // A damaged file may decode short: only the whole words it holds are touched.
  const std::int64_t end = image.Size() < ScrambledEnd ? image.Size() : ScrambledEnd;
  std::uint8_t* bytes = image.Memory();
  for (std::int64_t at = ScrambledFrom; at + 4 <= end; at += 4) {
    std::uint8_t* p = bytes + at;
    std::uint32_t w = LoadLE<std::uint32_t>(p) ^ ScrambleMask;
    w = std::rotr(w, 8);
    w = (w & 0xFFFFFF00u) | std::rotr(static_cast<std::uint8_t>(w), 3);
    w = std::rotl(w, 17);
    StoreLE(p, w);
  }
}

void DescribeRCT1Park(TMemoryStream& image, bool isScenario, TStrings& lines) {
  // Bytes beyond a short image read as NUL and end the name there.
  char name[NameSize] = {};
  image.SetPosition(NameAt);
  image.Read(name, NameSize);
  std::size_t length = 0;
  while (length < NameSize && name[length] != '\0') ++length;
  std::string text = Windows1252ToUtf8(std::string_view(name, length));
  if (isScenario) text += "  ; slot #" + IntToStr(ReadU16At(image, SlotAt));
  lines.Add("  Scenario: " + text);

  if (isScenario) lines.Add("      Goal: " + GoalText(image, ObjectiveAt, false));
  lines.Add("      Date: " + DateText(image, DateAt, false));
  lines.Add("    Rating: " + IntToStr(ReadU16At(image, RatingAt)));
  image.SetPosition(CashAt);
  lines.Add("      Cash: $" + MoneyText(ReadS32(image)));

  const TRideCounts rides = CountRides(image, RidesAt, false);
  lines.Add("    #Rides: " + IntToStr(rides.Rides) + ",  #Stalls: " + IntToStr(rides.Stalls));
  lines.Add("Avg Excite: " + AverageText(rides.ExcitementSum, rides.RatedRides));
  lines.Add("Avg Intens: " + AverageText(rides.IntensitySum, rides.RatedRides));
  lines.Add("Avg Nausea: " + AverageText(rides.NauseaSum, rides.RatedRides));

  const std::int32_t staff = CountStaff(image, EntitiesAt, EntityCount);
  const std::uint16_t guests = ReadU16At(image, GuestsAt);
  lines.Add("   #Guests: " + GroupedText(guests) + " ,  #Staff: " + IntToStr(staff));
}
