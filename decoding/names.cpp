/*
 * Turns the two ways in which a track design names its ride into report text: a numeric code
 * serves directly as an array index, and an object name is found by a linear search through pairs
 * of identifier and text. Both tables are constexpr views of string literals, so nothing is built
 * at start-up and no call changes shared state. DescribeTD4Lines uses the lookup by code and
 * DescribeTD6Lines the one by name. Both functions overwrite their output string in every case,
 * with a fallback text when nothing matches, so a caller can append it to a line without testing
 * for failure.
 */
#include "decoding/names.h"

#include <array>
#include <string_view>

namespace {

// Indexed by the ride type code of a first-game design.
constexpr std::array<std::string_view, 85> RideTypeNames = {
    "Wooden Roller Coaster",  // 0
    "Stand-Up Steel Roller Coaster",  // 1
    "Suspended Roller Coaster",  // 2
    "Inverted Roller Coaster",  // 3
    "Steel Mini Roller Coaster",  // 4
    "Miniature Railroad",  // 5
    "Monorail",  // 6
    "Suspended Single-Rail Roller Coaster",  // 7
    "Boat Hire",  // 8
    "Wooden Crazy Rodent Roller Coaster",  // 9
    "Single-Rail Roller Coaster",  // 10
    "Car Ride",  // 11
    "Whoa Belly",  // 12
    "Bobsled Roller Coaster",  // 13
    "Observation Tower",  // 14
    "Steel Roller Coaster",  // 15
    "Water Slide",  // 16
    "Mine Train Roller Coaster",  // 17
    "Chairlift",  // 18
    "Steel Corkscrew Roller Coaster",  // 19
    "Hedge Maze",  // 20
    "Spiral Slide",  // 21
    "Go Karts",  // 22
    "Log Flume",  // 23
    "River Rapids",  // 24
    "Bumper Cars",  // 25
    "Swinging Ship",  // 26
    "Swinging Inverter Ship",  // 27
    "Ice Cream Stall",  // 28
    "Fries Stall",  // 29
    "Drink Stall",  // 30
    "Cotton Candy Stall",  // 31
    "Burger Bar",  // 32
    "Merry-Go-Round",  // 33
    "Balloon Stall",  // 34
    "Information Kiosk",  // 35
    "Bathroom",  // 36
    "Ferris Wheel",  // 37
    "Motion Simulator",  // 38
    "3D Cinema",  // 39
    "Gravitron",  // 40
    "Space Rings",  // 41
    "Reverse Whoa Belly Roller Coaster",  // 42
    "Souvenir Stall",  // 43
    "Vertical Roller Coaster",  // 44
    "Pizza Stall",  // 45
    "Scrambled Eggs",  // 46
    "Haunted House",  // 47
    "Popcorn Stall",  // 48
    "Circus Show",  // 49
    "Ghost Train",  // 50
    "Steel Twister Roller Coaster",  // 51
    "Wooden Twister Roller Coaster",  // 52
    "Wooden Side-Friction Roller Coaster",  // 53
    "Steel Wild Mouse Roller Coaster",  // 54
    "Hot Dog Stall",  // 55
    "Exotic Sea-Food Stall",  // 56
    "Hat Stall",  // 57
    "Candy Apple Stand",  // 58
    "Virginia Reel",  // 59
    "River Ride",  // 60
    "Cycle Monorail",  // 61
    "Flying Roller Coaster",  // 62
    "Suspended Monorail",  // 63
    "(reserved)",  // 64
    "Wooden Reverser Roller Coaster",  // 65
    "Heartline Twister Roller Coaster",  // 66
    "Miniature Golf",  // 67
    "(reserved)",  // 68
    "Roto-Drop",  // 69
    "Flying Saucers",  // 70
    "Crooked House",  // 71
    "Cycle Railway",  // 72
    "Suspended Looping Roller Coaster",  // 73
    "Water Coaster",  // 74
    "Air Powered Vertical Coaster",  // 75
    "Inverted Wild Mouse Coaster",  // 76
    "Jet Skis",  // 77
    "T-shirt Stall",  // 78
    "Raft Ride",  // 79
    "Doughnut Shop",  // 80
    "Enterprise",  // 81
    "Coffee Shop",  // 82
    "Fried Chicken Stall",  // 83
    "Lemonade Stall",  // 84
};

// The views must refer to string literals, which live as long as the program; a row made from a
// temporary string would dangle. The declared array size must equal the number of rows: a spare
// row would have an empty identifier, which a name of blanks only would match, and the report
// would show an empty ride.
struct TVehicleEntry {
  // Compared whole and case-sensitively with the trimmed name. It is written without trailing
  // blanks, since the name loses its own before the comparison and an identifier that ended in one
  // could not match.
  std::string_view Identifier;
  // Copied unchanged into the output; it takes no part in the search.
  std::string_view Text;
};

// The sequel's vehicle objects: identifiers are distinct, so the first match is the only one.
constexpr std::array<TVehicleEntry, 95> VehicleNames = {{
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
}};

}  // namespace

// The position in RideTypeNames is the code, so an entry inserted or removed in the middle would
// rename every type after it. The bound is tested before the access: 84 gives "Lemonade Stall" and
// 85 gives "ERROR!". A design too short to hold its type byte arrives as code 0 and so reads
// "Wooden Roller Coaster".
void RideTypeName(std::uint32_t code, std::string& text) {
  // A negative code arrives here as a large unsigned value and falls outside the table too.
  text = code < RideTypeNames.size() ? std::string(RideTypeNames[code]) : std::string("ERROR!");
}

// Cuts the trailing blanks and compares what is left with each identifier in turn. "NRL" followed
// by five blanks becomes "NRL" and gives "Miniature Railway - Standard"; lower-case "nrl" gives
// "Unknown", as case is not folded.
void VehicleName(const std::string& name, std::string& text) {
  // Trimming a view moves only its end, so the caller's string stays as it was and nothing is
  // copied.
  std::string_view trimmed = name;
  // Only blanks pad the field; a NUL byte stays and makes the name match nothing.
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  // Stands when the loop finds no match, as for a name of blanks only, which trims to an empty
  // view.
  std::string_view found = "Unknown";
  for (const TVehicleEntry& entry : VehicleNames) {
    // Equality needs the same length too, so "PTCT2" and "PTCT2R" are told apart whichever row
    // comes first.
    if (entry.Identifier == trimmed) {
      found = entry.Text;
      break;
    }
  }
  // Written only after the search, so one string may be passed as both name and text: trimmed
  // looks into name, while found points at a literal that the assignment cannot disturb.
  text = std::string(found);
}
