/*
 * Builds chunked files in memory, runs DecodeObjectChunk and SplitChunks over them and compares
 * the bytes, stream positions and errors with hand-worked results. The builders nest: a chunk is
 * an encoding byte, a little-endian 32-bit length and a payload, and files are chunks joined by
 * Concat, which SplitChunks tests usually close with a four-byte trailer. Payload encodings are
 * first tested through object files, then back-references, the sharing out of chunks over the
 * fourteen slots, and files cut short. Long back-reference data is checked against
 * ExpandCodeByCode, a separate plain expansion. The last groups compare sizes and contents taken
 * from real parks and object files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "decoding/rle.h"
#include "support.h"

namespace {

// Brackets matter in the arguments: Bytes(3, 2) is three bytes of value 2, while Bytes{3, 2} is
// the two bytes 3 and 2. A single byte is passed as {x}.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A chunk header that claims `length` bytes, followed by the bytes actually given.
Bytes ChunkClaiming(std::uint8_t encoding, std::uint32_t length, const Bytes& payload) {
  // The claimed length is written without being compared with the payload, which is what lets the
  // tests describe chunks running past the end of a file. ChunkClaiming(0, 5, {1, 2}) gives 00 05
  // 00 00 00 01 02.
  return Concat({{encoding}, LE32(length), payload});
}

// The well-formed case: the length field is the payload's stored size, not the size it decodes to.
Bytes Chunk(std::uint8_t encoding, const Bytes& payload) {
  return ChunkClaiming(encoding, static_cast<std::uint32_t>(payload.size()), payload);
}

// Literal-only back-reference codes for plain bytes: every byte behind a 0xFF code.
Bytes LiteralCodes(const Bytes& plain) {
  // {7, 8} becomes FF 07 FF 08, so the codes are twice as long as the plain bytes. Without the
  // 0xFF in front, a plain byte would itself be read as a back-reference.
  Bytes out;
  for (std::uint8_t b : plain) {
    out.push_back(0xFF);
    out.push_back(b);
  }
  return out;
}

// The name must be a literal of exactly eight characters, since the array bound of 9 counts the
// terminator; shorter names are padded with spaces, as in "BALLN   ", or the call does not
// compile.
Bytes ObjectHeader(std::uint8_t flags, const char (&name)[9]) {
  // Sixteen bytes: the flags at offset 0, the name at offsets 4 to 11 and filler around it. The
  // filler values differ from one another, so a header that was shifted or partly copied does not
  // compare equal.
  Bytes h = {flags, 0xA1, 0xA2, 0xA3, 0, 0, 0, 0, 0, 0, 0, 0, 0xB1, 0xB2, 0xB3, 0xB4};
  for (int i = 0; i < 8; ++i) h[4 + i] = static_cast<std::uint8_t>(name[i]);
  return h;
}

// A header chunk's decoded bytes with the packed-object count at offsets 2 and 3.
Bytes HeaderWithCount(std::uint16_t count) {
  // A count of 2 gives 11 22 02 00 33 44. Reading two bytes too early would give 0x2211 instead of
  // 2.
  return Concat({{0x11, 0x22}, LE16(count), {0x33, 0x44}});
}

// A fixed value, not computed from the file's content. Four bytes are too few for another chunk's
// five-byte header, so a split that has consumed its chunks stops here and leaves these bytes
// unread.
const Bytes kTrailer = {0xDE, 0xAD, 0xBE, 0xEF};

// Some tests check the stream positions after taking this copy, so reading the bytes here must not
// move them.
std::array<Bytes, 14> SlotBytes(const TChunkStreams& slots) {
  std::array<Bytes, 14> out;
  for (std::size_t i = 0; i < slots.size(); ++i) out[i] = BytesOf(slots[i]);
  return out;
}

// Fills every slot with leftovers, as an earlier file would have.
void Dirty(TChunkStreams& slots) {
  for (auto& slot : slots) {
    // Both the content and the position are made wrong: a slot that is emptied without being
    // rewound, or appended to without being emptied, shows up in the comparisons.
    slot = StreamOf({0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    slot.SetPosition(1);
  }
}

// Pass true for objectsRead when the split got as far as reading the packed-object count.
void ExpectPositionsAfterSplit(const TChunkStreams& slots, bool objectsRead) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE(i);
    // The count is read through slot 0's own position, from offsets 2 and 3, which leaves it at 4.
    // The other slots stay where the last append ended, and an untouched slot has position and
    // size both 0.
    EXPECT_EQ(slots[i].Position(), i == 0 && objectsRead ? 4 : slots[i].Size());
  }
}

}  // namespace

// ---- Payload decoding, through an object file ----

struct PayloadCase {
  const char* name;
  std::uint8_t encoding;
  Bytes payload;
  Bytes decoded;
  // Googletest finds this by argument-dependent lookup and prints the case's name; without it a
  // failure would show the struct as raw bytes.
  friend void PrintTo(const PayloadCase& c, std::ostream* os) { *os << c.name; }
};

class ObjectPayloadTest : public ::testing::TestWithParam<PayloadCase> {};

// The 16 header bytes must come through unchanged, with the decoded payload replacing the chunk
// header and everything behind it in the same stream.
TEST_P(ObjectPayloadTest, DecodesByTheLowTwoBitsOfTheEncoding) {
  const PayloadCase& c = GetParam();
  const Bytes header = ObjectHeader(0x05, "GAPATH01");
  // Bytes after the payload are not read.
  TMemoryStream file = StreamOf(Concat({header, Chunk(c.encoding, c.payload), {0x77, 0x77}}));
  DecodeObjectChunk(file);
  EXPECT_EQ(BytesOf(file), Concat({header, c.decoded}));
}

// A run-length control byte of 0x00 copies one byte and 0x06 copies seven; 0xFF repeats the next
// byte twice and 0xFE three times, that is 257 minus the control byte. Rotation turns successive
// bytes right by 1, 3, 5, 7 and then 1 again: 0x80 by 7 is 0x01, and the sixth byte, 0x03 by 3, is
// 0x60. 0xFD has low bits 01, hence run-length.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ObjectPayloadTest,
    ::testing::Values(
        PayloadCase{"None", 0, {0x01, 0x02, 0xFF}, {0x01, 0x02, 0xFF}},
        PayloadCase{"RunLength", 1, {0x00, 0x41, 0xFF, 0x42}, {0x41, 0x42, 0x42}},
        // The run-length stage yields FF 41 FF 42 FF 43 EA; EA copies 3 bytes from 3 back.
        PayloadCase{"RunLengthRepeat", 2, {0x06, 0xFF, 0x41, 0xFF, 0x42, 0xFF, 0x43, 0xEA},
                    {0x41, 0x42, 0x43, 0x41, 0x42, 0x43}},
        PayloadCase{"Rotate", 3, {0x02, 0x08, 0x20, 0x80, 0x02, 0x03}, {0x01, 0x01, 0x01, 0x01, 0x01, 0x60}},
        PayloadCase{"FourIsNone", 4, {0x00, 0x41}, {0x00, 0x41}},
        PayloadCase{"FiveIsRunLength", 5, {0x00, 0x41, 0xFF, 0x42}, {0x41, 0x42, 0x42}},
        PayloadCase{"SixIsRunLengthRepeat", 6, {0x03, 0xFF, 0x41, 0xFF, 0x42}, {0x41, 0x42}},
        PayloadCase{"SevenIsRotate", 7, {0x02, 0x08}, {0x01, 0x01}},
        PayloadCase{"HighBitsIgnored", 0xFD, {0xFE, 0x43}, {0x43, 0x43, 0x43}},
        PayloadCase{"EmptyPayload", 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeObjectChunk, BackReferencesCountFromTheEndOfTheHeader) {
  // D begins with the 16 header bytes: distance 32 (code 0x00) reaches before them and gives 0,
  // distance 16 with n = 8 (code 0x87) copies the first 8 header bytes.
  const Bytes header = ObjectHeader(0x00, "BALLN   ");
  // Each code works on the output as it stands at that moment. The first adds a zero, making D 17
  // bytes long, so distance 16 then starts at index 17 - 16 = 1: the copy is header bytes 1 to 8.
  const Bytes codes = {0x00, 0x87};
  TMemoryStream file = StreamOf(Concat({header, Chunk(2, EncodeLiteral(codes)), {0x00}}));
  DecodeObjectChunk(file);
  EXPECT_EQ(BytesOf(file), Concat({header, {0x00}, Bytes(header.begin() + 1, header.begin() + 9)}));
}

// 21 bytes are a header and a chunk header with no payload byte, the longest stream that is passed
// over. The position is set midway to show that it is left alone as well.
TEST(DecodeObjectChunk, ShortStreamsAreLeftUnchanged) {
  for (std::size_t size : {0u, 1u, 16u, 21u}) {
    Bytes bytes(size, 0x01);
    TMemoryStream file = StreamOf(bytes);
    file.SetPosition(static_cast<std::int64_t>(size / 2));
    DecodeObjectChunk(file);
    EXPECT_EQ(BytesOf(file), bytes) << size;
    EXPECT_EQ(file.Position(), static_cast<std::int64_t>(size / 2)) << size;
  }
}

// 16 header bytes, 5 of chunk header, 1 of payload and 4 trailing make 26; what remains is 16 + 1
// = 17.
TEST(DecodeObjectChunk, TwentySixBytesWithOnePlainByteBecomeSeventeen) {
  const Bytes header = ObjectHeader(0x03, "ABCDEFGH");
  TMemoryStream file = StreamOf(Concat({header, Chunk(0, {0x5A}), {1, 2, 3, 4}}));
  ASSERT_EQ(file.Size(), 26);
  DecodeObjectChunk(file);
  EXPECT_EQ(BytesOf(file), Concat({header, {0x5A}}));
}

// The shortest stream that is decoded at all: 16 + 5 + 1. The control byte 0x00 asks for one
// literal byte, but the stream ends there, which gives no output and no error, and the stream
// shrinks to its header.
TEST(DecodeObjectChunk, TwentyTwoBytesDecodeTheirOnePayloadByte) {
  // Run-length with the payload's only byte as the source's last: nothing is decoded.
  const Bytes header = ObjectHeader(0x00, "ABCDEFGH");
  TMemoryStream file = StreamOf(Concat({header, Chunk(1, {0x00})}));
  ASSERT_EQ(file.Size(), 22);
  EXPECT_NO_THROW(DecodeObjectChunk(file));
  EXPECT_EQ(BytesOf(file), header);
}

struct ObjectFailureCase {
  const char* name;
  Bytes chunk;  // after the header, to the end of the file
  friend void PrintTo(const ObjectFailureCase& c, std::ostream* os) { *os << c.name; }
};

class ObjectFailureTest : public ::testing::TestWithParam<ObjectFailureCase> {};

// Decoding must not write into the stream until it has succeeded, because the caller still gets
// the undecoded file after an error.
TEST_P(ObjectFailureTest, RaisesAndLeavesTheContent) {
  const Bytes bytes = Concat({ObjectHeader(0x00, "ABCDEFGH"), GetParam().chunk});
  TMemoryStream file = StreamOf(bytes);
  // A try block rather than EXPECT_THROW, since the message text is compared too.
  try {
    DecodeObjectChunk(file);
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  EXPECT_EQ(BytesOf(file), bytes);
  // A claimed length must not be used to reserve memory before the bytes are known to exist; the
  // cases claim up to 4 GB in files of a few dozen bytes.
  EXPECT_LT(file.Vector().capacity(), std::size_t{1} << 20);
}

// Plain and rotated payloads need exactly the claimed number of bytes, so a short file is an error
// for them. Encoding 7 has low bits 11 and counts as rotated. In the two repeat cases the chunk
// itself is complete and the error comes from the second stage: the codes 41 FF end in a 0xFF with
// nothing behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectFailureTest,
    ::testing::Values(ObjectFailureCase{"NonePastTheEnd", ChunkClaiming(0, 5, {1, 2})},
                      ObjectFailureCase{"RotatePastTheEnd", ChunkClaiming(3, 5, {1, 2})},
                      ObjectFailureCase{"NoneClaimingGigabytes", ChunkClaiming(0, 0xFFFFFFFFu, {1, 2, 3})},
                      ObjectFailureCase{"RotateClaimingGigabytes", ChunkClaiming(7, 0xC0000000u, {1, 2, 3})},
                      // A 0xFF code as the last byte of the codes has no byte to copy.
                      ObjectFailureCase{"RepeatCodesEndInFF", Concat({Chunk(2, {0x01, 0x41, 0xFF}), {0x00}})},
                      ObjectFailureCase{"RepeatCodesOnlyFF", Concat({Chunk(2, {0x00, 0xFF}), {0x00}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the plain and rotated encodings, run-length data that is cut short is not an error. Two
// of the lengths have the top bit set and would be negative as signed 32-bit numbers; they must
// act like any other length that is too large. 00 41 gives 41, FE 42 gives 42 three times, and the
// final 00 has no byte left to copy.
TEST(DecodeObjectChunk, RunLengthPastTheEndDecodesToTheEnd) {
  const Bytes header = ObjectHeader(0x00, "ABCDEFGH");
  for (std::uint32_t length : {50u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(length);
    TMemoryStream file = StreamOf(Concat({header, ChunkClaiming(1, length, {0x00, 0x41, 0xFE, 0x42, 0x00})}));
    EXPECT_NO_THROW(DecodeObjectChunk(file));
    EXPECT_EQ(BytesOf(file), Concat({header, {0x41, 0x42, 0x42, 0x42}}));
    EXPECT_LT(file.Vector().capacity(), std::size_t{1} << 20);
  }
}

// The run-length stage stops at the end of the file and hands on the codes FF 41, a complete
// literal. The error for a lone 0xFF therefore depends on the codes obtained, not on the claimed
// length.
TEST(DecodeObjectChunk, RepeatPastTheEndDecodesToTheEnd) {
  const Bytes header = ObjectHeader(0x00, "ABCDEFGH");
  TMemoryStream file = StreamOf(Concat({header, ChunkClaiming(2, 0xFFFFFFFFu, {0x01, 0xFF, 0x41, 0x00})}));
  EXPECT_NO_THROW(DecodeObjectChunk(file));
  EXPECT_EQ(BytesOf(file), Concat({header, {0x41}}));
}

// ---- Back-references ----

struct BackReferenceCase {
  const char* name;
  Bytes codes;
  Bytes decoded;
  friend void PrintTo(const BackReferenceCase& c, std::ostream* os) { *os << c.name; }
};

class BackReferenceTest : public ::testing::TestWithParam<BackReferenceCase> {};

// Code bytes other than 0xFF hold the count less one in the low three bits and 32 minus the
// distance in the upper five: 0xEA is 11101 010, so n = 3 and d = 32 - 29 = 3.
TEST_P(BackReferenceTest, GrowsByTheCountAndCopiesOnlyWhatTheOutputHolds) {
  // The first chunk of a scenario goes into an empty slot 0.
  TMemoryStream file = StreamOf(Concat({Chunk(2, EncodeLiteral(GetParam().codes)), kTrailer}));
  TChunkStreams slots;
  // The file ends after its one chunk, so the output in slot 0 is never read for a packed-object
  // count and may hold any bytes.
  SplitChunks(file, true, slots);
  EXPECT_EQ(BytesOf(slots[0]), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackReferenceTest,
    ::testing::Values(
        // 0xF3: n = 4, d = 2. The two bytes there are copied and the two beyond D's end are 0,
        // not a repetition of the pattern.
        BackReferenceCase{"ReachingTheEnd", {0xFF, 0x41, 0xFF, 0x42, 0xF3}, {0x41, 0x42, 0x41, 0x42, 0x00, 0x00}},
        // 0xF2: n = 3, d = 2 with one byte in D: begins before D, all zeros.
        BackReferenceCase{"BeforeTheFirstByte", {0xFF, 0x41, 0xF2}, {0x41, 0x00, 0x00, 0x00}},
        BackReferenceCase{"IntoAnEmptyOutput", {0xF8, 0x07}, Bytes(1 + 8, 0x00)},
        // 0xD7: n = 8, d = 6.
        BackReferenceCase{"LongestCount", Concat({LiteralCodes({1, 2, 3, 4, 5, 6}), {0xD7}}),
                          {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 0, 0}},
        // 0x00: n = 1, d = 32, the farthest reach.
        BackReferenceCase{"FarthestDistance",
                          Concat({LiteralCodes({9}), LiteralCodes(Bytes(31, 0x10)), {0x00}}),
                          Concat({{9}, Bytes(31, 0x10), {9}})},
        BackReferenceCase{"ExactlyTheCount", Concat({LiteralCodes({1, 2, 3}), {0xEA, 0xEA}}), {1, 2, 3, 1, 2, 3, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Back-reference codes expanded one code at a time, as the rules read, onto `held`.
Bytes ExpandCodeByCode(Bytes held, const Bytes& codes) {
  // The index advances inside the body, by one for a back-reference and by two for a literal.
  for (std::size_t k = 0; k < codes.size();) {
    const std::uint8_t b = codes[k++];
    if (b == 0xFF) {
      // at() throws std::out_of_range when 0xFF is the last code, so callers pass only codes whose
      // literals are complete.
      held.push_back(codes.at(k++));
      continue;
    }
    // The length is taken before anything is added: distances count from the end of the output as
    // it was when the code began.
    const std::size_t n = (b & 7u) + 1, d = 32 - (b >> 3), end = held.size();
    // Starting from zeros settles both edge cases. With n = 4 and d = 2 the last two bytes stay 0,
    // where a usual sliding-window copy would repeat the pattern; with d greater than the output's
    // length the whole copy stays 0, even if part of it would fall inside.
    Bytes copy(n, 0);
    if (d <= end)
      for (std::size_t i = 0; i < std::min(n, d); ++i) copy[i] = held[end - d + i];
    held.insert(held.end(), copy.begin(), copy.end());
  }
  return held;
}

// Random codes, a third of them literal; of the literals' bytes, `ffPercent` in a hundred
// are 0xFF, which makes runs of 0xFF whose codes alternate with literal bytes.
Bytes RandomCodes(unsigned seed, std::size_t count, unsigned ffPercent = 0) {
  // The generator's sequence is fixed by the C++ standard, so a seed gives the same codes in every
  // run and a failure can be repeated.
  std::mt19937 random(seed);
  Bytes codes;
  // A literal adds its two bytes in one round, so the result can be one byte longer than `count`,
  // and it never ends in a 0xFF code without its byte.
  while (codes.size() < count) {
    const std::uint8_t b = static_cast<std::uint8_t>(random());
    codes.push_back(b);
    if (b == 0xFF || random() % 3 == 0) {
      // A byte drawn as 0xFF is already a literal code; another byte chosen to be a literal is
      // overwritten, since only 0xFF announces one.
      if (b != 0xFF) codes.back() = 0xFF;
      codes.push_back(random() % 100 < ffPercent ? 0xFF : static_cast<std::uint8_t>(random()));
    }
  }
  return codes;
}

// The codes as literal runs of 128 bytes: the run-length stage then ends every 64 KB
// block of codes exactly at a run's end.
Bytes ScenarioOfCodes(const Bytes& codes) { return Concat({Chunk(2, EncodeLiteral(codes)), kTrailer}); }

}  // namespace

// ExpandCodeByCode does not call the decoder, so the expected bytes stay the same whichever
// decoder path is in force.
class BackReferencePaths : public DecoderPathTest {};
INSTANTIATE_DECODER_PATHS(BackReferencePaths);

TEST_P(BackReferencePaths, LongBackReferenceCodesMatchCodeByCodeExpansion) {
  // Several blocks of codes of every kind, into a slot that already holds a chunk.
  const Bytes codes = RandomCodes(5, 300000);
  const Bytes first = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // In a saved game the chunks after the first go to slots 3, 4 and 5 and then all to slot 6. The
  // fourth empty chunk is therefore already in slot 6, and `first` and the codes are appended
  // behind it.
  TMemoryStream file = StreamOf(Concat({Chunk(0, HeaderWithCount(0)), Chunk(0, {}), Chunk(0, {}), Chunk(0, {}),
                                        Chunk(0, {}), Chunk(1, EncodeLiteral(first)), Chunk(2, EncodeLiteral(codes)),
                                        kTrailer}));
  TChunkStreams slots;
  SplitChunks(file, false, slots);
  // The expansion starts from `first`, because early codes can reach back into the nine bytes the
  // slot already held.
  EXPECT_EQ(BytesOf(slots[6]), ExpandCodeByCode(first, codes));
}

TEST_P(BackReferencePaths, RunsOfFFCodesMatchCodeByCodeExpansion) {
  // Literal codes of 0xFF side by side, in runs of every length and across any boundary.
  for (const unsigned ffPercent : {50u, 90u}) {
    // The percentage serves as the seed too, so the two rounds differ in more than their share of
    // 0xFF.
    const Bytes codes = RandomCodes(ffPercent, 200000, ffPercent);
    TMemoryStream file = StreamOf(ScenarioOfCodes(codes));
    TChunkStreams slots;
    SplitChunks(file, true, slots);
    EXPECT_TRUE(BytesOf(slots[0]) == ExpandCodeByCode({}, codes)) << ffPercent;
  }
}

TEST_P(BackReferencePaths, RunsOfOneCodeMatchCodeByCodeExpansion) {
  // Every code byte repeated, as the run-length stage repeats one, in runs of 8 to 40.
  std::mt19937 random(11);
  Bytes codes;
  for (int round = 0; round < 4; ++round)
    for (unsigned b = 0; b < 256; ++b) {
      // These break up the output between the runs. One of them can be 0xFF, and if it is the
      // last, it takes the first byte of the run as its literal.
      for (int i = 0; i < 5; ++i) codes.push_back(static_cast<std::uint8_t>(random()) | 0x01);
      codes.insert(codes.end(), 8 + random() % 33, static_cast<std::uint8_t>(b));
      // Runs of 0xFF pair up into literals. If one code is left over, 0x42 becomes its byte;
      // otherwise 0x42 is a back-reference of its own (n = 3, d = 24). Either way the codes never
      // end in a lone 0xFF.
      if (b == 0xFF) codes.push_back(0x42);
    }
  TMemoryStream file = StreamOf(ScenarioOfCodes(codes));
  TChunkStreams slots;
  SplitChunks(file, true, slots);
  EXPECT_TRUE(BytesOf(slots[0]) == ExpandCodeByCode({}, codes));
}

TEST_P(BackReferencePaths, LiteralCodeSplitByTheEndOfACodeBlock) {
  // The 0xFF code is the 65536th byte of the codes, its byte the first of the next block.
  const Bytes codes = Concat({Bytes(65535, 0x00), {0xFF, 0x41, 0xEA, 0xFF, 0xFF}, Bytes(70000, 0x3B)});
  TMemoryStream file = StreamOf(ScenarioOfCodes(codes));
  TChunkStreams slots;
  SplitChunks(file, true, slots);
  EXPECT_EQ(BytesOf(slots[0]), ExpandCodeByCode({}, codes));
}

TEST_P(BackReferencePaths, LiteralCodeLastAtTheEndOfACodeBlockRaises) {
  // The lone 0xFF ends the first block and the codes: everything before it is expanded.
  const Bytes before = Concat({LiteralCodes({7, 8}), Bytes(65533, 0xF9)});
  TMemoryStream file = StreamOf(ScenarioOfCodes(Concat({before, {0xFF}})));
  TChunkStreams slots;
  EXPECT_THROW(SplitChunks(file, true, slots), EReadError);
  // An error does not roll the slot back: what was expanded before it stays there.
  EXPECT_EQ(BytesOf(slots[0]), ExpandCodeByCode({}, before));
}

// ---- SplitChunks ----

TEST(SplitChunks, SavedGameWithoutPackedObjects) {
  TMemoryStream file = StreamOf(Concat({Chunk(0, HeaderWithCount(0)), Chunk(1, EncodeLiteral({7, 8, 9})), kTrailer}));
  TChunkStreams slots;
  Dirty(slots);
  SplitChunks(file, false, slots);
  const auto got = SlotBytes(slots);
  EXPECT_EQ(got[0], HeaderWithCount(0));
  EXPECT_TRUE(got[1].empty());
  EXPECT_TRUE(got[2].empty());
  EXPECT_EQ(got[3], (Bytes{7, 8, 9}));
  for (std::size_t i = 4; i < 14; ++i) EXPECT_TRUE(got[i].empty()) << i;
  ExpectPositionsAfterSplit(slots, true);
  // A split that completes also empties its source, so the caller cannot read the file again from
  // that stream.
  EXPECT_EQ(file.Size(), 0);
  EXPECT_EQ(file.Position(), 0);
}

// The packed objects stand between the first chunk and the eight others. Three of the eight take
// slots 3 to 5 and the remaining five are joined in slot 6, in file order.
TEST(SplitChunks, SavedGameWithPackedObjectsAndEightChunks) {
  const Bytes objA = ObjectHeader(0x00, "OBJECTAA");
  const Bytes objB = ObjectHeader(0x05, "OBJECTBB");
  const std::array<Bytes, 8> plain = {Bytes{1}, Bytes{2, 2}, Bytes{3, 3, 3}, Bytes{4, 4}, Bytes{5, 0x80, 0x01},
                                      Bytes{6, 6}, Bytes{7}, Bytes{8, 8, 8}};
  // The encodings of the chunks: each kind appears, also among the five that share slot 6.
  const std::array<Bytes, 8> chunks = {
      Chunk(0, plain[0]),           Chunk(1, EncodeLiteral(plain[1])), Chunk(3, RotateEncode(plain[2])),
      Chunk(2, EncodeLiteral(LiteralCodes(plain[3]))), Chunk(3, RotateEncode(plain[4])),
      Chunk(1, EncodeLiteral(plain[5])), Chunk(0, plain[6]),      Chunk(2, EncodeLiteral(LiteralCodes(plain[7])))};
  Bytes file = Chunk(0, HeaderWithCount(2));
  // A packed object's chunk is run-length data whatever its encoding byte says.
  file = Concat({file, objA, Chunk(0, {0xFE, 0x61}), objB, Chunk(3, EncodeLiteral({0x62, 0x63}))});
  for (const Bytes& c : chunks) file = Concat({file, c});
  file = Concat({file, kTrailer});

  TMemoryStream source = StreamOf(file);
  TChunkStreams slots;
  Dirty(slots);
  SplitChunks(source, false, slots);
  const auto got = SlotBytes(slots);
  EXPECT_EQ(got[0], HeaderWithCount(2));
  EXPECT_TRUE(got[1].empty());
  EXPECT_EQ(got[2], Concat({objA, {0x61, 0x61, 0x61}, objB, {0x62, 0x63}}));
  EXPECT_EQ(got[3], plain[0]);
  EXPECT_EQ(got[4], plain[1]);
  EXPECT_EQ(got[5], plain[2]);
  EXPECT_EQ(got[6], Concat({plain[3], plain[4], plain[5], plain[6], plain[7]}));
  for (std::size_t i = 7; i < 14; ++i) EXPECT_TRUE(got[i].empty()) << i;
  ExpectPositionsAfterSplit(slots, true);
  EXPECT_EQ(source.Size(), 0);
}

// Distances count through the whole slot, not from where the chunk began: 0xEA reaches the three
// bytes the plain chunk before it left there. The three filler chunks use up slots 3 to 5.
TEST(SplitChunks, SavedGameBackReferencesReachIntoEarlierChunksOfSlotSix) {
  Bytes file = Chunk(0, HeaderWithCount(0));
  for (int i = 0; i < 3; ++i) file = Concat({file, Chunk(0, {0x00})});
  file = Concat({file, Chunk(0, {0x41, 0x42, 0x43}), Chunk(2, EncodeLiteral({0xEA})), kTrailer});
  TMemoryStream source = StreamOf(file);
  TChunkStreams slots;
  SplitChunks(source, false, slots);
  EXPECT_EQ(BytesOf(slots[6]), (Bytes{0x41, 0x42, 0x43, 0x41, 0x42, 0x43}));
}

// If the rotation carried on from the first chunk, its fourth step would turn 0x02 right by 7 and
// give 0x04 instead of 1.
TEST(SplitChunks, RotationBeginsAgainWithEveryChunk) {
  // The same stored bytes in two chunks give the same output twice.
  const Bytes stored = {0x02, 0x08, 0x20};
  TMemoryStream source = StreamOf(Concat({Chunk(3, stored), Chunk(3, stored), kTrailer}));
  TChunkStreams slots;
  // Slot 0 is too short to hold a packed-object count here. That raises no error because the file
  // ends after the second chunk, before the count is needed.
  SplitChunks(source, true, slots);
  EXPECT_EQ(BytesOf(slots[0]), (Bytes{1, 1, 1}));
  EXPECT_EQ(BytesOf(slots[1]), (Bytes{1, 1, 1}));
}

namespace {

// A scenario of `chunks` chunks besides its packed objects, chunk k holding k three times.
Bytes Scenario(int chunks, const Bytes& objects, std::uint16_t count) {
  Bytes file = Chunk(1, EncodeLiteral(HeaderWithCount(count)));
  for (int k = 2; k <= chunks; ++k) {
    const Bytes plain(3, static_cast<std::uint8_t>(k));
    file = Concat({file, k % 2 ? Chunk(0, plain) : Chunk(1, EncodeLiteral(plain))});
    // A scenario has its packed objects behind the second chunk, where a saved game has them
    // behind the first.
    if (k == 2) file = Concat({file, objects});
  }
  return Concat({file, kTrailer});
}

// Matches Scenario(13, objects, 1). Chunks 1 and 2 go to slots 0 and 1 and the objects take slot
// 2, so from 3 on the chunk's number is also its slot's.
std::array<Bytes, 14> ScenarioSlots(const Bytes& objects) {
  std::array<Bytes, 14> slots;
  slots[0] = HeaderWithCount(1);
  slots[1] = Bytes(3, 2);
  slots[2] = objects;
  for (int i = 3; i < 14; ++i) slots[i] = Bytes(3, static_cast<std::uint8_t>(i));
  return slots;
}

}  // namespace

// Thirteen chunks and the packed objects make fourteen slots, with no chunks sharing a slot as
// they do in a saved game.
TEST(SplitChunks, ScenarioFillsAllFourteenSlots) {
  const Bytes header = ObjectHeader(0x01, "PACKED01");
  TMemoryStream source = StreamOf(Scenario(13, Concat({header, Chunk(1, EncodeLiteral({0x70, 0x71}))}), 1));
  TChunkStreams slots;
  SplitChunks(source, true, slots);
  EXPECT_EQ(SlotBytes(slots), ScenarioSlots(Concat({header, {0x70, 0x71}})));
  ExpectPositionsAfterSplit(slots, true);
  EXPECT_EQ(source.Size(), 0);
}

TEST(SplitChunks, ScenarioChunksBeyondTheLastSlotAreSkipped) {
  const Bytes header = ObjectHeader(0x01, "PACKED01");
  const Bytes objects = Concat({header, Chunk(1, EncodeLiteral({0x70}))});
  Bytes file = Scenario(13, objects, 1);
  // Takes the trailer off so that more chunks can follow; left in place, its bytes would be read
  // as the start of a chunk header.
  file.resize(file.size() - 4);
  // Two more chunks, then one that claims far more than the file holds.
  file = Concat({file, Chunk(0, {1, 2, 3, 4, 5, 6}), Chunk(7, {9, 9}), ChunkClaiming(0, 0xFFFFFFF0u, {1, 2}), kTrailer});
  TMemoryStream source = StreamOf(file);
  TChunkStreams slots;
  // The claimed length of a skipped chunk is not held against the file: moving past the end just
  // ends the split, where the same plain chunk would raise if it had a slot.
  EXPECT_NO_THROW(SplitChunks(source, true, slots));
  EXPECT_EQ(SlotBytes(slots), ScenarioSlots(Concat({header, {0x70}})));
  EXPECT_EQ(source.Size(), 0);
  EXPECT_EQ(source.Position(), 0);
}

// Here the whole encoding byte counts, unlike in DecodeObjectChunk, where 4 means plain and 0xFF
// rotated. The skipped chunks leave slots 3 and 5 empty, so the chunks after them still reach
// slots 4 and 6.
TEST(SplitChunks, UnknownEncodingSkipsThePayloadAndTakesASlot) {
  // Encoding 4 with a payload that would read as a chunk header, then a chunk for slot 4.
  TMemoryStream source = StreamOf(Concat({Chunk(0, HeaderWithCount(0)), Chunk(4, Chunk(0, {0x10, 0x11})),
                                          Chunk(0, {0x20}), Chunk(0xFF, {1, 2, 3}), Chunk(0, {0x30}), kTrailer}));
  TChunkStreams slots;
  SplitChunks(source, false, slots);
  const auto got = SlotBytes(slots);
  EXPECT_TRUE(got[3].empty());
  EXPECT_EQ(got[4], (Bytes{0x20}));
  EXPECT_TRUE(got[5].empty());
  EXPECT_EQ(got[6], (Bytes{0x30}));
}

TEST(SplitChunks, UnknownEncodingClaimingGigabytesEndsTheSplit) {
  TMemoryStream source =
      StreamOf(Concat({Chunk(0, HeaderWithCount(0)), ChunkClaiming(9, 0xFFFFFFFFu, Chunk(0, {0x10})), kTrailer}));
  TChunkStreams slots;
  EXPECT_NO_THROW(SplitChunks(source, false, slots));
  EXPECT_EQ(BytesOf(slots[0]), HeaderWithCount(0));
  // Had the payload been read as a chunk of its own, its byte 0x10 would stand in slot 4.
  for (std::size_t i = 1; i < 14; ++i) EXPECT_TRUE(BytesOf(slots[i]).empty()) << i;
  EXPECT_EQ(source.Size(), 0);
}

// The slots are reused without being cleared by the caller. The second file fills just slots 0 and
// 3, so whatever the scenario left in the others must be gone.
TEST(SplitChunks, TwoSplitsInARow) {
  TChunkStreams slots;
  TMemoryStream scenario = StreamOf(Scenario(13, Concat({ObjectHeader(0, "PACKED01"), Chunk(1, {0x00, 0x70})}), 1));
  SplitChunks(scenario, true, slots);
  ASSERT_EQ(slots[13].Size(), 3);
  TMemoryStream saved = StreamOf(Concat({Chunk(0, HeaderWithCount(0)), Chunk(0, {0x55}), kTrailer}));
  SplitChunks(saved, false, slots);
  const auto got = SlotBytes(slots);
  EXPECT_EQ(got[0], HeaderWithCount(0));
  EXPECT_EQ(got[3], (Bytes{0x55}));
  for (std::size_t i : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) EXPECT_TRUE(got[i].empty()) << i;
}

// Even with nothing to split, the slots are emptied and rewound and the source is emptied, as
// after any completed split.
TEST(SplitChunks, FilesOfFourBytesOrFewerTakeNoStep) {
  for (const Bytes& bytes : {Bytes{}, Bytes{0x00}, Bytes{0x00, 0x05, 0x00, 0x00}}) {
    TMemoryStream source = StreamOf(bytes);
    TChunkStreams slots;
    Dirty(slots);
    EXPECT_NO_THROW(SplitChunks(source, false, slots));
    for (const auto& slot : slots) {
      EXPECT_EQ(slot.Size(), 0);
      EXPECT_EQ(slot.Position(), 0);
    }
    EXPECT_EQ(source.Size(), 0);
  }
}

// ---- SplitChunks on cut-short files ----

struct TruncationCase {
  const char* name;
  Bytes file;
  bool isScenario;
  bool raises;
  // Slots not listed are expected to be empty, not to hold what Dirty put there.
  std::vector<std::pair<std::size_t, Bytes>> slots;  // the slots that hold anything afterwards
  friend void PrintTo(const TruncationCase& c, std::ostream* os) { *os << c.name; }
};

class SplitTruncationTest : public ::testing::TestWithParam<TruncationCase> {};

// The slots are cleared before the first read, so even a split that fails at once leaves none of
// the earlier bytes.
TEST_P(SplitTruncationTest, RaisesOnlyWhereAReadMustHaveItsBytes) {
  const TruncationCase& c = GetParam();
  TMemoryStream source = StreamOf(c.file);
  TChunkStreams slots;
  Dirty(slots);
  bool raised = false;
  try {
    SplitChunks(source, c.isScenario, slots);
  } catch (const EReadError& e) {
    raised = true;
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  EXPECT_EQ(raised, c.raises);
  // After an error the source keeps its content; after a split that completes it is empty.
  EXPECT_EQ(BytesOf(source), c.raises ? c.file : Bytes{});
  std::array<Bytes, 14> expected;
  for (const auto& [i, bytes] : c.slots) expected[i] = bytes;
  EXPECT_EQ(SlotBytes(slots), expected);
  // The limit of 1 MiB applies to the slots even where the chunk claims gigabytes.
  for (auto& slot : slots) EXPECT_LT(slot.Vector().capacity(), std::size_t{1} << 20);
}

namespace {

// Ten of its sixteen bytes are used for the cut-short header and the whole of it elsewhere.
const Bytes kObj = ObjectHeader(0x02, "CUTSHORT");
// A trailer that reads as two clean runs when a payload runs into it.
const Bytes kRunTrailer = {0x00, 0x51, 0x00, 0x52};

}  // namespace

// Run-length data that runs into the trailer takes it as input: 00 51 00 52 adds 51 and 52.
// Rotation also appends what it finds before raising: the trailer's 0x51 is the fourth byte and
// turns by 7 into 0xA2, 0x52 is the sixth and turns by 3 into 0x4A. In a scenario the count is
// needed only after the second chunk, so a short slot 0 raises with slot 1 already filled, and the
// five-byte run-length file raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTruncationTest,
    ::testing::Values(
        // The count of packed objects needs 4 bytes in slot 0.
        TruncationCase{"HeaderChunkTooShortForTheCount",
                       Concat({Chunk(0, {0x01, 0x02, 0x03}), Chunk(0, {0x09}), kTrailer}),
                       false,
                       true,
                       {{0, {0x01, 0x02, 0x03}}}},
        TruncationCase{"HeaderChunkTooShortInAScenario",
                       Concat({Chunk(0, {0x01, 0x02, 0x03}), Chunk(0, {0x04}), Chunk(0, {0x09}), kTrailer}),
                       true,
                       true,
                       {{0, {0x01, 0x02, 0x03}}, {1, {0x04}}}},
        // The bytes of the object header that are there have been copied.
        TruncationCase{"ObjectHeaderCutShort",
                       Concat({Chunk(0, HeaderWithCount(1)), Bytes(kObj.begin(), kObj.begin() + 10)}),
                       false,
                       true,
                       {{0, HeaderWithCount(1)}, {2, Bytes(kObj.begin(), kObj.begin() + 10)}}},
        TruncationCase{"ObjectChunkHeaderCutShort",
                       Concat({Chunk(0, HeaderWithCount(1)), kObj, {0x01, 0x05, 0x00}}),
                       false,
                       true,
                       {{0, HeaderWithCount(1)}, {2, kObj}}},
        // The payload runs past the end: decoded to the end, then the next object is missing.
        TruncationCase{"ObjectPastTheEndThenAnotherObject",
                       Concat({Chunk(0, HeaderWithCount(2)), kObj, ChunkClaiming(0, 500, {0x00, 0x41, 0xFD, 0x42}),
                               kRunTrailer}),
                       false,
                       true,
                       {{0, HeaderWithCount(2)}, {2, Concat({kObj, {0x41, 0x42, 0x42, 0x42, 0x42, 0x51, 0x52}})}}},
        TruncationCase{"LastObjectPastTheEnd",
                       Concat({Chunk(0, HeaderWithCount(1)), kObj, ChunkClaiming(3, 500, {0x00, 0x41, 0xFD, 0x42}),
                               kRunTrailer}),
                       false,
                       false,
                       {{0, HeaderWithCount(1)}, {2, Concat({kObj, {0x41, 0x42, 0x42, 0x42, 0x42, 0x51, 0x52}})}}},
        // The trailer's bytes are taken as data.
        TruncationCase{"RunLengthPastTheEnd",
                       Concat({Chunk(0, HeaderWithCount(0)), ChunkClaiming(1, 0xFFFFFFFFu, {0x00, 0x41}), kRunTrailer}),
                       false,
                       false,
                       {{0, HeaderWithCount(0)}, {3, {0x41, 0x51, 0x52}}}},
        TruncationCase{"RunLengthRepeatPastTheEnd",
                       Concat({Chunk(0, HeaderWithCount(0)), ChunkClaiming(2, 0x90000000u, {0x01, 0xFF, 0x41}),
                               kRunTrailer}),
                       false,
                       false,
                       // Codes FF 41 51 52: 0x51 and 0x52 reach before the output's start.
                       {{0, HeaderWithCount(0)}, {3, {0x41, 0, 0, 0, 0, 0}}}},
        // The bytes that are there are appended before the error.
        TruncationCase{"NonePastTheEnd",
                       Concat({Chunk(0, HeaderWithCount(0)), ChunkClaiming(0, 10, {0x01, 0x41}), kRunTrailer}),
                       false,
                       true,
                       {{0, HeaderWithCount(0)}, {3, Concat({{0x01, 0x41}, kRunTrailer})}}},
        TruncationCase{"NoneClaimingGigabytes",
                       Concat({Chunk(0, HeaderWithCount(0)), ChunkClaiming(0, 0xFFFFFFFFu, {0x01}), kTrailer}),
                       false,
                       true,
                       {{0, HeaderWithCount(0)}, {3, Concat({{0x01}, kTrailer})}}},
        TruncationCase{"RotatePastTheEnd",
                       Concat({Chunk(0, HeaderWithCount(0)), ChunkClaiming(3, 0x80000000u, {0x02, 0x08}), kRunTrailer}),
                       false,
                       true,
                       {{0, HeaderWithCount(0)}, {3, {0x01, 0x01, 0x00, 0xA2, 0x00, 0x4A}}}},
        TruncationCase{"RepeatCodesEndInFF",
                       Concat({Chunk(0, HeaderWithCount(0)), Chunk(2, {0x02, 0xFF, 0x41, 0xFF}), kTrailer}),
                       false,
                       true,
                       {{0, HeaderWithCount(0)}, {3, {0x41}}}},
        // One header's worth of bytes with a payload it does not have.
        TruncationCase{"FiveBytesClaimingAPlainByte", {0x00, 0x01, 0x00, 0x00, 0x00}, true, true, {}},
        TruncationCase{"FiveBytesClaimingRunLength", {0x01, 0x01, 0x00, 0x00, 0x00}, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The game's files ----

namespace {

// Googletest accepts only letters, digits and underscores in test names: "bpb.sv6" becomes
// "bpbsv6". Files whose names differ only in other characters would collide.
std::string AlnumName(const std::string& file) {
  std::string name;
  for (char ch : file)
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  return name;
}

}  // namespace

struct RealParkCase {
  const char* file;
  bool isScenario;
  // Decoded sizes in slot order. Slots 7 to 13 are filled by the scenarios alone, and slot 2 is 0
  // where a park has no packed objects.
  std::array<std::int64_t, 14> sizes;
  friend void PrintTo(const RealParkCase& c, std::ostream* os) { *os << c.file; }
};

class RealParkTest : public ::testing::TestWithParam<RealParkCase> {};

TEST_P(RealParkTest, SlotSizes) {
  const RealParkCase& c = GetParam();
  SKIP_WITHOUT_TEST_DATA(c.file);
  TMemoryStream source;
  source.LoadFromFile(TestData(c.file));
  TChunkStreams slots;
  SplitChunks(source, c.isScenario, slots);
  std::array<std::int64_t, 14> sizes{};
  for (std::size_t i = 0; i < 14; ++i) sizes[i] = slots[i].Size();
  EXPECT_EQ(sizes, c.sizes);
  ExpectPositionsAfterSplit(slots, true);
  EXPECT_EQ(source.Size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealParkTest,
    ::testing::Values(
        RealParkCase{"bpb.sv6", false, {32, 0, 0, 11536, 16, 1572864, 3048816, 0, 0, 0, 0, 0, 0, 0}},
        RealParkCase{"Frosty Frolics.sv6", false, {32, 0, 0, 11536, 16, 1572864, 3048816, 0, 0, 0, 0, 0, 0, 0}},
        RealParkCase{"small_park_with_ferris_wheel.sv6",
                     false,
                     {32, 0, 0, 11536, 16, 1572864, 3048816, 0, 0, 0, 0, 0, 0, 0}},
        RealParkCase{"Jolly Jingle Jamboree.sc6",
                     true,
                     {32, 408, 604509, 11536, 16, 1572864, 2560076, 4, 8, 2, 1082, 16, 4, 483816}},
        RealParkCase{"My test park.sc6",
                     true,
                     {32, 408, 0, 11536, 16, 1572864, 2560076, 4, 8, 2, 1082, 16, 4, 483816}}),
    [](const auto& info) { return AlnumName(info.param.file); });

struct RealObjectCase {
  const char* file;
  // Includes the 16 header bytes.
  std::int64_t decodedSize;
  std::uint8_t type;
  const char* name;
  friend void PrintTo(const RealObjectCase& c, std::ostream* os) { *os << c.file; }
};

class RealObjectTest : public ::testing::TestWithParam<RealObjectCase> {};

TEST_P(RealObjectTest, DecodedSizeAndHeader) {
  const RealObjectCase& c = GetParam();
  SKIP_WITHOUT_TEST_DATA(c.file);
  TMemoryStream file;
  file.LoadFromFile(TestData(c.file));
  const Bytes original = BytesOf(file);
  DecodeObjectChunk(file);
  // Stops the test on a wrong size, because the iterators below reach 16 bytes into the decoded
  // data.
  ASSERT_EQ(file.Size(), c.decodedSize);
  const Bytes decoded = BytesOf(file);
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.begin() + 16, original.begin()));
  // The upper four bits of the flags byte are masked off, so they do not affect the type compared
  // here.
  EXPECT_EQ(decoded[0] & 0x0F, c.type);
  EXPECT_EQ(std::string(decoded.begin() + 4, decoded.begin() + 12), c.name);
}

INSTANTIATE_TEST_SUITE_P(Files, RealObjectTest,
                         ::testing::Values(RealObjectCase{"BALLN.DAT", 25741, 0, "BALLN   "},
                                           RealObjectCase{"GAPATH01.DAT", 604509, 5, "GAPATH01"}),
                         [](const auto& info) { return AlnumName(info.param.file); });

// Slot 2 holds this one object and nothing else, so the two can be compared whole; both are 604509
// bytes in the tables above.
TEST(RealFiles, PackedObjectOfTheScenarioIsItsObjectFile) {
  SKIP_WITHOUT_TEST_DATA("Jolly Jingle Jamboree.sc6", "GAPATH01.DAT");
  TMemoryStream park;
  park.LoadFromFile(TestData("Jolly Jingle Jamboree.sc6"));
  TChunkStreams slots;
  SplitChunks(park, true, slots);
  TMemoryStream object;
  object.LoadFromFile(TestData("GAPATH01.DAT"));
  DecodeObjectChunk(object);
  EXPECT_TRUE(BytesOf(slots[2]) == BytesOf(object));
}

// The 300 equal bytes are stored as literals, 0x81 repeats 0x33 257 - 129 = 128 times, and 0x02
// copies three bytes. Both routes must keep the object's header and decode the rest alike.
TEST(SplitChunks, PackedObjectIsItsObjectFile) {
  // A scenario's packed object is byte for byte an object file of run-length data.
  const Bytes object = Concat({ObjectHeader(0x05, "OBJECTCC"), Chunk(1, Concat({EncodeLiteral(Bytes(300, 0x5A)),
                                                                                 {0x81, 0x33, 0x02, 1, 2, 3}}))});
  // The one-byte chunk fills slot 1; the objects of a scenario are looked for only after it.
  TMemoryStream park = StreamOf(Concat({Chunk(0, HeaderWithCount(1)), Chunk(0, {0x01}), object, kTrailer}));
  TChunkStreams slots;
  SplitChunks(park, true, slots);
  TMemoryStream file = StreamOf(object);
  DecodeObjectChunk(file);
  EXPECT_EQ(BytesOf(slots[2]), BytesOf(file));
  EXPECT_EQ(slots[2].Size(), 16 + 300 + 128 + 3);
}

class RealParkPaths : public ::testing::TestWithParam<std::tuple<TDecoderPath, std::string>> {};

TEST_P(RealParkPaths, BackReferenceChunksMatchCodeByCodeExpansion) {
  const auto [path, name] = GetParam();
  SKIP_WITHOUT_DECODER_PATH(path);
  SKIP_WITHOUT_TEST_DATA(name);
  // Holds the chosen path to the end of the test, so the run-length stage below and the split both
  // use it.
  const ScopedDecoderPath forced(path);
  // The game's own codes, in the parks' two largest chunks (slots 5 and 6, the fourth and
  // fifth chunk of a saved game without packed objects).
  TMemoryStream park;
  park.LoadFromFile(TestData(name));
  std::vector<Bytes> expanded;
  // The last four bytes are the trailer, so headers are looked for only in front of it.
  for (std::int64_t pos = 0; pos < park.Size() - 4;) {
    const std::uint8_t encoding = park.Memory()[pos];
    std::uint32_t length = 0;
    // The length stands at an unaligned offset, so it is copied out rather than read through a
    // pointer.
    std::memcpy(&length, park.Memory() + pos + 1, 4);
    if (encoding == ceRunLengthRepeat) {
      TMemoryStream codes;
      // The run-length stage comes from the decoder itself; only the back-reference stage is
      // checked against the separate expansion.
      DecodeRLERange(park, static_cast<std::int32_t>(pos + 5), codes, static_cast<std::int32_t>(length));
      // Expanding from an empty output is right for slot 6 too, as in these files a single chunk
      // goes into it.
      expanded.push_back(ExpandCodeByCode({}, BytesOf(codes)));
    }
    // Steps over the chunk by its stored length, whatever its encoding, plus the five header
    // bytes.
    pos += 5 + static_cast<std::int64_t>(length);
  }
  // Guards the indexing below and fixes how many chunks use this encoding; the first of them goes
  // to one of the earlier slots and is not compared.
  ASSERT_EQ(expanded.size(), 3u);
  TChunkStreams slots;
  SplitChunks(park, false, slots);
  EXPECT_TRUE(BytesOf(slots[5]) == expanded[1]);
  EXPECT_TRUE(BytesOf(slots[6]) == expanded[2]);
}

INSTANTIATE_TEST_SUITE_P(Files, RealParkPaths,
                         ::testing::Combine(::testing::Values(TDecoderPath::Portable, TDecoderPath::Wide),
                                            ::testing::Values(std::string("bpb.sv6"), std::string("Frosty Frolics.sv6"),
                                                              std::string("small_park_with_ferris_wheel.sv6"))),
                         [](const auto& info) {
                           // Every file appears once per decoder path, so the path's name is
                           // needed to keep the six test names distinct.
                           return AlnumName(std::get<1>(info.param)) + "_" + DecoderPathName(std::get<0>(info.param));
                         });
