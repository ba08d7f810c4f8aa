#include "browser/report/preview.h"

#include <algorithm>

#include "decoding/rle.h"
#include "decoding/sprites.h"
#include "platform/ui.h"

// Types 7 and 10 assume 270 and 8 bytes of fixed data, as the packed-object reader does.
const std::array<std::uint16_t, 11> ObjectDataStart = {466, 44, 42, 30, 28, 30, 30, 286, 24, 32, 24};

namespace {
constexpr std::int64_t EntrySize = 16;
constexpr std::int64_t GroupEntrySize = 16;
constexpr std::int64_t FlagsOffset = 23;  // fixed-data byte 7 of types 1 and 2

void Skip(TMemoryStream& s, std::int64_t count) { s.SetPosition(s.Position() + count); }

void SkipStringTables(TMemoryStream& s, int count) {
  for (int t = 0; t < count; ++t)
    while (ReadBufferU8(s) != 0xFF)
      while (ReadBufferU8(s) != 0) {
      }
}

// Whatever lies between the string tables and the image count.
void SkipGroupAndOptionalData(TMemoryStream& s, int type) {
  const std::int64_t tablesEnd = s.Position();
  switch (type) {
    case 0: {
      const std::uint8_t count = ReadBufferU8(s);
      Skip(s, count == 0xFF ? 96 : 3 * count);
      for (int block = 0; block < 4; ++block) {
        const std::uint8_t length = ReadBufferU8(s);
        Skip(s, length == 0xFF ? ReadBufferU16(s) : length);
      }
      break;
    }
    case 1:
    case 2: {
      s.SetPosition(FlagsOffset);
      const std::uint8_t flags = ReadBufferU8(s);
      s.SetPosition(tablesEnd + GroupEntrySize);
      if (type == 1) {
        if (flags & 0x80)
          while (ReadBufferU8(s) != 0xFF) {
          }
      } else {
        if (flags & 0x04) Skip(s, 1038);
        while (ReadBufferU16(s) != 0xFFFF) Skip(s, 7);
      }
      break;
    }
    case 3:
    case 4:
    case 6:
      Skip(s, GroupEntrySize);
      break;
    case 7:
      while (ReadBufferU8(s) != 0xFF) Skip(s, 15);
      break;
    default:
      break;
  }
}

// Reads `count` directory entries and keeps none: a directory the data do not hold in
// full fails where its first missing entry would, without a loop over a hostile count.
void PassDirectory(TMemoryStream& s, std::uint32_t count) {
  if (count == 0) return;
  const std::int64_t pos = s.Position();
  if (pos < 0 || pos >= s.Size()) throw EReadError();
  if ((s.Size() - pos) / EntrySize < count) {
    s.SetPosition(s.Size());
    throw EReadError();
  }
  Skip(s, EntrySize * count);
}
}  // namespace

void DescribeTP4(const std::string& path, TMemoryStream& file, TBitmap& trackImageBitmap, int& previewKind) {
  file.LoadFromFile(path);
  TSpriteEntry entry;
  entry.ImageWidth = 254;
  entry.ImageHeight = 200;
  entry.ImageFlags = ImageRunRows;
  DecodeSprite(entry, file, 0, trackImageBitmap);
  previewKind = 1;
}

void DrawObjectPreview(TMemoryStream& decoded, TBitmap& objectImageBitmap) {
  decoded.SetPosition(0);
  const int type = std::min(ReadBufferU8(decoded) & 0x0F, 10);
  decoded.SetPosition(ObjectDataStart[static_cast<std::size_t>(type)]);
  SkipStringTables(decoded, type == 0 || type == 10 ? 3 : 1);
  SkipGroupAndOptionalData(decoded, type);
  if (type == 10) return;  // no image directory

  const std::uint32_t count = ReadBufferU32(decoded);
  ReadBufferU32(decoded);  // the image data size is not needed
  const std::int64_t directoryStart = decoded.Position();
  const std::int64_t imageDataStart = directoryStart + EntrySize * count;
  // The whole directory must be there before anything is drawn.
  PassDirectory(decoded, count);
  if (count == 0) return;
  decoded.SetPosition(directoryStart);
  const TSpriteEntry first = ReadSpriteEntry(decoded);
  DecodeSpriteFrom(first, decoded, imageDataStart, objectImageBitmap);
}

void DescribeDAT(const std::string& path, TMemoryStream& file, TBitmap& objectImageBitmap, int& previewKind) {
  {
    TCursorGuard hourglass;
    objectImageBitmap.SetWidth(0);
    file.LoadFromFile(path);
    DecodeObjectChunk(file);
    DrawObjectPreview(file, objectImageBitmap);
  }
  previewKind = 2;
}
