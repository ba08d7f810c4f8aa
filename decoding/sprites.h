#pragma once
// The game's image directory entry and the decoder of one image into an 8-bit bitmap.

#include <cstdint>

#include "platform/graphics.h"
#include "platform/streams.h"

enum : std::uint16_t { ImageRaw = 1, ImageRunRows = 5 };

struct TSpriteEntry {
  std::int32_t DataOffset = 0;
  std::int16_t ImageWidth = 0;
  std::int16_t ImageHeight = 0;
  std::int16_t XOffset = 0;
  std::int16_t YOffset = 0;
  std::uint16_t ImageFlags = 0;
  std::uint16_t Reserved = 0;
};

// The bytes of one entry as a directory stores it.
constexpr std::int64_t SpriteEntrySize = 16;

// Reads one entry with the raising read.
TSpriteEntry ReadSpriteEntry(TMemoryStream& stream);
// Passes over `count` entries as reading them one by one would, without a loop over a
// hostile count: a stream that holds fewer fails where the first missing entry would.
void PassSpriteEntries(TMemoryStream& stream, std::int64_t count);
// Draws the image into the bitmap, resized to the entry's width and height; the entry's
// DataOffset counts from baseOffset (64-bit, as callers derive it from untrusted counts).
void DecodeSprite(const TSpriteEntry& entry, TMemoryStream& stream, std::int64_t baseOffset, TBitmap& bitmap);
// The same, keeping only the top-left maxWidth x maxHeight pixels in the bitmap; the
// stream is read and errors raised as for the whole image.
void DecodeSpriteClipped(const TSpriteEntry& entry, TMemoryStream& stream, std::int64_t baseOffset, TBitmap& bitmap,
                         int maxWidth, int maxHeight);
