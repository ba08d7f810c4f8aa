/*
 * Checks that track pictures and decoded objects turn into the expected bitmaps, and what is left
 * behind when a call fails. The track tests write run rows to a temporary file; DescribeTP4 sizes
 * the bitmap, fills it and sets the preview kind to 1. The object tests lay out an object in
 * memory for DrawObjectPreview, which has to walk the header, fixed data, string tables and
 * optional data to reach the image directory. The DescribeDAT tests put a file, its decoding and
 * the wait cursor around that walk, with a preview kind of 2. After an error the kind must still
 * have its old value.
 */
#include <gtest/gtest.h>

#include <string>

#include "browser/report/preview.h"
#include "decoding/objfiles.h"
#include "decoding/rle.h"
#include "object_fixtures.h"
#include "sha256.h"
#include "support.h"

namespace {
// An object whose first image is a raw 2 x 1 picture of the pixels 0x51, 0x52.
ObjectBytes WithMarkedImage(ObjectBytes ob) {
  // The first image starts at offset 1, so a reader that ignored the offset would show 0x00, 0x51
  // in place of 0x51, 0x52. The second entry claims 9 x 9 pixels, so drawing the wrong entry shows
  // up as a wrong size.
  ob.directory = {Entry(1, 2, 1, ImageRaw), Entry(0, 9, 9, ImageRaw)};
  ob.imageData = {0x00, 0x51, 0x52};
  return ob;
}

// A failed ASSERT leaves only this helper, not the calling test, but it keeps RowOf away from a
// bitmap of the wrong size. The name goes into each message because the callers loop over cases.
void ExpectMarkedImage(const TBitmap& b, const std::string& name) {
  ASSERT_EQ(b.Width(), 2) << name;
  ASSERT_EQ(b.Height(), 1) << name;
  EXPECT_EQ(RowOf(b, 0), (Bytes{0x51, 0x52})) << name;
}

Bytes TrackPicture(const std::vector<RunRow>& rows) { return RunRowImage(rows); }
}  // namespace

// ---- Track pictures

TEST(DescribeTP4, DrawsTheRunRowPicture) {
  // Each row starts as one run at column 0 without pixels, so the rows not set below must come out
  // black.
  std::vector<RunRow> rows(200, RunRow{{0, {}}});
  rows[0] = {{0, {1, 2, 3}}};
  // Runs need not come in column order: the first fills columns 250 to 253, the last of the 254,
  // and the second jumps back to column 100.
  rows[99] = {{250, {7, 8, 9, 10}}, {100, {0xFE}}};
  rows[199] = {{253, {0xFF}}};
  const Bytes data = TrackPicture(rows);
  // Checks the fixture first: 200 row offsets of two bytes each put the data of row 0 at 400.
  ASSERT_EQ(LoadLE<std::uint16_t>(data.data()), 400);
  TempDir dir;
  CreateFile(dir / "TRACK.TP4", data);
  RecordingUi ui;
  TMemoryStream file;
  TBitmap bitmap;
  // Starts at the other kind, so the 1 expected below must have been written by the call.
  int previewKind = 2;
  DescribeTP4(dir / "TRACK.TP4", file, bitmap, previewKind);
  EXPECT_EQ(previewKind, 1);
  ASSERT_EQ(bitmap.Width(), 254);
  ASSERT_EQ(bitmap.Height(), 200);
  Bytes expected0(254, 0);
  expected0[0] = 1, expected0[1] = 2, expected0[2] = 3;
  EXPECT_EQ(RowOf(bitmap, 0), expected0);
  Bytes expected99(254, 0);
  expected99[250] = 7, expected99[251] = 8, expected99[252] = 9, expected99[253] = 10, expected99[100] = 0xFE;
  EXPECT_EQ(RowOf(bitmap, 99), expected99);
  EXPECT_EQ(bitmap.ScanLine(199)[253], 0xFF);
  EXPECT_EQ(bitmap.ScanLine(50)[0], 0);
  // The data of row 199 close the file, so a full read leaves the position at its end.
  EXPECT_EQ(file.Position(), static_cast<std::int64_t>(data.size()));
  EXPECT_EQ(ui.HourGlassShown, 0);
}

// Two zero bytes are a picture with no row to draw: the bitmap still gets its 254 x 200 pixels,
// all 0, and the kind becomes 1. A file of no bytes is an error instead, as the next test shows.
TEST(DescribeTP4, FirstWordZeroGivesABlackPicture) {
  TempDir dir;
  CreateFile(dir / "BLACK.TP4", {0, 0});
  TMemoryStream file;
  TBitmap bitmap;
  int previewKind = 0;
  DescribeTP4(dir / "BLACK.TP4", file, bitmap, previewKind);
  EXPECT_EQ(previewKind, 1);
  EXPECT_EQ(bitmap.Width(), 254);
  EXPECT_EQ(bitmap.Height(), 200);
  EXPECT_TRUE(AllZero(bitmap));
}

// Rows are drawn one by one into a bitmap that already has its full size, so an error leaves the
// earlier rows in place. rowsDrawn counts them: a drawn row has a 5 in column 0, the others still
// 0.
TEST(DescribeTP4, FailuresKeepThePreviewKind) {
  std::vector<RunRow> rows(202, RunRow{{0, {5}}});
  struct Case {
    const char* name;
    Bytes data;
    std::string message;
    int rowsDrawn;
  };
  // The dropped byte belongs to row 199, so rows 0 to 198 are complete and rowsDrawn is 199.
  Bytes cut = TrackPicture(std::vector<RunRow>(200, RunRow{{0, {5}}}));
  cut.resize(cut.size() - 1);
  const Case cases[] = {
      {"empty file", {}, "Stream read error", 0},
      {"cut inside the last row", cut, "Stream read error", 199},
      {"more than 200 rows", TrackPicture(rows), "Scan line index out of range", 200},
  };
  for (const Case& c : cases) {
    TempDir dir;
    CreateFile(dir / "BAD.TP4", c.data);
    TMemoryStream file;
    TBitmap bitmap;
    int previewKind = 2;
    try {
      DescribeTP4(dir / "BAD.TP4", file, bitmap, previewKind);
      // Reached only if nothing was thrown. ADD_FAILURE records the failure and goes on, so the
      // checks after the catch still run.
      ADD_FAILURE() << c.name;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    EXPECT_EQ(previewKind, 2) << c.name;
    ASSERT_EQ(bitmap.Width(), 254) << c.name;
    ASSERT_EQ(bitmap.Height(), 200) << c.name;
    for (int r = 0; r < 200; ++r) EXPECT_EQ(bitmap.ScanLine(r)[0], r < c.rowsDrawn ? 5 : 0) << c.name << " row " << r;
  }
}

// The file is opened before the bitmap gets its size: without a file the bitmap stays empty, while
// the empty file of the test above already leads to 254 x 200 pixels.
TEST(DescribeTP4, MissingFile) {
  TempDir dir;
  TMemoryStream file;
  TBitmap bitmap;
  int previewKind = 2;
  const std::string path = dir / "NONE.TP4";
  ExpectError<EFOpenError>([&] { DescribeTP4(path, file, bitmap, previewKind); }, "Cannot open file " + path);
  EXPECT_EQ(previewKind, 2);
  EXPECT_TRUE(bitmap.Empty());
}

// ---- The object preview over decoded objects

TEST(DrawObjectPreview, StringTablesOffsets) {
  // The string tables follow a 16-byte header and the fixed data of the type. Type 0 has 450 bytes
  // of fixed data, so its tables start at 466; type 10 has 8, which gives 24.
  const std::int64_t expected[LastPreviewType + 1] = {466, 44, 42, 30, 28, 30, 30, 286, 24, 32, 24};
  for (int type = 0; type <= LastPreviewType; ++type) {
    EXPECT_EQ(StringTablesOffset(type), expected[type]) << type;
    EXPECT_EQ(StringTablesOffset(type), 16 + FixedDataSize(type)) << type;
  }
}

// Every case carries the same marked image, so only the bytes ahead of the directory differ. A
// walk that skips one byte too many or too few takes the image count from the wrong place.
TEST(DrawObjectPreview, FindsTheFirstImageOfEveryType) {
  using FixedBytes = std::vector<std::pair<std::size_t, std::uint8_t>>;
  auto make = [](std::uint8_t flags, Bytes optional = {}, FixedBytes fixed = {}) {
    ObjectBytes ob;
    ob.flags = flags;
    ob.optional = std::move(optional);
    ob.fixedBytes = std::move(fixed);
    return WithMarkedImage(ob);
  };
  // A leading 0xFF brings 96 bytes, while the 1 of the next case brings 3. Four blocks follow,
  // each behind its length: 2 bytes; 300 bytes, where 0xFF announces the 16-bit length 0x012C;
  // none; and 1 byte. That makes 97 + 3 + 303 + 1 + 2 = 406.
  Bytes type0Optional = {0xFF};
  type0Optional.resize(97, 0x66);
  Append(type0Optional, {2, 0xFF, 0xFF, 0xFF, 0x2C, 0x01});
  type0Optional.resize(type0Optional.size() + 300, 0xFF);
  Append(type0Optional, {0, 1, 0xFF});
  // Bit 2 of fixed byte 7 puts 1038 bytes ahead of the list. Its entries have 9 bytes and the word
  // 0xFFFF ends it, so an entry that starts with 0xFFFE is still data. With the 16-byte group
  // entry the sum is 16 + 1038 + 9 + 9 + 2 = 1074.
  Bytes type2Optional(1038, 0xFF);
  Append(type2Optional, {0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  Append(type2Optional, {0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF});
  // Two records of 16 bytes and the closing 0xFF make 33 bytes; this type has no group entry.
  Bytes type7Optional(16, 0x01);
  Append(type7Optional, Bytes(16, 0x02));
  type7Optional.push_back(0xFF);
  struct Case {
    const char* name;
    ObjectBytes object;
    std::size_t between;  // bytes between the string tables and the image count
  };
  // The flag cases come in pairs, 0x80 against 0x7F and 0x04 against 0xFB, so testing any other
  // bit fails one of them. In 0x25 the low four bits give type 5, and the bits above must not
  // change the walk.
  const Case cases[] = {
      {"type 0, 96 bytes and four blocks", make(0, type0Optional), 406},
      {"type 0, count 1", make(0, {1, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), 8},
      {"type 1 with bit 7", make(1, {0x01, 0x00, 0xFF}, {{7, 0x80}}), 16 + 3},
      {"type 1 without bit 7", make(1, {}, {{7, 0x7F}}), 16},
      {"type 2 with bit 2", make(2, type2Optional, {{7, 0x04}}), 1074},
      {"type 2 without bit 2", make(2, {0xFF, 0xFF}, {{7, 0xFB}}), 16 + 2},
      {"type 3", make(3), 16},
      {"type 4", make(4), 16},
      {"type 5", make(5), 0},
      {"type 5 with high bits", make(0x25), 0},
      {"type 6", make(6), 16},
      {"type 7 after 270 bytes of fixed data", make(7, type7Optional), 33},
      {"type 8", make(8), 0},
      {"type 9", make(9), 0},
  };
  for (const Case& c : cases) {
    const Bytes bytes = c.object.Build();
    // Check the fixture's own layout before trusting it.
    const std::size_t groupAndOptional = (c.object.HasGroupEntry() ? 16 : 0) + c.object.optional.size();
    EXPECT_EQ(groupAndOptional, c.between) << c.name;
    TMemoryStream s(bytes);
    TBitmap bitmap;
    DrawObjectPreview(s, bitmap);
    ExpectMarkedImage(bitmap, c.name);
  }
}

// An object without a picture is not an error: the call returns normally and the bitmap is empty.
TEST(DrawObjectPreview, ObjectsWithoutAPicture) {
  struct Case {
    const char* name;
    ObjectBytes object;
    std::uint8_t flags;
  };
  ObjectBytes type10;
  type10.flags = 10;
  // Types above 10 are read as type 10: 8 bytes of fixed data and three tables.
  ObjectBytes type13;
  type13.flags = 10;
  type13.tables = {Table({{0, "A"}}), Table({{0, "B"}}), Table({{0, "C"}})};
  ObjectBytes type15;
  type15.flags = 10;
  type15.tables = {Table({}), Table({}), Table({})};
  // Read as its own type the fixed data would open a text that never ends.
  ObjectBytes type14 = type15;
  for (std::size_t i = 0; i < 8; ++i) type14.fixedBytes.push_back({i, 0x41});
  ObjectBytes noImages;
  noImages.flags = 5;
  ObjectBytes noImagesButData;
  noImagesButData.flags = 9;
  // Data without a directory entry: the image count of 0 decides, not the data size of 3.
  noImagesButData.imageData = {1, 2, 3};
  const Case cases[] = {{"type 10", type10, 10},
                        {"type 13", type13, 13},
                        {"type 15", type15, 0xFF},
                        {"type 14, fixed data without a NUL", type14, 14},
                        {"no images", noImages, 5},
                        {"no images, data", noImagesButData, 9}};
  for (const Case& c : cases) {
    Bytes bytes = c.object.Build();
    // The types above 10 were built with the layout of type 10, and only here does the first byte
    // get the type under test. Building them with that type from the start would leave the layout
    // to the fixture.
    bytes[0] = c.flags;
    TMemoryStream s(bytes);
    TBitmap bitmap;
    bitmap.SetWidth(0);
    EXPECT_NO_THROW(DrawObjectPreview(s, bitmap)) << c.name;
    EXPECT_TRUE(bitmap.Empty()) << c.name;
  }
}

TEST(DrawObjectPreview, DrawsTheFirstEntryOnly) {
  ObjectBytes ob;
  ob.flags = 5;
  ob.directory = {Entry(4, 2, 2, ImageRunRows), Entry(0, 1, 1, ImageRaw), Entry(0, 3, 3, ImageRaw)};
  // Four filler bytes push the run-row image to offset 4. Its row offsets are built without
  // knowing this, so they count from the start of the image and not from the start of the data.
  ob.imageData = {0x99, 0x99, 0x99, 0x99};
  Append(ob.imageData, RunRowImage({{{1, {3}}}, {{0, {4, 5}}}}));
  TMemoryStream s(ob.Build());
  TBitmap bitmap;
  DrawObjectPreview(s, bitmap);
  ASSERT_EQ(bitmap.Width(), 2);
  ASSERT_EQ(bitmap.Height(), 2);
  // Row 0 is a single run at column 1, so column 0 keeps its 0.
  EXPECT_EQ(RowOf(bitmap, 0), (Bytes{0, 3}));
  EXPECT_EQ(RowOf(bitmap, 1), (Bytes{4, 5}));
}

// Each kind of damage must surface as a read error. Except for the cut image, that has to happen
// before the bitmap gets any size.
TEST(DrawObjectPreview, DamagedObjectsFail) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  ObjectBytes nine;
  nine.flags = 5;
  nine.directory = std::vector<TSpriteEntry>(10, Entry(0, 1, 1, ImageRaw));
  Bytes nineOfTen = nine.Build();
  // Takes away the tenth entry while the count still says 10. The first entry is whole, so the
  // empty bitmap expected below means that the directory is read to its end before drawing starts.
  nineOfTen.resize(nineOfTen.size() - 16);
  ObjectBytes hugeCount;
  hugeCount.flags = 9;
  hugeCount.directory = {Entry(0, 1, 1, ImageRaw)};
  hugeCount.imageData = {1};
  // The one entry and its pixel are intact; the call must still fail, by running out of data on
  // the entries the count promises.
  hugeCount.count = 0xFFFFFFFF;
  // Header and fixed data of type 5, then a table that the data end in.
  Bytes tableWithoutEnd(30, 0);
  tableWithoutEnd[0] = 5;
  // Copied before the appends, since both variants start from the same 30 bytes, 16 of header and
  // 14 of fixed data. The first then gets two closed texts but no end byte, the second a text
  // without its NUL.
  Bytes textWithoutEnd = tableWithoutEnd;
  Append(tableWithoutEnd, {0x00, 'A', 0x00, 0x01, 0x00});
  Append(textWithoutEnd, {0x00, 'A', 'B'});
  ObjectBytes type1ListWithoutEnd;
  type1ListWithoutEnd.flags = 1;
  type1ListWithoutEnd.fixedBytes = {{7, 0x80}};
  Bytes type1Bytes = type1ListWithoutEnd.Build();
  // The last 8 bytes are the image count and the data size. With them gone, the list 1, 2, 3 is
  // the last thing in the object and meets no closing 0xFF. Types 2 and 7 are cut the same way
  // below.
  type1Bytes.resize(type1Bytes.size() - 8);
  type1Bytes.insert(type1Bytes.end(), {1, 2, 3});
  ObjectBytes type2ListWithoutEnd;
  type2ListWithoutEnd.flags = 2;
  Bytes type2Bytes = type2ListWithoutEnd.Build();
  type2Bytes.resize(type2Bytes.size() - 8);
  // One whole entry of 9 bytes, then only half of the two-byte end mark.
  type2Bytes.insert(type2Bytes.end(), {1, 0, 1, 2, 3, 4, 5, 6, 7, 0xFF});
  ObjectBytes type7ListWithoutEnd;
  type7ListWithoutEnd.flags = 7;
  Bytes type7Bytes = type7ListWithoutEnd.Build();
  type7Bytes.resize(type7Bytes.size() - 8);
  Append(type7Bytes, Bytes(16 * 3, 0x01));
  ObjectBytes type0Skipped;
  type0Skipped.flags = 0;
  type0Skipped.optional = {0, 0, 0, 0xFF, 0xFF, 0xFF};  // a 65535-byte block that is not there
  ObjectBytes cutImage;
  cutImage.flags = 8;
  cutImage.directory = {Entry(0, 2, 2, ImageRunRows)};
  // Two rows need four bytes of row offsets, and only three are there.
  cutImage.imageData = {0x04, 0x00, 0x00};
  const Case cases[] = {
      {"empty", {}},
      {"header only", Bytes(16, 0x05)},
      {"9 of 10 entries", nineOfTen},
      {"count of 2^32 - 1", hugeCount.Build()},
      {"table without end byte", tableWithoutEnd},
      {"text without end byte", textWithoutEnd},
      {"type 1 list without end", type1Bytes},
      {"type 2 list without end", type2Bytes},
      {"type 7 list without end", type7Bytes},
      {"type 0 block past the end", type0Skipped.Build()},
      {"image data cut short", cutImage.Build()},
  };
  for (const Case& c : cases) {
    TMemoryStream s(c.bytes);
    TBitmap bitmap;
    bitmap.SetWidth(0);
    ExpectError<EReadError>([&] { DrawObjectPreview(s, bitmap); }, "Stream read error");
    // In this case the walk succeeds and the failure comes while drawing, so nothing is claimed
    // about the bitmap.
    if (std::string(c.name) != "image data cut short") {
      EXPECT_TRUE(bitmap.Empty()) << c.name;
    }
  }
}

// ---- Object files

TEST(DescribeDAT, FailureRestoresTheCursorAndKeepsThePreviewKind) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // Short files are not decoded, so these need no chunk decoder.
  Bytes shortType5(21, 0x33);
  shortType5[0] = 0x05;
  const Case cases[] = {{"empty", {}}, {"type 5, 21 bytes", shortType5}};
  for (const Case& c : cases) {
    TempDir dir;
    CreateFile(dir / "BAD.DAT", c.bytes);
    RecordingUi ui;
    TMemoryStream file;
    TBitmap bitmap;
    // Stands for the picture of an earlier file, which the call must have cleared by the time it
    // fails.
    bitmap.SetSize(4, 4);
    int previewKind = 1;
    ExpectError<EReadError>([&] { DescribeDAT(dir / "BAD.DAT", file, bitmap, previewKind); }, "Stream read error");
    EXPECT_EQ(previewKind, 1) << c.name;
    EXPECT_TRUE(bitmap.Empty()) << c.name;
    // One change to the hourglass, and the default cursor is back although an exception ended the
    // call.
    EXPECT_EQ(ui.HourGlassShown, 1) << c.name;
    EXPECT_EQ(ui.cursor, crDefault) << c.name;
  }
}

// The old picture is cleared before the file is opened, so even a path without a file leaves the
// bitmap empty.
TEST(DescribeDAT, MissingFile) {
  TempDir dir;
  RecordingUi ui;
  TMemoryStream file;
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  int previewKind = 1;
  const std::string path = dir / "NONE.DAT";
  ExpectError<EFOpenError>([&] { DescribeDAT(path, file, bitmap, previewKind); }, "Cannot open file " + path);
  EXPECT_EQ(previewKind, 1);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(ui.cursor, crDefault);
}

// Track and object pictures have separate bitmaps but share one preview kind. The failed object
// call leaves the kind at 1, so it still matches the track picture, whose pixels are untouched.
TEST(DescribeDAT, AfterATrackPictureAFailureKeepsIt) {
  TempDir dir;
  CreateFile(dir / "TRACK.TP4", TrackPicture(std::vector<RunRow>(200, RunRow{{0, {9}}})));
  CreateFile(dir / "BAD.DAT", {0x01});
  TMemoryStream file;
  TBitmap track, object;
  int previewKind = 0;
  DescribeTP4(dir / "TRACK.TP4", file, track, previewKind);
  TMemoryStream file2;
  EXPECT_THROW(DescribeDAT(dir / "BAD.DAT", file2, object, previewKind), EReadError);
  EXPECT_EQ(previewKind, 1);
  EXPECT_EQ(track.ScanLine(0)[0], 9);
}

TEST(DescribeDAT, UnencodedObjectFile) {
  TempDir dir;
  ObjectBytes ob;
  ob.flags = 5;
  CreateFile(dir / "MARKED.DAT", ObjectFile(WithMarkedImage(ob).Build()));
  ObjectBytes scenario;
  scenario.flags = 10;
  CreateFile(dir / "SCENARIO.DAT", ObjectFile(scenario.Build()));
  ObjectBytes cut;
  cut.flags = 5;
  cut.directory = std::vector<TSpriteEntry>(10, Entry(0, 1, 1, ImageRaw));
  Bytes cutBytes = cut.Build();
  cutBytes.resize(cutBytes.size() - 16);
  CreateFile(dir / "CUT.DAT", ObjectFile(cutBytes));

  // One RecordingUi and one bitmap serve all three calls: the hourglass count adds up to 3, and
  // each call meets the picture the one before it left.
  RecordingUi ui;
  TBitmap bitmap;
  int previewKind = 1;
  TMemoryStream file;
  DescribeDAT(dir / "MARKED.DAT", file, bitmap, previewKind);
  EXPECT_EQ(previewKind, 2);
  ExpectMarkedImage(bitmap, "marked");
  EXPECT_EQ(ui.cursor, crDefault);

  TMemoryStream file2;
  // A scenario object has no picture, yet the call succeeds with kind 2 and clears the marked
  // image.
  DescribeDAT(dir / "SCENARIO.DAT", file2, bitmap, previewKind);
  EXPECT_EQ(previewKind, 2);
  EXPECT_TRUE(bitmap.Empty());

  // Set back to 1, because from a kind of 2 it would not show whether the failing call had written
  // it.
  previewKind = 1;
  TMemoryStream file3;
  ExpectError<EReadError>([&] { DescribeDAT(dir / "CUT.DAT", file3, bitmap, previewKind); }, "Stream read error");
  EXPECT_EQ(previewKind, 1);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(ui.cursor, crDefault);
  EXPECT_EQ(ui.HourGlassShown, 3);
}

TEST(DescribeDAT, RealObjectFiles) {
  SKIP_WITHOUT_TEST_DATA("BALLN.DAT", "GAPATH01.DAT");
  struct Case {
    const char* file;
    std::int64_t decodedSize;
    int width, height;
    const char* sha256;
  };
  const Case cases[] = {
      {"BALLN.DAT", 25741, 112, 112, "29fc64442d7d225267f6ada5bc29e0ccf0866a015120de08a0ba88d0580811f4"},
      {"GAPATH01.DAT", 604509, 48, 23, "f91f2a57abf536bb7a877192e53e718b80104be1c64052958a15cf84bc710ca3"},
  };
  for (const Case& c : cases) {
    RecordingUi ui;
    TMemoryStream file;
    TBitmap bitmap;
    int previewKind = 1;
    DescribeDAT(TestData(c.file), file, bitmap, previewKind);
    EXPECT_EQ(previewKind, 2) << c.file;
    // After the call the stream holds the decoded object, so this is not the size of the file on
    // disk.
    EXPECT_EQ(file.Size(), c.decodedSize) << c.file;
    EXPECT_EQ(bitmap.Width(), c.width) << c.file;
    EXPECT_EQ(bitmap.Height(), c.height) << c.file;
    EXPECT_EQ(Sha256Hex(bitmap.Pixels()), c.sha256) << c.file;
    EXPECT_EQ(ui.cursor, crDefault) << c.file;
  }
}

TEST(DescribeDAT, RealObjectDirectories) {
  SKIP_WITHOUT_TEST_DATA("BALLN.DAT", "GAPATH01.DAT");
  struct Case {
    const char* file;
    int type;
    const char* name;
    const char* text;
    std::uint32_t count, dataSize;
    TSpriteEntry first;
  };
  const Case cases[] = {
      {"BALLN.DAT", 0, "BALLN   ", "Balloon Stall", 7, 24277, Entry(0, 112, 112, 1, 0, 0)},
      {"GAPATH01.DAT", 5, "GAPATH01", "Grey Tiled Footpath", 168, 601510, Entry(0, 48, 23, 5, -24, 4)},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    s.LoadFromFile(TestData(c.file));
    DecodeObjectChunk(s);
    const Bytes b = BytesOf(s);
    ASSERT_GE(b.size(), 16u);
    EXPECT_EQ(b[0] & 0x0F, c.type) << c.file;
    // The name field is eight characters filled up with spaces and has no NUL, hence the fixed
    // range.
    EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 12), c.name) << c.file;
    // The listed text opens the first string table.
    const auto tables = static_cast<std::size_t>(StringTablesOffset(c.type));
    // Strictly greater, so there is room for the leading byte, the text and its NUL before the
    // bytes are read as a C string.
    ASSERT_GT(b.size(), tables + 1 + std::string(c.text).size());
    EXPECT_EQ(b[tables], 0) << c.file;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[tables + 1])), c.text) << c.file;
    // The directory ends where the image data start; the data fill the rest of the object.
    const std::size_t directory = b.size() - c.dataSize - 16 * std::size_t{c.count};
    TMemoryStream d(b);
    d.SetPosition(static_cast<std::int64_t>(directory) - 8);
    EXPECT_EQ(ReadBufferU32(d), c.count) << c.file;
    EXPECT_EQ(ReadBufferU32(d), c.dataSize) << c.file;
    const TSpriteEntry e = ReadSpriteEntry(d);
    EXPECT_EQ(e.DataOffset, c.first.DataOffset) << c.file;
    EXPECT_EQ(e.ImageWidth, c.first.ImageWidth) << c.file;
    EXPECT_EQ(e.ImageHeight, c.first.ImageHeight) << c.file;
    EXPECT_EQ(e.XOffset, c.first.XOffset) << c.file;
    EXPECT_EQ(e.YOffset, c.first.YOffset) << c.file;
    EXPECT_EQ(e.ImageFlags, c.first.ImageFlags) << c.file;
  }
}
