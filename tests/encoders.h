#pragma once
// The stored forms of the game's encodings, for building files in tests and fuzz seeds
// (standard library only).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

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
  unsigned r = 1;
  for (std::uint8_t x : plain) {
    out.push_back(static_cast<std::uint8_t>((x << r) | (x >> (8 - r))));
    r = (r + 2) & 7;
  }
  return out;
}
