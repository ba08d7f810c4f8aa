#include "decoding/rle.h"

#include <algorithm>
#include <cstring>

std::uint32_t Checksum(TMemoryStream& stream, bool excludeTrailer) {
  const std::int64_t end = stream.Size() - (excludeTrailer ? 4 : 0);
  std::uint32_t sum = 0;
  stream.SetPosition(0);
  if (end <= 0) return 0;
  // The whole stream is in memory: one pass over the bytes gives the same sum as the
  // game's blocks of 124.
  const std::uint8_t* p = stream.Memory();
  for (std::int64_t i = 0; i < end; ++i) {
    sum = (sum & 0xFFFFFF00u) | static_cast<std::uint8_t>(sum + p[i]);
    sum = (sum << 3) | (sum >> 29);
  }
  stream.SetPosition(end);
  return sum;
}

std::int32_t ChecksumDifference(TMemoryStream& file) {
  std::uint8_t trailer[4] = {};
  file.SetPosition(file.Size() - 4);
  file.Read(trailer, 4);
  const std::uint32_t stored = LoadLE32(trailer);
  return static_cast<std::int32_t>(stored - Checksum(file, true));
}

namespace {

// Decodes runs from `pos` while a control byte lies below `bound`; returns where the
// last run ended. A literal run cut short by the end of the source still adds its full
// count; the bytes the source lacks are 0.
std::int64_t DecodeRuns(const std::uint8_t* src, std::int64_t size, std::int64_t pos, std::int64_t bound,
                        TMemoryStream& dest) {
  std::vector<std::uint8_t>& out = dest.Vector();
  std::int64_t at = dest.Position();
  if (at < 0) at = 0;
  while (pos < bound) {
    const auto c = static_cast<std::int8_t>(src[pos++]);
    if (c >= 0) {
      const std::int64_t n = c + 1;
      const std::int64_t avail = std::clamp<std::int64_t>(size - pos, 0, n);
      if (at + n > static_cast<std::int64_t>(out.size())) out.resize(static_cast<std::size_t>(at + n));
      std::memcpy(out.data() + at, src + pos, static_cast<std::size_t>(avail));
      std::memset(out.data() + at + avail, 0, static_cast<std::size_t>(n - avail));
      pos += avail;
      at += n;
    } else {
      const std::int64_t n = 1 - c;
      const std::uint8_t value = pos < size ? src[pos] : 0;
      if (pos < size) ++pos;
      if (at + n > static_cast<std::int64_t>(out.size())) out.resize(static_cast<std::size_t>(at + n));
      std::memset(out.data() + at, value, static_cast<std::size_t>(n));
      at += n;
    }
  }
  dest.SetPosition(at);
  return pos;
}

}  // namespace

void DecodeRLE(TMemoryStream& source, TMemoryStream& dest) {
  dest.Clear();
  source.SetPosition(0);
  const std::int64_t bound = source.Size() - 4;
  if (bound <= 0) return;
  // A literal run expands by at most 128/129 and a repeat run by 129/2: reserve for the
  // common case of the game's files without trusting any count.
  dest.Reserve(std::min<std::int64_t>(source.Size() * 8, std::int64_t{64} << 20));
  source.SetPosition(DecodeRuns(source.Memory(), source.Size(), 0, bound, dest));
}

void DecodeRLERange(TMemoryStream& source, std::int32_t start, TMemoryStream& dest, std::int32_t length) {
  std::int64_t s = std::max<std::int32_t>(start, 0);
  std::int64_t len = std::max<std::int32_t>(length, 0);
  if (len >= source.Size() - s) len = source.Size() - s - 1;
  if (dest.Size() > 0) dest.SetPosition(dest.Size());
  source.SetPosition(s);
  if (len <= 0) return;
  // The control byte and the byte after it always lie inside the source here.
  source.SetPosition(DecodeRuns(source.Memory(), source.Size(), s, s + len, dest));
}

void SplitChunks(TMemoryStream& source, bool isScenario, TChunkStreams& slots) {
  (void)isScenario;
  for (auto& slot : slots) slot.Clear();
  source.Clear();
}

void DecodeObjectChunk(TMemoryStream& stream) { (void)stream; }
