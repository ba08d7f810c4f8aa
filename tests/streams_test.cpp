/*
 * Checks the in-memory stream, the bitmap and the text helpers that the decoders build on. The
 * stream tests separate two ways of running out of data: plain reads return less or fill up with
 * 0, while the ReadBuffer ones raise. They also hold growth to zero bytes, whatever the memory
 * held before. The bitmap tests cover row bounds and what a resize keeps, and the last ones cover
 * number formats and the cutting of paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "support.h"

// From position 1 only two of the four bytes asked for exist. The count returned is the sole sign
// of that, as the rest of the buffer keeps its old content.
TEST(MemoryStream, ShortReadKeepsTheRestOfTheBuffer) {
  TMemoryStream s(Bytes{1, 2, 3});
  s.SetPosition(1);
  std::uint8_t buf[4] = {9, 9, 9, 9};
  EXPECT_EQ(s.Read(buf, 4), 2);
  EXPECT_EQ(buf[0], 2);
  EXPECT_EQ(buf[1], 3);
  EXPECT_EQ(buf[2], 9);
  EXPECT_EQ(s.Position(), 3);
  // Outside the data, before or after it, nothing is read.
  s.SetPosition(10);
  EXPECT_EQ(s.Read(buf, 1), 0);
  s.SetPosition(-1);
  EXPECT_EQ(s.Read(buf, 1), 0);
}

TEST(MemoryStream, ReadBufferRaisesStreamReadError) {
  TMemoryStream s(Bytes{1, 2});
  std::uint8_t buf[3];
  try {
    s.ReadBuffer(buf, 3);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  s.SetPosition(0);
  EXPECT_NO_THROW(s.ReadBuffer(buf, 2));
}

// Writing one byte at position 2 of an empty stream makes it three long, and the skipped bytes
// become 0. WriteFill takes the value first and then the count, so (5, 2) appends two fives.
TEST(MemoryStream, WritePastTheEndGrowsWithZeros) {
  TMemoryStream s;
  s.SetPosition(2);
  const std::uint8_t b = 7;
  s.Write(&b, 1);
  EXPECT_EQ(BytesOf(s), (Bytes{0, 0, 7}));
  s.SetPosition(3);
  s.WriteFill(5, 2);
  EXPECT_EQ(BytesOf(s), (Bytes{0, 0, 7, 5, 5}));
}

TEST(MemoryStream, GrowingOverBytesOnceHeldGivesZeros) {
  // Shrinking keeps the room, with the old bytes in it; growing again must not show them.
  TMemoryStream s(Bytes{1, 2, 3, 4, 5, 6, 7, 8});
  s.SetSize(2);
  s.SetSize(5);
  EXPECT_EQ(BytesOf(s), (Bytes{1, 2, 0, 0, 0}));
  // The same must hold when a write does the growing: with size 1 and position 4, bytes 1 to 3 are
  // the gap and must not show the old 2, 3 and 4.
  s.SetSize(1);
  s.SetPosition(4);
  const std::uint8_t b = 9;
  s.Write(&b, 1);
  EXPECT_EQ(BytesOf(s), (Bytes{1, 0, 0, 0, 9}));
  s.SetSize(0);
  s.SetPosition(3);
  s.WriteFill(6, 2);
  EXPECT_EQ(BytesOf(s), (Bytes{0, 0, 0, 6, 6}));
}

TEST(MemoryStream, LoadFromFileFailsWithThePath) {
  TempDir dir;
  TMemoryStream s;
  const std::string missing = dir / "missing.td6";
  try {
    s.LoadFromFile(missing);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
  }
  // A folder is not a file.
  EXPECT_THROW(s.LoadFromFile(dir.Path().string()), EFOpenError);
  CreateFile(dir / "a.bin", {1, 2, 3});
  s.LoadFromFile(dir / "a.bin");
  EXPECT_EQ(BytesOf(s), (Bytes{1, 2, 3}));
  // Loading leaves the position at the start, so a caller can read at once.
  EXPECT_EQ(s.Position(), 0);
}

// The second ReadU16 finds only 0xFF, which becomes the low byte with 0 above it. ReadBufferU16
// raises at the same place, for callers that must notice a short file.
TEST(MemoryStream, LittleEndianFieldsPastTheEndReadAsZero) {
  TMemoryStream s(Bytes{0x34, 0x12, 0xFF});
  EXPECT_EQ(ReadU16(s), 0x1234);
  EXPECT_EQ(ReadU16(s), 0x00FF);
  EXPECT_EQ(ReadU32(s), 0u);
  s.SetPosition(2);
  EXPECT_THROW(ReadBufferU16(s), EReadError);
}

TEST(MemoryStream, FieldsAtAnOffsetOutsideTheDataReadAsZero) {
  TMemoryStream s(Bytes{0x34, 0x12, 0xFF, 0x80, 0x01});
  struct Case {
    std::int64_t offset;
    std::uint8_t u8;
    std::uint16_t u16;
    std::int32_t s32;
  };
  // At offset 1 the bytes 12 FF 80 01 give 0x0180FF12. The offset 1 << 40 has only zeros in its
  // low 32 bits, so cutting it to 32 bits would wrongly read the 0x34 at the start.
  const Case cases[] = {
      {0, 0x34, 0x1234, static_cast<std::int32_t>(0x80FF1234u)},
      {1, 0x12, 0xFF12, 0x0180FF12},
      {4, 0x01, 0x0001, 0x00000001},  // the field runs past the end: the rest is 0
      {5, 0, 0, 0},
      {-1, 0, 0, 0},
      {std::int64_t{1} << 40, 0, 0, 0},
      {INT64_MIN, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadU8At(s, c.offset), c.u8) << c.offset;
    EXPECT_EQ(ReadU16At(s, c.offset), c.u16) << c.offset;
    EXPECT_EQ(ReadS32At(s, c.offset), c.s32) << c.offset;
  }
  // The position is left after what was read, as with the plain reads.
  ReadU16At(s, 1);
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(ReadU8(s), 0x80);
}

// Valid rows run from 0 to the height less one. A negative width counts as 0, while a size of
// about a thousand million pixels raises instead.
TEST(Bitmap, RowsOutsideTheHeightRaise) {
  TBitmap b;
  b.SetSize(3, 2);
  EXPECT_NO_THROW(b.ScanLine(1));
  try {
    b.ScanLine(2);
    FAIL();
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_STREQ(e.what(), "Scan line index out of range");
  }
  EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);
  b.SetSize(-5, 4);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_TRUE(b.Empty());
  EXPECT_THROW(b.SetSize(32767, 32767), EOutOfResources);
}

// A resize keeps the pixels inside both sizes; the others, and those cut off by an
// earlier resize, are 0.
TEST(Bitmap, ResizeKeepsThePixelsInsideBothSizes) {
  struct Case {
    const char* name;
    int width, height;                          // filled with a pattern first
    std::vector<std::pair<int, int>> resizes;   // width and height, set one by one
  };
  const Case cases[] = {
      {"shrink both", 5, 4, {{3, 2}}},
      {"shrink the width", 5, 4, {{2, 4}}},
      {"shrink the height", 5, 4, {{5, 1}}},
      {"grow both", 3, 2, {{6, 5}}},
      {"grow the width, shrink the height", 3, 4, {{7, 2}}},
      {"shrink the width, grow the height", 6, 3, {{2, 6}}},
      {"shrink, then grow back", 5, 4, {{2, 3}, {5, 4}}},
      {"to no width, then back", 4, 3, {{0, 3}, {4, 3}}},
  };
  // No pixel of the pattern is 0 and, at these widths, no two are alike, so a lost or moved pixel
  // cannot pass for a kept or cleared one. At x 2, y 1 it is 16 + 2 + 1 = 19.
  auto pattern = [](int x, int y) { return static_cast<std::uint8_t>(16 * y + x + 1); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap b;
    b.SetSize(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) b.ScanLine(y)[x] = pattern(x, y);
    int keptW = c.width, keptH = c.height;
    for (const auto& [w, h] : c.resizes) {
      // SetSize is used only when both sides change, so the cases also exercise SetWidth and
      // SetHeight alone.
      if (w != b.Width() && h != b.Height())
        b.SetSize(w, h);
      else if (w != b.Width())
        b.SetWidth(w);
      else
        b.SetHeight(h);
      // What survives is the smallest size met on the way. Going from 5 x 4 to 2 x 3 and back
      // keeps 2 x 3, and the regained area must be 0.
      keptW = std::min(keptW, w);
      keptH = std::min(keptH, h);
    }
    const auto& [w, h] = c.resizes.back();
    ASSERT_EQ(b.Width(), w);
    ASSERT_EQ(b.Height(), h);
    // Rows are stored without padding, so the pixel count is exactly width times height.
    ASSERT_EQ(b.Pixels().size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(b.ScanLine(y)[x], x < keptW && y < keptH ? pattern(x, y) : 0) << x << "," << y;
  }
}

TEST(SysUtils, Formats) {
  EXPECT_EQ(IntToHex(0x5B, 2), "5B");
  EXPECT_EQ(IntToHex(7, 2), "07");
  EXPECT_EQ(FloatToStrFixed(6.5, 6, 2), "6.50");
  EXPECT_EQ(FloatToStrFixed(6.56, 6, 0), "7");
  DecimalSeparator = ',';
  EXPECT_EQ(FloatToStrFixed(0.0, 7, 2), "0,00");
  // The separator is a global, so it must be set back or later formatting in this process would
  // write commas.
  DecimalSeparator = '.';
  EXPECT_EQ(UpperCase("park.td4"), "PARK.TD4");
  EXPECT_EQ(ExtractFileExt("/a.b/c.Td4"), ".Td4");
  // A dot in a folder's name does not start an extension.
  EXPECT_EQ(ExtractFileExt("/a.b/noext"), "");
}

// A name is cut only at the separators of the system the program runs on.
TEST(SysUtils, ExtractFileNameCutsAtThePlatformsSeparators) {
  struct TCase {
    const char* Path;
    const char* Name;
  };
  // A path that ends in a separator has an empty name. On Windows the backslash, the slash and the
  // colon all cut; elsewhere only the slash does, and the other two belong to the name.
  const TCase cases[] = {
      {"plain.td6", "plain.td6"},
      {"/tracks/", ""},
#ifdef _WIN32
      {"C:\\x\\My park.sc6", "My park.sc6"},
      {"C:\\x/mixed.sc6", "mixed.sc6"},
      {"C:park.sc6", "park.sc6"},
#else
      {"/home/me/Wood: v2.td6", "Wood: v2.td6"},
      {"/home/me/back\\slash.td6", "back\\slash.td6"},
      {"/home/me/C:park.sc6", "C:park.sc6"},
      {"C:\\x\\My park.sc6", "C:\\x\\My park.sc6"},
#endif
  };
  for (const TCase& c : cases) EXPECT_EQ(ExtractFileName(c.Path), c.Name) << c.Path;
#ifndef _WIN32
  EXPECT_EQ(ExtractFileExt("/x/a.td6\\b"), ".td6\\b") << "the extension of the whole name";
#endif
}
