#include "decoding/sprites.h"

TSpriteEntry ReadSpriteEntry(TMemoryStream& stream) {
  std::uint8_t b[16];
  stream.ReadBuffer(b, 16);
  TSpriteEntry e;
  e.DataOffset = static_cast<std::int32_t>(LoadLE32(b));
  e.ImageWidth = static_cast<std::int16_t>(LoadLE16(b + 4));
  e.ImageHeight = static_cast<std::int16_t>(LoadLE16(b + 6));
  e.XOffset = static_cast<std::int16_t>(LoadLE16(b + 8));
  e.YOffset = static_cast<std::int16_t>(LoadLE16(b + 10));
  e.ImageFlags = LoadLE16(b + 12);
  e.Reserved = LoadLE16(b + 14);
  return e;
}

void DecodeSprite(const TSpriteEntry& entry, TMemoryStream& stream, std::int32_t baseOffset, TBitmap& bitmap) {
  (void)stream;
  (void)baseOffset;
  bitmap.SetSize(entry.ImageWidth, entry.ImageHeight);
  bitmap.Fill(0);
}
