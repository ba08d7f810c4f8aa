/*
 * Checks the text report on a park or scenario of the second game, first from chunk streams in
 * memory and then from whole files. The chunk tests build a valid set with ParkChunks, change a
 * few bytes or the length of a numbered slot, and pass it to DescribeRCT2Park, whose lines are
 * compared with ParkLines or with literals. The file tests go through TParkDescribeFixture, which
 * also adds the header lines and drives the user interface. The interface and DecimalSeparator are
 * global state, so BoxesUi and the RCT2Park fixture set them on construction and reset them on
 * destruction.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "browser/report/rct2park.h"
#include "expected_reports.h"
#include "park_fixture.h"
#include "platform/sysutils.h"
#include "sequel_fixture.h"
#include "support.h"

namespace {

using Lines = std::vector<std::string>;

// Records the boxes with the number of lines already written when each came.
class BoxesUi final : public TUi {
 public:
  // Installs itself as the global interface, so the object has to live for as long as reports may
  // show boxes. The list is held by reference and must outlive this object; the fixture's lines_
  // does.
  explicit BoxesUi(const TStringList& lines) : lines_(lines) { SetUi(this); }
  ~BoxesUi() override { SetUi(nullptr); }
  // The line count is taken at the moment of the call, which lets a test prove where in the report
  // a box came, not merely that it came.
  void ShowMessage(const std::string& text) override { Boxes.push_back({text, lines_.Lines.size()}); }
  bool WarningYesNo(const std::string&) override { return false; }
  void ShowError(const std::string&) override {}
  TCursor Cursor() const override { return crDefault; }
  void SetCursor(TCursor) override {}
  void ProcessMessages() override {}

  // Text of each box, paired with the number of report lines that stood before it.
  std::vector<std::pair<std::string, std::size_t>> Boxes;

 private:
  const TStringList& lines_;
};

// Fixes the decimal separator to a point for each test, because the averages are compared as text
// such as "2.01" and would differ under a locale that writes a comma.
class RCT2Park : public ::testing::Test {
 protected:
  RCT2Park() : saved_(DecimalSeparator) { DecimalSeparator = '.'; }
  ~RCT2Park() override { DecimalSeparator = saved_; }

  // Clears the list first, so a test can call this repeatedly and index the result from 0 each
  // time. The lines are returned as a copy and survive the next call.
  Lines Describe(TChunkStreams& chunks, bool isScenario) {
    lines_.Clear();
    DescribeRCT2Park(isScenario, chunks, reader_, lines_);
    return lines_.Lines;
  }
  // The lines written before the report stopped with a read error.
  Lines DescribeUntilReadError(TChunkStreams& chunks, bool isScenario) {
    lines_.Clear();
    // A run that ends normally is recorded as a failure but still returns its lines, so the
    // caller's comparisons also show how far it went. An exception of another type passes through
    // and fails the test.
    try {
      DescribeRCT2Park(isScenario, chunks, reader_, lines_);
      ADD_FAILURE() << "no read error";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Stream read error");
    }
    return lines_.Lines;
  }

  // Shared by all Describe calls of one test, so a report must not depend on what an earlier one
  // left in the reader.
  TDATObject reader_;
  TStringList lines_;

 private:
  // The separator found on entry, put back by the destructor for tests that run later in the same
  // process.
  char saved_;
};

// Runs each test once per file type. The Layout parameter names the slot and offset of fields that
// scenarios and saved games keep in different places.
class RCT2ParkLayouts : public RCT2Park, public ::testing::WithParamInterface<Layout> {};

TEST_P(RCT2ParkLayouts, SameLinesFromEachFileTypesPlaces) {
  TChunkStreams chunks = ParkChunks(GetParam());
  BoxesUi ui(lines_);
  // The box is shown during this call, so ui has to be installed before it; both layouts must give
  // identical lines from their different places.
  EXPECT_EQ(Describe(chunks, GetParam().IsScenario), ParkLines);
  // The box comes while counting, after the cash line and before the rides line.
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].first, "@2 there is 5B");
  // Five lines stand before the box: scenario, goal, date, rating and cash.
  EXPECT_EQ(ui.Boxes[0].second, 5u);
}

TEST_P(RCT2ParkLayouts, CashAndRating) {
  struct Case {
    std::int32_t Cash;
    const char* CashLine;
    std::uint16_t Rating;
    const char* RatingLine;
  };
  // Cash is stored in tenths and cut toward zero: -15 gives -1 and 9 gives 0, while 1234560 gives
  // 123456 with a thousands comma. The sign follows the dollar sign. The rating is unsigned, so
  // 65535 must not appear as -1.
  const Case cases[] = {{-15, "      Cash: $-1", 0, "    Rating: 0"},
                        {1234560, "      Cash: $123,456", 1000, "    Rating: 1000"},
                        {9, "      Cash: $0", 65535, "    Rating: 65535"},
                        {-50000, "      Cash: $-5,000", 999, "    Rating: 999"}};
  for (const Case& c : cases) {
    // Fresh chunks for each case keep one case's values out of the next. Cash has the same slot
    // and offset in both layouts, whereas the rating's place comes from the parameter.
    TChunkStreams chunks = ParkChunks(GetParam());
    Put32(chunks[6], CashAt, c.Cash);
    Put16(chunks[GetParam().RatingSlot], GetParam().RatingAt, c.Rating);
    const Lines lines = Describe(chunks, GetParam().IsScenario);
    EXPECT_EQ(lines[3], c.RatingLine);
    EXPECT_EQ(lines[4], c.CashLine);
  }
}

TEST_P(RCT2ParkLayouts, NameRunsToTheEndOfItsStreamWithoutNul) {
  TChunkStreams chunks = ParkChunks(GetParam());
  TMemoryStream& s = chunks[GetParam().NameSlot];
  s.SetSize(GetParam().NameAt);
  PutBytes(s, GetParam().NameAt, "No end\xE9");
  EXPECT_EQ(Describe(chunks, GetParam().IsScenario)[0], "  Scenario: No endé");
}

// The suffix makes the file type readable in the test's name.
INSTANTIATE_TEST_SUITE_P(FileTypes, RCT2ParkLayouts, ::testing::Values(Scenario, SavedGame),
                         [](const auto& info) { return std::string(info.param.IsScenario ? "SC6" : "SV6"); });

struct NameCase {
  const char* Name;
  std::int64_t SlotSize;  // the slot is cut to this size after the name is written
  std::string Bytes;      // at offset 72 of slot 1
  std::string Line;
};

// Found by GoogleTest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes instead of by its name.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Name; }

class RCT2ParkName : public RCT2Park, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RCT2ParkName, ScenarioNameLine) {
  TChunkStreams chunks = ParkChunks(Scenario);
  // Clearing removes the fixture's own name. The cut has to come after the write, since writing at
  // offset 72 would lengthen a slot that had already been shortened. With size 76, "Park and more"
  // keeps the four bytes 72 to 75, "Park".
  chunks[1].Clear();
  PutBytes(chunks[1], 72, GetParam().Bytes);
  chunks[1].SetSize(GetParam().SlotSize);
  EXPECT_EQ(Describe(chunks, true)[0], GetParam().Line);
}

// Literals with a NUL inside carry an explicit length, or std::string would stop at the first NUL.
// The code page case expects byte 0x80 as the euro sign and the unassigned 0x9D as U+009D; the
// 100-letter case shows that the name is not cut at 32 characters.
INSTANTIATE_TEST_SUITE_P(
    Names, RCT2ParkName,
    ::testing::Values(NameCase{"EmptySlot", 0, "", "  Scenario: "},
                      NameCase{"OffsetBeyondTheEnd", 50, "Gone", "  Scenario: "},
                      NameCase{"OffsetAtTheEnd", 72, "Gone", "  Scenario: "},
                      NameCase{"FirstByteNul", 408, std::string("\0Hidden", 7), "  Scenario: "},
                      NameCase{"EndsAtTheFirstNul", 408, std::string("Park\0Hidden", 11), "  Scenario: Park"},
                      NameCase{"EndsWithItsStream", 76, "Park and more", "  Scenario: Park"},
                      NameCase{"GameCodePage", 408, std::string("B\xE4r \x80\x9D\0", 8), "  Scenario: Bär €\u009D"},
                      NameCase{"LongerThan32", 408, std::string(100, 'L') + std::string(1, '\0'),
                               "  Scenario: " + std::string(100, 'L')}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RCT2Park, ScenarioGuestCountMustBeThere) {
  // Neither an empty slot 7 nor a single byte is enough for a scenario's guest count. The nine
  // lines up to the nausea average are already written by then and must survive the error.
  for (int size : {0, 1}) {
    TChunkStreams chunks = ParkChunks(Scenario);
    chunks[7].SetSize(size);
    const Lines lines = DescribeUntilReadError(chunks, true);
    EXPECT_EQ(lines, Lines(ParkLines.begin(), ParkLines.begin() + 9)) << size << " bytes";
    EXPECT_EQ(lines.back(), "Avg Nausea: 2.01");
  }
}

TEST_F(RCT2Park, SavedGameGuestCountBeyondTheEndIsZero) {
  TChunkStreams chunks = ParkChunks(SavedGame);
  // A saved game takes its guests from slot 6, so emptying slot 7 must not matter here.
  chunks[7].Clear();
  chunks[6].SetSize(SavedGame.GuestsAt + 1);  // the low byte only; the rides are gone too
  // The byte left at the end is the low half of the count. The absent high half reads as zero,
  // which gives 0x0034, or 52.
  Put8(chunks[6], SavedGame.GuestsAt, 0x34);
  const Lines lines = Describe(chunks, false);
  EXPECT_EQ(lines[0], "  Scenario: ");
  // Ride entries beyond the end read as zero and are still counted, as rides and not as stalls.
  EXPECT_EQ(lines[5], "    #Rides: 255,  #Stalls: 0");
  EXPECT_EQ(lines[9], "   #Guests: 52 ,  #Staff: 3");
}

TEST_F(RCT2Park, EmptySavedGameChunksStillGiveEveryLine) {
  // Default streams hold no bytes, so every field reads as zero: date zero is March 1 of year 1
  // and goal zero has no name. A scenario would stop at its guest count instead.
  TChunkStreams chunks;
  EXPECT_EQ(Describe(chunks, false), (Lines{
                                         "  Scenario: ",
                                         "      Goal: ???",
                                         "      Date: March 1, year 1",
                                         "    Rating: 0",
                                         "      Cash: $0",
                                         "    #Rides: 255,  #Stalls: 0",
                                         "Avg Excite: 0.00",
                                         "Avg Intens: 0.00",
                                         "Avg Nausea: 0.00",
                                         "   #Guests: 0 ,  #Staff: 0",
                                         "Custom Objects: 0",
                                     }));
}

// ---------------------------------------------------------------------------- custom objects

// A packed object of type 11 to 15: header, one string table, group entry.
std::string GroupObject(const std::string& name8, const std::string& table, std::uint8_t flags = 11) {
  // The header is 16 bytes: flags in byte 0, whose low four bits are the type, and the name in
  // bytes 4 to 11. name8 must be exactly eight characters, because a shorter one would shrink the
  // header and shift all that follows.
  std::string o(16, '\0');
  o[0] = static_cast<char>(flags);
  o.replace(4, 8, name8);
  return o + table + std::string(16, 'g');
}

// A packed object of type 5 (a footpath): fixed data, one table and an image section.
std::string PathObject(const std::string& name8, const std::string& table) {
  std::string o(16, '\0');
  o[0] = 5;
  o.replace(4, 8, name8);
  o += std::string(14, 'f') + table;
  // The explicit lengths keep the NUL bytes, which would otherwise end the strings early.
  o += std::string("\0\0\0\0", 4) + std::string("\3\0\0\0", 4) + "img";  // no images, 3 bytes of data
  return o;
}

// One entry is a language byte, the text and a NUL; 0xFF closes the table. Table("Path") is
// therefore 00, "Path", 00, FF, and a lone 0xFF is a table without any text.
std::string Table(const std::string& language0Text) { return std::string(1, '\0') + language0Text + '\0' + '\xFF'; }

TEST_F(RCT2Park, ObjectLines) {
  TChunkStreams chunks = ParkChunks(Scenario);
  // Objects lie back to back with no index, so each must be read to its exact end for the next to
  // start right. The footpath among the group objects tests this across types, and flags 0xFB
  // still mean type 11.
  std::string objects = GroupObject("ABCDEFGH", Table("First object")) + PathObject("PATH01  ", Table("Path")) +
                        GroupObject("ABCDEF  ", "\xFF") +
                        GroupObject(std::string("X\xC4\0\0\0\0\0\0", 8), Table("Gr\xFC\xDF \x80"), 0xFB);
  // The remainder keeps the name at eight characters when k is 10, giving OBJ00000.
  for (int k = 5; k <= 10; ++k) objects += GroupObject("OBJ0000" + std::to_string(k % 10), Table("Object " + std::to_string(k)));
  PutBytes(chunks[2], 0, objects);
  // The number of objects is a 16-bit field at offset 2 of slot 0; slot 2 itself does not tell it.
  Put16(chunks[0], 2, 10);
  const Lines lines = Describe(chunks, true);
  ASSERT_EQ(lines.size(), ParkLines.size() + 10);
  // The count is the last of the park's own lines, and the object lines follow it.
  EXPECT_EQ(lines[ParkLines.size() - 1], "Custom Objects: 10");
  EXPECT_EQ(Lines(lines.end() - 10, lines.end()), (Lines{
                                                      "1) ABCDEFGH  First object",
                                                      "2) PATH01    Path",
                                                      "3) ABCDEF    ",
                                                      // NULs as blanks; the game's code page
                                                      "4) XÄ        Grüß €",
                                                      "5) OBJ00005  Object 5",
                                                      "6) OBJ00006  Object 6",
                                                      "7) OBJ00007  Object 7",
                                                      "8) OBJ00008  Object 8",
                                                      "9) OBJ00009  Object 9",
                                                      "10) OBJ00000  Object 10",
                                                  }));
}

TEST_F(RCT2Park, ObjectCountBeyondTheHeaderIsZero) {
  TChunkStreams chunks = ParkChunks(SavedGame);
  PutBytes(chunks[2], 0, GroupObject("ABCDEFGH", Table("Never listed")));
  // With three bytes the count's high half is missing and reads as zero, leaving 1. With two bytes
  // the whole count is zero, and the object still in slot 2 is not listed.
  chunks[0].SetSize(3);
  Put8(chunks[0], 2, 1);  // the low byte alone
  EXPECT_EQ(Describe(chunks, false).back(), "1) ABCDEFGH  Never listed");
  chunks[0].SetSize(2);
  EXPECT_EQ(Describe(chunks, false).back(), "Custom Objects: 0");
}

TEST_F(RCT2Park, ObjectCutShortStopsTheReportAfterTheObjectsBefore) {
  TChunkStreams chunks = ParkChunks(SavedGame);
  const std::string second = GroupObject("SECOND  ", Table("Cut"));
  // The second object lacks just the last byte of its group entry. Its name could already be read,
  // yet no line may appear for an object that is incomplete.
  PutBytes(chunks[2], 0, GroupObject("FIRST   ", Table("Whole")) + second.substr(0, second.size() - 1));
  Put16(chunks[0], 2, 2);
  const Lines lines = DescribeUntilReadError(chunks, false);
  EXPECT_EQ(lines.back(), "1) FIRST     Whole");
  EXPECT_EQ(lines[lines.size() - 2], "Custom Objects: 2");
}

TEST_F(RCT2Park, MoreObjectsCountedThanSlotTwoHolds) {
  TChunkStreams chunks = ParkChunks(Scenario);
  PutBytes(chunks[2], 0, GroupObject("ONLY    ", Table("One")));
  // The largest count the field can hold; the end of slot 2 has to stop the loop with a read error
  // after the first object.
  Put16(chunks[0], 2, 65535);
  const Lines lines = DescribeUntilReadError(chunks, true);
  EXPECT_EQ(lines.back(), "1) ONLY      One");
}

TEST_F(RCT2Park, RealObjectsBackToBack) {
  SKIP_WITHOUT_TEST_DATA("BALLN.DAT", "GAPATH01.DAT");
  // An object file decoded is a packed object as slot 2 holds it.
  std::string objects;
  for (const char* file : {"BALLN.DAT", "GAPATH01.DAT"}) {
    TMemoryStream s;
    s.LoadFromFile(TestData(file));
    // Decodes the stream in place, so the bytes appended next are the decoded ones.
    DecodeObjectChunk(s);
    objects.append(s.Bytes().begin(), s.Bytes().end());
  }
  TChunkStreams chunks = ParkChunks(Scenario);
  PutBytes(chunks[2], 0, objects);
  Put16(chunks[0], 2, 2);
  const Lines lines = Describe(chunks, true);
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
            (Lines{"Custom Objects: 2", "1) BALLN     Balloon Stall", "2) GAPATH01  Grey Tiled Footpath"}));
}

// ---------------------------------------------------------------------------- whole files

class RealSequelPark : public RCT2Park, public ::testing::WithParamInterface<std::string> {};

// The inherited fixture serves here for its decimal point; the lines come from f, which reads the
// file itself.
TEST_P(RealSequelPark, ReportAsExpected) {
  SKIP_WITHOUT_TEST_DATA(GetParam());
  const auto& expected = ExpectedReportOf(GetParam());
  // An empty expectation would match a report that wrote nothing.
  ASSERT_FALSE(expected.empty());
  RecordingUi ui;
  TParkDescribeFixture f;
  EXPECT_EQ(f.Describe(TestData(GetParam())), gvRCT2);
  EXPECT_EQ(f.Lines.Lines, expected);
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(ui.HourGlassShown, 1);
  EXPECT_EQ(ui.cursor, crDefault);
}

INSTANTIATE_TEST_SUITE_P(Files, RealSequelPark,
                         ::testing::Values("bpb.sv6", "Frosty Frolics.sv6", "small_park_with_ferris_wheel.sv6",
                                           "Jolly Jingle Jamboree.sc6", "My test park.sc6"),
                         [](const auto& info) {
                           std::string name;
                           // GoogleTest allows letters, digits and underscores in these names, so
                           // "My test park.sc6" becomes My_test_park_sc6. The cast matters because
                           // isalnum is undefined for negative values.
                           for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST_F(RCT2Park, NotAskedForIsLoadedButNeitherSplitNorReported) {
  RecordingUi ui;
  TParkDescribeFixture f;
  // A marker of 12 bytes: had the new file been split into chunks, this slot would no longer have
  // that size.
  PutBytes(f.ChunkStreams[6], 0, "earlier file");
  const TShowFlags onlyOriginal{true, false, false, false};
  // The version is still returned, but with this game's flag off not even the separator line asked
  // for by the last argument is written.
  EXPECT_EQ(f.Describe(TestData("Frosty Frolics.sv6"), onlyOriginal, true), gvRCT2);
  EXPECT_TRUE(f.Lines.Lines.empty());
  EXPECT_EQ(f.ChunkStreams[6].Size(), 12);
  EXPECT_EQ(ui.HourGlassShown, 0);
}

TEST_F(RCT2Park, SeparatorLineBeforeTheHeader) {
  TParkDescribeFixture f;
  // The last argument asks for the line of 31 dashes; the built scenario test omits it and starts
  // with the file name.
  f.Describe(TestData("Frosty Frolics.sv6"), {}, true);
  ASSERT_GE(f.Lines.Lines.size(), 3u);
  EXPECT_EQ(f.Lines.Lines[0], std::string(31, '-'));
  EXPECT_EQ(f.Lines.Lines[1], "File Name : Frosty Frolics.sv6");
  EXPECT_EQ(f.Lines.Lines[2], "   Version: RCT2");
}

TEST_F(RCT2Park, BuiltScenarioFile) {
  TChunkStreams slots = ParkChunks(Scenario);
  slots[0].SetSize(32);
  TempDir dir;
  CreateFile(dir / "built.SC6", ScenarioFile(slots));
  RecordingUi ui;
  TParkDescribeFixture f;
  EXPECT_EQ(f.Describe(dir / "built.SC6"), gvRCT2);
  // The file route puts two header lines before the same park lines that the chunk route gives.
  Lines expected = {"File Name : built.SC6", "   Version: RCT2"};
  expected.insert(expected.end(), ParkLines.begin(), ParkLines.end());
  EXPECT_EQ(f.Lines.Lines, expected);
  EXPECT_EQ(ui.Messages, Lines{"@2 there is 5B"});
}

TEST_F(RCT2Park, BuiltScenarioFileWithShortGuestChunk) {
  TempDir dir;
  CreateFile(dir / "short.sc6", ScenarioFileWithShortGuestChunk());
  RecordingUi ui;
  TParkDescribeFixture f;
  // The error has to reach the caller, while the lines written before it stay in the fixture.
  EXPECT_THROW(f.Describe(dir / "short.sc6"), EReadError);
  ASSERT_FALSE(f.Lines.Lines.empty());
  EXPECT_EQ(f.Lines.Lines.back(), "Avg Nausea: 2.01");
  EXPECT_EQ(f.Lines.Lines, ShortGuestChunkLines("short.sc6"));
  // The hourglass went up and was put back although the report ended in an error.
  EXPECT_EQ(ui.HourGlassShown, 1);
  EXPECT_EQ(ui.cursor, crDefault);
}

}  // namespace
