#pragma once
// The stored forms of the game's encodings, for building files in tests and fuzz seeds
// (no test framework, no Qt).

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/streams.h"

// A value's bytes as the game stores them.
template <std::unsigned_integral T>
std::vector<std::uint8_t> StoredBytes(T v) {
  std::vector<std::uint8_t> bytes(sizeof(T));
  StoreLE(bytes.data(), v);
  return bytes;
}
inline std::vector<std::uint8_t> LE16(std::uint16_t v) { return StoredBytes(v); }
inline std::vector<std::uint8_t> LE32(std::uint32_t v) { return StoredBytes(v); }

// Literal runs of up to 128 bytes.
inline std::vector<std::uint8_t> EncodeLiteral(const std::vector<std::uint8_t>& plain) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < plain.size(); i += 128) {
    const std::size_t n = std::min<std::size_t>(128, plain.size() - i);
    out.push_back(static_cast<std::uint8_t>(n - 1));
    out.insert(out.end(), plain.begin() + static_cast<std::ptrdiff_t>(i),
               plain.begin() + static_cast<std::ptrdiff_t>(i + n));
  }
  return out;
}

// A rotate payload: each byte rotated left by 1, 3, 5, 7, 1, ...
inline std::vector<std::uint8_t> RotateEncode(const std::vector<std::uint8_t>& plain) {
  std::vector<std::uint8_t> out;
  int r = 1;
  for (std::uint8_t x : plain) {
    out.push_back(std::rotl(x, r));
    r = (r + 2) & 7;
  }
  return out;
}
