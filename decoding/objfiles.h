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
  std::array<std::uint8_t, 16> FGroupEntry = {};
  std::unique_ptr<TMemoryStream> FExtraData;
  bool FHasImages = false;
  std::int32_t FImageCount = 0;
  std::int32_t FRows1 = 0, FRows2 = 0, FPerRow1 = 0, FPerRow2 = 0;
  std::int32_t FImageDataSize = 0;
  std::int32_t FDirectoryStart = 0;
  std::array<TSpriteEntry, MaxEntries> FEntries = {};
  // Image k, row r, column c at [(k * MaxImageHeight + r) * MaxImageWidth + c].
  std::vector<std::uint8_t> FPixels;

 private:
  std::uint8_t FixedByte(std::size_t index) const;
  // Reads one directory entry; keeps it when index falls inside FEntries.
  void ReadEntryInto(TMemoryStream& stream, std::int64_t index);
  void ChooseLayout();
  void ReadOptionalData(TMemoryStream& stream);
  void ApplyRowRule(TMemoryStream& stream, int row, std::int64_t directoryStart);
};
