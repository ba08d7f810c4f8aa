#pragma once
// Builders of the sequel's parks: the chunks of a park whose report is known, and a
// scenario file made of chunks and packed objects.

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "park_fixture.h"
#include "support.h"

// Where each figure lies, by file type.
struct Layout {
  bool IsScenario;
  int NameSlot;
  std::int64_t NameAt;
  int GoalSlot;
  std::int64_t GoalAt;
  int RatingSlot;
  std::int64_t RatingAt;
  int RidesSlot;
  std::int64_t RidesAt;
  int GuestsSlot;
  std::int64_t GuestsAt;
};
inline constexpr Layout Scenario = {true, 1, 72, 10, 1030, 9, 0, 13, 41400, 7, 0};
inline constexpr Layout SavedGame = {false, 6, 2567762, 6, 2563392, 6, 2562296, 6, 2606400, 6, 2561164};
inline constexpr std::int64_t CashAt = 2560036;  // slot 6 in both
inline constexpr std::int64_t EntitiesAt = 4;    // slot 6 in both

inline void PrintTo(const Layout& l, std::ostream* os) { *os << (l.IsScenario ? "scenario" : "saved game"); }

struct Figures {
  std::string Name;
  std::uint8_t GoalType;
  std::uint16_t GoalNumber;
  std::uint16_t Rating;
  std::uint8_t FirstRideType;
  std::uint16_t Guests;
};

inline void PutRide(TMemoryStream& s, std::int64_t base, int index, std::uint8_t type, std::uint16_t flags,
                    std::uint16_t excitement, std::uint16_t intensity, std::uint16_t nausea) {
  const std::int64_t r = base + 608 * index;
  Put8(s, r, type);
  Put16(s, r + 464, flags);
  Put16(s, r + 320, excitement);
  Put16(s, r + 322, intensity);
  Put16(s, r + 324, nausea);
}

inline void PutFigures(TChunkStreams& c, const Layout& l, const Figures& f) {
  PutBytes(c[l.NameSlot], l.NameAt, f.Name + std::string(1, '\0'));
  Put8(c[l.GoalSlot], l.GoalAt, f.GoalType);
  Put16(c[l.GoalSlot], l.GoalAt + 8, f.GoalNumber);
  Put16(c[l.RatingSlot], l.RatingAt, f.Rating);
  TMemoryStream& rides = c[l.RidesSlot];
  PutEmptyRides(rides, l.RidesAt);
  PutRide(rides, l.RidesAt, 0, f.FirstRideType, 2, 650, 400, 200);
  Put16(c[l.GuestsSlot], l.GuestsAt, f.Guests);
}

// A park as SplitChunks leaves it, with the other file type's places holding other
// figures, so that a figure read from the wrong place shows. Its report is ParkLines,
// with one box for an unexpected ride while the rides are counted.
inline TChunkStreams ParkChunks(const Layout& l) {
  TChunkStreams c;
  const Layout& other = l.IsScenario ? SavedGame : Scenario;
  PutFigures(c, other, {"Wrong place", 3, 0, 999, 28, 77});
  PutFigures(c, l, {"Test Park", 6, 2500, 1000, 0, 1000});
  TMemoryStream& rides = c[l.RidesSlot];
  PutRide(rides, l.RidesAt, 1, 28, 0, 0, 0, 0);                 // a stall
  PutRide(rides, l.RidesAt, 2, 91, 2, 900, 900, 900);           // unexpected: a box, no count
  PutRide(rides, l.RidesAt, 3, 1, 2, 651, 402, 203);
  PutRide(rides, l.RidesAt, 4, 2, 2, 0xFFFF, 0xFFFF, 0xFFFF);  // rated, but not worked out yet
  PutRide(rides, l.RidesAt, 5, 3, 0, 800, 800, 800);           // not rated
  Put16(c[4], 0, (4 << 3) | 3);                                 // June, year 5
  Put16(c[4], 2, 20000);                                        // day 10
  Put32(c[6], CashAt, 1234560);
  for (int j : {0, 17, 9999}) {
    Put8(c[6], EntitiesAt + 256 * j, 1);
    Put8(c[6], EntitiesAt + 256 * j + 46, 1);
  }
  Put8(c[6], EntitiesAt + 256 * 18, 1);  // a guest
  Put16(c[0], 2, 0);
  return c;
}

inline const std::vector<std::string> ParkLines = {
    "  Scenario: Test Park",
    "      Goal: 2,500 guests without falling below 700 rating",
    "      Date: June 10, year 5",
    "    Rating: 1000",
    "      Cash: $123,456",
    "    #Rides: 4,  #Stalls: 1",
    "Avg Excite: 6.50",
    "Avg Intens: 4.01",
    "Avg Nausea: 2.01",
    "   #Guests: 1,000 ,  #Staff: 3",
    "Custom Objects: 0",
};

// A chunk as a park file stores it: the encoding byte, the length, the payload.
inline void AppendChunk(Bytes& file, std::uint8_t encoding, std::span<const std::uint8_t> payload) {
  file.push_back(encoding);
  const Bytes length = LE32(static_cast<std::uint32_t>(payload.size()));
  file.insert(file.end(), length.begin(), length.end());
  file.insert(file.end(), payload.begin(), payload.end());
}

// A scenario file of uncompressed chunks, one per slot but the packed objects'. Those
// stand in their place, each a decoded object (header and data) stored as the game
// stores it: the header, then the data as a run-length chunk. Slot 0 gives their count.
inline Bytes ScenarioFile(const TChunkStreams& chunks, const std::vector<Bytes>& objects = {}) {
  Bytes file;
  for (int i = 0; i < 14; ++i) {
    if (i == 2) {
      for (const Bytes& object : objects) {
        file.insert(file.end(), object.begin(), object.begin() + 16);
        AppendChunk(file, 1, EncodeLiteral(Bytes(object.begin() + 16, object.end())));
      }
      continue;
    }
    AppendChunk(file, 0, chunks[static_cast<std::size_t>(i)].Bytes());
  }
  file.insert(file.end(), {0, 0, 0, 0});
  return file;
}

// A scenario of ParkChunks whose guest chunk is one byte long: its description fails with
// a read error after the averages, having written ShortGuestChunkLines.
inline Bytes ScenarioFileWithShortGuestChunk() {
  TChunkStreams chunks = ParkChunks(Scenario);
  chunks[0].SetSize(32);
  chunks[7].SetSize(1);
  return ScenarioFile(chunks);
}

// The lines the description of ScenarioFileWithShortGuestChunk stored as `name` writes
// before the error.
inline std::vector<std::string> ShortGuestChunkLines(const std::string& name) {
  std::vector<std::string> lines = {"File Name : " + name, "   Version: RCT2"};
  lines.insert(lines.end(), ParkLines.begin(), ParkLines.begin() + 9);  // up to the averages
  return lines;
}
