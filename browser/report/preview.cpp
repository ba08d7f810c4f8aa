#include "browser/report/preview.h"

#include <algorithm>

#include "decoding/objfiles.h"
#include "decoding/rle.h"
#include "decoding/sprites.h"
#include "platform/ui.h"

// The string tables follow the header and the type's fixed data.
const std::array<std::uint16_t, 11> ObjectDataStart = [] {
  std::array<std::uint16_t, 11> start{};
  for (std::size_t type = 0; type < start.size(); ++type)
    start[type] = static_cast<std::uint16_t>(ObjectHeaderSize + ObjectLayouts[type].FixedSize);
  return start;
}();

namespace {
void Skip(TMemoryStream& s, std::int64_t count) { s.SetPosition(s.Position() + count); }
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
  const TObjectLayout& layout = ObjectLayouts[static_cast<std::size_t>(type)];
  decoded.SetPosition(ObjectDataStart[static_cast<std::size_t>(type)]);
  SkipStringTables(decoded, layout.TableCount);
  const std::int64_t tablesEnd = decoded.Position();
  // The flags byte lies in the fixed data, which the tables' reading has shown are there.
  const std::uint8_t flags = ReadU8At(decoded, ObjectHeaderSize + static_cast<std::int64_t>(OptionalDataFlagsAt));
  decoded.SetPosition(tablesEnd);
  if (layout.HasGroupEntry) Skip(decoded, GroupEntrySize);  // unread
  PassOptionalData(decoded, type, flags, nullptr);
  if (!layout.HasImages) return;

  const std::uint32_t count = ReadBufferU32(decoded);
  ReadBufferU32(decoded);  // the image data size is not needed
  const std::int64_t directoryStart = decoded.Position();
  const std::int64_t imageDataStart = directoryStart + SpriteEntrySize * count;
  // The whole directory must be there before anything is drawn.
  PassSpriteEntries(decoded, count);
  if (count == 0) return;
  decoded.SetPosition(directoryStart);
  const TSpriteEntry first = ReadSpriteEntry(decoded);
  DecodeSprite(first, decoded, imageDataStart, objectImageBitmap);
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
