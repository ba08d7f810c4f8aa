#pragma once
// What the fuzz targets share: the errors the program reports by design, and the
// checksum trailers that make a mutated file reach its decoder.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics.h"
#include "platform/streams.h"

// Runs one call as the program's error handler would see it: the errors that bad input
// raises by design (stream read errors, a scan line out of range, a bitmap too large) end
// the call quietly; anything else escapes and counts as a finding.
template <class F>
void Guarded(F&& call) {
  try {
    call();
  } catch (const EStreamError&) {
  } catch (const EInvalidGraphicOperation&) {
  } catch (const EOutOfResources&) {
  }
}

TMemoryStream StreamOfBytes(const std::uint8_t* data, std::size_t size);

// The checksum differences that the description recognises for a file extension
// (".TD6", ".TD4", ".SV4", ".SC4"); empty for the others.
std::span<const std::int32_t> KnownDifferences(const char* ext);

// Mutations almost never keep a file's checksum, which would stop every input at the
// version test. A file whose difference is already known is kept; otherwise its trailer
// value t picks one: t mod (n + 1) < n rewrites the trailer to the known difference of
// that index, and the rest stay unrecognised, so the refusal is fuzzed as well.
std::vector<std::uint8_t> SteerTrailer(const std::uint8_t* data, std::size_t size, std::span<const std::int32_t> known);
