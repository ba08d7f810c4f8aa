/*
 * Checks how sprites are decoded from a stream into a bitmap. A test lays out the bytes, describes
 * them with an entry and decodes from base plus data offset, then looks at the pixels, the bitmap
 * size and the stream position. Run rows open with 16-bit row offsets, and half the first one is
 * the row count. The runs follow: a count byte whose top bit ends the row, a column, the pixels.
 * Running out of data raises an error for run rows but leaves raw pixels at 0. The last test holds
 * the clipped decode to the whole one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "decoding/sprites.h"
#include "object_fixtures.h"
#include "support.h"

namespace {
}  // namespace

// An entry takes 16 bytes: a 32-bit offset and six 16-bit fields. The offset, the sizes and the
// drawing offsets are signed, so E8 FF is -24 and not 65512. One byte less than 16 raises.
TEST(ReadSpriteEntry, LittleEndianSignedFields) {
  TMemoryStream s(
      Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x70, 0x00, 0xFF, 0x7F, 0xE8, 0xFF, 0x04, 0x00, 0x05, 0x00, 0x34, 0x12});
  const TSpriteEntry e = ReadSpriteEntry(s);
  EXPECT_EQ(e.DataOffset, -2);
  EXPECT_EQ(e.ImageWidth, 112);
  EXPECT_EQ(e.ImageHeight, 32767);
  EXPECT_EQ(e.XOffset, -24);
  EXPECT_EQ(e.YOffset, 4);
  EXPECT_EQ(e.ImageFlags, 5);
  EXPECT_EQ(e.Reserved, 0x1234);
  EXPECT_EQ(s.Position(), 16);
  TMemoryStream shortStream(Bytes(15, 0));
  ExpectError<EReadError>([&] { ReadSpriteEntry(shortStream); }, "Stream read error");
}

TEST(DecodeSprite, EmptyRowsOfAFullTrackPicture) {
  // A row without pixels still needs a run to carry the end bit, so it costs four bytes: two of
  // offset, a count byte and a column. 200 rows make 800 bytes.
  std::vector<RunRow> rows(200, RunRow{{0, {}}});
  const Bytes data = RunRowImage(rows);
  ASSERT_EQ(data.size(), 800u);
  TMemoryStream s(data);
  TBitmap b;
  // The bitmap starts with another size and nonzero pixels, so the checks below fail if the decode
  // neither resizes nor clears it.
  b.SetSize(3, 3);
  b.Fill(7);
  DecodeSprite(Entry(0, 254, 200, ImageRunRows), s, 0, b);
  EXPECT_EQ(b.Width(), 254);
  EXPECT_EQ(b.Height(), 200);
  EXPECT_TRUE(AllZero(b));
  EXPECT_EQ(s.Position(), 800);
}

TEST(DecodeSprite, RunRowCases) {
  struct Case {
    const char* name;
    Bytes runs;  // the single row's runs, after a first offset of 2
    int width;
    Bytes expected;
  };
  // In the first case 0x02 puts 7 and 8 at columns 5 and 6, and 0x81, the last run with one pixel,
  // then puts 9 over the 8. A count of 0 draws nothing and goes on to the next run. Pixel 0 is
  // drawn like the other values and does not mean transparent. The low seven bits hold the count,
  // so 0xFF is a last run of 127 pixels.
  const Case cases[] = {
      {"later run overwrites", {0x02, 5, 7, 8, 0x81, 6, 9}, 8, {0, 0, 0, 0, 0, 7, 9, 0}},
      {"count 0 without end bit", {0x00, 3, 0x81, 1, 4}, 4, {0, 4, 0, 0}},
      {"pixel 0 overwrites", {0x03, 0, 5, 5, 5, 0x81, 1, 0}, 3, {5, 0, 5}},
      {"every byte value kept", {0x84, 0, 0x00, 0x7F, 0x80, 0xFF}, 4, {0x00, 0x7F, 0x80, 0xFF}},
      {"run past the right edge", {0x05, 2, 1, 2, 3, 4, 5, 0x81, 0, 9}, 4, {9, 0, 1, 2}},
      {"run starting beyond the edge", {0x02, 200, 1, 2, 0x81, 3, 6}, 4, {0, 0, 0, 6}},
      {"full-width run", {0xFF, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                          23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
                          45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66,
                          67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88,
                          89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108,
                          109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126,
                          127},
       2, {1, 2}},
  };
  for (const Case& c : cases) {
    Bytes data = c.runs;
    // An offset of 2 means a table of one entry, hence one row, with the runs right behind it.
    data.insert(data.begin(), {0x02, 0x00});  // the row's offset
    data.push_back(0xAA);  // not part of the image
    TMemoryStream s(data);
    TBitmap b;
    DecodeSprite(Entry(0, static_cast<std::int16_t>(c.width), 1, ImageRunRows), s, 0, b);
    EXPECT_EQ(RowOf(b, 0), c.expected) << c.name;
    // Every run's bytes are consumed, those past the edge included.
    EXPECT_EQ(s.Position(), static_cast<std::int64_t>(data.size()) - 1) << c.name;
  }
}

// Only the 1 at column 3 fits a width of 4, but 2, 3 and 4 must still be read, or the next row
// would take them for its control bytes.
TEST(DecodeSprite, RowsAfterAClippedRunStillDecode) {
  const Bytes data = RunRowImage({{{3, {1, 2, 3, 4}}}, {{0, {5}}, {2, {6}}}});
  TMemoryStream s(data);
  TBitmap b;
  DecodeSprite(Entry(0, 4, 2, ImageRunRows), s, 0, b);
  EXPECT_EQ(RowOf(b, 0), (Bytes{0, 0, 0, 1}));
  EXPECT_EQ(RowOf(b, 1), (Bytes{5, 0, 6, 0}));
}

// Halving 0 or 1 gives no rows, so the 0x33 filler is never taken for runs. The stream still ends
// at the image start, 3 + 1 = 4, plus the first offset.
TEST(DecodeSprite, FirstOffsetBelowTwoDecodesNoRow) {
  for (std::uint16_t first : {0, 1}) {
    Bytes data(10, 0x33);
    data[4] = static_cast<std::uint8_t>(first);
    data[5] = 0;
    TMemoryStream s(data);
    TBitmap b;
    DecodeSprite(Entry(1, 5, 3, ImageRunRows), s, 3, b);
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_TRUE(AllZero(b));
    EXPECT_EQ(s.Position(), 4 + first);
  }
}

// The first offset, 4, gives both the row count, 4 / 2 = 2, and the place where the runs begin.
// The second, 0x40, lies beyond the ten bytes, so following it would fail.
TEST(DecodeSprite, OnlyTheFirstRowOffsetCounts) {
  // The second offset points at garbage; rows are read one after another.
  Bytes data = {0x04, 0x00, 0x40, 0x00, 0x81, 0, 1, 0x81, 1, 2};
  TMemoryStream s(data);
  TBitmap b;
  DecodeSprite(Entry(0, 2, 2, ImageRunRows), s, 0, b);
  EXPECT_EQ(RowOf(b, 0), (Bytes{1, 0}));
  EXPECT_EQ(RowOf(b, 1), (Bytes{0, 2}));
  EXPECT_EQ(s.Position(), 10);
}

// The image sits at 7, behind filler: 3 + 4 reaches it, and so does 10 - 3 below.
TEST(DecodeSprite, BaseAndDataOffsetAddUp) {
  Bytes data(7, 0xEE);
  Append(data, RunRowImage({{{1, {8}}}}));
  TMemoryStream s(data);
  TBitmap b;
  DecodeSprite(Entry(4, 2, 1, ImageRunRows), s, 3, b);
  EXPECT_EQ(RowOf(b, 0), (Bytes{0, 8}));
  // A negative data offset counts back from the base.
  s.SetPosition(0);
  DecodeSprite(Entry(-3, 2, 1, ImageRunRows), s, 10, b);
  EXPECT_EQ(RowOf(b, 0), (Bytes{0, 8}));
}

TEST(DecodeSprite, MoreRowsThanTheHeight) {
  // First = 404 announces 202 rows for an image 200 high.
  Bytes data(404, 0);
  data[0] = 404 & 0xFF;
  data[1] = 404 >> 8;
  for (int r = 0; r < 202; ++r) data.insert(data.end(), {0x81, 0, static_cast<std::uint8_t>(r + 1)});
  TMemoryStream s(data);
  TBitmap b;
  ExpectError<EInvalidGraphicOperation>([&] { DecodeSprite(Entry(0, 254, 200, ImageRunRows), s, 0, b); },
                                        "Scan line index out of range");
  // The error comes only at row 200, so the bitmap keeps its full size and the 200 rows already
  // drawn.
  EXPECT_EQ(b.Width(), 254);
  EXPECT_EQ(b.Height(), 200);
  EXPECT_EQ(b.ScanLine(0)[0], 1);
  EXPECT_EQ(b.ScanLine(199)[0], 200);
  // Raised before any byte of row 200 was read.
  EXPECT_EQ(s.Position(), 404 + 200 * 3);
}

// The full image has 12 bytes: offsets in 0 to 3, the first row in 4 to 7, the second in 8 to 11.
// Rows finished before the cut stay drawn. With 11 bytes one of the second row's two pixels is
// there, yet that row stays 0, because a run is drawn only once all its pixels were read.
TEST(DecodeSprite, RunRowsCutShort) {
  const Bytes full = RunRowImage({{{0, {1, 2}}}, {{0, {3, 4}}}});
  struct Case {
    std::size_t keep;
    bool firstRowDrawn;
  };
  // Cut inside the offset, the first row, the second row's control byte, column, pixels.
  const Case cases[] = {{0, false}, {1, false}, {5, false}, {8, true}, {9, true}, {11, true}};
  for (const Case& c : cases) {
    TMemoryStream s(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.keep)));
    TBitmap b;
    ExpectError<EReadError>([&] { DecodeSprite(Entry(0, 2, 2, ImageRunRows), s, 0, b); }, "Stream read error");
    EXPECT_EQ(RowOf(b, 0), c.firstRowDrawn ? (Bytes{1, 2}) : (Bytes{0, 0})) << c.keep;
    EXPECT_EQ(RowOf(b, 1), (Bytes{0, 0})) << c.keep;
  }
}

// 0xFFFF has all bits set and still draws nothing, so the kind is not found by testing single
// bits. The bitmap is sized and cleared all the same, while the stream is not even moved to the
// image start.
TEST(DecodeSprite, OtherKindsDrawNothingAndLeaveTheStream) {
  for (std::uint16_t flags : {0, 2, 4, 0x10, 0x15, 0xFFFF}) {
    TMemoryStream s(Bytes(20, 9));
    s.SetPosition(3);
    TBitmap b;
    b.SetSize(2, 2);
    b.Fill(5);
    DecodeSprite(Entry(0, 6, 4, flags), s, 0, b);
    EXPECT_EQ(b.Width(), 6) << flags;
    EXPECT_EQ(b.Height(), 4) << flags;
    EXPECT_TRUE(AllZero(b)) << flags;
    EXPECT_EQ(s.Position(), 3) << flags;
  }
}

// Raw rows follow each other without offsets or padding, from 1 + 1 = 2 up to 8. The 0xEE bytes
// around them would show a start or length that is off by one.
TEST(DecodeSprite, RawRows) {
  TMemoryStream s(Bytes{0xEE, 0xEE, 1, 2, 3, 4, 5, 6, 0xEE});
  TBitmap b;
  DecodeSprite(Entry(1, 3, 2, ImageRaw), s, 1, b);
  EXPECT_EQ(RowOf(b, 0), (Bytes{1, 2, 3}));
  EXPECT_EQ(RowOf(b, 1), (Bytes{4, 5, 6}));
  EXPECT_EQ(s.Position(), 8);
}

// The stream is moved to the image start, 3 + 2 = 5, before the height counts, so the position
// changes although no pixel is read.
TEST(DecodeSprite, RawWithoutRowsReadsNothing) {
  for (std::int16_t height : {0, -1, -32768}) {
    TMemoryStream s(Bytes(10, 1));
    TBitmap b;
    DecodeSprite(Entry(2, 3, height, ImageRaw), s, 3, b);
    EXPECT_TRUE(b.Empty()) << height;
    EXPECT_EQ(s.Position(), 5) << height;
  }
}

TEST(DecodeSprite, RawWiderThanTheRowBufferIsDrawnWhole) {
  Bytes data;
  // The pattern repeats after 251 and not after 300, so the second row starts with 49 and cannot
  // be mistaken for the first.
  for (int i = 0; i < 2 * 300; ++i) data.push_back(static_cast<std::uint8_t>(i % 251));
  TMemoryStream s(data);
  TBitmap b;
  DecodeSprite(Entry(0, 300, 2, ImageRaw), s, 0, b);
  EXPECT_EQ(RowOf(b, 0), Bytes(data.begin(), data.begin() + 300));
  EXPECT_EQ(RowOf(b, 1), Bytes(data.begin() + 300, data.end()));
  EXPECT_EQ(s.Position(), 600);
}

TEST(DecodeSprite, RawCutShortLeavesTheRestBlack) {
  TMemoryStream s(Bytes{1, 2, 3, 4, 5});
  TBitmap b;
  EXPECT_NO_THROW(DecodeSprite(Entry(0, 3, 3, ImageRaw), s, 0, b));
  EXPECT_EQ(RowOf(b, 0), (Bytes{1, 2, 3}));
  // Nothing of the row before leaks into a row the stream only partly holds.
  EXPECT_EQ(RowOf(b, 1), (Bytes{4, 5, 0}));
  EXPECT_EQ(RowOf(b, 2), (Bytes{0, 0, 0}));
  EXPECT_EQ(s.Position(), 5);
}

TEST(DecodeSprite, NegativeSizesGiveAnEmptyBitmap) {
  struct Case {
    std::int16_t width, height;
    std::uint16_t flags;
  };
  // The run-row case passes without an error because the zero bytes give a first offset of 0 and
  // so no rows.
  const Case cases[] = {{-1, 4, ImageRaw}, {4, -1, ImageRaw}, {-5, -5, ImageRaw}, {4, -1, ImageRunRows},
                        {-3, 2, 0}};
  for (const Case& c : cases) {
    TMemoryStream s(Bytes{0, 0, 0, 0, 0, 0, 0, 0});
    TBitmap b;
    b.SetSize(4, 4);
    b.Fill(3);
    EXPECT_NO_THROW(DecodeSprite(Entry(0, c.width, c.height, c.flags), s, 0, b));
    EXPECT_TRUE(b.Empty()) << c.width << "x" << c.height;
  }
  // Rows announced for a bitmap without rows: the first row access fails.
  TMemoryStream s(Bytes{2, 0, 0x80, 0});
  TBitmap b;
  ExpectError<EInvalidGraphicOperation>([&] { DecodeSprite(Entry(0, 4, -1, ImageRunRows), s, 0, b); },
                                        "Scan line index out of range");
  // Only the offset has been passed: the row is looked up before its control byte is read.
  EXPECT_EQ(s.Position(), 2);
}

TEST(DecodeSprite, HostileOffsetsStayInsideTheStream) {
  TMemoryStream s(Bytes(64, 0x21));
  TBitmap b;
  // A base and data offset whose sum leaves the 32-bit range read nothing.
  EXPECT_NO_THROW(DecodeSprite(Entry(INT32_MAX, 4, 4, ImageRaw), s, INT32_MAX, b));
  // The stream holds nothing but 0x21, so a byte read by mistake would show as a nonzero pixel.
  // The same place raises for run rows below, which cannot do without their first offset.
  EXPECT_TRUE(AllZero(b));
  ExpectError<EReadError>([&] { DecodeSprite(Entry(INT32_MAX, 4, 4, ImageRunRows), s, INT32_MAX, b); },
                          "Stream read error");
  ExpectError<EReadError>([&] { DecodeSprite(Entry(INT32_MIN, 4, 4, ImageRunRows), s, -5, b); },
                          "Stream read error");
  // An image too large for any bitmap is refused before anything is allocated.
  EXPECT_THROW(DecodeSprite(Entry(0, 32767, 32767, ImageRaw), s, 0, b), EOutOfResources);
}

namespace {

struct ClipCase {
  const char* name;
  TSpriteEntry entry;
  Bytes data;
};

// A clipped decode reads the stream and fails exactly as the whole decode does, and
// keeps the whole image's top-left corner.
TEST(DecodeSpriteClipped, MatchesTheWholeDecodeInItsCorner) {
  Bytes wideRaw;
  for (int i = 0; i < 200 * 3; ++i) wideRaw.push_back(static_cast<std::uint8_t>(i * 7));
  // The table takes 300 x 2 = 600 bytes, and only its first entry is set, to 600 for 300 rows.
  // Each row then has five bytes: a last run of three pixels whose column goes from 0 to 89.
  // Against a corner 64 wide, some runs fit, those at 62 and 63 are cut, and those from 64 on fall
  // outside.
  Bytes tallRuns;
  for (int r = 0; r < 300; ++r) tallRuns.push_back(0), tallRuns.push_back(0);
  StoreLE(tallRuns.data(), std::uint16_t{600});
  for (int r = 0; r < 300; ++r) {
    tallRuns.insert(tallRuns.end(), {0x83, static_cast<std::uint8_t>(r % 90), 1, 2, static_cast<std::uint8_t>(r)});
  }
  // Two cases fail below the corner's 170 rows: the row past the height at 250, and the cut stream
  // at row 298, its last ten bytes being two rows. The clipped decode must therefore read on after
  // its last visible row to end with the same error and position.
  const std::vector<ClipCase> cases = {
      {"raw wider than the corner", {0, 200, 3, 0, 0, ImageRaw, 0}, wideRaw},
      {"raw cut short", {0, 200, 5, 0, 0, ImageRaw, 0}, wideRaw},
      {"runs taller than the corner", {0, 100, 300, 0, 0, ImageRunRows, 0}, tallRuns},
      {"more rows than the height", {0, 100, 250, 0, 0, ImageRunRows, 0}, tallRuns},
      {"runs cut short", {0, 100, 300, 0, 0, ImageRunRows, 0}, Bytes(tallRuns.begin(), tallRuns.end() - 10)},
      {"negative size", {0, -4, -4, 0, 0, ImageRaw, 0}, wideRaw},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream whole(c.data), clipped(c.data);
    TBitmap a, b;
    std::string errorA, errorB;
    // Errors are kept as text instead of ending the test, since the position and the pixels drawn
    // so far must also agree after a failure.
    try {
      DecodeSprite(c.entry, whole, 0, a);
    } catch (const std::exception& e) {
      errorA = e.what();
    }
    try {
      DecodeSpriteClipped(c.entry, clipped, 0, b, 64, 170);
    } catch (const std::exception& e) {
      errorB = e.what();
    }
    EXPECT_EQ(errorA, errorB);
    EXPECT_EQ(whole.Position(), clipped.Position());
    // A corner never exceeds the image: 200 x 3 gives 64 x 3, and 100 x 300 gives 64 x 170.
    // Negative sizes become 0.
    EXPECT_EQ(b.Width(), std::clamp<int>(c.entry.ImageWidth, 0, 64));
    EXPECT_EQ(b.Height(), std::clamp<int>(c.entry.ImageHeight, 0, 170));
    for (int y = 0; y < b.Height(); ++y)
      EXPECT_EQ(RowOf(b, y), Bytes(a.ScanLine(y), a.ScanLine(y) + b.Width())) << "row " << y;
  }
}

}  // namespace
