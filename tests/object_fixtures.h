#pragma once
// Builders of decoded objects (header + data) and image bytes for the picture tests.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "decoding/sprites.h"
#include "support.h"

// Fixed-data bytes of each object type, 0 to 15.
inline int FixedDataSize(int type) {
  static constexpr int sizes[16] = {450, 28, 26, 14, 12, 14, 14, 270, 8, 16, 8, 0, 0, 0, 0, 0};
  return sizes[type & 0x0F];
}

inline void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

// One string table: entries of a language byte and a text, then the end byte.
inline Bytes Table(const std::vector<std::pair<std::uint8_t, std::string>>& texts) {
  Bytes b;
  for (const auto& [language, text] : texts) {
    b.push_back(language);
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
  }
  b.push_back(0xFF);
  return b;
}

inline TSpriteEntry Entry(std::int32_t dataOffset, std::int16_t width, std::int16_t height, std::uint16_t flags,
                          std::int16_t x = 0, std::int16_t y = 0) {
  TSpriteEntry e;
  e.DataOffset = dataOffset;
  e.ImageWidth = width;
  e.ImageHeight = height;
  e.XOffset = x;
  e.YOffset = y;
  e.ImageFlags = flags;
  return e;
}

inline Bytes EntryBytes(const TSpriteEntry& e) {
  Bytes b;
  Append(b, LE32(static_cast<std::uint32_t>(e.DataOffset)));
  Append(b, LE16(static_cast<std::uint16_t>(e.ImageWidth)));
  Append(b, LE16(static_cast<std::uint16_t>(e.ImageHeight)));
  Append(b, LE16(static_cast<std::uint16_t>(e.XOffset)));
  Append(b, LE16(static_cast<std::uint16_t>(e.YOffset)));
  Append(b, LE16(e.ImageFlags));
  Append(b, LE16(e.Reserved));
  return b;
}

// A run of a run-row image: start column and pixels.
struct Run {
  std::uint8_t x;
  Bytes pixels;
};
using RunRow = std::vector<Run>;

// A run-row image: the row offset table, then each row's runs, the last one marked.
inline Bytes RunRowImage(const std::vector<RunRow>& rows) {
  Bytes data;
  Bytes body;
  for (const RunRow& row : rows) {
    Append(data, LE16(static_cast<std::uint16_t>(2 * rows.size() + body.size())));
    for (std::size_t i = 0; i < row.size(); ++i) {
      const bool last = i + 1 == row.size();
      body.push_back(static_cast<std::uint8_t>(row[i].pixels.size() | (last ? 0x80 : 0)));
      body.push_back(row[i].x);
      Append(body, row[i].pixels);
    }
  }
  Append(data, body);
  return data;
}

// A decoded object as the packed-object reader and the preview see it.
struct ObjectBytes {
  std::uint8_t flags = 0;  // the type in the low four bits
  std::string name = "TESTOBJ ";
  std::vector<std::pair<std::size_t, std::uint8_t>> fixedBytes;  // fixed-data byte index, value
  std::vector<Bytes> tables;                                     // defaults to one table per type's count
  Bytes group = Bytes(16, 0x47);
  Bytes optional;
  std::vector<TSpriteEntry> directory;
  Bytes imageData;
  std::optional<std::uint32_t> count;     // defaults to the directory's size
  std::optional<std::uint32_t> dataSize;  // defaults to the image data's size

  int Type() const { return flags & 0x0F; }
  bool HasGroupEntry() const {
    const int t = Type();
    return t == 1 || t == 2 || t == 3 || t == 4 || t == 6 || t >= 11;
  }
  bool HasImages() const { return Type() <= 9; }

  Bytes Build() const {
    // The header in one piece: the name goes over its eight spaces.
    Bytes b{flags, 0x11, 0x22, 0x33, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0x44, 0x55, 0x66, 0x77};
    for (std::size_t i = 0; i < 8 && i < name.size(); ++i) b[4 + i] = static_cast<std::uint8_t>(name[i]);
    Bytes fixed(static_cast<std::size_t>(FixedDataSize(Type())), 0);
    for (const auto& [index, value] : fixedBytes) fixed.at(index) = value;
    Append(b, fixed);
    if (tables.empty()) {
      const int n = Type() == 0 || Type() == 10 ? 3 : 1;
      for (int t = 0; t < n; ++t) Append(b, Table({{0, name}}));
    } else {
      for (const Bytes& t : tables) Append(b, t);
    }
    if (HasGroupEntry()) Append(b, group);
    Append(b, optional);
    if (!HasImages()) return b;
    Append(b, LE32(count.value_or(static_cast<std::uint32_t>(directory.size()))));
    Append(b, LE32(dataSize.value_or(static_cast<std::uint32_t>(imageData.size()))));
    for (const TSpriteEntry& e : directory) Append(b, EntryBytes(e));
    Append(b, imageData);
    return b;
  }
};

// An object file whose chunk is stored without encoding.
inline Bytes ObjectFile(const Bytes& decoded) {
  Bytes b(decoded.begin(), decoded.begin() + 16);
  b.push_back(0);  // no encoding
  Append(b, LE32(static_cast<std::uint32_t>(decoded.size() - 16)));
  b.insert(b.end(), decoded.begin() + 16, decoded.end());
  return b;
}

// A small-scenery object whose first image is `size` x `size` raw pixels, colours by row
// and column (10 + x + y).
inline ObjectBytes ObjectWithPicture(int size = 112) {
  ObjectBytes object;
  object.flags = 5;
  object.directory = {Entry(0, static_cast<std::int16_t>(size), static_cast<std::int16_t>(size), ImageRaw)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) object.imageData.push_back(static_cast<std::uint8_t>(10 + x + y));
  return object;
}
