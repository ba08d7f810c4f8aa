/*
 * Checks two name lookups, one from a ride type code and one from a vehicle identifier, against
 * full copies of the expected tables. Two small wrappers call the lookups and return the text they
 * wrote, so a test can compare in one line. Table sizes are asserted first, since a row missing
 * from the expected data would otherwise go untested without notice. The remaining tests cover
 * input outside the tables: codes past the end, wrong case, stray characters, and identifiers that
 * are only the beginning of another or run past it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "decoding/names.h"

namespace {

std::string RideType(std::uint32_t code) {
  // The output starts with a marker, so a lookup that returns without writing its result shows up
  // as "stale" in the failure message instead of passing as an empty text.
  std::string text = "stale";
  RideTypeName(code, text);
  return text;
}

std::string Vehicle(const std::string& name) {
  // Unknown names have to replace this marker as well: the tests expect the text "Unknown", not an
  // untouched output.
  std::string text = "stale";
  VehicleName(name, text);
  return text;
}

// Code repeats the row's position in the table, which lets EveryCodeOfTheTable notice a row that
// was dropped or swapped.
struct TRideTypeCase {
  std::uint32_t Code;
  const char* Text;
};

// Rows must stay in code order without gaps, because the test compares each Code with its index.
// Codes 64 and 68 hold the same reserved text; the other texts differ from one another.
const std::vector<TRideTypeCase> RideTypeTable = {
    {0, "Wooden Roller Coaster"},
    {1, "Stand-Up Steel Roller Coaster"},
    {2, "Suspended Roller Coaster"},
    {3, "Inverted Roller Coaster"},
    {4, "Steel Mini Roller Coaster"},
    {5, "Miniature Railroad"},
    {6, "Monorail"},
    {7, "Suspended Single-Rail Roller Coaster"},
    {8, "Boat Hire"},
    {9, "Wooden Crazy Rodent Roller Coaster"},
    {10, "Single-Rail Roller Coaster"},
    {11, "Car Ride"},
    {12, "Whoa Belly"},
    {13, "Bobsled Roller Coaster"},
    {14, "Observation Tower"},
    {15, "Steel Roller Coaster"},
    {16, "Water Slide"},
    {17, "Mine Train Roller Coaster"},
    {18, "Chairlift"},
    {19, "Steel Corkscrew Roller Coaster"},
    {20, "Hedge Maze"},
    {21, "Spiral Slide"},
    {22, "Go Karts"},
    {23, "Log Flume"},
    {24, "River Rapids"},
    {25, "Bumper Cars"},
    {26, "Swinging Ship"},
    {27, "Swinging Inverter Ship"},
    {28, "Ice Cream Stall"},
    {29, "Fries Stall"},
    {30, "Drink Stall"},
    {31, "Cotton Candy Stall"},
    {32, "Burger Bar"},
    {33, "Merry-Go-Round"},
    {34, "Balloon Stall"},
    {35, "Information Kiosk"},
    {36, "Bathroom"},
    {37, "Ferris Wheel"},
    {38, "Motion Simulator"},
    {39, "3D Cinema"},
    {40, "Gravitron"},
    {41, "Space Rings"},
    {42, "Reverse Whoa Belly Roller Coaster"},
    {43, "Souvenir Stall"},
    {44, "Vertical Roller Coaster"},
    {45, "Pizza Stall"},
    {46, "Scrambled Eggs"},
    {47, "Haunted House"},
    {48, "Popcorn Stall"},
    {49, "Circus Show"},
    {50, "Ghost Train"},
    {51, "Steel Twister Roller Coaster"},
    {52, "Wooden Twister Roller Coaster"},
    {53, "Wooden Side-Friction Roller Coaster"},
    {54, "Steel Wild Mouse Roller Coaster"},
    {55, "Hot Dog Stall"},
    {56, "Exotic Sea-Food Stall"},
    {57, "Hat Stall"},
    {58, "Candy Apple Stand"},
    {59, "Virginia Reel"},
    {60, "River Ride"},
    {61, "Cycle Monorail"},
    {62, "Flying Roller Coaster"},
    {63, "Suspended Monorail"},
    {64, "(reserved)"},
    {65, "Wooden Reverser Roller Coaster"},
    {66, "Heartline Twister Roller Coaster"},
    {67, "Miniature Golf"},
    {68, "(reserved)"},
    {69, "Roto-Drop"},
    {70, "Flying Saucers"},
    {71, "Crooked House"},
    {72, "Cycle Railway"},
    {73, "Suspended Looping Roller Coaster"},
    {74, "Water Coaster"},
    {75, "Air Powered Vertical Coaster"},
    {76, "Inverted Wild Mouse Coaster"},
    {77, "Jet Skis"},
    {78, "T-shirt Stall"},
    {79, "Raft Ride"},
    {80, "Doughnut Shop"},
    {81, "Enterprise"},
    {82, "Coffee Shop"},
    {83, "Fried Chicken Stall"},
    {84, "Lemonade Stall"},
};

// Identifier is written without the blanks that pad it to eight characters; the test adds them.
struct TVehicleCase {
  const char* Identifier;
  const char* Text;
};

// Some identifiers begin with another one, such as NRL2 with NRL, PTCT2R with PTCT2 and UTCARR
// with UTCAR, so a lookup that compares only a prefix would return the wrong text. The tests don't
// depend on the order of the rows.
const std::vector<TVehicleCase> VehicleTable = {
    {"SPDRCR", "Spiral Roller Coaster"},
    {"TOGST", "Stand-up Roller Coaster"},
    {"ARRSW1", "Suspended Swinging Coaster - Standard"},
    {"ARRSW2", "Suspended Swinging Coaster - Airplane"},
    {"VEKVAMP", "Suspended Swinging Coaster - Floorless"},
    {"NEMT", "Inverted Roller Coaster"},
    {"ZLDB", "Junior Roller Coaster - LadyBird"},
    {"ZLOG", "Junior Roller Coaster - Log Train"},
    {"NRL", "Miniature Railway - Standard"},
    {"AML1", "Miniature Railway - American"},
    {"NRL2", "Miniature Railway - Covered"},
    {"TRAM1", "Trams"},
    {"MONO1", "Monorail - Large"},
    {"MONO2", "Monorail - Small"},
    {"MONO3", "Monorail - Retro"},
    {"BATFL", "Mini Suspended Coaster"},
    {"SKYTR", "Mini Suspended Flying Coaster"},
    {"BBOAT", "Bumper Boats"},
    {"CBOAT", "Canoes"},
    {"RBOAT", "Rowing Boats"},
    {"SWANS", "Swans"},
    {"TRIKE", "Water Tricycles"},
    {"WMMINE", "Wooden Wild Mine Ride"},
    {"WMOUSE", "Wooden Wild Mouse"},
    {"STEEP1", "Steeplechase"},
    {"STEEP2", "Motorbike Races"},
    {"SBOX", "Soap Box Derby Racers"},
    {"TRUCK1", "Car Ride - PickUps"},
    {"RCR", "Car Ride - RaceCars"},
    {"SPCAR", "Car Ride - Sportscars"},
    {"CTCAR", "Cheshire Cats"},
    {"VCR", "Vintage Cars"},
    {"4X4", "Monster Trucks"},
    {"SSC1", "Launched Freefall"},
    {"BOB1", "Bobsleigh Coaster"},
    {"INTBOB", "Flying Turns"},
    {"OBS1", "Observation Tower"},
    {"OBS2", "Double-deck Observation Tower"},
    {"SCHT1", "Looping Roller Coaster"},
    {"DING1", "Dinghy Slide"},
    {"AMT1", "Mine Train Coaster"},
    {"CLIFT1", "Chairlift - Standard"},
    {"CLIFT2", "Chairlift - SkiLift"},
    {"ARRT1", "Corkscrew Roller Coaster"},
    {"ARRT2", "Hypercoaster"},
    {"HMAZE", "Maze"},
    {"KART1", "Go Karts"},
    {"LFB1", "Log Flume"},
    {"RAPBOAT", "River Rapids"},
    {"REVF1", "Reverse Freefall Coaster"},
    {"LIFT1", "Elevator"},
    {"BMVD", "Vertical Drop Roller Coaster"},
    {"GTC", "Ghost Train"},
    {"HMCAR", "Haunted Mansion Ride"},
    {"BMSD", "Twister Roller Coaster"},
    {"BMFL", "Floorless Roller Coaster"},
    {"BMSU", "Stand-up Twister Coaster"},
    {"BMRB", "Hyper-Twister Roller Coaster - Wide"},
    {"GOLTR", "Hyper-Twister Roller Coaster - Narrow"},
    {"MFT", "Wooden Roller Coaster - articulated"},
    {"PTCT1", "Wooden Roller Coaster - 4 seater"},
    {"PTCT2", "Wooden Roller Coaster - 6 seater"},
    {"PTCT2R", "Wooden Roller Coaster - 6 seater reversed"},
    {"SFRIC1", "Side-Friction Roller Coaster"},
    {"SMC1", "Wild Mouse - Mouse Cars"},
    {"SMC2", "Wild Mouse - Mine Cars"},
    {"WMSPIN", "Spinning Wild Mouse"},
    {"ARRX", "Multi-Dimension Roller Coaster"},
    {"BMAIR", "Flying Roller Coaster"},
    {"VREEL", "Virginia Reel"},
    {"SPBOAT", "Splash Boats"},
    {"HELICAR", "Mini Helicopters"},
    {"VEKST", "Lay-down Roller Coaster"},
    {"SMONO", "Suspended Monorail"},
    {"REVCAR", "Reverser Roller Coaster"},
    {"UTCAR", "Heartline Twister Coaster - Standard"},
    {"UTCARR", "Heartline Twister Coaster - Reversed"},
    {"GOLF1", "Mini Golf"},
    {"INTST", "Giga Coaster"},
    {"GDROP1", "Roto-Drop"},
    {"MONBK", "Monorail Cycles"},
    {"SLCT", "Compact Inverted Coaster"},
    {"SLCFO", "Inverted Shuttle Coaster"},
    {"VEKDV", "Inverted Vertical Shuttle"},
    {"CSTBOAT", "Water Coaster"},
    {"THCAR", "Air Powered Vertical Coaster"},
    {"IVMC1", "Inverted Hairpin Coaster"},
    {"SUBMAR", "Submarine Ride"},
    {"RFTBOAT", "River Rafts"},
    {"INTINV", "Inverted Impulse Coaster"},
    {"WCATC", "Mini Roller Coaster - Automobile"},
    {"RCKC", "Mini Roller Coaster - Rocket"},
    {"JSTAR1", "Mini Roller Coaster - Tobbogan"},
    {"PMT1", "Mine Ride"},
    {"PREMT1", "LIM Launched Roller Coaster"},
};

}  // namespace

TEST(RideTypeName, EveryCodeOfTheTable) {
  // Codes run from 0 to 84, which makes 85 rows. A new ride type needs this number changed, and
  // also the bounds in the tests below.
  ASSERT_EQ(RideTypeTable.size(), 85u);
  for (std::size_t i = 0; i < RideTypeTable.size(); ++i) {
    const TRideTypeCase& c = RideTypeTable[i];
    // Fatal on purpose: after one missing row the later codes no longer match their index, and the
    // loop would only repeat the same fault.
    ASSERT_EQ(c.Code, i);
    EXPECT_EQ(RideType(c.Code), c.Text) << "code " << c.Code;
  }
}

// The texts are written out again here, so a mistaken edit of these rows in RideTypeTable doesn't
// carry over into this test.
TEST(RideTypeName, EndsAndReservedCodes) {
  EXPECT_EQ(RideType(0), "Wooden Roller Coaster");
  EXPECT_EQ(RideType(84), "Lemonade Stall");
  EXPECT_EQ(RideType(64), "(reserved)");
  EXPECT_EQ(RideType(68), "(reserved)");
}

// The larger codes catch narrowing and sign mistakes. 256 cut to a byte would be code 0 and give
// "Wooden Roller Coaster", while 0x80000000 read as signed would be negative and slip through a
// check for less than 85.
TEST(RideTypeName, CodesOutsideTheTableGiveError) {
  // -1 as a 32-bit code, then codes just past the table, a byte's maximum and beyond.
  for (std::uint32_t code : {85u, 86u, 100u, 255u, 256u, 1000u, 0x7FFFFFFFu, 0x80000000u,
                             static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-85)}) {
    EXPECT_EQ(RideType(code), "ERROR!") << "code " << code;
  }
}

// insert().second is false when the text is already in the set, so each repeated text is reported.
// With the two reserved codes left out, 83 distinct texts remain.
TEST(RideTypeName, OnlyTheTwoReservedCodesShareAText) {
  std::set<std::string> seen;
  for (std::uint32_t code = 0; code < 85; ++code) {
    const std::string text = RideType(code);
    if (code == 64 || code == 68) continue;
    EXPECT_TRUE(seen.insert(text).second) << text;
    EXPECT_NE(text, "(reserved)") << "code " << code;
  }
}

TEST(VehicleName, EveryEntryPaddedToEightCharacters) {
  // A changed vehicle table needs this count changed too; without it, an entry left out here would
  // go unnoticed.
  ASSERT_EQ(VehicleTable.size(), 95u);
  for (const TVehicleCase& c : VehicleTable) {
    std::string field = c.Identifier;
    // Lengths from 3 to 7 mean that padding to eight adds at least one blank: "4X4" gets five and
    // "VEKVAMP" gets one. So the padded lookup below really exercises the trimming.
    ASSERT_GE(field.size(), 3u);
    ASSERT_LE(field.size(), 7u);
    field.resize(8, ' ');
    EXPECT_EQ(Vehicle(field), c.Text) << c.Identifier;
    // Without any padding the bare identifier matches as well.
    EXPECT_EQ(Vehicle(c.Identifier), c.Text) << c.Identifier;
  }
}

// Guards the expected data itself. Two rows with one identifier would contradict each other, and
// two rows with one text would hide a lookup that returned the wrong row of the pair.
TEST(VehicleName, TableHoldsDistinctIdentifiersAndTexts) {
  std::set<std::string> ids, texts;
  for (const TVehicleCase& c : VehicleTable) {
    EXPECT_TRUE(ids.insert(c.Identifier).second) << c.Identifier;
    EXPECT_TRUE(texts.insert(c.Text).second) << c.Text;
  }
}

// Only blanks at the very end may be dropped. A tab, a zero byte, a leading blank or a blank in
// the middle stays part of the name and makes the lookup fail, and letter case counts.
TEST(VehicleName, TrailingBlanksOnlyAreTrimmed) {
  struct TCase {
    // A std::string rather than a char pointer, because some cases contain zero bytes. Those cases
    // also pass the length 8 to the constructor, as conversion from a plain literal would stop at
    // the first zero.
    std::string Name;
    const char* Text;
  };
  const std::vector<TCase> cases = {
      {"SPDRCR  ", "Spiral Roller Coaster"},
      {"4X4     ", "Monster Trucks"},
      {"NRL     ", "Miniature Railway - Standard"},
      {"NRL2    ", "Miniature Railway - Covered"},
      {"PTCT2   ", "Wooden Roller Coaster - 6 seater"},
      {"PTCT2R  ", "Wooden Roller Coaster - 6 seater reversed"},
      {"UTCAR   ", "Heartline Twister Coaster - Standard"},
      {"UTCARR  ", "Heartline Twister Coaster - Reversed"},
      // More blanks than the field holds are trimmed all the same.
      {"SPDRCR            ", "Spiral Roller Coaster"},
      {std::string("SPDRCR\0\0", 8), "Unknown"},
      {std::string("SPDRCR\0 ", 8), "Unknown"},
      {std::string("SPD\0RCR ", 8), "Unknown"},
      {std::string("\0\0\0\0\0\0\0\0", 8), "Unknown"},
      {"SPDRCR\t ", "Unknown"},
      {"spdrcr  ", "Unknown"},
      {"Spdrcr  ", "Unknown"},
      {" SPDRCR ", "Unknown"},
      {"SPD RCR ", "Unknown"},
      {"        ", "Unknown"},
      {"", "Unknown"},
      // Beginnings and extensions of identifiers are not identifiers.
      {"NR      ", "Unknown"},
      {"PTCT    ", "Unknown"},
      {"UTCARRR ", "Unknown"},
      {"SPDRCRXX", "Unknown"},
      {"VEKVAMP1", "Unknown"},
  };
  for (const TCase& c : cases) {
    // c_str() prints only up to the first zero byte, so the length is printed as well to tell such
    // names from shorter ones.
    EXPECT_EQ(Vehicle(c.Name), c.Text) << "name of " << c.Name.size() << " characters: " << c.Name.c_str();
  }
}

TEST(VehicleName, LeavesTheCallersNameAsItWas) {
  // The eighth character is a zero byte, so the blank before it isn't trailing and nothing may be
  // trimmed; the lookup ends in "Unknown".
  const std::string original = std::string("PTCT2R \0", 8);
  std::string name = original;
  std::string text;
  VehicleName(name, text);
  EXPECT_EQ(name, original);
  EXPECT_EQ(text, "Unknown");
  // Now there are two blanks to trim. The match succeeds, yet the caller's string must keep its
  // blanks, so trimming has to work on a copy. The reused text also shows that the earlier
  // "Unknown" is replaced.
  name = "PTCT2R  ";
  VehicleName(name, text);
  EXPECT_EQ(name, "PTCT2R  ");
  EXPECT_EQ(text, "Wooden Roller Coaster - 6 seater reversed");
}

// The same text is reached through a code in one table and an identifier in the other, so changing
// a name in one must not be expected to change the other.
TEST(NameTables, AreSeparateLookups) {
  // Texts that both tables hold belong to each by itself.
  EXPECT_EQ(RideType(14), "Observation Tower");
  EXPECT_EQ(Vehicle("OBS1    "), "Observation Tower");
  EXPECT_EQ(RideType(22), "Go Karts");
  EXPECT_EQ(Vehicle("KART1   "), "Go Karts");
  // A ride type text is no vehicle identifier.
  EXPECT_EQ(Vehicle("Go Karts"), "Unknown");
}
