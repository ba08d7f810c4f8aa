#include "decoding/rle.h"

#include "decoding/wide.h"

#include <algorithm>
#include <bit>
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
    sum = std::rotl(sum, 3);
  }
  stream.SetPosition(end);
  return sum;
}

std::int32_t ChecksumDifference(TMemoryStream& file) {
  std::uint8_t trailer[4] = {};
  file.SetPosition(file.Size() - 4);
  file.Read(trailer, 4);
  const std::uint32_t stored = LoadLE<std::uint32_t>(trailer);
  return static_cast<std::int32_t>(stored - Checksum(file, true));
}

namespace {

// The output of a decoder: raw writes into the destination's bytes, which are grown ahead
// of the writes (growing leaves the new bytes undefined, see TByteVector) and trimmed to
// what was written when done. Every byte below the end is written before the end passes
// it; the hot loops also write whole blocks that reach past the end into the room, and
// trimming drops those.
class TOutput {
 public:
  explicit TOutput(TMemoryStream& dest) : out_(dest.Vector()), dest_(dest) {
    at_ = static_cast<std::size_t>(std::max<std::int64_t>(dest.Position(), 0));
    kept_ = out_.size();
    start_ = at_;
    // Written from a position past the end: the bytes between are 0.
    if (at_ > kept_) dest.SetSize(static_cast<std::int64_t>(at_));
  }
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;
  // Trims the room and leaves the destination's position after the output.
  ~TOutput() {
    out_.resize(std::max(at_, kept_));
    dest_.SetPosition(static_cast<std::int64_t>(at_));
  }

  // Makes room for `need` bytes past the end. The room follows the data that are there,
  // never a declared length: before any input is decoded (`done`, the share decoded, is
  // 0) it takes `firstGuess` bytes; later it extrapolates from the bytes produced so far,
  // and never beyond `most`, what the rest of the input can still give.
  void Room(std::size_t need, double done, std::size_t firstGuess, std::size_t most) {
    if (at_ + need > out_.size()) Grow(need, done, firstGuess, most);
  }

  std::uint8_t* Data() { return out_.data(); }
  std::size_t At() const { return at_; }
  void SetAt(std::size_t at) { at_ = at; }

 private:
  void Grow(std::size_t need, double done, std::size_t firstGuess, std::size_t most) {
    double guess = static_cast<double>(firstGuess);
    if (done > 0) guess = 1.125 * static_cast<double>(at_ - start_) * (1 - done) / done;
    std::size_t target = at_ + static_cast<std::size_t>(std::min(guess, static_cast<double>(most)));
    // Half as much again at least, so that a guess that falls short costs few copies.
    target = std::max(target, std::min(out_.size() + out_.size() / 2, at_ + most));
    target = std::max(target, at_ + need);
    // The stream's reserve: exactly this much, moved with one copy.
    dest_.Reserve(static_cast<std::int64_t>(target));
    out_.resize(target);
  }

  TByteVector& out_;
  TMemoryStream& dest_;
  std::size_t at_ = 0, kept_ = 0, start_ = 0;
};

// Runs decoded between two checks of the output's room, and the room they need: each run
// writes at most 144 bytes (a repeat of 129 as nine 16-byte blocks).
constexpr std::size_t kRunsPerBatch = 64;
constexpr std::size_t kRunRoom = 144;
// The wide path writes 192 bytes from a run's start.
static_assert(kRunsPerBatch * kRunRoom >= (kRunsPerBatch - 1) * 129 + 192);

// Writes n (1 to 144) bytes in whole 16-byte blocks; the caller has the room, and for a
// copy the readable bytes of the last block. The first blocks are written whatever n is,
// which spares a branch for the short runs that most runs are.
inline void CopyBlocks(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  std::memcpy(to, from, 16);
  std::memcpy(to + 16, from + 16, 16);
  for (std::size_t k = 32; k < n; k += 16) std::memcpy(to + k, from + k, 16);
}

inline void FillBlocks(std::uint8_t* to, std::uint8_t value, std::size_t n) {
  std::memset(to, value, 64);
  for (std::size_t k = 64; k < n; k += 16) std::memset(to + k, value, 16);
}

constexpr std::size_t kNoStop = ~std::size_t{0};

// Decodes up to kRunsPerBatch runs from `pos` while a control byte lies below `bound`;
// returns where the last run ended. Without `nearTheEnd` the source holds 129 bytes past
// every control byte below `bound`. With it a literal run may lie within 128 bytes of
// the source's end and is copied byte-exact; one cut short by the end still adds its full
// count, and the bytes the source lacks are 0.
template <bool nearTheEnd>
std::int64_t DecodeBatch(const std::uint8_t* src, std::int64_t size, std::int64_t pos, std::int64_t bound,
                         std::uint8_t* const base, std::size_t& at) {
  for (std::size_t run = 0; run < kRunsPerBatch && pos < bound; ++run) {
    const auto c = static_cast<std::int8_t>(src[pos++]);
    if (c >= 0) {
      const auto n = static_cast<std::size_t>(c + 1);
      if (!nearTheEnd || pos <= size - 128) {
        CopyBlocks(base + at, src + pos, n);
        pos += static_cast<std::int64_t>(n);
      } else {
        const auto avail = static_cast<std::size_t>(std::clamp<std::int64_t>(size - pos, 0, c + 1));
        std::memcpy(base + at, src + pos, avail);
        std::memset(base + at + avail, 0, n - avail);
        pos += static_cast<std::int64_t>(avail);
      }
      at += n;
    } else {
      const auto n = static_cast<std::size_t>(1 - c);
      const std::uint8_t value = pos < size ? src[pos] : 0;
      if (pos < size) ++pos;
      FillBlocks(base + at, value, n);
      at += n;
    }
  }
  return pos;
}

// Decodes runs from `pos` while a control byte lies below `bound` and, when `stopAt` is
// given, until the output holds at least that many bytes (it is tested between batches of
// runs, so the output may pass it by a batch); returns where the last run ended.
std::int64_t DecodeRuns(const std::uint8_t* src, std::int64_t size, std::int64_t pos, std::int64_t bound,
                        TOutput& out, std::size_t stopAt = kNoStop) {
  const std::int64_t first = pos;
  const bool wide = DecoderPath() == TDecoderPath::Wide;
  // Runs whose control byte lies below this read whole blocks within the source: a
  // literal run's last block ends at most 129 bytes past its control byte.
  const std::int64_t fastBound = std::min(bound, size - 130);
  while (pos < bound && out.At() < stopAt) {
    // A run of 2 bytes gives at most 129.
    std::size_t most = static_cast<std::size_t>(bound - pos) * 65 + kRunRoom;
    if (stopAt != kNoStop) most = std::min(most, stopAt - out.At() + kRunsPerBatch * kRunRoom);
    out.Room(kRunsPerBatch * kRunRoom, static_cast<double>(pos - first) / static_cast<double>(bound - first),
             std::min(static_cast<std::size_t>(bound - pos) * 2, most), most);
    std::size_t at = out.At();
    if (pos < fastBound)
      pos = wide ? DecodeRunsWide(src, pos, fastBound, kRunsPerBatch, out.Data(), at)
                 : DecodeBatch<false>(src, size, pos, fastBound, out.Data(), at);
    else
      pos = DecodeBatch<true>(src, size, pos, bound, out.Data(), at);
    out.SetAt(at);
  }
  return pos;
}

// The length that a run-length payload of `length` bytes from `start` is decoded to: it
// stops one byte short of the source's end, so a control byte and the byte after it
// always exist; 64-bit so that a chunk's unsigned payload length runs to the end of the
// file instead of wrapping negative.
std::int64_t BoundedLength(const TMemoryStream& source, std::int64_t start, std::int64_t length) {
  return length >= source.Size() - start ? source.Size() - start - 1 : length;
}

// Decodes the run-length data of `length` bytes from `start` (both already taken as at
// least 0) and appends it to dest.
void DecodeRange(TMemoryStream& source, std::int64_t start, TMemoryStream& dest, std::int64_t length) {
  length = BoundedLength(source, start, length);
  if (dest.Size() > 0) dest.SetPosition(dest.Size());
  source.SetPosition(start);
  if (length <= 0) return;
  TOutput out(dest);
  source.SetPosition(DecodeRuns(source.Memory(), source.Size(), start, start + length, out));
}

}  // namespace

void DecodeRLE(TMemoryStream& source, TMemoryStream& dest) {
  dest.Clear();
  source.SetPosition(0);
  const std::int64_t bound = source.Size() - 4;
  if (bound <= 0) return;
  TOutput out(dest);
  source.SetPosition(DecodeRuns(source.Memory(), source.Size(), 0, bound, out));
}

void DecodeRLERange(TMemoryStream& source, std::int32_t start, TMemoryStream& dest, std::int32_t length) {
  DecodeRange(source, std::max<std::int32_t>(start, 0), dest, std::max<std::int32_t>(length, 0));
}

namespace {

// The header of the chunk at the source's position, with the raising read.
TChunkHeader ReadChunkHeader(TMemoryStream& source) {
  TChunkHeader header;
  header.Encoding = ReadBufferU8(source);
  header.PayloadLength = ReadBufferU32(source);
  return header;
}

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
    TByteVector& out = dest.Vector();
    const std::size_t at = out.size();
    dest.Reserve(static_cast<std::int64_t>(at) + count);
    out.resize(at + static_cast<std::size_t>(count));
    const std::uint8_t* in = source.Memory() + source.Position();
    int r = 1;
    for (std::int64_t k = 0; k < count; ++k) {
      out[at + static_cast<std::size_t>(k)] = std::rotr(in[k], r);
      r = (r + 2) & 7;
    }
    source.SetPosition(source.Position() + count);
  }
  dest.SetPosition(dest.Size());
  if (count < length) throw EReadError();
}

// Codes expanded between two checks of the output's room; each writes one 8-byte block.
constexpr std::size_t kCodesPerBatch = 512;

// The bytes of an 8-byte block that a back-reference of distance d may copy: the d bytes
// before the output's end when d is below 8, all 8 otherwise.
constexpr std::array<std::uint64_t, 33> kReferenceMasks = [] {
  std::array<std::uint64_t, 33> m{};
  for (std::size_t d = 0; d < m.size(); ++d) m[d] = d >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * d)) - 1;
  return m;
}();

// One back-reference code b (not 0xFF) at `at` of `base`: n bytes copied from d bytes back,
// written as one 8-byte block. Of a reference closer than 8 bytes only the bytes before
// the end are copied and the rest are 0; one that begins before the output's first byte
// gives zeros.
inline std::size_t ExpandReference(std::uint8_t* base, std::size_t at, std::uint8_t b) {
  const std::size_t n = (b & 7u) + 1;
  const std::size_t distance = 32 - (b >> 3);
  std::uint64_t v = 0;
  if (distance <= at) [[likely]] {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&v, base + at - distance, 8);
      v &= kReferenceMasks[distance];
    } else {
      std::memcpy(&v, base + at - distance, std::min<std::size_t>(distance, 8));
    }
  }
  std::memcpy(base + at, &v, 8);
  return at + n;
}

// Expands back-reference codes onto the output; returns how many were taken: all, or all
// but a last 0xFF, whose byte is still to come. A reference reaching past the output's
// end copies what it holds and leaves the rest 0; one that begins before the output's
// first byte gives n zeros. The output grows by n in every case. The room is judged by
// the share of the payload decoded, `doneBefore` at the first code and `doneAfter` past
// the last, and by `mostAfter`, what the payload after these codes can still give.
std::size_t ExpandCodes(const std::uint8_t* code, std::size_t size, TOutput& out, double doneBefore,
                        double doneAfter, std::size_t firstGuess, std::size_t mostAfter) {
  std::size_t k = 0;
  auto room = [&](std::size_t need) {
    const double share = size > 0 ? static_cast<double>(k) / static_cast<double>(size) : 0;
    // A code gives at most 8 bytes.
    out.Room(need, doneBefore + (doneAfter - doneBefore) * share, firstGuess, (size - k) * 8 + mostAfter);
  };
  // The wide path takes over once the output holds 64 bytes; until then the codes go in
  // batches of 64 bytes (a code gives at least one byte).
  bool wide = DecoderPath() == TDecoderPath::Wide;
  // Below the last code every 0xFF code has its byte.
  while (k + 1 < size) {
    if (wide && out.At() >= 64) {
      wide = false;
      room((size - k) * 8);
      std::size_t at = out.At();
      k = ExpandCodesWide(code, k, size, out.Data(), at);
      out.SetAt(at);
      continue;
    }
    room(kCodesPerBatch * 8 + 8);
    std::uint8_t* const base = out.Data();
    std::size_t at = out.At();
    const std::size_t batchEnd = std::min(size - 1, k + (wide ? 64 : kCodesPerBatch));
    while (k < batchEnd) {
      const std::uint8_t b = code[k];
      if constexpr (std::endian::native == std::endian::little) {
        // Without a branch: literal and reference codes alternate too irregularly for the
        // branch predictor. Both results are formed with masks and one is stored.
        const std::uint64_t literal = b == 0xFF;
        const std::uint64_t isLiteral = 0 - literal;
        const std::size_t distance = 32 - (b >> 3);
        const std::uint64_t inside = distance <= at;
        std::uint64_t v;
        std::memcpy(&v, base + at - distance * inside, 8);
        v &= kReferenceMasks[distance] & (0 - inside);
        v = (v & ~isLiteral) | (code[k + 1] & isLiteral);
        std::memcpy(base + at, &v, 8);
        at += (b & 7u) + 1 - 7 * literal;
        k += 1 + literal;
      } else if (b == 0xFF) {
        base[at++] = code[k + 1];
        k += 2;
      } else {
        at = ExpandReference(base, at, b);
        ++k;
      }
    }
    out.SetAt(at);
  }
  if (k < size && code[k] != 0xFF) {
    room(8);
    out.SetAt(ExpandReference(out.Data(), out.At(), code[k]));
    ++k;
  }
  return k;
}

// Run-length output decoded and expanded at a time: the codes never stand in memory whole.
constexpr std::size_t kCodeBlock = std::size_t{64} << 10;

// A ceRunLengthRepeat payload: its run-length stage gives back-reference codes, which
// are expanded onto the end of dest block by block. A 0xFF code as the codes' last byte
// has no byte to copy and raises, after everything before it was expanded.
void DecodeRepeatPayload(TMemoryStream& source, std::uint32_t payloadLength, TMemoryStream& dest) {
  const std::int64_t start = std::max<std::int64_t>(source.Position(), 0);
  const std::int64_t length = BoundedLength(source, start, payloadLength);
  source.SetPosition(start);
  dest.SetPosition(dest.Size());
  TOutput out(dest);
  if (length <= 0) return;
  const std::int64_t bound = start + length;
  const auto firstGuess = static_cast<std::size_t>(length) * 2;
  TMemoryStream block;
  bool pendingLiteral = false;
  std::int64_t pos = start;
  while (pos < bound) {
    block.Clear();
    if (pendingLiteral) {
      block.Vector().push_back(0xFF);
      block.SetPosition(1);
    }
    const double before = static_cast<double>(pos - start) / static_cast<double>(length);
    {
      TOutput codes(block);
      pos = DecodeRuns(source.Memory(), source.Size(), pos, bound, codes, kCodeBlock);
    }
    const double after = std::min(1.0, static_cast<double>(pos - start) / static_cast<double>(length));
    const auto size = static_cast<std::size_t>(block.Size());
    const std::size_t mostAfter = static_cast<std::size_t>(std::max<std::int64_t>(bound - pos, 0)) * 65 * 8;
    pendingLiteral = ExpandCodes(block.Memory(), size, out, before, after, firstGuess, mostAfter) < size;
  }
  source.SetPosition(pos);
  if (pendingLiteral) throw EReadError();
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
    case ceRunLengthRepeat:
      DecodeRepeatPayload(source, length, dest);
      break;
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
    // Always run-length: the encoding byte does not matter here.
    const TChunkHeader chunk = ReadChunkHeader(source);
    DecodeRange(source, source.Position(), objects, chunk.PayloadLength);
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
      const TChunkHeader header = ReadChunkHeader(source);
      if (slot < kNoSlot && header.Encoding <= ceRotate)
        DecodePayload(source, header.Encoding, header.PayloadLength, slots[slot]);
      else
        SkipPayload(source, header.PayloadLength);
    }
    slot = NextSlot(slot, isScenario);
  }
  source.Clear();
}

void DecodeObjectChunk(TMemoryStream& stream) {
  constexpr std::int64_t kPayloadStart = sizeof(TObjectHeader) + TChunkHeader::StoredSize;
  if (stream.Size() <= kPayloadStart) return;
  TMemoryStream out;
  out.WriteBuffer(stream.Memory(), sizeof(TObjectHeader));
  stream.SetPosition(sizeof(TObjectHeader));
  const TChunkHeader header = ReadChunkHeader(stream);
  // An object file is decoded by the low two bits of its encoding byte.
  DecodePayload(stream, header.Encoding & 3u, header.PayloadLength, out);
  // Only now that the payload decoded is the content replaced.
  stream.Vector() = std::move(out.Vector());
  stream.SetPosition(0);
}
