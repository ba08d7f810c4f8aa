#include "decoding/rle.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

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

// Decodes the run-length data of `length` bytes from `start` (both already taken as at
// least 0) and appends it to dest. The bound stops one byte short of the source's end, so
// a control byte and the byte after it always exist; 64-bit so that a chunk's unsigned
// payload length runs to the end of the file instead of wrapping negative.
void DecodeRange(TMemoryStream& source, std::int64_t start, TMemoryStream& dest, std::int64_t length) {
  if (length >= source.Size() - start) length = source.Size() - start - 1;
  if (dest.Size() > 0) dest.SetPosition(dest.Size());
  source.SetPosition(start);
  if (length <= 0) return;
  source.SetPosition(DecodeRuns(source.Memory(), source.Size(), start, start + length, dest));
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
  DecodeRange(source, std::max<std::int32_t>(start, 0), dest, std::max<std::int32_t>(length, 0));
}

namespace {

// Bytes of the source from its position to its end.
std::int64_t BytesLeft(const TMemoryStream& s) { return std::max<std::int64_t>(s.Size() - s.Position(), 0); }

void AppendAtEnd(TMemoryStream& dest, const std::uint8_t* bytes, std::int64_t count) {
  dest.SetPosition(dest.Size());
  dest.WriteBuffer(bytes, count);
}

// Copies the bytes that are there, then raises when the payload runs past the end: the
// growth is bounded by the input, never by the declared length.
void CopyPayload(TMemoryStream& source, std::uint32_t length, TMemoryStream& dest) {
  const std::int64_t count = std::min<std::int64_t>(length, BytesLeft(source));
  if (count > 0) AppendAtEnd(dest, source.Memory() + source.Position(), count);
  source.SetPosition(source.Position() + count);
  if (count < length) throw EReadError();
}

void RotatePayload(TMemoryStream& source, std::uint32_t length, TMemoryStream& dest) {
  const std::int64_t count = std::min<std::int64_t>(length, BytesLeft(source));
  if (count > 0) {
    std::vector<std::uint8_t>& out = dest.Vector();
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(count));
    const std::uint8_t* in = source.Memory() + source.Position();
    unsigned r = 1;
    for (std::int64_t k = 0; k < count; ++k) {
      const unsigned x = in[k];
      out[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((x >> r) | (x << (8 - r)));
      r = (r + 2) & 7;
    }
    source.SetPosition(source.Position() + count);
  }
  dest.SetPosition(dest.Size());
  if (count < length) throw EReadError();
}

// Expands the back-reference codes of `codes` onto the end of dest. A reference reaching
// past dest's end copies what dest holds from its start and leaves the rest 0; one that
// begins before dest's first byte gives n zeros. dest grows by n in every case.
void ExpandBackReferences(const TMemoryStream& codes, TMemoryStream& dest) {
  const std::uint8_t* code = codes.Memory();
  const std::size_t size = static_cast<std::size_t>(codes.Size());
  std::vector<std::uint8_t>& out = dest.Vector();
  std::size_t k = 0;
  while (k < size) {
    const std::uint8_t b = code[k++];
    if (b == 0xFF) {
      if (k >= size) {
        dest.SetPosition(dest.Size());
        throw EReadError();
      }
      out.push_back(code[k++]);
      continue;
    }
    const std::size_t n = (b & 7u) + 1;
    const std::size_t distance = 32 - (b >> 3);
    const std::size_t end = out.size();
    out.resize(end + n);
    if (distance <= end) std::memcpy(out.data() + end, out.data() + end - distance, std::min(n, distance));
  }
  dest.SetPosition(dest.Size());
}

// One payload of `length` bytes from the source's position, appended to dest.
void DecodePayload(TMemoryStream& source, std::uint8_t encoding, std::uint32_t length, TMemoryStream& dest) {
  switch (encoding) {
    case ceNone:
      CopyPayload(source, length, dest);
      break;
    case ceRunLength:
      DecodeRange(source, source.Position(), dest, length);
      break;
    case ceRunLengthRepeat: {
      TMemoryStream codes;
      DecodeRange(source, source.Position(), codes, length);
      ExpandBackReferences(codes, dest);
      break;
    }
    case ceRotate:
      RotatePayload(source, length, dest);
      break;
    default:
      break;
  }
}

// A payload that has no slot or no known encoding is passed over; the end of the file
// stops the skip, which reads nothing and so raises nothing.
void SkipPayload(TMemoryStream& source, std::uint32_t length) {
  source.SetPosition(source.Position() + std::min<std::int64_t>(length, BytesLeft(source)));
}

// Every packed object: its header copied, its chunk always run-length decoded, with
// nothing between one object and the next.
void ReadPackedObjects(TMemoryStream& source, TMemoryStream& header, TMemoryStream& objects) {
  header.SetPosition(2);
  const std::uint16_t count = ReadBufferU16(header);
  for (std::uint16_t k = 0; k < count; ++k) {
    const std::int64_t have = std::min<std::int64_t>(sizeof(TObjectHeader), BytesLeft(source));
    if (have > 0) AppendAtEnd(objects, source.Memory() + source.Position(), have);
    source.SetPosition(source.Position() + have);
    if (have < static_cast<std::int64_t>(sizeof(TObjectHeader))) throw EReadError();
    ReadBufferU8(source);  // the encoding byte does not matter here
    const std::uint32_t length = ReadBufferU32(source);
    DecodeRange(source, source.Position(), objects, length);
  }
}

constexpr std::size_t kNoSlot = std::tuple_size_v<TChunkStreams>;

std::size_t NextSlot(std::size_t slot, bool isScenario) {
  if (isScenario) return std::min(slot + 1, kNoSlot);
  if (slot == 0) return 2;
  if (slot == 6) return 6;  // every later chunk of a saved game goes after the fifth
  return slot + 1;
}

}  // namespace

void SplitChunks(TMemoryStream& source, bool isScenario, TChunkStreams& slots) {
  for (auto& slot : slots) slot.Clear();
  source.SetPosition(0);
  std::size_t slot = 0;
  while (source.Position() < source.Size() - 4) {
    if (slot == 2) {
      ReadPackedObjects(source, slots[0], slots[2]);
    } else {
      // At least 5 bytes remain, so the header is always there.
      const std::uint8_t encoding = ReadBufferU8(source);
      const std::uint32_t length = ReadBufferU32(source);
      if (slot < kNoSlot && encoding <= ceRotate)
        DecodePayload(source, encoding, length, slots[slot]);
      else
        SkipPayload(source, length);
    }
    slot = NextSlot(slot, isScenario);
  }
  source.Clear();
}

void DecodeObjectChunk(TMemoryStream& stream) {
  constexpr std::int64_t kChunkStart = sizeof(TObjectHeader) + 5;
  if (stream.Size() <= kChunkStart) return;
  TMemoryStream out;
  out.WriteBuffer(stream.Memory(), sizeof(TObjectHeader));
  stream.SetPosition(sizeof(TObjectHeader));
  const std::uint8_t encoding = ReadBufferU8(stream) & 3u;
  const std::uint32_t length = ReadBufferU32(stream);
  DecodePayload(stream, encoding, length, out);
  // Only now that the payload decoded is the content replaced.
  stream.Vector() = std::move(out.Vector());
  stream.SetPosition(0);
}
