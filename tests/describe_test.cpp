// The game version of a file by its extension and checksum difference, in a plain
// description and in each select-all pass: the version returned and every line written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "browser/report/describe.h"
#include "park_fixture.h"
#include "platform/sysutils.h"
#include "support.h"

namespace {

using Lines = std::vector<std::string>;

// A track design of the sequel: Spiral Roller Coaster cars, ratings 6.5, 4.0, 2.5, 100 m.
Bytes TD6Design() {
  Bytes d(200, 0);
  d[83] = 100;
  d[91] = 65;
  d[92] = 40;
  d[93] = 25;
  const std::string vehicle = "SPDRCR  ";
  for (std::size_t i = 0; i < vehicle.size(); ++i) d[116 + i] = static_cast<std::uint8_t>(vehicle[i]);
  return d;
}
const Lines TD6Lines = {"      Ride: Spiral Roller Coaster", "Excitement: 6.50", " Intensity: 4.00", "    Nausea: 2.50",
                        "    Length: 328 ft, (100 meters)"};

// A track design of the first game: an inverted roller coaster, ratings 7.7, 9.6, 8.1, 1420 m.
Bytes TD4Design(std::uint8_t designFlags) {
  Bytes d(100, 0);
  d[0] = 3;
  d[7] = designFlags;
  d[43] = 1420 & 0xFF;
  d[44] = 1420 >> 8;
  d[51] = 77;
  d[52] = 96;
  d[53] = 81;
  return d;
}
const Lines TD4Lines = {"      Type: Inverted Roller Coaster", "Excitement: 7.70", " Intensity: 9.60", "    Nausea: 8.10",
                        "    Length: 4,658 ft, (1,420 meters)"};

// A first-game park image holding its date only (May 3, year 2); every other field reads 0.
const Bytes ParkImage = {0x0A, 0x00, 0x00, 0x10};
const Lines SavedGameLines = {"  Scenario: ",       "      Date: May 3, year 2", "    Rating: 0",
                              "      Cash: $0",     "    #Rides: 255,  #Stalls: 0", "Avg Excite: 0.00",
                              "Avg Intens: 0.00",   "Avg Nausea: 0.00",         "   #Guests: 0 ,  #Staff: 0"};
const Lines ScenarioLines = {"  Scenario:   ; slot #0", "      Goal: ???",
                             "      Date: May 3, year 2", "    Rating: 0",
                             "      Cash: $0",           "    #Rides: 255,  #Stalls: 0",
                             "Avg Excite: 0.00",         "Avg Intens: 0.00",
                             "Avg Nausea: 0.00",         "   #Guests: 0 ,  #Staff: 0"};

struct Recognised {
  std::int32_t Difference;
  GameVersion Version;
  const char* Text;
};

// One kind of file: what it holds and the differences that its extension recognises.
struct FileKind {
  const char* Name;
  const char* FileName;
  Bytes Plain;  // the decoded contents
  Lines Body;   // the report's lines after the header
  std::vector<Recognised> Versions;
  bool UnrecognisedInEveryPass;  // else only when the first game's three versions are asked for
};

const char* const CFAAText = "Corkscrew Follies/Added Attractions";

const FileKind Kinds[] = {
    {"TD6", "design.TD6", TD6Design(), TD6Lines, {{-120001, gvRCT2, "RCT 2"}}, false},
    {"TD4", "design.td4", TD4Design(0x00), TD4Lines,
     {{-108156, gvOriginal, "Original RCT"}, {-120001, gvLL, "Loopy Landscapes"}}, false},
    {"TD4WithDesignFlagsBit2", "cfaa.TD4", TD4Design(0x04), TD4Lines,
     {{-108156, gvCFAA, CFAAText}, {-120001, gvLL, "Loopy Landscapes"}}, false},
    {"SV4", "park.SV4", ParkImage, SavedGameLines,
     {{108156, gvOriginal, "original RCT"}, {110001, gvCFAA, CFAAText}, {120001, gvLL, "Loopy Landscapes"}}, true},
    {"SC4", "park.sc4", ParkImage, ScenarioLines,
     {{-108156, gvOriginal, "original RCT"}, {-110001, gvCFAA, CFAAText}, {-120001, gvLL, "Loopy Landscapes"}}, false},
};

// Every difference that a version has, with either sign, each with its neighbours; and 0.
std::vector<std::int32_t> Differences() {
  std::vector<std::int32_t> out = {0};
  for (std::int32_t magnitude : {108156, 110001, 120001})
    for (std::int32_t sign : {1, -1})
      for (std::int32_t near : {-1, 0, 1}) out.push_back(sign * magnitude + near);
  return out;
}

struct Pass {
  const char* Name;
  TShowFlags Show;
  bool AddSeparator;
};

// A plain description, and the select-all pass of each version (after a first match).
const Pass Passes[] = {
    {"plain", {true, true, true, true}, false},          {"Original RCT", {true, false, false, false}, true},
    {"CF/AA", {false, true, false, false}, true},         {"LL", {false, false, true, false}, true},
    {"RCT2", {false, false, false, true}, true},
};

bool Shows(const TShowFlags& show, GameVersion v) {
  const bool flags[] = {show.Original, show.CFAA, show.LL, show.RCT2};
  return flags[v];
}

class VersionDispatch : public ::testing::TestWithParam<std::tuple<std::size_t, std::int32_t>> {
 protected:
  VersionDispatch() : savedSeparator_(DecimalSeparator) { DecimalSeparator = '.'; }
  ~VersionDispatch() override { DecimalSeparator = savedSeparator_; }

 private:
  char savedSeparator_;
};

TEST_P(VersionDispatch, VersionAndLinesInEveryPass) {
  const FileKind& kind = Kinds[std::get<0>(GetParam())];
  const std::int32_t difference = std::get<1>(GetParam());
  TempDir dir;
  const std::string path = dir / kind.FileName;
  CreateFile(path, WithTrailer(EncodeLiteral(kind.Plain), difference));
  const Recognised* found = nullptr;
  for (const Recognised& r : kind.Versions)
    if (r.Difference == difference) found = &r;

  RecordingUi ui;
  for (const Pass& pass : Passes) {
    SCOPED_TRACE(pass.Name);
    Lines expected;
    if (found && Shows(pass.Show, found->Version)) {
      if (pass.AddSeparator) expected.push_back(SeparatorLineText);
      expected.push_back(std::string("File Name : ") + kind.FileName);
      expected.push_back(std::string("   Version: ") + found->Text);
      expected.insert(expected.end(), kind.Body.begin(), kind.Body.end());
    } else if (!found && (kind.UnrecognisedInEveryPass || (pass.Show.Original && pass.Show.CFAA && pass.Show.LL))) {
      expected.push_back("cannot determine file version!");
    }
    TParkDescribeFixture f;
    EXPECT_EQ(f.Describe(path, pass.Show, pass.AddSeparator), found ? found->Version : gvUnknown);
    EXPECT_EQ(f.Lines.Lines, expected);
  }
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_TRUE(ui.Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, VersionDispatch,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(Kinds)),
                                            ::testing::ValuesIn(Differences())),
                         [](const auto& info) {
                           const std::int32_t d = std::get<1>(info.param);
                           return std::string(Kinds[std::get<0>(info.param)].Name) + "_" + (d < 0 ? "minus" : "plus") +
                                  std::to_string(d < 0 ? -d : d);
                         });

}  // namespace
