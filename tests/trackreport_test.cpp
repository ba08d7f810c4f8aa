/*
 * Checks the text report of track designs, mostly on designs built here byte by byte. A field
 * struct becomes a decoded design in TD6Design or TD4Design, DesignFile encodes it, adds a
 * checksum trailer and writes it to a temporary folder, and Describe runs the code under test on
 * that file. The trailer's difference steers which game version is recognised, so a test picks the
 * version through it. Reports are compared line by line; the fixture's Output holds those of the
 * latest Describe only.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "browser/report/describe.h"
#include "browser/report/trackreport.h"
#include "platform/sysutils.h"
#include "expected_reports.h"
#include "support.h"

namespace {

using Lines = std::vector<std::string>;

// Everything a description needs besides the file, owned here; the locale's decimal
// separator is pinned to a point.
class TrackReport : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSeparator_ = DecimalSeparator;
    DecimalSeparator = '.';
  }
  // DecimalSeparator is global, so a value left behind, such as the comma of one test below, would
  // change the ratings in later tests.
  void TearDown() override { DecimalSeparator = savedSeparator_; }

  GameVersion Describe(const std::string& path, TShowFlags show = {}, bool addSeparator = false) {
    // Clearing first lets a test call Describe in a loop and index the lines from 0. The rest of
    // the context is kept between the calls of one test.
    Output.Clear();
    return DescribeFileAt(ctx_, path, show, addSeparator);
  }
  // Writes a track design file whose decoded data are `design`.
  std::string DesignFile(const std::string& name, const Bytes& design, std::int32_t difference) {
    const std::string path = Dir / name;
    CreateFile(path, WithTrailer(EncodeLiteral(design), difference));
    return path;
  }

  TempDir Dir;
  TStringList Output;

 private:
  TDATObject objectReader_;
  TBitmap trackImage_, objectImage_;
  int previewKind_ = 0;
  TChunkStreams chunkStreams_;
  // Members are initialised in the order of their declaration, so the context has to stay below
  // the objects it is built from.
  TDescribeContext ctx_{Output, objectReader_, trackImage_, objectImage_, previewKind_, chunkStreams_,
                        SeparatorLineText, {}};
  char savedSeparator_ = '.';
};

// WithTrailer adds its argument to the computed sum to get the stored one. The two TD4 constants
// count the other way round and are negated here, while SequelDesignDifference is passed as it is.
constexpr std::int32_t LLDifference = -LoopyDifference;
constexpr std::int32_t FirstGameDifference = -OriginalDifference;

struct TTD6Fields {
  // Eight characters, filled up with blanks. The default is a name the report knows, as Spiral
  // Roller Coaster.
  std::string VehicleObjectName = "SPDRCR  ";
  std::uint8_t Excitement = 0, Intensity = 0, Nausea = 0;
  std::uint16_t TrackLength = 0;
};

// The fields are stored in a full 200-byte design and the cut comes last, so a small `size` cannot
// make a store run past the end. A size of 84 keeps just the low byte of the length, which starts
// at 83. A name shorter than eight characters leaves NULs behind it, not blanks.
Bytes TD6Design(const TTD6Fields& f, std::size_t size = 200) {
  Bytes d(200, 0);
  StoreLE(&d[83], f.TrackLength);
  d[91] = f.Excitement;
  d[92] = f.Intensity;
  d[93] = f.Nausea;
  for (std::size_t i = 0; i < 8 && i < f.VehicleObjectName.size(); ++i)
    d[116 + i] = static_cast<std::uint8_t>(f.VehicleObjectName[i]);
  d.resize(size);
  return d;
}

struct TTD4Fields {
  std::uint8_t RideTypeCode = 0, DesignFlags = 0;
  std::uint8_t Excitement = 0, Intensity = 0, Nausea = 0;
  std::uint16_t TrackLength = 0;
};

// Works like TD6Design with the offsets of the older format. A size of 52 keeps Excitement at 51
// and drops Intensity and Nausea; a size of 7 drops the flags as well.
Bytes TD4Design(const TTD4Fields& f, std::size_t size = 100) {
  Bytes d(100, 0);
  d[0] = f.RideTypeCode;
  d[7] = f.DesignFlags;
  StoreLE(&d[43], f.TrackLength);
  d[51] = f.Excitement;
  d[52] = f.Intensity;
  d[53] = f.Nausea;
  d.resize(size);
  return d;
}

}  // namespace

TEST_F(TrackReport, RealDesignsGiveTheirWholeReports) {
  struct TCase {
    const char* File;
    GameVersion Version;
  };
  // The first design is the one in the TD4 format, so both report layouts are covered: a "Type"
  // line there and a "Ride" line in the others.
  const std::vector<TCase> cases = {{"raptor.td4", gvLL},
                                    {"blackwidow.td6", gvRCT2},
                                    {"mine-train-gold-rush.td6", gvRCT2},
                                    {"mischief.td6", gvRCT2},
                                    {"woodchip.td6", gvRCT2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    EXPECT_EQ(Describe(TestData(c.File)), c.Version);
    const Lines& expected = ExpectedReportOf(c.File);
    // Stops the test on a different line count, since the loop below indexes Output by the
    // expected size.
    ASSERT_EQ(Output.Lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Output.Lines[i], expected[i]) << "line " << i;
  }
}

TEST_F(TrackReport, RatingsInTheLocaleSeparator) {
  // Set after SetUp has pinned the point. Only the decimals of the ratings follow it; the comma in
  // "2,060 ft" groups thousands and is the same with either separator.
  DecimalSeparator = ',';
  Describe(TestData("woodchip.td6"));
  ASSERT_EQ(Output.Lines.size(), 7u);
  EXPECT_EQ(Output.Lines[3], "Excitement: 6,40");
  EXPECT_EQ(Output.Lines[4], " Intensity: 7,60");
  EXPECT_EQ(Output.Lines[5], "    Nausea: 4,50");
  EXPECT_EQ(Output.Lines[6], "    Length: 2,060 ft, (628 meters)");
}

TEST_F(TrackReport, TD6RatingsAndLength) {
  // Ratings are stored in tenths and shown with two decimals, so 65 gives 6.50.
  TTD6Fields f;
  f.Excitement = 65;
  f.Intensity = 40;
  f.Nausea = 25;
  f.TrackLength = 100;
  EXPECT_EQ(Describe(DesignFile("built.td6", TD6Design(f), SequelDesignDifference)), gvRCT2);
  EXPECT_EQ(Output.Lines,
            (Lines{"File Name : built.td6", "   Version: RCT 2", "      Ride: Spiral Roller Coaster", "Excitement: 6.50",
                   " Intensity: 4.00", "    Nausea: 2.50", "    Length: 328 ft, (100 meters)"}));
}

// ':' and '\\' are name characters where the system does not separate paths with them.
TEST_F(TrackReport, FileNameLineHoldsTheWholeName) {
  // A report that cut the name at the last ':' or backslash would show "slash.td6" for
  // "back\slash.td6".
  std::vector<std::string> names = {"Wood v2.td6"};
#ifndef _WIN32
  names.push_back("Café ä.td6");  // the test's file helper writes names in the ANSI code page on Windows
  names.push_back("Wood: v2.td6");
  names.push_back("back\\slash.td6");
#endif
  for (const std::string& name : names) {
    Describe(DesignFile(name, TD6Design(TTD6Fields{}), SequelDesignDifference));
    ASSERT_FALSE(Output.Lines.empty()) << name;
    EXPECT_EQ(Output.Lines[0], "File Name : " + name);
  }
}

TEST_F(TrackReport, TD6LengthLines) {
  struct TCase {
    std::uint16_t Metres;
    const char* Line;
  };
  // Feet are metres times 3.28, rounded to the nearest: 65535 gives 214954.8, shown as 214,955.
  // That row is also the largest value of the 16-bit field and would turn negative if it were read
  // as signed.
  const std::vector<TCase> cases = {
      {1000, "    Length: 3,280 ft, (1,000 meters)"},
      {0, "    Length: 0 ft, (0 meters)"},
      {65535, "    Length: 214,955 ft, (65,535 meters)"},
  };
  for (const TCase& c : cases) {
    TTD6Fields f;
    f.TrackLength = c.Metres;
    Describe(DesignFile("length.td6", TD6Design(f), SequelDesignDifference));
    ASSERT_EQ(Output.Lines.size(), 7u) << c.Metres;
    EXPECT_EQ(Output.Lines[6], c.Line);
  }
}

TEST_F(TrackReport, TD6VehicleNames) {
  struct TCase {
    std::string Name;
    const char* Line;
  };
  // A name filled up with NULs, one made of NULs alone and one in lower case are expected as
  // Unknown. The explicit length of 8 is needed because a string built from the bare literal would
  // end at the first NUL.
  const std::vector<TCase> cases = {
      {"PTCT2R  ", "      Ride: Wooden Roller Coaster - 6 seater reversed"},
      {"4X4     ", "      Ride: Monster Trucks"},
      {std::string("PTCT1\0\0\0", 8), "      Ride: Unknown"},
      {std::string("\0\0\0\0\0\0\0\0", 8), "      Ride: Unknown"},
      {"ptct1   ", "      Ride: Unknown"},
  };
  for (const TCase& c : cases) {
    TTD6Fields f;
    f.VehicleObjectName = c.Name;
    Describe(DesignFile("vehicle.td6", TD6Design(f), SequelDesignDifference));
    ASSERT_EQ(Output.Lines.size(), 7u);
    EXPECT_EQ(Output.Lines[2], c.Line);
  }
}

TEST_F(TrackReport, TD4RideTypes) {
  struct TCase {
    std::uint8_t Code;
    const char* Line;
  };
  // Code 84 is the last one here with a name, and 85 begins the error text, so the pair pins the
  // end of the table. 255 is the largest value the byte can hold.
  const std::vector<TCase> cases = {
      {0, "      Type: Wooden Roller Coaster"},     {17, "      Type: Mine Train Roller Coaster"},
      {64, "      Type: (reserved)"},              {84, "      Type: Lemonade Stall"},
      {85, "      Type: ERROR!"},                  {255, "      Type: ERROR!"},
  };
  for (const TCase& c : cases) {
    TTD4Fields f;
    f.RideTypeCode = c.Code;
    f.Excitement = 77;
    f.Intensity = 96;
    f.Nausea = 81;
    f.TrackLength = 1420;
    EXPECT_EQ(Describe(DesignFile("type.td4", TD4Design(f), LLDifference)), gvLL);
    // The whole report is compared, so a code without a name must not keep the ratings and the
    // length from being written. 1420 metres times 3.28 is 4657.6, shown as 4,658.
    EXPECT_EQ(Output.Lines, (Lines{"File Name : type.td4", "   Version: Loopy Landscapes", c.Line, "Excitement: 7.70",
                                   " Intensity: 9.60", "    Nausea: 8.10", "    Length: 4,658 ft, (1,420 meters)"}))
        << int(c.Code);
  }
}

TEST_F(TrackReport, TD4VersionByDifferenceAndDesignFlags) {
  struct TCase {
    std::int32_t Difference;
    std::uint8_t DesignFlags;
    GameVersion Version;
    const char* VersionLine;
  };
  // With the Loopy Landscapes difference the flags do not matter. With the first game's difference
  // bit 0x04 alone decides: 0xFB has every other bit set and is still Original RCT, while 0x04 by
  // itself gives Corkscrew Follies/Added Attractions.
  const std::vector<TCase> cases = {
      {LLDifference, 0x00, gvLL, "   Version: Loopy Landscapes"},
      {LLDifference, 0x04, gvLL, "   Version: Loopy Landscapes"},
      {LLDifference, 0xFF, gvLL, "   Version: Loopy Landscapes"},
      {FirstGameDifference, 0x00, gvOriginal, "   Version: Original RCT"},
      {FirstGameDifference, 0xFB, gvOriginal, "   Version: Original RCT"},
      {FirstGameDifference, 0x04, gvCFAA, "   Version: Corkscrew Follies/Added Attractions"},
      {FirstGameDifference, 0xFF, gvCFAA, "   Version: Corkscrew Follies/Added Attractions"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.DesignFlags));
    TTD4Fields f;
    f.DesignFlags = c.DesignFlags;
    f.RideTypeCode = 3;
    EXPECT_EQ(Describe(DesignFile("flags.td4", TD4Design(f), c.Difference)), c.Version);
    ASSERT_EQ(Output.Lines.size(), 7u);
    EXPECT_EQ(Output.Lines[1], c.VersionLine);
    EXPECT_EQ(Output.Lines[2], "      Type: Inverted Roller Coaster");
  }
}

// The show flags govern what is written, not what is returned: the version comes back even when
// its report is held back. No separator may be written for a held-back report either.
TEST_F(TrackReport, CFAADesignInAPassForOriginalIsClassedButNotReported) {
  TTD4Fields f;
  f.DesignFlags = 0x04;
  const std::string path = DesignFile("cfaa.td4", TD4Design(f), FirstGameDifference);
  TShowFlags originalOnly{true, false, false, false};
  EXPECT_EQ(Describe(path, originalOnly, true), gvCFAA);
  EXPECT_TRUE(Output.Lines.empty());
  TShowFlags cfaaOnly{false, true, false, false};
  EXPECT_EQ(Describe(path, cfaaOnly, true), gvCFAA);
  // The separator line comes on top of the usual seven, which moves the version from index 1 to
  // index 2.
  ASSERT_EQ(Output.Lines.size(), 8u);
  EXPECT_EQ(Output.Lines[0], SeparatorLineText);
  EXPECT_EQ(Output.Lines[2], "   Version: Corkscrew Follies/Added Attractions");
}

// A design that ends before a field reads it as 0; all five lines are written.
TEST_F(TrackReport, ShortDesignsReadMissingFieldsAsZero) {
  TTD6Fields full;
  full.Excitement = 65;
  full.Intensity = 40;
  full.Nausea = 25;
  // The two bytes differ so that a cut between them shows: the low byte alone is 3 metres, or 9.84
  // feet, written as 10.
  full.TrackLength = 0x0203;  // 515 metres
  struct TCase {
    const char* Name;
    std::size_t Size;
    Lines Expected;
  };
  // Each size is set against the offsets in TD6Design. The length fills 83 and 84, so 91 bytes
  // hold it whole and end just before Excitement. 93 bytes end before Nausea, and 124 is 116 plus
  // the eight letters of the name.
  const std::vector<TCase> cases = {
      {"empty",
       0,
       {"      Ride: Unknown", "Excitement: 0.00", " Intensity: 0.00", "    Nausea: 0.00", "    Length: 0 ft, (0 meters)"}},
      {"inside the length",
       84,
       {"      Ride: Unknown", "Excitement: 0.00", " Intensity: 0.00", "    Nausea: 0.00", "    Length: 10 ft, (3 meters)"}},
      {"after the length",
       91,
       {"      Ride: Unknown", "Excitement: 0.00", " Intensity: 0.00", "    Nausea: 0.00",
        "    Length: 1,689 ft, (515 meters)"}},
      {"inside the ratings",
       93,
       {"      Ride: Unknown", "Excitement: 6.50", " Intensity: 4.00", "    Nausea: 0.00",
        "    Length: 1,689 ft, (515 meters)"}},
      // "SPDRCR" cut after four letters: the missing bytes are NULs, no blanks.
      {"inside the vehicle name",
       120,
       {"      Ride: Unknown", "Excitement: 6.50", " Intensity: 4.00", "    Nausea: 2.50",
        "    Length: 1,689 ft, (515 meters)"}},
      {"exactly to the vehicle name",
       124,
       {"      Ride: Spiral Roller Coaster", "Excitement: 6.50", " Intensity: 4.00", "    Nausea: 2.50",
        "    Length: 1,689 ft, (515 meters)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Bytes design = TD6Design(full, c.Size);
    EXPECT_EQ(Describe(DesignFile("short.td6", design, SequelDesignDifference)), gvRCT2);
    ASSERT_EQ(Output.Lines.size(), 7u);
    // Leaves out the file name and version lines, which DescribeTD6Lines does not write.
    EXPECT_EQ(Lines(Output.Lines.begin() + 2, Output.Lines.end()), c.Expected);
    // The same lines straight from the decoded design.
    TMemoryStream stream = StreamOf(design);
    TStringList lines;
    DescribeTD6Lines(stream, lines);
    EXPECT_EQ(lines.Lines, c.Expected);
  }
}

TEST_F(TrackReport, ShortTD4DesignsReadMissingFieldsAsZero) {
  TTD4Fields full;
  full.RideTypeCode = 84;
  full.DesignFlags = 0x04;
  full.Excitement = 10;
  full.Intensity = 20;
  full.Nausea = 30;
  full.TrackLength = 25;
  struct TCase {
    const char* Name;
    std::size_t Size;
    std::int32_t Difference;
    GameVersion Version;
    Lines Expected;
  };
  // Type code 0 is a real ride, so an empty design reads as a Wooden Roller Coaster, where an
  // empty TD6 design gives Unknown. The 52-byte design still holds flag 0x04 at offset 7 and is
  // therefore classed as gvCFAA.
  const std::vector<TCase> cases = {
      {"empty, LL",
       0,
       LLDifference,
       gvLL,
       {"      Type: Wooden Roller Coaster", "Excitement: 0.00", " Intensity: 0.00", "    Nausea: 0.00",
        "    Length: 0 ft, (0 meters)"}},
      // Ends before DesignFlags: the flags read 0, so the design is Original RCT.
      {"before the flags",
       7,
       FirstGameDifference,
       gvOriginal,
       {"      Type: Lemonade Stall", "Excitement: 0.00", " Intensity: 0.00", "    Nausea: 0.00",
        "    Length: 0 ft, (0 meters)"}},
      {"inside the ratings",
       52,
       FirstGameDifference,
       gvCFAA,
       {"      Type: Lemonade Stall", "Excitement: 1.00", " Intensity: 0.00", "    Nausea: 0.00",
        "    Length: 82 ft, (25 meters)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Bytes design = TD4Design(full, c.Size);
    EXPECT_EQ(Describe(DesignFile("short.td4", design, c.Difference)), c.Version);
    ASSERT_EQ(Output.Lines.size(), 7u);
    EXPECT_EQ(Lines(Output.Lines.begin() + 2, Output.Lines.end()), c.Expected);
    TMemoryStream stream = StreamOf(design);
    TStringList lines;
    // Takes the design without file, encoding or trailer, so a failure here as well points to the
    // field reading and not to the decoding.
    DescribeTD4Lines(stream, lines);
    EXPECT_EQ(lines.Lines, c.Expected);
  }
}

TEST_F(TrackReport, ReadDesignFlagsReadsOffsetSeven) {
  // 0x84 has a bit set besides 0x04, so the result must be the whole byte and not just the tested
  // flag. The second stream ends right before offset 7 and reads as 0.
  TMemoryStream design = StreamOf(Bytes{1, 2, 3, 4, 5, 6, 7, 0x84, 9});
  EXPECT_EQ(ReadDesignFlags(design), 0x84);
  TMemoryStream shortDesign = StreamOf(Bytes{1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(ReadDesignFlags(shortDesign), 0);
}
