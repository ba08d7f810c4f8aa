#include "decoding/sprites.h"

#include <algorithm>
#include <cstring>

TSpriteEntry ReadSpriteEntry(TMemoryStream& stream) {
  std::uint8_t b[SpriteEntrySize];
  stream.ReadBuffer(b, SpriteEntrySize);
  TSpriteEntry e;
  e.DataOffset = static_cast<std::int32_t>(LoadLE<std::uint32_t>(b));
  e.ImageWidth = static_cast<std::int16_t>(LoadLE<std::uint16_t>(b + 4));
  e.ImageHeight = static_cast<std::int16_t>(LoadLE<std::uint16_t>(b + 6));
  e.XOffset = static_cast<std::int16_t>(LoadLE<std::uint16_t>(b + 8));
  e.YOffset = static_cast<std::int16_t>(LoadLE<std::uint16_t>(b + 10));
  e.ImageFlags = LoadLE<std::uint16_t>(b + 12);
  e.Reserved = LoadLE<std::uint16_t>(b + 14);
  return e;
}

void PassSpriteEntries(TMemoryStream& stream, std::int64_t count) {
  if (count <= 0) return;
  const std::int64_t pos = stream.Position();
  if (pos < 0 || pos >= stream.Size()) throw EReadError();
  if ((stream.Size() - pos) / SpriteEntrySize < count) {
    stream.SetPosition(stream.Size());
    throw EReadError();
  }
  stream.SetPosition(pos + count * SpriteEntrySize);
}

namespace {
constexpr int MaxRunPixels = 127;

// The bitmap holds the top-left `bitmap.Width()` x `bitmap.Height()` of an image of
// `entry`'s size: rows and columns beyond it are read and dropped, so the stream and the
// errors are those of drawing the image whole.
void DecodeRaw(const TSpriteEntry& entry, TMemoryStream& stream, std::int64_t dataStart, TBitmap& bitmap) {
  stream.SetPosition(dataStart);
  // Each row takes ImageWidth bytes of the stream, however wide it is. The row is read
  // straight into the cleared bitmap, so pixels the stream no longer holds stay 0.
  const int kept = bitmap.Width();
  for (int row = 0; row < entry.ImageHeight; ++row) {
    int skip = entry.ImageWidth;
    if (row < bitmap.Height()) skip -= static_cast<int>(stream.Read(bitmap.ScanLine(row), kept));
    const std::int64_t at = stream.Position();
    if (skip > 0 && at >= 0 && at < stream.Size()) stream.SetPosition(std::min(at + skip, stream.Size()));
  }
}

void DecodeRunRows(const TSpriteEntry& entry, TMemoryStream& stream, std::int64_t dataStart, TBitmap& bitmap) {
  stream.SetPosition(dataStart);
  const std::uint16_t first = ReadBufferU16(stream);
  // Only the first row offset is used: the rows follow one another.
  stream.SetPosition(dataStart + first);
  const int width = bitmap.Width();
  std::uint8_t buffer[MaxRunPixels];
  for (int row = 0; row < first / 2; ++row) {
    // A row at or beyond the image's height raises before any byte of it is read.
    if (row >= entry.ImageHeight) throw EInvalidGraphicOperation();
    std::uint8_t* line = row < bitmap.Height() ? bitmap.ScanLine(row) : nullptr;
    bool last = false;
    while (!last) {
      const std::uint8_t control = ReadBufferU8(stream);
      const int x = ReadBufferU8(stream);
      const int n = control & 0x7F;
      last = (control & 0x80) != 0;
      stream.ReadBuffer(buffer, n);
      // Pixels beyond the right edge are dropped; their bytes are consumed all the same.
      const int inside = std::clamp(width - x, 0, n);
      if (line && inside > 0) std::memcpy(line + x, buffer, static_cast<std::size_t>(inside));
    }
  }
}

void Decode(const TSpriteEntry& entry, TMemoryStream& stream, std::int64_t baseOffset, TBitmap& bitmap) {
  bitmap.Fill(0);
  const std::int64_t dataStart = baseOffset + entry.DataOffset;
  switch (entry.ImageFlags) {
    case ImageRaw:
      DecodeRaw(entry, stream, dataStart, bitmap);
      break;
    case ImageRunRows:
      DecodeRunRows(entry, stream, dataStart, bitmap);
      break;
    default:
      break;  // another kind: the cleared bitmap, the stream untouched
  }
}
}  // namespace

void DecodeSprite(const TSpriteEntry& entry, TMemoryStream& stream, std::int64_t baseOffset, TBitmap& bitmap) {
  // Negative sizes give an empty bitmap.
  bitmap.SetSize(entry.ImageWidth, entry.ImageHeight);
  Decode(entry, stream, baseOffset, bitmap);
}

void DecodeSpriteClipped(const TSpriteEntry& entry, TMemoryStream& stream, std::int64_t baseOffset, TBitmap& bitmap,
                         int maxWidth, int maxHeight) {
  bitmap.SetSize(std::min<int>(entry.ImageWidth, maxWidth), std::min<int>(entry.ImageHeight, maxHeight));
  Decode(entry, stream, baseOffset, bitmap);
}
