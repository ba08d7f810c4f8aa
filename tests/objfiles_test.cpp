/*
 * Feeds object images, mostly built in memory, to ReadStringTables and TDATObject::ReadObject,
 * then compares the object's public fields and the final stream position with expected values. A
 * typical test fills an ObjectBytes, turns it into bytes with Build, passes them through ReadAll
 * and checks that reading stopped exactly where the object ends. Directory entries carry their own
 * index as data offset, so the list of kept offsets shows which entries a rule picked and in what
 * order. Most tests use a fresh TDATObject; those about leftover state reuse one on purpose,
 * because a read leaves alone whatever it has no data for. The two tests on real files are skipped
 * when the files are absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "decoding/objfiles.h"
#include "decoding/palettes.h"
#include "decoding/rle.h"
#include "object_fixtures.h"
#include "support.h"

namespace {
// Takes exactly eight characters, so padding spaces stay in the result and expected names need
// them too, as in "BALLN   ".
std::string Name(const TDATObject& o) { return std::string(o.FHeader.ObjectName, 8); }
// Any slot of the first table would do after a successful read, since the reader gives all 16
// slots the same text.
const std::string& ListedText(const TDATObject& o) { return o.FStrings[0][1].SlotText; }

// Directory entries that draw nothing and are told apart by their data offset.
std::vector<TSpriteEntry> NumberedEntries(int n) {
  // Each entry is 1 x 1 with flags 0, and its index goes into both DataOffset and XOffset. The
  // index survives the reader's copying and reordering, which lets KeptOffsets recover the
  // original positions.
  std::vector<TSpriteEntry> entries;
  for (int i = 0; i < n; ++i) entries.push_back(Entry(i, 1, 1, 0, static_cast<std::int16_t>(i), 0));
  return entries;
}

// Stops at FImageCount because entries behind it may still hold values from an earlier read.
std::vector<std::int32_t> KeptOffsets(const TDATObject& o) {
  std::vector<std::int32_t> ids;
  for (int k = 0; k < o.FImageCount; ++k) ids.push_back(o.FEntries[static_cast<std::size_t>(k)].DataOffset);
  return ids;
}

// Both ends are included: Range(4, 7) gives 4, 5, 6, 7.
std::vector<std::int32_t> Range(int from, int to) {
  std::vector<std::int32_t> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// Takes the first list by value, so the caller's list is not changed by the append.
std::vector<std::int32_t> Concat(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// FPixels is one flat array with a fixed MaxImageWidth x MaxImageHeight store per image, whatever
// size the image has. Nothing checks the indexes: a column equal to MaxImageWidth would silently
// read the next row's first pixel.
std::uint8_t Pixel(const TDATObject& o, int image, int row, int column) {
  return o.FPixels[(static_cast<std::size_t>(image) * TDATObject::MaxImageHeight + static_cast<std::size_t>(row)) *
                       TDATObject::MaxImageWidth +
                   static_cast<std::size_t>(column)];
}

// Where a read stopped and how long the stream is; equal values mean the object was consumed to
// its last byte and no further.
struct ReadResult {
  std::int64_t position;
  std::int64_t size;
};

// The stream ends with this call, so later checks see only what the object itself holds. An
// exception from ReadObject passes through, which is why tests that expect failure and then look
// at the stream create their own.
ReadResult ReadAll(TDATObject& o, const Bytes& bytes) {
  TMemoryStream s(bytes);
  o.ReadObject(s, 0);
  return {s.Position(), s.Size()};
}

// The chunk is decoded inside the stream, after which BytesOf returns the plain header and data
// that ReadObject expects.
Bytes DecodedObjectFile(const std::string& name) {
  TMemoryStream s;
  s.LoadFromFile(TestData(name));
  DecodeObjectChunk(s);
  return BytesOf(s);
}
}  // namespace

// ---- String tables

TEST(ReadStringTables, TableCases) {
  struct Case {
    const char* name;
    Bytes table;
    std::string text;  // every slot's text
  };
  // The last case has 0xFF inside a text: that byte ends the table only where a language byte is
  // expected. Likewise 254 is an ordinary language to be passed over, not an end mark.
  const Case cases[] = {
      {"only another language", Table({{1, "Ballon"}}), ""},
      {"end byte alone", Table({}), ""},
      {"later text of the same language wins", Table({{0, "First"}, {2, "Zweite"}, {0, "Second"}}), "Second"},
      {"empty language-0 text", Table({{0, ""}}), ""},
      {"language 254", Table({{254, "x"}, {0, "Kept"}}), "Kept"},
      {"bytes kept as they are", Table({{0, "\x01\x7F\x80\xFE\xFF"}}), "\x01\x7F\x80\xFE\xFF"},
  };
  for (const Case& c : cases) {
    Bytes bytes = c.table;
    // A byte behind the table shows overreading: the position must equal the table's size, one
    // short of the stream's end.
    bytes.push_back(0x99);
    TMemoryStream s(bytes);
    TStringTables tables;
    // Stale values in every slot prove that the reader overwrites number and text even when the
    // table has no text for language 0. The second table must keep them, since only one table is
    // requested.
    for (auto& t : tables)
      for (auto& slot : t) slot = {99, "old"};
    ReadStringTables(s, 1, tables);
    for (std::size_t slot = 0; slot < 16; ++slot) {
      EXPECT_EQ(tables[0][slot].SlotNumber, slot) << c.name;
      EXPECT_EQ(tables[0][slot].SlotText, c.text) << c.name << " slot " << slot;
    }
    EXPECT_EQ(tables[1][0].SlotText, "old") << c.name;
    EXPECT_EQ(s.Position(), static_cast<std::int64_t>(c.table.size())) << c.name;
  }
}

// The middle table has no entries, yet it must still clear the old text in its slots and take up
// its end byte, or the third table would be read from the wrong place.
TEST(ReadStringTables, ConsecutiveTables) {
  Bytes bytes = Table({{0, "One"}});
  Append(bytes, Table({}));
  Append(bytes, Table({{0, "Three"}}));
  TMemoryStream s(bytes);
  TStringTables tables;
  tables[1][5].SlotText = "old";
  ReadStringTables(s, 3, tables);
  EXPECT_EQ(tables[0][1].SlotText, "One");
  EXPECT_EQ(tables[1][5].SlotText, "");
  EXPECT_EQ(tables[2][15].SlotText, "Three");
  EXPECT_EQ(s.Position(), static_cast<std::int64_t>(bytes.size()));
}

// A count of zero or less must leave both the stream and the tables untouched; INT32_MIN covers a
// loop that would count down or wrap.
TEST(ReadStringTables, NoCountReadsNothing) {
  for (std::int32_t count : {0, -1, INT32_MIN}) {
    TMemoryStream s(Table({{0, "Text"}}));
    TStringTables tables;
    tables[0][3] = {42, "old"};
    ReadStringTables(s, count, tables);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(tables[0][3].SlotNumber, 42);
    EXPECT_EQ(tables[0][3].SlotText, "old");
  }
}

// The five texts are "A" to "E". The third table must still say "C", so the later two may not
// overwrite it, but their bytes must be consumed for the position to reach the end.
TEST(ReadStringTables, MoreTablesThanKeptAreStillRead) {
  Bytes bytes;
  for (int t = 0; t < 5; ++t) Append(bytes, Table({{0, std::string(1, static_cast<char>('A' + t))}}));
  TMemoryStream s(bytes);
  TStringTables tables;
  ReadStringTables(s, 5, tables);
  EXPECT_EQ(tables[2][0].SlotText, "C");
  EXPECT_EQ(s.Position(), static_cast<std::int64_t>(bytes.size()));
}

// The cuts fall before the language byte, before the text, inside the text, and twice where the
// next language or end byte should be. In each case the available bytes are consumed before the
// error is raised.
TEST(ReadStringTables, TruncatedTablesFail) {
  const Bytes cases[] = {{}, {0x00}, {0x00, 'A', 'B'}, {0x00, 'A', 0x00}, {0x01, 0x00}};
  for (const Bytes& bytes : cases) {
    TMemoryStream s(bytes);
    TStringTables tables;
    ExpectError<EReadError>([&] { ReadStringTables(s, 1, tables); }, "Stream read error");
    EXPECT_EQ(s.Position(), static_cast<std::int64_t>(bytes.size()));
  }
}

// With every code zero, only texts stored under language 0 are picked, which the table cases above
// rely on.
TEST(LanguageCodes, AllZero) {
  for (std::uint8_t code : LanguageCodes) EXPECT_EQ(code, 0);
}

// ---- Creation

TEST(TDATObject, CreatesItsBitmapsWithOneSharedObjectPalette) {
  // Created before the object so that any message shown during construction would be recorded.
  RecordingUi ui;
  TDATObject o;
  EXPECT_TRUE(ui.Messages.empty());
  ASSERT_TRUE(o.FPaletteHandle);
  EXPECT_EQ(*o.FPaletteHandle, ObjectImagePalette);
  for (const auto* b : {&o.FBitmap1, &o.FBitmap2, &o.FBitmap3}) {
    ASSERT_TRUE(*b);
    EXPECT_EQ((*b)->Width(), 1);
    EXPECT_EQ((*b)->Height(), 1);
    // Compares pointers, not contents: the three bitmaps must share the object's own palette
    // handle rather than hold equal copies.
    EXPECT_EQ((*b)->Palette().get(), o.FPaletteHandle.get());
  }
  ASSERT_TRUE(o.FExtraData);
  EXPECT_EQ(o.FExtraData->Size(), 0);
  EXPECT_EQ(o.FImageCount, 0);
}

// ---- The header, the fixed and optional data, the tables and the group entry of each type

TEST(ReadObject, HeaderKeepsOnlyTheTypeBits) {
  ObjectBytes ob;
  // 0xA5 & 0x0F is 5, and the header itself must be stored with the high bits removed, not just
  // FObjectType.
  ob.flags = 0xA5;
  ob.name = "GAPATH01";
  TDATObject o;
  ReadAll(o, ob.Build());
  EXPECT_EQ(o.FObjectType, 5);
  EXPECT_EQ(o.FHeader.ObjectFlags, 5);
  EXPECT_EQ(Name(o), "GAPATH01");
  // The first filler byte after the flags and the last byte of the 16-byte header together show
  // that the fields around the name are lined up.
  EXPECT_EQ(o.FHeader.Unused1[0], 0x11);
  EXPECT_EQ(o.FHeader.Unused2[3], 0x77);
}

// Runs one object per type through the whole read. A wrong fixed size, table count or group flag
// would shift everything behind it, so the text and the end position check the row as well as the
// fields do.
TEST(ReadObject, PerTypeTable) {
  struct Case {
    int type;
    std::size_t fixed;
    int tables;
    bool group, images;
  };
  const Case cases[] = {{0, 450, 3, false, true}, {1, 28, 1, true, true},   {2, 26, 1, true, true},
                        {3, 14, 1, true, true},   {4, 12, 1, true, true},   {5, 14, 1, false, true},
                        {6, 14, 1, true, true},   {7, 270, 1, false, true}, {8, 8, 1, false, true},
                        {9, 16, 1, false, true},  {10, 8, 3, false, false}, {11, 0, 1, true, false},
                        {15, 0, 1, true, false}};
  for (const Case& c : cases) {
    ObjectBytes ob;
    ob.flags = static_cast<std::uint8_t>(c.type);
    ob.name = "TYPE" + std::to_string(c.type);
    // Types 0, 2 and 7 have optional data even when it is empty: a 0xFFFF terminator, a single
    // 0xFF, or a zero count followed by four zero block lengths.
    if (c.type == 2) ob.optional = {0xFF, 0xFF};
    if (c.type == 7) ob.optional = {0xFF};
    if (c.type == 0) ob.optional = {0, 0, 0, 0, 0};
    // The fill differs by type, for example 0x34 for type 4, so a match shows that the group entry
    // was read from its proper place.
    ob.group = Bytes(16, static_cast<std::uint8_t>(0x30 + c.type));
    ob.directory = NumberedEntries(16);
    ob.imageData = Bytes(64, 0);
    const Bytes bytes = ob.Build();
    TDATObject o;
    const ReadResult r = ReadAll(o, bytes);
    EXPECT_EQ(o.FFixedData.size(), c.fixed) << c.type;
    EXPECT_EQ(o.FTableCount, c.tables) << c.type;
    EXPECT_EQ(o.FHasGroupEntry, c.group) << c.type;
    EXPECT_EQ(o.FHasImages, c.images) << c.type;
    EXPECT_EQ(ListedText(o), ob.name) << c.type;
    if (c.group) {
      EXPECT_EQ(o.FGroupEntry[0], 0x30 + c.type) << c.type;
    }
    EXPECT_EQ(r.position, r.size) << c.type;
  }
}

// Checks the first and the last of the 12 bytes, so a shift by one at either end is noticed.
TEST(ReadObject, FixedDataAsRead) {
  ObjectBytes ob;
  ob.flags = 4;
  ob.fixedBytes = {{0, 0xA0}, {11, 0xAB}};
  ob.directory = NumberedEntries(8);
  // Room for four 16-byte entries behind the directory: type 4 reads that far before it rereads
  // its second row.
  ob.imageData = Bytes(64, 0);
  TDATObject o;
  ReadAll(o, ob.Build());
  ASSERT_EQ(o.FFixedData.size(), 12u);
  EXPECT_EQ(o.FFixedData[0], 0xA0);
  EXPECT_EQ(o.FFixedData[11], 0xAB);
}

// FExtraData must equal the optional bytes exactly, counts, lengths and terminators included, for
// every form the data can take.
TEST(ReadObject, OptionalData) {
  auto type0 = [](Bytes data) {
    ObjectBytes ob;
    ob.optional = std::move(data);
    return ob;
  };
  // A count byte of 0xFF stands for 96 bytes, not 255 triples: 1 + 96 gives the 97 bytes here.
  // Four zero lengths follow for the empty blocks.
  Bytes ninetySix = {0xFF};
  ninetySix.resize(97, 0x5A);
  Append(ninetySix, {0, 0, 0, 0});
  // Count 0, an empty first block, then a length byte of 0xFF, which announces a 16-bit length:
  // 0x2C, 0x01 is 300. The third block has two bytes and the fourth is empty, so a misread length
  // would derail both.
  Bytes longBlock = {0, 0, 0xFF, 0x2C, 0x01};
  longBlock.resize(5 + 300, 0x42);
  Append(longBlock, {2, 7, 7, 0});

  ObjectBytes type1With;
  type1With.flags = 1;
  // Bit 0x80 of byte 7 tells the reader that optional data is present; it then runs up to and
  // including the first 0xFF, and 0xFE does not end it.
  type1With.fixedBytes = {{7, 0x80}};
  type1With.optional = {0x01, 0x02, 0xFE, 0xFF};
  ObjectBytes type1Without;
  type1Without.flags = 1;
  type1Without.fixedBytes = {{7, 0x7D}};  // every bit but 0x80 and the layout's 0x02
  ObjectBytes type2Bare;
  type2Bare.flags = 2;
  type2Bare.optional = {0xFF, 0xFF};
  ObjectBytes type2Block;
  type2Block.flags = 2;
  // Bit 0x04 of byte 7 announces a block of 1038 bytes ahead of the records.
  type2Block.fixedBytes = {{7, 0x04}};
  type2Block.optional = Bytes(1038, 0x61);
  // Two records of nine bytes each, a 16-bit value and seven more bytes, then the 0xFFFF
  // terminator. The second record starts with 0xFF, 0x7F, so a test of the low byte alone would
  // stop too early.
  Append(type2Block.optional, {0x01, 0x00, 1, 2, 3, 4, 5, 6, 7, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6, 7, 0xFF, 0xFF});
  ObjectBytes type7Bare;
  type7Bare.flags = 7;
  type7Bare.optional = {0xFF};
  ObjectBytes type7Record;
  type7Record.flags = 7;
  // One record of 16 bytes; the 0xFF terminator is looked for only where the next record would
  // begin.
  type7Record.optional = Bytes(16, 0x10);
  type7Record.optional.push_back(0xFF);

  struct Case {
    const char* name;
    ObjectBytes object;
  };
  const Case cases[] = {
      {"type 0, count 0xFF means 96 bytes", type0(ninetySix)},
      {"type 0, count 0", type0({0, 0, 0, 0, 0})},
      {"type 0, count 2", type0({2, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0})},
      {"type 0, 16-bit block length", type0(longBlock)},
      {"type 1 with bit 0x80", type1With},
      {"type 1 without bit 0x80", type1Without},
      {"type 2, terminator alone", type2Bare},
      {"type 2, block and two records", type2Block},
      {"type 7, terminator alone", type7Bare},
      {"type 7, one record", type7Record},
  };
  for (const Case& c : cases) {
    ObjectBytes ob = c.object;
    // Four entries are as many as any of these cases keeps. Bit 0x02 is left out of the type 1
    // flags because it would select layout 1, which keeps eight.
    ob.directory = NumberedEntries(4);
    ob.imageData = {0x3C};
    TDATObject o;
    const ReadResult r = ReadAll(o, ob.Build());
    EXPECT_EQ(BytesOf(*o.FExtraData), ob.optional) << c.name;
    // The image count follows right after the optional data.
    EXPECT_EQ(o.FImageDataSize, 1) << c.name;
    EXPECT_EQ(r.position, r.size) << c.name;
  }
}

// Each case ends the stream at a different point of the optional data, which must give the
// stream's read error rather than a short result or an endless search for a terminator.
TEST(ReadObject, OptionalDataCutShortFails) {
  struct Case {
    const char* name;
    int type;
    std::vector<std::pair<std::size_t, std::uint8_t>> fixed;
    Bytes optional;
  };
  const Case cases[] = {
      {"type 0 count", 0, {}, {}},
      {"type 0 triples", 0, {}, {2, 1, 2, 3}},
      {"type 0 block", 0, {}, {0, 3, 1}},
      {"type 0 long length", 0, {}, {0, 0xFF, 0x01}},
      {"type 1 without 0xFF", 1, {{7, 0x80}}, {1, 2, 3}},
      {"type 2 block", 2, {{7, 0x04}}, Bytes(1000, 0)},
      {"type 2 record", 2, {}, {1, 0, 1, 2}},
      {"type 2 half terminator", 2, {}, {0xFF}},
      {"type 7 record", 7, {}, {0, 1, 2}},
      {"type 7 without terminator", 7, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBytes ob;
    ob.flags = static_cast<std::uint8_t>(c.type);
    ob.fixedBytes = c.fixed;
    Bytes bytes = ob.Build();
    // Cut right after the group entry or tables, then add the partial optional data.
    const std::size_t imageSection = 8;
    // With no directory and no image data, the image section is just the count and the size, four
    // bytes each.
    bytes.resize(bytes.size() - imageSection);
    Append(bytes, c.optional);
    TMemoryStream s(bytes);
    TDATObject o;
    ExpectError<EReadError>([&] { o.ReadObject(s, 0); }, "Stream read error");
    EXPECT_LE(s.Position(), s.Size()) << c.name;
  }
}

TEST(ReadObject, ObjectsWithoutImageSection) {
  // Type 10: fixed data and three tables; 11 to 15: one table and the group entry.
  for (int type : {10, 11, 12, 13, 14, 15}) {
    ObjectBytes ob;
    ob.flags = static_cast<std::uint8_t>(type);
    ob.name = "NOIMG" + std::to_string(type);
    Bytes bytes = ob.Build();
    const std::int64_t end = static_cast<std::int64_t>(bytes.size());
    // If the reader wrongly looked for an image section it would find these bytes, so the position
    // would move past the end and the size would not be 0.
    Append(bytes, Bytes(8, 0xEE));
    TMemoryStream s(bytes);
    TDATObject o;
    o.ReadObject(s, 0);
    EXPECT_EQ(s.Position(), end) << type;
    EXPECT_EQ(ListedText(o), ob.name) << type;
    EXPECT_EQ(o.FImageCount, 0) << type;
    EXPECT_EQ(o.FImageDataSize, 0) << type;
    EXPECT_EQ(o.FDirectoryStart, 0) << type;
  }
}

// The 16-byte header plus 270 bytes put the first table at byte 286; a different fixed size would
// start the text in the wrong place.
TEST(ReadObject, Type7TablesFollow270BytesOfFixedData) {
  ObjectBytes ob;
  ob.flags = 7;
  ob.name = "SCENERY7";
  ob.optional = {0xFF};
  ob.directory = NumberedEntries(2);
  const Bytes bytes = ob.Build();
  ASSERT_EQ(bytes[286], 0);  // the table's language byte
  ASSERT_EQ(bytes[287], 'S');
  TDATObject o;
  const ReadResult r = ReadAll(o, bytes);
  EXPECT_EQ(ListedText(o), "SCENERY7");
  EXPECT_EQ(r.position, r.size);
}

// Header 16 plus fixed data 8 puts the language byte at 24 and the text at 25. The third table is
// checked too, because this type has three.
TEST(ReadObject, Type10TablesFollow8BytesOfFixedData) {
  ObjectBytes ob;
  ob.flags = 10;
  ob.tables = {Table({{0, "Scenario text"}}), Table({{0, "Two"}}), Table({{0, "Three"}})};
  const Bytes bytes = ob.Build();
  ASSERT_EQ(bytes[25], 'S');
  TDATObject o;
  ReadAll(o, bytes);
  EXPECT_EQ(ListedText(o), "Scenario text");
  EXPECT_EQ(o.FStrings[2][0].SlotText, "Three");
}

// ---- Kept images

TEST(ReadObject, TypesThatKeepNoImageStillEndAfterTheImageData) {
  for (int type : {0, 2, 5, 8}) {
    ObjectBytes ob;
    ob.flags = static_cast<std::uint8_t>(type);
    if (type == 0) ob.optional = {0, 0, 0, 0, 0};
    if (type == 2) ob.optional = {0xFF, 0xFF};
    // The two pictures use bytes 0 to 7 of the ten, so the end has to come from the declared size
    // and not from the last picture.
    ob.directory = {Entry(0, 2, 2, ImageRaw), Entry(4, 2, 2, ImageRaw)};
    ob.imageData = Bytes(10, 0x0A);
    TDATObject o;
    const ReadResult r = ReadAll(o, ob.Build());
    EXPECT_EQ(o.FImageCount, 0) << type;
    EXPECT_EQ(r.position, r.size) << type;
    EXPECT_EQ(o.FBitmap1->Width(), 1) << type;  // nothing decoded
  }
}

// With a count of 0 the directory is empty, so its start is also the start of the five data bytes.
// The three bytes appended behind them must not be consumed.
TEST(ReadObject, DirectoryStartAndEnd) {
  ObjectBytes ob;
  ob.flags = 9;
  ob.imageData = Bytes(5, 0);
  Bytes bytes = ob.Build();
  const std::int64_t end = static_cast<std::int64_t>(bytes.size());
  Append(bytes, Bytes(3, 0xEE));
  TMemoryStream s(bytes);
  TDATObject o;
  o.ReadObject(s, 0);
  EXPECT_EQ(o.FImageCount, 0);
  EXPECT_EQ(o.FDirectoryStart, end - 5);
  EXPECT_EQ(s.Position(), end);
}

TEST(ReadObject, Type9KeepsTheWholeDirectoryAndItsPixels) {
  ObjectBytes ob;
  ob.flags = 9;
  ob.directory = {Entry(0, 3, 2, ImageRaw), Entry(6, 2, 1, ImageRunRows), Entry(0, 1, 1, 0)};
  ob.imageData = {1, 2, 3, 4, 5, 6};
  // Becomes 02 00, the offset of the only row, then 81 01 09: last run, one pixel, column 1,
  // colour 9. It begins at byte 6, right after the raw picture, which is the second entry's data
  // offset.
  Append(ob.imageData, RunRowImage({{{1, {9}}}}));
  TDATObject o;
  const ReadResult r = ReadAll(o, ob.Build());
  ASSERT_EQ(o.FImageCount, 3);
  EXPECT_EQ(o.FEntries[1].ImageFlags, ImageRunRows);
  EXPECT_EQ(Pixel(o, 0, 0, 0), 1);
  EXPECT_EQ(Pixel(o, 0, 0, 2), 3);
  EXPECT_EQ(Pixel(o, 0, 1, 0), 4);
  EXPECT_EQ(Pixel(o, 0, 1, 2), 6);
  EXPECT_EQ(Pixel(o, 1, 0, 1), 9);
  // The run starts at column 1, so column 0 is not covered and stays 0.
  EXPECT_EQ(Pixel(o, 1, 0, 0), 0);
  // The first bitmap holds the last image decoded.
  EXPECT_EQ(o.FBitmap1->Width(), 1);
  EXPECT_EQ(r.position, r.size);
}

// The first four places take the even entries and the next four the odd ones, so the result is
// ordered by row and not by place in the directory.
TEST(ReadObject, Type4KeepsEveryOtherEntryByRow) {
  ObjectBytes ob;
  ob.flags = 4;
  ob.directory = NumberedEntries(8);
  ob.imageData = Bytes(64, 0);  // the second row is first read from here, then again by the rule
  TDATObject o;
  const ReadResult r = ReadAll(o, ob.Build());
  EXPECT_EQ(KeptOffsets(o), (std::vector<std::int32_t>{0, 2, 4, 6, 1, 3, 5, 7}));
  EXPECT_EQ(r.position, r.size);
}

// Covers which flags choose which layout and which entries it keeps. The cases with two competing
// flags fix the order of the tests: 0x200 wins over 0x20, and under 0x10 the order is 0x2000,
// 0x800, 0x1000, 0x4000, with layout 2 when none is set.
TEST(ReadObject, Type1Layouts) {
  struct Case {
    const char* name;
    std::uint32_t flags;  // fixed-data bytes 6 to 9
    int layout;
    int directory;
    std::vector<std::int32_t> kept;
  };
  const Case cases[] = {
      {"plain", 0, 0, 4, Range(0, 3)},
      {"0x200", 0x200, 1, 8, Range(0, 7)},
      {"0x20", 0x20, 3, 12, Range(0, 11)},
      {"0x200 before 0x20", 0x220, 1, 8, Range(0, 7)},
      {"0x10 with 0x800", 0x810, 4, 20, Range(0, 19)},
      {"0x10 with 0x1000", 0x1010, 5, 40, Range(0, 39)},
      {"0x10 with 0x2000", 0x2010, 6, 116, Range(0, 115)},
      {"0x2000 before 0x800", 0x2810, 6, 116, Range(0, 115)},
      {"0x800 before 0x1000", 0x1810, 4, 40, Range(0, 19)},
      {"0x10 with 0x4000", 0x4010, 7, 16, Range(0, 15)},
      {"0x1000 before 0x4000", 0x5010, 5, 40, Range(0, 39)},
      // Layout 2 with N = 12: the three worked results.
      {"0x10, byte 8 bit 0x20", 0x200010, 2, 12, Range(0, 11)},
      {"0x10, byte 8 bit 0x01", 0x010010, 2, 12, Concat(Range(4, 7), Range(4, 11))},
      {"0x10, byte 8 clear", 0x10, 2, 12, Concat(Range(0, 3), Range(0, 11))},
  };
  for (const Case& c : cases) {
    ObjectBytes ob;
    ob.flags = 1;
    const Bytes flags = LE32(c.flags);
    // The flags are stored low byte first from index 6: 0x200010 becomes 10 00 20 00, which puts
    // 0x20 into byte 8.
    for (std::size_t i = 0; i < flags.size(); ++i) ob.fixedBytes.push_back({6 + i, flags[i]});
    ob.directory = NumberedEntries(c.directory);
    TDATObject o;
    const ReadResult r = ReadAll(o, ob.Build());
    EXPECT_EQ(o.FImageLayout, c.layout) << c.name;
    // In layout 2 with N = 12 the base is 12 / 4 - 1 = 2 rows, and one row of four is kept on top
    // of those, giving 12 entries. With byte 8 clear a row is added, so 16 are kept and entries 0
    // to 3 appear twice.
    EXPECT_EQ(KeptOffsets(o), c.kept) << c.name;
    EXPECT_EQ(r.position, r.size) << c.name;
  }
}

// For N = 0, 3 or 4 the base is 0 rows and the added one makes FRows2 equal 1, so 4 x (1 + 1) = 8
// entries are kept even from an empty directory.
TEST(ReadObject, Type1Layout2SmallCounts) {
  // N div 4 - 1 is never below 0; with byte 8 clear the rule still adds a row.
  for (int n : {0, 3, 4}) {
    ObjectBytes ob;
    ob.flags = 1;
    ob.fixedBytes = {{6, 0x10}};
    ob.directory = NumberedEntries(n);
    // 128 bytes leave room for eight 16-byte entries behind the directory, as many as are kept.
    ob.imageData = Bytes(128, 0);
    TDATObject o;
    const ReadResult r = ReadAll(o, ob.Build());
    EXPECT_EQ(o.FRows2, 1) << n;
    EXPECT_EQ(o.FImageCount, 8) << n;
    EXPECT_EQ(r.position, r.size) << n;
  }
}

// Bits of byte 7 select both the layout and whether four entries are passed over between rows. Bit
// 0x04 stops the passing in layouts 1 and 3 but has no effect in layout 0, and the high bits of
// byte 9 win over byte 7.
TEST(ReadObject, Type3Layouts) {
  struct Case {
    const char* name;
    std::uint8_t byte7, byte9;
    int layout;
    std::vector<std::int32_t> kept;
  };
  const Case cases[] = {
      {"plain: one row, then four entries passed", 0x00, 0x00, 0, {0, 1}},
      {"0x08: two rows with four entries passed between", 0x08, 0x00, 0, {0, 1, 6, 7}},
      {"0x08 and 0x04: still passed", 0x0C, 0x00, 0, {0, 1, 6, 7}},
      {"0x02", 0x02, 0x00, 1, {0, 1, 6, 7}},
      {"0x02 and 0x04: nothing passed", 0x06, 0x00, 1, {0, 1, 2, 3}},
      {"0x10", 0x10, 0x00, 3, Concat(Range(0, 3), Range(8, 39))},
      {"0x10 and 0x04", 0x14, 0x00, 3, Range(0, 35)},
      {"byte 9 high bits", 0x12, 0x10, 2, Range(0, 15)},
  };
  for (const Case& c : cases) {
    ObjectBytes ob;
    ob.flags = 3;
    ob.fixedBytes = {{7, c.byte7}, {9, c.byte9}};
    // Forty entries are just enough for the longest case: 4 kept, 4 passed and 32 more kept end at
    // index 39.
    ob.directory = NumberedEntries(40);
    TDATObject o;
    const ReadResult r = ReadAll(o, ob.Build());
    EXPECT_EQ(o.FImageLayout, c.layout) << c.name;
    EXPECT_EQ(KeptOffsets(o), c.kept) << c.name;
    EXPECT_EQ(r.position, r.size) << c.name;
  }
}

// Entry 0 is passed over, so kept entry k comes from directory entry k + 1, and its offsets move
// by an amount that depends on the layout and on k % 4. For layout 0 and k = 1 the offsets 200 and
// -2 become 214 and 21.
TEST(ReadObject, Type6PassesTheFirstEntryAndShiftsOffsets) {
  struct Case {
    std::uint8_t layout;
    int kept;
    int dx[4], dy[4];
  };
  const Case cases[] = {
      {0, 8, {14, 14, -14, -14}, {8, 23, 23, 8}},
      {1, 12, {9, 9, -9, -9}, {11, 20, 20, 11}},
      {2, 8, {9, 9, -9, -9}, {11, 20, 20, 11}},
      {3, 4, {0, 0, 0, 0}, {1, 1, 0, 1}},
      {4, 4, {0, 0, 0, 0}, {14, 17, 17, 14}},
      {255, 4, {0, 0, 0, 0}, {14, 17, 17, 14}},
  };
  for (const Case& c : cases) {
    ObjectBytes ob;
    ob.flags = 6;
    ob.fixedBytes = {{8, c.layout}};
    // One entry passed over plus the twelve that layout 1 keeps.
    for (int i = 0; i < 13; ++i)
      ob.directory.push_back(Entry(i, 1, 1, 0, static_cast<std::int16_t>(100 * i), static_cast<std::int16_t>(-i)));
    TDATObject o;
    const ReadResult r = ReadAll(o, ob.Build());
    // The layout byte is stored as read: 255 stays 255, although it keeps and shifts entries just
    // as 4 does.
    EXPECT_EQ(o.FImageLayout, c.layout);
    ASSERT_EQ(o.FImageCount, c.kept) << int{c.layout};
    for (int k = 0; k < c.kept; ++k) {
      const TSpriteEntry& e = o.FEntries[static_cast<std::size_t>(k)];
      EXPECT_EQ(e.DataOffset, k + 1) << int{c.layout};
      EXPECT_EQ(e.XOffset, 100 * (k + 1) + c.dx[k % 4]) << int{c.layout} << "/" << k;
      EXPECT_EQ(e.YOffset, -(k + 1) + c.dy[k % 4]) << int{c.layout} << "/" << k;
    }
    EXPECT_EQ(r.position, r.size);
  }
}

// The shifted offsets must wrap like 16-bit integers and not be clamped: 32767 + 14 gives -32755,
// 32760 + 8 gives -32768, and -32768 - 14 gives 32754. Directory entries 1 and 3 arrive as kept
// entries 0 and 2.
TEST(ReadObject, Type6OffsetsWrapIn16Bits) {
  ObjectBytes ob;
  ob.flags = 6;
  ob.directory = NumberedEntries(9);
  ob.directory[1].XOffset = 32767;
  ob.directory[1].YOffset = 32760;
  ob.directory[3].XOffset = -32768;
  TDATObject o;
  ReadAll(o, ob.Build());
  EXPECT_EQ(o.FEntries[0].XOffset, -32755);
  EXPECT_EQ(o.FEntries[0].YOffset, -32768);
  EXPECT_EQ(o.FEntries[2].XOffset, 32754);
}

// The other three entries are in the file but must not be kept.
TEST(ReadObject, Type7KeepsTwo) {
  ObjectBytes ob;
  ob.flags = 7;
  ob.optional = {0xFF};
  ob.directory = NumberedEntries(5);
  TDATObject o;
  ReadAll(o, ob.Build());
  EXPECT_EQ(KeptOffsets(o), (std::vector<std::int32_t>{0, 1}));
}

// ---- Beyond the arrays

TEST(ReadObject, Type9KeepsTheFirst256Entries) {
  ObjectBytes ob;
  ob.flags = 9;
  // More entries than the object has room for: the surplus is dropped, yet the end position must
  // still count all 300.
  ob.directory = NumberedEntries(300);
  TDATObject o;
  const ReadResult r = ReadAll(o, ob.Build());
  EXPECT_EQ(o.FImageCount, 256);
  EXPECT_EQ(KeptOffsets(o), Range(0, 255));
  EXPECT_EQ(r.position, r.size);
}

// 300 / 4 - 1 = 74 rows would keep 4 x 75 = 300 entries, so the total is cut to 256 while FRows2
// keeps its full value.
TEST(ReadObject, Type1Layout2Beyond256Entries) {
  ObjectBytes ob;
  ob.flags = 1;
  ob.fixedBytes = {{6, 0x10}, {8, 0x20}};
  ob.directory = NumberedEntries(300);
  TDATObject o;
  const ReadResult r = ReadAll(o, ob.Build());
  EXPECT_EQ(o.FRows2, 74);
  EXPECT_EQ(o.FImageCount, 256);
  EXPECT_EQ(KeptOffsets(o), Range(0, 255));
  EXPECT_EQ(r.position, r.size);
}

TEST(ReadObject, LargeImagesKeepTheirTopLeft) {
  // Image 0 is 70 x 180; image 1's store must not see any of it.
  ObjectBytes ob;
  ob.flags = 9;
  ob.directory = {Entry(0, 70, 180, ImageRaw), Entry(70 * 180, 1, 1, ImageRaw)};
  // The colours run from 1 to 200, never 0 and never 0xEE, so a 0 in image 1 means nothing was
  // written there. Rows of image 0 beyond its own store would otherwise spill into image 1's first
  // rows.
  for (int r = 0; r < 180; ++r)
    for (int c = 0; c < 70; ++c) ob.imageData.push_back(static_cast<std::uint8_t>((r + c) % 200 + 1));
  ob.imageData.push_back(0xEE);
  TDATObject o;
  const ReadResult r = ReadAll(o, ob.Build());
  EXPECT_EQ(Pixel(o, 0, 0, 63), 64);
  // (169 + 63) % 200 + 1 = 33, a pixel far down and to the right that is still kept.
  EXPECT_EQ(Pixel(o, 0, 169, 63), (169 + 63) % 200 + 1);
  EXPECT_EQ(Pixel(o, 1, 0, 0), 0xEE);
  EXPECT_EQ(Pixel(o, 1, 0, 1), 0);
  EXPECT_EQ(Pixel(o, 1, 1, 0), 0);
  EXPECT_EQ(r.position, r.size);
}

// The pixel stores are not cleared between reads. The 1 x 1 picture replaces only the first pixel
// of the 2 x 2 one, so users of FPixels must stay within the current entry's width and height.
TEST(ReadObject, PixelsOutsideAnImageKeepTheEarlierObject) {
  TDATObject o;
  ObjectBytes big;
  big.flags = 9;
  big.directory = {Entry(0, 2, 2, ImageRaw)};
  big.imageData = {1, 2, 3, 4};
  ReadAll(o, big.Build());
  ObjectBytes small;
  small.flags = 9;
  small.directory = {Entry(0, 1, 1, ImageRaw)};
  small.imageData = {9};
  ReadAll(o, small.Build());
  EXPECT_EQ(Pixel(o, 0, 0, 0), 9);
  EXPECT_EQ(Pixel(o, 0, 0, 1), 2);
  EXPECT_EQ(Pixel(o, 0, 1, 1), 4);
}

// ---- State between reads

TEST(ReadObject, WhatAReadDoesNotWriteKeepsThePreviousObject) {
  TDATObject o;
  ObjectBytes three;
  three.flags = 0;
  three.optional = {0, 0, 0, 0, 0};
  three.tables = {Table({{0, "Zero"}}), Table({{0, "One"}}), Table({{0, "Two"}})};
  ObjectBytes withGroup;
  withGroup.flags = 3;
  withGroup.group = Bytes(16, 0x99);
  withGroup.directory = NumberedEntries(8);
  // The order matters: type 3 leaves a group entry, type 0 then fills three tables without
  // touching it, and the final type 5 object has one table and no group entry.
  ReadAll(o, withGroup.Build());
  ReadAll(o, three.Build());
  ObjectBytes one;
  one.flags = 5;
  one.name = "SECOND  ";
  ReadAll(o, one.Build());
  EXPECT_EQ(ListedText(o), "SECOND  ");
  EXPECT_EQ(o.FStrings[1][1].SlotText, "One");
  EXPECT_EQ(o.FStrings[2][1].SlotText, "Two");
  EXPECT_EQ(o.FGroupEntry[0], 0x99);
  // Unlike the tables and the group entry, the optional data is emptied: the type 0 object had
  // left five bytes there.
  EXPECT_EQ(o.FExtraData->Size(), 0);
}

// Walks through different types in one stream, each read starting where the last one stopped. An
// error in any end position would spoil the name and text of the next object.
TEST(ReadObject, SeveralObjectsOneAfterAnother) {
  std::vector<ObjectBytes> objects(6);
  objects[0].flags = 0x10;
  objects[0].name = "FIRST   ";
  // One triple, then four empty blocks.
  objects[0].optional = {1, 1, 2, 3, 0, 0, 0, 0};
  objects[0].directory = {Entry(0, 2, 1, ImageRaw)};
  objects[0].imageData = {4, 5};
  objects[1].flags = 11;
  objects[1].name = "GROUP   ";
  objects[2].flags = 4;
  objects[2].name = "WALL    ";
  objects[2].directory = NumberedEntries(8);
  objects[2].imageData = Bytes(80, 0);
  objects[3].flags = 10;
  objects[3].name = "SCENARIO";
  objects[4].flags = 2;
  objects[4].name = "RIDE    ";
  objects[4].optional = {3, 0, 1, 2, 3, 4, 5, 6, 7, 0xFF, 0xFF};
  objects[5].flags = 9;
  objects[5].name = "LAST    ";
  objects[5].directory = {Entry(0, 1, 1, ImageRaw)};
  objects[5].imageData = {6};
  objects[5].dataSize = 40;  // the declared size decides where the object ends
  objects[5].imageData.resize(40, 0);
  Bytes all;
  for (const ObjectBytes& ob : objects) Append(all, ob.Build());
  TMemoryStream s(all);
  TDATObject o;
  for (const ObjectBytes& ob : objects) {
    // ReadObject takes a 32-bit start position, so the stream's 64-bit position has to be
    // narrowed.
    o.ReadObject(s, static_cast<std::int32_t>(s.Position()));
    EXPECT_EQ(Name(o), ob.name);
    EXPECT_EQ(ListedText(o), ob.name);
  }
  EXPECT_EQ(s.Position(), s.Size());
}

// The end is the start of the image data plus the declared size taken as a signed 32-bit number,
// whatever the stream holds. 0x7FFFFFFF ends far beyond the stream, and 0xFFFFFFF0 is -16, which
// leads back to the start of the single 16-byte directory entry.
TEST(ReadObject, EndFollowsTheDeclaredImageDataSize) {
  for (std::uint32_t size : {0u, 3u, 1000u, 0x7FFFFFFFu, 0xFFFFFFF0u}) {
    ObjectBytes ob;
    ob.flags = 8;
    ob.directory = {Entry(0, 1, 1, ImageRaw)};
    ob.imageData = {1, 2, 3};
    ob.dataSize = size;
    const Bytes bytes = ob.Build();
    TDATObject o;
    const ReadResult r = ReadAll(o, bytes);
    const std::int64_t imageDataStart = static_cast<std::int64_t>(bytes.size()) - 3;
    EXPECT_EQ(r.position, imageDataStart + static_cast<std::int32_t>(size)) << size;
  }
}

// ---- Damaged and hostile objects

TEST(ReadObject, TruncatedObjectsFail) {
  ObjectBytes ob;
  ob.flags = 9;
  ob.directory = {Entry(0, 1, 1, ImageRaw), Entry(1, 1, 1, ImageRaw)};
  ob.imageData = {1, 2};
  const Bytes full = ob.Build();
  // The header and the fixed data of type 9 are 16 bytes each.
  const std::size_t tablesAt = 16 + 16;
  // Counted back from the end: 2 bytes of image data, two 16-byte entries, and 8 bytes of count
  // and size.
  const std::size_t countAt = full.size() - 2 - 32 - 8;
  // In the header, the fixed data, the table, the count, the size and the directory.
  for (std::size_t keep : {std::size_t{0}, std::size_t{15}, std::size_t{20}, tablesAt + 3, countAt + 2,
                           countAt + 6, countAt + 8 + 20, countAt + 8 + 31}) {
    TMemoryStream s(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(keep)));
    TDATObject o;
    ExpectError<EReadError>([&] { o.ReadObject(s, 0); }, "Stream read error");
  }
  // Cut inside the image data: raw images draw what is there, the end is still declared.
  TMemoryStream s(Bytes(full.begin(), full.end() - 1));
  TDATObject o;
  o.ReadObject(s, 0);
  // The position is one past this shortened stream's last byte, since it is set from the declared
  // size.
  EXPECT_EQ(s.Position(), static_cast<std::int64_t>(full.size()));
}

// A failed read undoes nothing: name, type and texts were stored as they were read and belong to
// the broken object. Callers that catch the error find a partly replaced object.
TEST(ReadObject, FailedReadLeavesWhatWasReadBefore) {
  ObjectBytes ob;
  ob.flags = 5;
  ob.name = "BROKEN  ";
  Bytes bytes = ob.Build();
  bytes.resize(bytes.size() - 6);  // inside the image count and size
  TMemoryStream s(bytes);
  TDATObject o;
  EXPECT_THROW(o.ReadObject(s, 0), EReadError);
  EXPECT_EQ(Name(o), "BROKEN  ");
  EXPECT_EQ(ListedText(o), "BROKEN  ");
  EXPECT_EQ(o.FObjectType, 5);
}

TEST(ReadObject, FailureInTheTablesKeepsTheTypeAndLayoutAlreadyRead) {
  TDATObject o;
  ObjectBytes before;
  before.flags = 8;
  // A type 8 object has no group entry, so the checks below can only pass if the failed read
  // itself changed the type, group flag and layout.
  ReadAll(o, before.Build());
  ObjectBytes ob;
  ob.flags = 3;
  ob.name = "BROKEN  ";
  ob.fixedBytes = {{7, 0x10}};  // layout 3
  Bytes bytes = ob.Build();
  // Header, fixed data, then the language byte and two letters of the text. The layout must
  // therefore be worked out from the fixed data before the tables are read.
  bytes.resize(16 + 14 + 3);  // inside the string table
  TMemoryStream s(bytes);
  ExpectError<EReadError>([&] { o.ReadObject(s, 0); }, "Stream read error");
  EXPECT_EQ(Name(o), "BROKEN  ");
  EXPECT_EQ(o.FObjectType, 3);
  EXPECT_TRUE(o.FHasGroupEntry);
  EXPECT_EQ(o.FImageLayout, 3);
  EXPECT_EQ(o.FFixedData.size(), 14u);
}

// The count is taken as signed, so 0x80000000 and above are negative and give no failure. Huge
// positive counts must run into the end of the stream, whereas type 5 keeps no entries and does
// not fail on one.
TEST(ReadObject, HostileImageCounts) {
  struct Case {
    const char* name;
    int type;
    std::vector<std::pair<std::size_t, std::uint8_t>> fixed;
    std::uint32_t count;
    bool fails;
    int present = 20;  // directory entries in the file
  };
  const Case cases[] = {
      {"type 9, 2^31 - 1 entries", 9, {}, 0x7FFFFFFF, true},
      {"type 9, 300 with 260 there: the entries beyond those kept are read too", 9, {}, 300, true, 260},
      {"type 9, 2^31 read as negative", 9, {}, 0x80000000, false},
      {"type 9, -1", 9, {}, 0xFFFFFFFF, false},
      {"type 1 layout 2, 2^31 - 1", 1, {{6, 0x10}, {8, 0x20}}, 0x7FFFFFFF, true},
      {"type 1 layout 2, 2^31 - 1, rule adds a row", 1, {{6, 0x10}}, 0x7FFFFFFF, true},
      {"type 1 layout 2, negative", 1, {{6, 0x10}, {8, 0x20}}, 0x80000000, false},
      {"type 5, huge count keeps nothing", 5, {}, 0x7FFFFFFF, false},
      {"type 4, negative count", 4, {}, 0xFFFFFFF0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBytes ob;
    ob.flags = static_cast<std::uint8_t>(c.type);
    ob.fixedBytes = c.fixed;
    ob.directory = NumberedEntries(c.present);
    // Only the declared number changes; the file still holds the entries built above.
    ob.count = c.count;
    TMemoryStream s(ob.Build());
    TDATObject o;
    if (c.fails) {
      ExpectError<EReadError>([&] { o.ReadObject(s, 0); }, "Stream read error");
      // All entries present were consumed before the failure. With 300 declared and 260 there,
      // that includes the four beyond the 256 that can be kept.
      EXPECT_EQ(s.Position(), s.Size()) << c.name;
    } else {
      EXPECT_NO_THROW(o.ReadObject(s, 0)) << c.name;
      // A negative count in the file must never show up as a negative number of kept images,
      // because loops over FEntries rely on it.
      EXPECT_GE(o.FImageCount, 0) << c.name;
      EXPECT_LE(o.FImageCount, TDATObject::MaxEntries) << c.name;
    }
  }
}

// Starts before the stream, far behind it and exactly at its end must all fail on the first header
// read with the usual error.
TEST(ReadObject, HostileStartPositions) {
  ObjectBytes ob;
  const Bytes bytes = ob.Build();
  for (std::int32_t start : {-1, INT32_MIN, INT32_MAX, static_cast<std::int32_t>(bytes.size())}) {
    TMemoryStream s(bytes);
    TDATObject o;
    ExpectError<EReadError>([&] { o.ReadObject(s, start); }, "Stream read error");
  }
}

TEST(ReadObject, ImageDecodingErrorsPropagate) {
  ObjectBytes ob;
  ob.flags = 9;
  ob.directory = {Entry(0, 2, 1, ImageRunRows)};
  // The first offset, 4, makes room for two row offsets although the entry is one pixel high, so
  // the second row falls outside the bitmap. ReadObject must let the decoder's error through
  // unchanged.
  ob.imageData = {0x04, 0x00, 0x00, 0x00, 0x81, 0x00, 0x01, 0x81, 0x00, 0x02};  // two rows for one
  TMemoryStream s(ob.Build());
  TDATObject o;
  ExpectError<EInvalidGraphicOperation>([&] { o.ReadObject(s, 0); }, "Scan line index out of range");
}

// ---- Real files

TEST(ReadObjectRealFiles, GreyTiledFootpath) {
  SKIP_WITHOUT_TEST_DATA("GAPATH01.DAT");
  const Bytes decoded = DecodedObjectFile("GAPATH01.DAT");
  ASSERT_EQ(decoded.size(), 604509u);
  TMemoryStream s(decoded);
  TDATObject o;
  o.ReadObject(s, 0);
  EXPECT_EQ(o.FObjectType, 5);
  EXPECT_EQ(Name(o), "GAPATH01");
  EXPECT_EQ(ListedText(o), "Grey Tiled Footpath");
  EXPECT_EQ(o.FImageDataSize, 601510);
  EXPECT_EQ(o.FImageCount, 0);
  // The 168 entries take 16 bytes each, 2688 in all, which puts the directory at byte 311. No
  // picture of this type is kept, but all of them count towards the end.
  EXPECT_EQ(o.FDirectoryStart + 16 * 168 + 601510, 604509);
  EXPECT_EQ(s.Position(), 604509);
}

// Here a real type 0 object goes through three string tables and its optional data before the
// seven directory entries.
TEST(ReadObjectRealFiles, BalloonStall) {
  SKIP_WITHOUT_TEST_DATA("BALLN.DAT");
  const Bytes decoded = DecodedObjectFile("BALLN.DAT");
  ASSERT_EQ(decoded.size(), 25741u);
  TMemoryStream s(decoded);
  TDATObject o;
  o.ReadObject(s, 0);
  EXPECT_EQ(o.FObjectType, 0);
  EXPECT_EQ(Name(o), "BALLN   ");
  EXPECT_EQ(ListedText(o), "Balloon Stall");
  EXPECT_EQ(o.FImageDataSize, 24277);
  EXPECT_EQ(o.FDirectoryStart + 16 * 7 + 24277, 25741);
  EXPECT_EQ(s.Position(), 25741);
}

namespace {

// Hostile entries announcing huge pictures cost no more than small ones: the reader
// draws only the corner it keeps, each read counted afresh.
TEST(ReadObject, HugeEntriesAreReadQuickly) {
  ObjectBytes o;
  o.flags = 9;
  // There are no image bytes at all, so the announced size alone would drive the work: 8192 x 8192
  // is over 67 million pixels per entry.
  for (int i = 0; i < 256; ++i) o.directory.push_back(Entry(0, 8192, 8192, ImageRaw));
  TMemoryStream s(o.Build());
  TDATObject reader;
  for (int round = 0; round < 4; ++round) {
    reader.ReadObject(s, 0);
    // The same total in each of the four rounds shows both that only the kept corner is drawn and
    // that the counter starts again with each read.
    EXPECT_EQ(reader.FPixelsDrawn, std::int64_t{256} * TDATObject::MaxImageWidth * TDATObject::MaxImageHeight);
  }
  EXPECT_EQ(reader.FImageCount, 256);
  EXPECT_EQ(s.Position(), s.Size());

  // Small pictures cost their own size; an object without images costs nothing.
  ObjectBytes small;
  small.flags = 9;
  // Both pictures start at offset 0 and share the same 20 bytes, yet each is counted in full: 6 +
  // 20 = 26 pixels.
  small.directory = {Entry(0, 3, 2, ImageRaw), Entry(0, 5, 4, ImageRaw)};
  small.imageData = Bytes(20, 7);
  TMemoryStream t(small.Build());
  reader.ReadObject(t, 0);
  EXPECT_EQ(reader.FPixelsDrawn, 3 * 2 + 5 * 4);
  ObjectBytes none;
  none.flags = 10;
  TMemoryStream u(none.Build());
  // The counter must return to 0 even for a type that never reaches the image section, or the 26
  // from the previous read would remain.
  reader.ReadObject(u, 0);
  EXPECT_EQ(reader.FPixelsDrawn, 0);
}

}  // namespace
