#pragma once
// Helpers of the park report tests: fields written into streams at offsets, and what a
// description needs besides the file, built without a window.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/report/describe.h"
#include "encoders.h"
#include "platform/streams.h"

// Little-endian fields written at an offset; the stream grows with zeros as needed.
inline void PutBytes(TMemoryStream& s, std::int64_t offset, const std::string& bytes) {
  s.SetPosition(offset);
  s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
template <std::unsigned_integral T>
void PutLE(TMemoryStream& s, std::int64_t offset, T value) {
  const std::vector<std::uint8_t> bytes = StoredBytes(value);
  PutBytes(s, offset, std::string(bytes.begin(), bytes.end()));
}
inline void Put8(TMemoryStream& s, std::int64_t offset, std::uint8_t v) { PutLE(s, offset, v); }
inline void Put16(TMemoryStream& s, std::int64_t offset, std::uint16_t v) { PutLE(s, offset, v); }
inline void Put32(TMemoryStream& s, std::int64_t offset, std::int32_t v) {
  PutLE(s, offset, static_cast<std::uint32_t>(v));
}

// 255 ride records of 608 bytes from `base`, every one of type 0xFF (no ride).
inline void PutEmptyRides(TMemoryStream& s, std::int64_t base) {
  for (int i = 0; i < 255; ++i) Put8(s, base + 608 * i, 0xFF);
  if (s.Size() < base + 255 * 608) s.SetSize(base + 255 * 608);
}

struct TParkDescribeFixture {
  TStringList Lines;
  std::unique_ptr<TDATObject> ObjectReader = std::make_unique<TDATObject>();
  TBitmap TrackImageBitmap, ObjectImageBitmap;
  int PreviewKind = 0;
  TChunkStreams ChunkStreams;
  TDescribeContext Context{Lines, *ObjectReader, TrackImageBitmap, ObjectImageBitmap, PreviewKind,
                           ChunkStreams, SeparatorLineText, {}};

  GameVersion Describe(const std::string& path, TShowFlags show = {}, bool addSeparator = false) {
    return DescribeFileAt(Context, path, show, addSeparator);
  }
};
