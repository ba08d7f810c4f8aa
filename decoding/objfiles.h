#pragma once
// The sequel's packed objects: their parts by type, the one walk over those parts that
// the reader and the object preview share, and the reader, which walks one object to
// its end and keeps its parts.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "decoding/rle.h"
#include "decoding/sprites.h"
#include "platform/graphics.h"
#include "platform/streams.h"

struct TStringSlot {
  std::uint8_t SlotNumber = 0;
  std::string SlotText;
};
using TStringTable = std::array<TStringSlot, 16>;
using TStringTables = std::array<TStringTable, 3>;

// The language byte that each slot of a table stands for; all 0.
extern const std::array<std::uint8_t, 16> LanguageCodes;

// Reads `count` consecutive string tables into tables 0 to count - 1.
void ReadStringTables(TMemoryStream& stream, std::int32_t count, TStringTables& tables);

// What an object holds after its header, in this order: the fixed data, the string
// tables, the group entry, the optional data and the image section.
struct TObjectLayout {
  int FixedSize;
  int TableCount;
  bool HasGroupEntry;
  bool HasImages;
};

constexpr int ObjectHeaderSize = 16;
constexpr int GroupEntrySize = 16;

// The object type: the low four bits of the header's first byte.
constexpr std::uint8_t ObjectTypeMask = 0x0F;
constexpr int LastObjectType = 15;

// By object type 0 to 15. The files do not give the fixed-data sizes of types 7 and
// 10; the walk, and so both the reader and the preview, takes 270 and 8.
inline constexpr std::array<TObjectLayout, LastObjectType + 1> ObjectLayouts = {{
    {450, 3, false, true},  // 0
    {28, 1, true, true},    // 1
    {26, 1, true, true},    // 2
    {14, 1, true, true},    // 3
    {12, 1, true, true},    // 4
    {14, 1, false, true},   // 5
    {14, 1, true, true},    // 6
    {270, 1, false, true},  // 7
    {8, 1, false, true},    // 8
    {16, 1, false, true},   // 9
    {8, 3, false, false},   // 10
    {0, 1, true, false},    // 11
    {0, 1, true, false},    // 12
    {0, 1, true, false},    // 13
    {0, 1, true, false},    // 14
    {0, 1, true, false},    // 15
}};

// Where an object's string tables begin, counted from the start of its header.
constexpr std::int64_t StringTablesOffset(int type) {
  return ObjectHeaderSize + ObjectLayouts[static_cast<std::size_t>(type)].FixedSize;
}

// Where a walk over an object keeps its parts. A part without a place is passed over:
// of the header only the type is read, the fixed data and the group entry are skipped
// unread, the string tables are read to their ends and dropped, and the optional data
// are read only as far as they give their own lengths.
struct TObjectParts {
  // Kept with its first byte reduced to the type.
  TObjectHeader* Header = nullptr;
  // Resized to the type's size; what the stream does not hold stays 0.
  std::vector<std::uint8_t>* FixedData = nullptr;
  // The first tables, as many as the type has.
  TStringTables* Strings = nullptr;
  std::array<std::uint8_t, GroupEntrySize>* GroupEntry = nullptr;
  // Emptied, then given every byte of the optional data as read.
  TMemoryStream* OptionalData = nullptr;
  // Called with the type once the fixed data are read, before the string tables.
  std::function<void(int type)> FixedDataRead;
};

// Walks the object that begins at `start` through its parts in their order: header,
// fixed data, string tables, group entry and optional data, as the type's layout has
// them; a type above `lastType` counts as `lastType`. Returns the type, the stream left
// at the image section (the object's end for a layout without one). Every read but that
// of the fixed data raises EReadError where the data end.
int WalkObjectParts(TMemoryStream& stream, std::int64_t start, int lastType, const TObjectParts& keep);

class TDATObject {
 public:
  static constexpr int MaxEntries = 256;
  static constexpr int MaxImageWidth = 64;
  static constexpr int MaxImageHeight = 170;

  TDATObject();
  ~TDATObject();
  TDATObject(const TDATObject&) = delete;
  TDATObject& operator=(const TDATObject&) = delete;

  // Reads the packed object that begins at `start`; leaves the stream at its end.
  void ReadObject(TMemoryStream& stream, std::int32_t start);

  HPALETTE FPaletteHandle;
  std::unique_ptr<TBitmap> FBitmap1, FBitmap2, FBitmap3;
  int FObjectType = 0;
  int FImageLayout = 0;
  TObjectHeader FHeader;
  std::vector<std::uint8_t> FFixedData;
  int FTableCount = 0;
  TStringTables FStrings;
  bool FHasGroupEntry = false;
  std::array<std::uint8_t, GroupEntrySize> FGroupEntry = {};
  std::unique_ptr<TMemoryStream> FExtraData;
  bool FHasImages = false;
  std::int32_t FImageCount = 0;
  std::int32_t FRows1 = 0, FRows2 = 0, FPerRow1 = 0, FPerRow2 = 0;
  std::int32_t FImageDataSize = 0;
  std::int32_t FDirectoryStart = 0;
  std::array<TSpriteEntry, MaxEntries> FEntries = {};
  // Image k, row r, column c at [(k * MaxImageHeight + r) * MaxImageWidth + c].
  std::vector<std::uint8_t> FPixels;
  // The pixels the last ReadObject drew, all images together: what its pictures cost,
  // however large the entries claim them to be.
  std::int64_t FPixelsDrawn = 0;

 private:
  std::uint8_t FixedByte(std::size_t index) const;
  // Reads one directory entry; keeps it when index falls inside FEntries.
  void ReadEntryInto(TMemoryStream& stream, std::int64_t index);
  void ChooseLayout();
  void ApplyRowRule(TMemoryStream& stream, int row, std::int64_t directoryStart);
};
