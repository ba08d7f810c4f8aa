#pragma once
// Reader of the sequel's packed objects: walks one object to its end and keeps its parts.

#include <array>
#include <cstdint>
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
// Reads `count` consecutive string tables and keeps nothing.
void SkipStringTables(TMemoryStream& stream, std::int32_t count);

// What an object holds after its header, in this order: the fixed data, the string
// tables, the group entry, the optional data (PassOptionalData) and the image section.
struct TObjectLayout {
  int FixedSize;
  int TableCount;
  bool HasGroupEntry;
  bool HasImages;
};

constexpr int ObjectHeaderSize = 16;
constexpr int GroupEntrySize = 16;

// By object type 0 to 15. The files do not give the fixed-data sizes of types 7 and
// 10; the reader and the preview both take 270 and 8.
inline constexpr std::array<TObjectLayout, 16> ObjectLayouts = {{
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

// The byte of the fixed data whose bits decide the optional data of types 1 and 2.
constexpr std::size_t OptionalDataFlagsAt = 7;

// Passes over the optional data of an object of `type` (flags: its fixed-data byte
// OptionalDataFlagsAt), with the stream just after the group entry. With `copy` every
// byte is read with the raising read and written there; without, runs of a length the
// data give are skipped by moving the position, unread.
void PassOptionalData(TMemoryStream& stream, int type, std::uint8_t flags, TMemoryStream* copy);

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
