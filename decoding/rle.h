#pragma once
// The game's file checksum, its run-length scheme and the chunked files of the sequel.

#include <array>
#include <cstdint>

#include "platform/streams.h"

// Sums the stream from offset 0 to its end (to 4 bytes before it with excludeTrailer);
// leaves the position where the sum stopped.
std::uint32_t Checksum(TMemoryStream& stream, bool excludeTrailer);
// The stored trailer (last 4 bytes, 0 when shorter) minus the checksum of the rest,
// wrapped to 32 bits and read as signed.
std::int32_t ChecksumDifference(TMemoryStream& file);

// The differences by which a file tells which edition of the game wrote it. The first
// game's editions each have one: its saved games carry it as it is, its scenarios and
// track designs negated (the designs of its first two editions both carry the first
// one; a flag of the design tells them apart). The sequel's track designs carry the
// Loopy Landscapes one, negated; the sequel's parks are not tested.
constexpr std::int32_t OriginalDifference = 108156;
constexpr std::int32_t CorkscrewDifference = 110001;
constexpr std::int32_t LoopyDifference = 120001;
constexpr std::int32_t SequelDesignDifference = -LoopyDifference;
// Clears dest and decodes source (all but its 4-byte trailer) into it.
void DecodeRLE(TMemoryStream& source, TMemoryStream& dest);
// Decodes `length` bytes of run-length data from `start` of source, appended to dest.
void DecodeRLERange(TMemoryStream& source, std::int32_t start, TMemoryStream& dest, std::int32_t length);

enum TChunkEncoding : std::uint8_t { ceNone = 0, ceRunLength = 1, ceRunLengthRepeat = 2, ceRotate = 3 };

// What stands before every chunk's payload in the sequel's files: its encoding byte, then
// its 32-bit payload length.
struct TChunkHeader {
  static constexpr std::int64_t StoredSize = 5;
  std::uint8_t Encoding = 0;
  std::uint32_t PayloadLength = 0;
};

// The 16-byte header of every object of the sequel.
struct TObjectHeader {
  std::uint8_t ObjectFlags = 0;  // bits 0-3: the object type
  std::uint8_t Unused1[3] = {};
  char ObjectName[8] = {};
  std::uint8_t Unused2[4] = {};
};
static_assert(sizeof(TObjectHeader) == 16);

// The decoded chunks of one sequel file, slots 0 to 13.
using TChunkStreams = std::array<TMemoryStream, 14>;

// Decodes a whole .SV6 (isScenario false) or .SC6 file into the slots; empties source.
void SplitChunks(TMemoryStream& source, bool isScenario, TChunkStreams& slots);
// Replaces an object file (22 bytes or more) by its header and decoded payload.
void DecodeObjectChunk(TMemoryStream& stream);
