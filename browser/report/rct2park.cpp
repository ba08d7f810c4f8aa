#include "browser/report/rct2park.h"

#include <cstdint>
#include <string>

#include "browser/report/formats.h"
#include "browser/report/gametext.h"
#include "browser/report/parkstats.h"
#include "platform/sysutils.h"

namespace {

// Where a figure lies: the chunk slot and the offset in it.
struct TFieldAt {
  int Slot;
  std::int32_t Offset;
};

struct TParkLayout {
  TFieldAt Name, Goal, Rating, Rides, Guests;
};

// A scenario keeps some figures in chunks of their own; a saved game has them all in
// the large chunk of slot 6.
constexpr TParkLayout ScenarioLayout = {{1, 72}, {10, 1030}, {9, 0}, {13, 41400}, {7, 0}};
constexpr TParkLayout SavedGameLayout = {{6, 2567762}, {6, 2563392}, {6, 2562296}, {6, 2606400}, {6, 2561164}};

constexpr TFieldAt DateAt = {4, 0};
constexpr TFieldAt CashAt = {6, 2560036};
constexpr TFieldAt EntitiesAt = {6, 4};
constexpr std::int32_t EntityCount = 10000;
constexpr TFieldAt ObjectCountAt = {0, 2};
constexpr int PackedObjectsSlot = 2;

TMemoryStream& At(TChunkStreams& chunks, TFieldAt field) {
  TMemoryStream& s = chunks[static_cast<std::size_t>(field.Slot)];
  s.SetPosition(field.Offset);
  return s;
}

// Up to the first NUL or the end of the stream.
std::string ReadName(TMemoryStream& s) {
  std::string name;
  std::uint8_t c = 0;
  while (s.Read(&c, 1) == 1 && c != 0) name += static_cast<char>(c);
  return Windows1252ToUtf8(name);
}

}  // namespace

void DescribeRCT2Park(bool isScenario, TChunkStreams& chunks, TDATObject& objectReader, TStrings& lines) {
  const TParkLayout& layout = isScenario ? ScenarioLayout : SavedGameLayout;

  lines.Add("  Scenario: " + ReadName(At(chunks, layout.Name)));
  lines.Add("      Goal: " + GoalText(chunks[layout.Goal.Slot], layout.Goal.Offset, true));
  lines.Add("      Date: " + DateText(chunks[DateAt.Slot], DateAt.Offset, true));
  lines.Add("    Rating: " + IntToStr(ReadU16(At(chunks, layout.Rating))));
  lines.Add("      Cash: $" + MoneyText(ReadS32(At(chunks, CashAt))));

  const TRideCounts rides = CountRides(chunks[layout.Rides.Slot], layout.Rides.Offset, true);
  lines.Add("    #Rides: " + IntToStr(rides.Rides) + ",  #Stalls: " + IntToStr(rides.Stalls));
  lines.Add("Avg Excite: " + AverageText(rides.ExcitementSum, rides.RatedRides));
  lines.Add("Avg Intens: " + AverageText(rides.IntensitySum, rides.RatedRides));
  lines.Add("Avg Nausea: " + AverageText(rides.NauseaSum, rides.RatedRides));

  const std::int32_t staff = CountStaff(chunks[EntitiesAt.Slot], EntitiesAt.Offset, EntityCount);
  // A scenario's guest chunk must hold the count; a short one ends the report here.
  TMemoryStream& guestStream = At(chunks, layout.Guests);
  const std::uint16_t guests = isScenario ? ReadBufferU16(guestStream) : ReadU16(guestStream);
  lines.Add("   #Guests: " + GroupedText(guests) + " ,  #Staff: " + IntToStr(staff));

  const std::uint16_t objectCount = ReadU16(At(chunks, ObjectCountAt));
  lines.Add("Custom Objects: " + IntToStr(objectCount));
  TMemoryStream& objects = chunks[PackedObjectsSlot];
  objects.SetPosition(0);
  for (int k = 1; k <= objectCount; ++k) {
    // Each object begins where the one before it ended.
    objectReader.ReadObject(objects, static_cast<std::int32_t>(objects.Position()));
    // All eight characters; a NUL shows as a blank so the texts after the names line up.
    std::string name(objectReader.FHeader.ObjectName, sizeof objectReader.FHeader.ObjectName);
    for (char& c : name)
      if (c == '\0') c = ' ';
    lines.Add(IntToStr(k) + ") " + Windows1252ToUtf8(name) + "  " +
              Windows1252ToUtf8(objectReader.FStrings[0][1].SlotText));
  }
}
