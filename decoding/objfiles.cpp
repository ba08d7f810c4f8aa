#include "decoding/objfiles.h"

#include <algorithm>
#include <cstring>

#include "decoding/palettes.h"
#include "platform/ui.h"

const std::array<std::uint8_t, 16> LanguageCodes = {};

namespace {
constexpr std::uint8_t TableEnd = 0xFF;

// The optional data's bytes, copied or passed over.
class TOptionalData {
 public:
  // Both streams are borrowed and must outlive this object. The position of the source is the only
  // cursor, so the caller finds it moved past the data.
  TOptionalData(TMemoryStream& from, TMemoryStream* copy) : from_(from), copy_(copy) {}

  std::uint8_t U8() {
    const std::uint8_t b = ReadBufferU8(from_);
    if (copy_) copy_->WriteBuffer(&b, 1);
    return b;
  }
  std::uint16_t U16() {
    std::uint8_t b[2];
    from_.ReadBuffer(b, 2);
    if (copy_) copy_->WriteBuffer(b, 2);
    return LoadLE<std::uint16_t>(b);
  }
  // `count` is small and bounded by the format (at most 65535).
  void Bytes(int count) {
    if (count <= 0) return;
    if (!copy_) {
      from_.SetPosition(from_.Position() + count);
      return;
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(count));
    from_.ReadBuffer(buffer.data(), count);
    copy_->WriteBuffer(buffer.data(), count);
  }

 private:
  TMemoryStream& from_;
  TMemoryStream* copy_;
};

// A table is a series of language bytes, each followed by a NUL-terminated text, and closes with
// TableEnd: 01 'A' 'B' 00 FF holds the single text "AB" for language 1. A null `tables` walks the
// same bytes and keeps none.
void ReadTables(TMemoryStream& stream, std::int32_t count, TStringTables* tables) {
  for (std::int32_t t = 0; t < count; ++t) {
    // Tables beyond the three kept are still read, so the stream ends after the last.
    TStringTable* table =
        tables && t < static_cast<std::int32_t>(tables->size()) ? &(*tables)[static_cast<std::size_t>(t)] : nullptr;
    // Clears the texts of the object read before; tables from `count` on are not touched.
    if (table)
      for (std::size_t s = 0; s < table->size(); ++s) (*table)[s] = {static_cast<std::uint8_t>(s), {}};
    for (std::uint8_t language = ReadBufferU8(stream); language != TableEnd; language = ReadBufferU8(stream)) {
      if (!table) {
        // The text must be consumed with its NUL, or its characters would be taken for language
        // bytes.
        while (ReadBufferU8(stream) != 0) {
        }
        continue;
      }
      std::string text;
      for (std::uint8_t b = ReadBufferU8(stream); b != 0; b = ReadBufferU8(stream)) text += static_cast<char>(b);
      // There is no break: the text goes to every slot with this language, and a later text for
      // the same language replaces it. A language without a slot is dropped.
      for (std::size_t s = 0; s < table->size(); ++s)
        if (LanguageCodes[s] == language) (*table)[s].SlotText = text;
    }
  }
}

// The byte of the fixed data whose bits decide the optional data of types 1 and 2.
constexpr int OptionalDataFlagsAt = 7;

// The forms of the optional data. A count or length byte of 0xFF stands for a fixed
// count (type 0's triples) or is followed by a 16-bit length (type 0's blocks).
constexpr std::uint8_t LongCount = 0xFF;
constexpr int TripleSize = 3;
constexpr int LongCountTriples = 32;
constexpr int Type0Blocks = 4;
constexpr std::uint8_t Type1HasList = 0x80;  // of the flags byte
constexpr std::uint8_t ListEnd = 0xFF;
constexpr std::uint8_t Type2HasBlock = 0x04;  // of the flags byte
constexpr int Type2BlockSize = 1038;
constexpr std::uint16_t Type2RecordsEnd = 0xFFFF;
constexpr int Type2RecordRest = 7;  // the bytes after a record's 16-bit value
constexpr int Type7RecordRest = 15;  // the bytes after a record's first byte

// Passes over the optional data of an object of `type`, with the stream just after the
// group entry. With `copy` every byte is read with the raising read and written there;
// without, runs of a length the data give are skipped by moving the position, unread.
void PassOptionalData(TMemoryStream& stream, int type, std::uint8_t flags, TMemoryStream* copy) {
  TOptionalData data(stream, copy);
  switch (type) {
    case 0: {
      const std::uint8_t count = data.U8();
      data.Bytes(TripleSize * (count == LongCount ? LongCountTriples : count));
      for (int block = 0; block < Type0Blocks; ++block) {
        const std::uint8_t length = data.U8();
        data.Bytes(length == LongCount ? data.U16() : length);
      }
      break;
    }
    case 1:
      if (flags & Type1HasList)
        while (data.U8() != ListEnd) {
        }
      break;
    case 2:
      if (flags & Type2HasBlock) data.Bytes(Type2BlockSize);
      while (data.U16() != Type2RecordsEnd) data.Bytes(Type2RecordRest);
      break;
    case 7:
      while (data.U8() != ListEnd) data.Bytes(Type7RecordRest);
      break;
    default:
      break;
  }
}

}  // namespace

void ReadStringTables(TMemoryStream& stream, std::int32_t count, TStringTables& tables) {
  ReadTables(stream, count, &tables);
}

int WalkObjectParts(TMemoryStream& stream, std::int64_t start, int lastType, const TObjectParts& keep) {
  stream.SetPosition(start);
  std::uint8_t header[ObjectHeaderSize] = {};
  if (keep.Header) stream.ReadBuffer(header, ObjectHeaderSize);
  else header[0] = ReadBufferU8(stream);
  const int type = std::min(header[0] & ObjectTypeMask, lastType);
  if (keep.Header) {
    keep.Header->ObjectFlags = header[0] & ObjectTypeMask;
    std::memcpy(keep.Header->Unused1, header + 1, 3);
    std::memcpy(keep.Header->ObjectName, header + 4, 8);
    std::memcpy(keep.Header->Unused2, header + 12, 4);
  }
  const TObjectLayout& layout = ObjectLayouts[static_cast<std::size_t>(type)];

  const std::int64_t fixedStart = start + ObjectHeaderSize;
  std::uint8_t flags = 0;
  if (keep.FixedData) {
    keep.FixedData->assign(static_cast<std::size_t>(layout.FixedSize), 0);
    if (layout.FixedSize > 0) stream.Read(keep.FixedData->data(), layout.FixedSize);
    if (layout.FixedSize > OptionalDataFlagsAt) flags = (*keep.FixedData)[OptionalDataFlagsAt];
  } else {
    // A short read: should the data end before the byte, the string tables fail first.
    if (layout.FixedSize > OptionalDataFlagsAt) flags = ReadU8At(stream, fixedStart + OptionalDataFlagsAt);
    stream.SetPosition(fixedStart + layout.FixedSize);
  }
  if (keep.FixedDataRead) keep.FixedDataRead(type);

  ReadTables(stream, layout.TableCount, keep.Strings);
  if (layout.HasGroupEntry) {
    if (keep.GroupEntry) stream.ReadBuffer(keep.GroupEntry->data(), GroupEntrySize);
    else stream.SetPosition(stream.Position() + GroupEntrySize);
  }
  if (keep.OptionalData) keep.OptionalData->Clear();
  PassOptionalData(stream, type, flags, keep.OptionalData);
  return type;
}

// No exception leaves the constructor, so FBitmap1 may be null or FPixels empty afterwards;
// ReadObject tests both before using them.
TDATObject::TDATObject() {
  // Whatever fails here is reported once; the reader keeps what was made before it.
  try {
    FExtraData = std::make_unique<TMemoryStream>();
    FPaletteHandle = BuildPalette(2);
    for (auto* b : {&FBitmap1, &FBitmap2, &FBitmap3}) {
      *b = std::make_unique<TBitmap>();
      (*b)->SetPalette(FPaletteHandle);
      (*b)->SetSize(1, 1);
    }
    // 256 * 170 * 64 = 2785280 bytes, allocated once and reused by every ReadObject.
    FPixels.assign(static_cast<std::size_t>(MaxEntries) * MaxImageHeight * MaxImageWidth, 0);
  } catch (...) {
    Platform().ShowMessage("DATobject creation error");
  }
}

// The bitmaps go before the palette they share (members are released in reverse order).
TDATObject::~TDATObject() = default;

// Gives 0 past the block, whose size depends on the type: type 11 has no fixed data, yet byte 7 is
// asked for.
std::uint8_t TDATObject::FixedByte(std::size_t index) const {
  return index < FFixedData.size() ? FFixedData[index] : 0;
}

// The entry is read even when it is not kept, so the stream moves on by one entry either way.
void TDATObject::ReadEntryInto(TMemoryStream& stream, std::int64_t index) {
  const TSpriteEntry entry = ReadSpriteEntry(stream);
  if (index >= 0 && index < MaxEntries) FEntries[static_cast<std::size_t>(index)] = entry;
}

void TDATObject::ChooseLayout() {
  FImageLayout = 0;
  FRows1 = FPerRow1 = FRows2 = FPerRow2 = 0;
  const std::uint8_t byte7 = FixedByte(7);
  switch (FObjectType) {
    case 1: {
      const std::uint8_t bytes[4] = {FixedByte(6), FixedByte(7), FixedByte(8), FixedByte(9)};
      const std::uint32_t f = LoadLE<std::uint32_t>(bytes);
      if (f & 0x10)
        FImageLayout = (f & 0x2000) ? 6 : (f & 0x800) ? 4 : (f & 0x1000) ? 5 : (f & 0x4000) ? 7 : 2;
      else
        FImageLayout = (f & 0x200) ? 1 : (f & 0x20) ? 3 : 0;
      struct Rows {
        int r1, p1, r2, p2;
      };
      // Layout 2's second group is sized from the image count once it is known.
      constexpr Rows rows[8] = {{1, 4, 0, 0}, {2, 4, 0, 0}, {1, 4, 0, 4}, {3, 4, 0, 0},
                                {1, 4, 16, 1}, {2, 4, 32, 1}, {2, 4, 108, 1}, {0, 0, 16, 1}};
      const Rows& r = rows[FImageLayout];
      FRows1 = r.r1, FPerRow1 = r.p1, FRows2 = r.r2, FPerRow2 = r.p2;
      break;
    }
    case 3:
      FImageLayout = (FixedByte(9) & 0xF0) ? 2 : (byte7 & 0x10) ? 3 : (byte7 & 0x02) ? 1 : 0;
      switch (FImageLayout) {
        case 0: FRows1 = 1, FPerRow1 = 2; break;
        case 1: FRows1 = 2, FPerRow1 = 2; break;
        case 2: FRows2 = 8, FPerRow2 = 2; break;
        default: FRows1 = 1, FPerRow1 = 4, FRows2 = 8, FPerRow2 = 4; break;
      }
      break;
    case 4:
      FRows1 = 2, FPerRow1 = 4;
      break;
    case 6:
      FImageLayout = FixedByte(8);
      FRows1 = FImageLayout == 1 ? 3 : FImageLayout <= 2 ? 2 : 1;
      FPerRow1 = 4;
      break;
    case 7:
      FRows1 = 1, FPerRow1 = 2;
      break;
    default:
      break;  // 0, 2, 5, 8 keep no entry; 9 keeps the whole directory
  }
}

void TDATObject::ApplyRowRule(TMemoryStream& stream, int row, std::int64_t directoryStart) {
  const std::uint8_t byte7 = FixedByte(7);
  const std::uint8_t byte8 = FixedByte(8);
  switch (FObjectType) {
    case 1:  // layout 2 only: the row is taken again from a later or the same place
      if (FImageLayout != 2 || (byte8 & 0x20)) return;
      if (!(byte8 & 0x01)) {
        ++FRows2;
        stream.SetPosition(stream.Position() - 4 * SpriteEntrySize);
      }
      for (int j = 0; j < 4; ++j) ReadEntryInto(stream, j);
      stream.SetPosition(stream.Position() - 4 * SpriteEntrySize);
      return;
    case 3:
      if (row == 0 && (!(byte7 & 0x04) || (FImageLayout == 0 && (byte7 & 0x08))))
        stream.SetPosition(stream.Position() + 4 * SpriteEntrySize);
      return;
    case 4:  // every other entry, starting at the row's own
      stream.SetPosition(directoryStart + SpriteEntrySize * row);
      for (int i = 0; i < 4; ++i) {
        ReadEntryInto(stream, 4 * row + i);
        stream.SetPosition(stream.Position() + SpriteEntrySize);
      }
      return;
    case 6: {
      int t = 0, u = 1;
      if (FImageLayout == 0) t = 14, u = 7;
      else if (FImageLayout <= 2) t = 9, u = 4;
      for (int i = 0; i < 4; ++i) {
        TSpriteEntry& e = FEntries[static_cast<std::size_t>(4 * row + i)];
        int dx, dy;
        if (FImageLayout == 3) {
          dx = 0, dy = i == 2 ? 0 : 1;
        } else {
          dx = i <= 1 ? t : -t;
          dy = (i == 0 || i == 3) ? 15 - u : 16 + u;
        }
        e.XOffset = static_cast<std::int16_t>(e.XOffset + dx);
        e.YOffset = static_cast<std::int16_t>(e.YOffset + dy);
      }
      return;
    }
    default:
      return;
  }
}

void TDATObject::ReadObject(TMemoryStream& stream, std::int32_t start) {
  FPixelsDrawn = 0;
  if (!FExtraData) FExtraData = std::make_unique<TMemoryStream>();
  TObjectParts parts;
  parts.Header = &FHeader;
  parts.FixedData = &FFixedData;
  parts.Strings = &FStrings;
  parts.GroupEntry = &FGroupEntry;
  parts.OptionalData = FExtraData.get();
  // The type's fields and the image layout are set before the tables are read, so that
  // a read failing later keeps them.
  parts.FixedDataRead = [this](int type) {
    FObjectType = type;
    const TObjectLayout& layout = ObjectLayouts[static_cast<std::size_t>(type)];
    FTableCount = layout.TableCount;
    FHasGroupEntry = layout.HasGroupEntry;
    FHasImages = layout.HasImages;
    ChooseLayout();
  };
  WalkObjectParts(stream, start, LastObjectType, parts);

  FImageCount = 0;
  FImageDataSize = 0;
  FDirectoryStart = 0;
  if (!FHasImages) return;

  const std::int32_t n = static_cast<std::int32_t>(ReadBufferU32(stream));
  FImageCount = n;
  FImageDataSize = static_cast<std::int32_t>(ReadBufferU32(stream));
  // Positions are worked out in 64 bits: a hostile count must not wrap them.
  const std::int64_t directoryStart = stream.Position();
  FDirectoryStart = static_cast<std::int32_t>(directoryStart);
  const std::int64_t imageDataStart = directoryStart + SpriteEntrySize * n;

  if (FObjectType == 1 && FImageLayout == 2) FRows2 = std::max(n / 4 - 1, 0);
  if (FObjectType == 3 && FImageLayout == 0 && (FixedByte(7) & 0x08)) FRows1 = 2;
  if (FObjectType == 6) stream.SetPosition(stream.Position() + SpriteEntrySize);  // the first entry is not kept

  for (int row = 0; row < FRows1; ++row) {
    for (int j = 0; j < FPerRow1; ++j) ReadEntryInto(stream, static_cast<std::int64_t>(row) * FPerRow1 + j);
    ApplyRowRule(stream, row, directoryStart);
  }
  const std::int64_t firstGroup = static_cast<std::int64_t>(FRows1) * FPerRow1;
  for (std::int64_t row = 0; row < FRows2; ++row) {
    const std::int64_t first = firstGroup + row * FPerRow2;
    if (first >= MaxEntries) {
      // Nothing more fits the arrays; the rest of the rows is passed over as read.
      PassSpriteEntries(stream, (FRows2 - row) * FPerRow2);
      break;
    }
    for (int j = 0; j < FPerRow2; ++j) ReadEntryInto(stream, first + j);
  }

  std::int64_t kept;
  if (FObjectType == 9) {
    const std::int64_t all = std::max(n, 0);
    for (std::int64_t k = 0; k < std::min<std::int64_t>(all, MaxEntries); ++k) ReadEntryInto(stream, k);
    PassSpriteEntries(stream, all - MaxEntries);
    kept = all;
  } else {
    kept = firstGroup + static_cast<std::int64_t>(FRows2) * FPerRow2;
  }
  FImageCount = static_cast<std::int32_t>(std::min<std::int64_t>(kept, MaxEntries));

  if (FBitmap1) {
    TBitmap& bitmap = *FBitmap1;
    const bool havePixels = FPixels.size() == static_cast<std::size_t>(MaxEntries) * MaxImageHeight * MaxImageWidth;
    for (std::int32_t k = 0; k < FImageCount; ++k) {
      // Only the part the pixel store keeps is drawn: a huge hostile entry costs no more
      // than a small one.
      DecodeSpriteClipped(FEntries[static_cast<std::size_t>(k)], stream, imageDataStart, bitmap, MaxImageWidth,
                          MaxImageHeight);
      FPixelsDrawn += static_cast<std::int64_t>(bitmap.Width()) * bitmap.Height();
      if (!havePixels) continue;
      // Only the top-left part that the pixel store holds is kept.
      const int rows = std::min(bitmap.Height(), static_cast<int>(MaxImageHeight));
      const int columns = std::min(bitmap.Width(), static_cast<int>(MaxImageWidth));
      for (int r = 0; r < rows && columns > 0; ++r)
        std::memcpy(&FPixels[(static_cast<std::size_t>(k) * MaxImageHeight + static_cast<std::size_t>(r)) *
                             MaxImageWidth],
                    bitmap.ScanLine(r), static_cast<std::size_t>(columns));
    }
  }

  // The next object follows the image data, whichever entries were kept.
  stream.SetPosition(imageDataStart + FImageDataSize);
}
