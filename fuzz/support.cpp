/*
 * Turns raw fuzz input into streams and, for extensions with known checksum differences, adjusts
 * the last four bytes so that more inputs get past the version test. A target looks up the list
 * with KnownDifferences and hands it to SteerTrailer.
 */
#include "fuzz/support.h"

#include <cstring>

#include "decoding/rle.h"

TMemoryStream StreamOfBytes(const std::uint8_t* data, std::size_t size) {
  return TMemoryStream(std::vector<std::uint8_t>(data, data + size));
}

std::span<const std::int32_t> KnownDifferences(const char* ext) {
  // The arrays are static because the returned span only points at them.
  static const std::int32_t td6[] = {SequelDesignDifference};
  static const std::int32_t td4[] = {-OriginalDifference, -LoopyDifference};
  static const std::int32_t sv4[] = {OriginalDifference, CorkscrewDifference, LoopyDifference};
  static const std::int32_t sc4[] = {-OriginalDifference, -CorkscrewDifference, -LoopyDifference};
  if (std::strcmp(ext, ".TD6") == 0) return td6;
  if (std::strcmp(ext, ".TD4") == 0) return td4;
  if (std::strcmp(ext, ".SV4") == 0) return sv4;
  if (std::strcmp(ext, ".SC4") == 0) return sc4;
  return {};
}

std::vector<std::uint8_t> SteerTrailer(const std::uint8_t* data, std::size_t size, std::span<const std::int32_t> known) {
  std::vector<std::uint8_t> file(data, data + size);
  if (known.empty() || size < 4) return file;
  TMemoryStream s(file);
  const std::uint32_t sum = Checksum(s, true);
  const std::uint32_t stored = LoadLE<std::uint32_t>(file.data() + size - 4);
  const auto difference = static_cast<std::int32_t>(stored - sum);
  for (std::int32_t k : known)
    if (k == difference) return file;
  // With three known differences, a stored value of 6 gives 6 mod 4 = 2 and picks the third; 7
  // gives 3, and the file stays as it is.
  const std::size_t pick = stored % (known.size() + 1);
  if (pick == known.size()) return file;
  const std::uint32_t fixed = sum + static_cast<std::uint32_t>(known[pick]);
  StoreLE(file.data() + size - 4, fixed);
  return file;
}
