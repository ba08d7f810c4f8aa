// DecodeSprite: the input's first 16 bytes are the directory entry, the next 4 the base
// offset (signed, little-endian), the rest the stream the image data lie in.

#include <cstdlib>

#include "decoding/palettes.h"
#include "decoding/sprites.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 20) return 0;
  TMemoryStream head = StreamOfBytes(data, 16);
  const TSpriteEntry entry = ReadSpriteEntry(head);
  // Pictures far larger than any the game has only cost time; the bitmap refuses the
  // largest itself.
  if (static_cast<std::int64_t>(entry.ImageWidth) * entry.ImageHeight > (std::int64_t{1} << 20)) return 0;
  const auto base = static_cast<std::int32_t>(LoadLE<std::uint32_t>(data + 16));
  TMemoryStream stream = StreamOfBytes(data + 20, size - 20);
  TBitmap bitmap;
  bitmap.SetPalette(BuildPalette(2));
  Guarded([&] { DecodeSprite(entry, stream, base, bitmap); });
  // The bitmap has the entry's size whatever the data held (negative sizes count as 0).
  if (bitmap.Width() != std::max<int>(entry.ImageWidth, 0) || bitmap.Height() != std::max<int>(entry.ImageHeight, 0))
    std::abort();
  return 0;
}
