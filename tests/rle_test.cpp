/*
 * Checks the checksum and the run-length decoding of the game's files, whose last four bytes are a
 * trailer holding the stored sum. Tables of small hand-worked streams fix the exact output and
 * where both streams are left; long random streams are compared with DecodeRunByRun, a plain
 * decoder kept here as the reference. DecodeRLE replaces the destination and stops at the trailer,
 * while DecodeRLERange appends and takes its bounds from the caller. Tests on the DecodeRLEPaths
 * fixture repeat the comparison for the selectable decoder paths. That selection is shared by the
 * whole process, so the test that changes it resets it at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <bit>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "decoding/rle.h"
#include "support.h"

namespace {

// The parentheses matter: with braces the two arguments would be taken as a list of two elements.
Bytes Repeat(std::uint8_t value, std::size_t count) { return Bytes(count, value); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Zeros will do although they do not match the sum of the data: DecodeRLE leaves the trailer out
// without verifying it.
const Bytes kTrailer = {0, 0, 0, 0};

}  // namespace

// ---- Checksum ----

struct ChecksumCase {
  const char* name;
  Bytes bytes;
  // When set, the last four bytes are left out of the sum, and a stream of four bytes or fewer
  // sums to 0.
  bool excludeTrailer;
  std::uint32_t sum;
  std::int64_t positionAfter;
  // Lets GoogleTest show a failing parameter by its name instead of dumping its bytes.
  friend void PrintTo(const ChecksumCase& c, std::ostream* os) { *os << c.name; }
};

class ChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(ChecksumTest, SumsAndStopsWhereTheSumEnds) {
  const ChecksumCase& c = GetParam();
  TMemoryStream s = StreamOf(c.bytes);
  // Starts away from the beginning on purpose: the sum must cover the stream from its first byte
  // wherever the position was.
  s.SetPosition(2);
  EXPECT_EQ(Checksum(s, c.excludeTrailer), c.sum);
  EXPECT_EQ(s.Position(), c.positionAfter);
}

// For "abc" the sum goes 0x61, rotated left by 3 to 0x308; adding 0x62 to the low byte gives
// 0x36A, rotated to 0x1B50; adding 0x63 gives 0x1BB3, rotated to 0xDD98. With two bytes 0xFF the
// first leaves 0x7F8, then 0xF8 + 0xFF keeps only 0xF7, and 0x7F7 rotated is 0x3FB8.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChecksumTest,
    ::testing::Values(ChecksumCase{"abc", {0x61, 0x62, 0x63}, false, 0xDD98, 3},
                      // The carry out of the low byte is dropped (with it the sum would be 0x47B8).
                      ChecksumCase{"CarryDropped", {0xFF, 0xFF}, false, 0x3FB8, 2},
                      ChecksumCase{"abcBeforeTrailer", {0x61, 0x62, 0x63, 9, 9, 9, 9}, true, 0xDD98, 3},
                      ChecksumCase{"Empty", {}, false, 0, 0}, ChecksumCase{"EmptyExcluding", {}, true, 0, 0},
                      ChecksumCase{"OneByteExcluding", {0x61}, true, 0, 0},
                      ChecksumCase{"FourBytesExcluding", {1, 2, 3, 4}, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Checksum, LongStreamEqualsOnePassOverTheBytes) {
  // More than one of the game's 124-byte blocks, with a last block of 125.
  Bytes bytes(124 * 3 + 125);
  // Since 37 is odd, the pattern passes through all 256 byte values before it repeats, and the 497
  // bytes hold every one of them.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::uint32_t expected = 0;
  for (std::uint8_t b : bytes) {
    // The byte is added to the low eight bits alone and the upper 24 are kept, so no carry moves
    // up; only the rotation mixes the bits.
    expected = (expected & 0xFFFFFF00u) | ((expected + b) & 0xFFu);
    expected = std::rotl(expected, 3);
  }
  TMemoryStream s = StreamOf(bytes);
  EXPECT_EQ(Checksum(s, false), expected);
}

// ---- ChecksumDifference ----

TEST(ChecksumDifference, StoredMinusChecksumReadAsSigned) {
  // The sum of the first three bytes is 0xDD98, or 56728, and the stored value is 0, so the
  // difference is negative.
  TMemoryStream s = StreamOf({0x61, 0x62, 0x63, 0, 0, 0, 0});
  EXPECT_EQ(ChecksumDifference(s), -56728);
}

TEST(ChecksumDifference, TrailerMadeForADifferenceGivesItBack) {
  // The extremes force the stored sum to wrap around 32 bits and still give the same signed
  // difference back. The lowest value is written as a subtraction because its magnitude does not
  // fit an int.
  for (std::int32_t difference : {0, 1, -1, -LoopyDifference, 0x7FFFFFFF, -0x7FFFFFFF - 1}) {
    TMemoryStream s = StreamOf(WithTrailer({1, 2, 3, 200, 0xFF}, difference));
    EXPECT_EQ(ChecksumDifference(s), difference);
  }
}

// With fewer than four bytes there is no stored sum to read and the result is 0. With exactly
// four, the sum covers nothing, so the stored 1 is itself the difference.
TEST(ChecksumDifference, FilesShorterThanATrailerDoNotReadOutside) {
  TMemoryStream empty;
  EXPECT_EQ(ChecksumDifference(empty), 0);
  TMemoryStream twoBytes = StreamOf({5, 6});
  EXPECT_EQ(ChecksumDifference(twoBytes), 0);
  TMemoryStream onlyTrailer = StreamOf({1, 0, 0, 0});
  EXPECT_EQ(ChecksumDifference(onlyTrailer), 1);
}

// Runs on files from the test data, and skips those that are not there.
class RealFileChecksum : public ::testing::TestWithParam<const char*> {};

TEST_P(RealFileChecksum, DifferenceOfTheLastVersionAndRunsEndingAtTheTrailer) {
  SKIP_WITHOUT_TEST_DATA(GetParam());
  TMemoryStream s;
  s.LoadFromFile(TestData(GetParam()));
  EXPECT_EQ(ChecksumDifference(s), -LoopyDifference);
  // A well-formed file's last run ends right at the trailer.
  TMemoryStream decoded;
  DecodeRLE(s, decoded);
  EXPECT_EQ(s.Position(), s.Size() - 4);
  EXPECT_GT(decoded.Size(), 0);
  EXPECT_EQ(decoded.Position(), decoded.Size());
}

INSTANTIATE_TEST_SUITE_P(Files, RealFileChecksum,
                         ::testing::Values("blackwidow.td6", "mine-train-gold-rush.td6", "mischief.td6", "woodchip.td6",
                                           "raptor.td4", "SC30.SC4"),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a test
                           // name, so "raptor.td4" becomes "raptor_td4". Two files whose names
                           // differ only in punctuation would clash.
                           std::string name;
                           // The cast keeps a negative char away from isalnum, for which it would
                           // be undefined.
                           for (const char* c = info.param; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// ---- DecodeRLE ----

struct RleCase {
  const char* name;
  Bytes data;  // before the trailer
  Bytes expected;
  friend void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }
};

class DecodeRleTest : public ::testing::TestWithParam<RleCase> {};

TEST_P(DecodeRleTest, DecodesAllButTheTrailer) {
  const RleCase& c = GetParam();
  TMemoryStream source = StreamOf(Concat({c.data, kTrailer}));
  TMemoryStream dest;
  DecodeRLE(source, dest);
  EXPECT_EQ(BytesOf(dest), c.expected);
  EXPECT_EQ(dest.Position(), dest.Size());
  // The four bytes left over are the trailer, so the last run was consumed exactly.
  EXPECT_EQ(source.Position(), source.Size() - 4);
}

// A control byte read as signed n means n + 1 literal bytes when it is not negative, and 1 - n
// copies of the next byte when it is. So 0x7F takes 128 literals, 0xFF (-1) makes 2 copies, 0x81
// (-127) makes 128 and 0x80 (-128) makes 129. The short literal 0x44 after the long runs shows
// that decoding resumes at the right source byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeRleTest,
    ::testing::Values(
        RleCase{"LiteralThenRepeat", {0x00, 0x41, 0xFF, 0x42}, {0x41, 0x42, 0x42}},
        RleCase{"Literal128", Concat({{0x7F}, Repeat(0x33, 128), {0x00, 0x44}}), Concat({Repeat(0x33, 128), {0x44}})},
        RleCase{"Repeat129", {0x80, 0x55, 0x00, 0x44}, Concat({Repeat(0x55, 129), {0x44}})},
        RleCase{"Repeat128", {0x81, 0x55, 0x00, 0x44}, Concat({Repeat(0x55, 128), {0x44}})},
        RleCase{"RepeatTwice", {0xFF, 0x66, 0x00, 0x44}, {0x66, 0x66, 0x44}}),
    [](const auto& info) { return std::string(info.param.name); });

// The old content is longer than the new and the position lies in its middle; neither may show in
// the result. DecodeRLERange behaves differently and appends.
TEST(DecodeRLE, ReplacesWhatTheDestinationHeld) {
  TMemoryStream source = StreamOf({0x00, 0x41, 0xFF, 0x42, 0, 0, 0, 0});
  TMemoryStream dest = StreamOf({9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  dest.SetPosition(4);
  DecodeRLE(source, dest);
  EXPECT_EQ(BytesOf(dest), (Bytes{0x41, 0x42, 0x42}));
}

// The four-byte stream would decode to two 0x41 if its bytes counted as data, but all of them are
// trailer. The destination is emptied all the same.
TEST(DecodeRLE, SourceOfATrailerOrLessGivesNothing) {
  for (const Bytes& bytes : {Bytes{}, Bytes{0x00}, Bytes{0xFF, 0x41, 0, 0}}) {
    TMemoryStream source = StreamOf(bytes);
    TMemoryStream dest = StreamOf({1, 2, 3});
    DecodeRLE(source, dest);
    EXPECT_EQ(dest.Size(), 0);
    EXPECT_EQ(source.Position(), 0);
  }
}

TEST(DecodeRLE, RunBegunBeforeTheTrailerIsReadIntoIt) {
  // The literal run starts one byte before the trailer and takes two trailer bytes.
  TMemoryStream source = StreamOf({0x00, 0x41, 0x02, 0x61, 0x62, 0x63, 0x64});
  TMemoryStream dest;
  DecodeRLE(source, dest);
  // Of the seven bytes the trailer starts at index 3. The control byte at index 2 lies before it,
  // so its three literals are read from indexes 3 to 5 and the source stops at 6.
  EXPECT_EQ(BytesOf(dest), (Bytes{0x41, 0x61, 0x62, 0x63}));
  EXPECT_EQ(source.Position(), 6);
}

TEST(DecodeRLE, LiteralCutShortByTheEndGrowsByItsFullCount) {
  // 0x7F asks for 128 bytes; only the 4 trailer bytes and 1 more follow.
  TMemoryStream source = StreamOf({0x7F, 1, 2, 3, 4, 5});
  TMemoryStream dest;
  EXPECT_NO_THROW(DecodeRLE(source, dest));
  // The output grows by the 128 bytes asked for: 5 that exist and 123 zeros. Asserting the size
  // first spares a long dump of bytes if it is wrong.
  ASSERT_EQ(dest.Size(), 128);
  EXPECT_EQ(BytesOf(dest), Concat({{1, 2, 3, 4, 5}, Repeat(0, 123)}));
  EXPECT_EQ(source.Position(), source.Size());
}

namespace {

// The run-length scheme decoded one byte at a time, as the rules read: the reference
// the block-writing decoders are held to.
Bytes DecodeRunByRun(const Bytes& src, std::size_t pos, std::size_t bound) {
  Bytes out;
  // The bound is tested at control bytes only, so a run begun before it is finished beyond it.
  // Reads past the end of src yield 0, which gives a truncated literal its full length.
  while (pos < bound) {
    const auto c = static_cast<std::int8_t>(src[pos++]);
    if (c >= 0) {
      for (int i = 0; i <= c; ++i) out.push_back(pos < src.size() ? src[pos++] : 0);
    } else {
      const std::uint8_t value = pos < src.size() ? src[pos++] : 0;
      // The int8_t is promoted to int before the subtraction, so -128 gives 129 without overflow.
      out.insert(out.end(), static_cast<std::size_t>(1 - c), value);
    }
  }
  return out;
}

// Runs of every length of both kinds in a random order, `runs` of them.
Bytes RandomRuns(unsigned seed, int runs, int longShare) {
  // A fixed seed makes failures repeatable. Taking remainders rather than using the standard
  // distributions keeps the data the same with every standard library, as only the engine's
  // sequence is specified.
  std::mt19937 random(seed);
  Bytes out;
  for (int r = 0; r < runs; ++r) {
    // longShare is a percentage: 0 gives no long runs, 100 gives nothing else.
    const bool longRun = static_cast<int>(random() % 100) < longShare;
    // A long run draws 1 to 128 and a short one 1 to 8, so the long kind can still come out short.
    const int count = longRun ? 1 + static_cast<int>(random() % 128) : 1 + static_cast<int>(random() % 8);
    if (random() % 2) {
      // Literal counts 1 to 128 become control bytes 0 to 127.
      out.push_back(static_cast<std::uint8_t>(count - 1));
      for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(random()));
    } else {
      // Here count is the negated control byte, one less than the number of copies: 1 is stored as
      // 0xFF and gives 2 copies, 128 is stored as 0x80 and gives 129.
      out.push_back(static_cast<std::uint8_t>(-std::min(count, 128)));
      out.push_back(static_cast<std::uint8_t>(random()));
    }
  }
  return out;
}

}  // namespace

// ---- Both decoder paths ----

TEST(DecoderPath, EnvironmentAsksForThePortablePaths) {
  // What the decoder picks when nothing is asked of it, so the test holds on processors with and
  // without the wide path.
  const TDecoderPath automatic = HaveWideDecoding() ? TDecoderPath::Wide : TDecoderPath::Portable;
  {
    ScopedEnvironment portable("RIDESCOPE_DECODER", "portable");
    // The reset makes DecoderPath choose anew, this time with the variable set.
    ResetDecoderPath();
    EXPECT_EQ(DecoderPath(), TDecoderPath::Portable);
    // A test's choice wins over the environment, but never a path the processor lacks.
    EXPECT_EQ(ForceDecoderPath(TDecoderPath::Wide), automatic);
    EXPECT_EQ(DecoderPath(), automatic);
  }
  // Only the exact word "portable" counts: other case, a trailing blank or an empty value leave
  // the automatic choice. The cast gives the list one element type, which a bare nullptr beside
  // string literals would not allow.
  for (const char* other : {static_cast<const char*>(nullptr), "", "wide", "PORTABLE", "portable "}) {
    SCOPED_TRACE(other ? other : "(unset)");
    ScopedEnvironment env("RIDESCOPE_DECODER", other);
    ResetDecoderPath();
    EXPECT_EQ(DecoderPath(), automatic);
  }
  // Runs after the last variable has gone out of scope, so later tests do not inherit a choice
  // made under it.
  ResetDecoderPath();
}

// Tests on this fixture run once per instantiated decoder path against the same reference, which
// holds the paths to identical output.
class DecodeRLEPaths : public DecoderPathTest {};
INSTANTIATE_DECODER_PATHS(DecodeRLEPaths);

TEST_P(DecodeRLEPaths, LongStreamsMatchRunByRunDecoding) {
  // Enough runs that the output grows many times; short and long runs mixed.
  for (const auto& [seed, runs, longShare] : {std::tuple{1u, 20000, 5}, std::tuple{2u, 20000, 60}, std::tuple{3u, 300, 100}}) {
    SCOPED_TRACE(seed);
    const Bytes data = RandomRuns(seed, runs, longShare);
    TMemoryStream source = StreamOf(Concat({data, kTrailer}));
    TMemoryStream dest;
    DecodeRLE(source, dest);
    // The reference gets the trailer too but stops before it. RandomRuns emits whole runs only, so
    // the last one ends exactly at the bound.
    EXPECT_EQ(BytesOf(dest), DecodeRunByRun(Concat({data, kTrailer}), 0, data.size()));
    EXPECT_EQ(source.Position(), source.Size() - 4);
    EXPECT_EQ(dest.Position(), dest.Size());
  }
}

TEST_P(DecodeRLEPaths, RunsNearTheEndOfTheSourceMatchRunByRunDecoding) {
  // Every literal that begins in the last 140 bytes, down to one cut short by the end:
  // on either side of where whole-block copies stop.
  for (std::size_t tail = 0; tail < 140; ++tail) {
    SCOPED_TRACE(tail);
    // The same seed each time yields the same prefix, so only the length of the tail varies
    // between iterations.
    Bytes data = RandomRuns(7, 40, 50);
    // No trailer is added, so the last four bytes of data act as one. With a tail of 0 to 3 the
    // 0x7F itself falls into them and is not a control byte. From 4 to 127 its literal is cut
    // short and padded with zeros, and from 128 on it is complete.
    data.push_back(0x7F);
    for (std::size_t i = 0; i < tail; ++i) data.push_back(static_cast<std::uint8_t>(i));
    TMemoryStream source = StreamOf(data);
    TMemoryStream dest;
    DecodeRLE(source, dest);
    EXPECT_EQ(BytesOf(dest), DecodeRunByRun(data, 0, data.size() >= 4 ? data.size() - 4 : 0));
  }
}

// ---- DecodeRLERange ----

struct RangeCase {
  const char* name;
  Bytes source;
  std::int32_t start;
  // Counts source bytes, not decoded ones, and limits where a run may begin rather than where it
  // may end.
  std::int32_t length;
  Bytes expected;
  std::int64_t sourceAfter;
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class DecodeRleRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DecodeRleRangeTest, DecodesTheRangeWithoutRaising) {
  const RangeCase& c = GetParam();
  TMemoryStream source = StreamOf(c.source);
  TMemoryStream dest;
  // Damaged sizes and offsets have to give a result instead of an exception, whatever the caller
  // passes.
  EXPECT_NO_THROW(DecodeRLERange(source, c.start, dest, c.length));
  EXPECT_EQ(BytesOf(dest), c.expected);
  EXPECT_EQ(source.Position(), c.sourceAfter);
  EXPECT_EQ(dest.Position(), dest.Size());
}

// A control byte is read only if it lies before start + length and before the source's last byte.
// A negative start becomes 0 without shortening the length: from -7 with length 2, bytes 0 and 1
// are still decoded. A start beyond the end decodes nothing, yet the source is left at that
// position, 9 in the case here.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeRleRangeTest,
    ::testing::Values(
        RangeCase{"WellFormedPayloadEndsAfterIt", {0x00, 0x41, 0xFF, 0x42, 0x99, 0x99}, 0, 4, {0x41, 0x42, 0x42}, 4},
        RangeCase{"StartInsideTheSource", {0x99, 0x99, 0x01, 0x41, 0x42, 0x99}, 2, 3, {0x41, 0x42}, 5},
        // The length is cut to 3, yet the second run begins before that bound.
        RangeCase{"CutToOneBeforeTheEnd", {0x00, 0x41, 0x00, 0x42}, 0, 4, {0x41, 0x42}, 4},
        // The source's last byte is never a control byte.
        RangeCase{"LastByteIsNoControlByte", {0x00, 0x41, 0x41}, 0, 3, {0x41}, 2},
        RangeCase{"RepeatReachingTheEnd", {0xFF, 0x41}, 0, 2, {0x41, 0x41}, 2},
        RangeCase{"RunCrossingTheBoundIsReadToItsEnd", {0x02, 0x41, 0x42, 0x43, 0x99, 0x99}, 0, 2, {0x41, 0x42, 0x43}, 4},
        RangeCase{"LengthZero", {0x00, 0x41, 0x00, 0x42}, 2, 0, {}, 2},
        RangeCase{"NegativeLengthCountsAsZero", {0x00, 0x41, 0x00, 0x42}, 1, -5, {}, 1},
        RangeCase{"NegativeStartCountsAsZero", {0x00, 0x41, 0x00, 0x42, 0x99}, -7, 2, {0x41}, 2},
        RangeCase{"StartAtTheLastByte", {0x00, 0x41, 0x00}, 2, 5, {}, 2},
        RangeCase{"StartBeyondTheEnd", {0x00, 0x41}, 9, 5, {}, 9},
        RangeCase{"EmptySource", {}, 0, 5, {}, 0},
        // A payload running past the end decodes every run whose control byte lies before
        // the last byte; a literal cut short still grows by its full count.
        RangeCase{"PayloadPastTheEndEndsAtTheEnd", {0x00, 0x41, 0x02, 0x42}, 0, 1000, {0x41, 0x42, 0, 0}, 4},
        RangeCase{"PayloadPastTheEndOneBeforeIt", {0x00, 0x41, 0x00, 0x42, 0x05}, 0, 0x7FFFFFFF, {0x41, 0x42}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeRLERange, AppendsToWhatTheDestinationHolds) {
  TMemoryStream source = StreamOf({0xFE, 0x41, 0x00});
  const Bytes ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  TMemoryStream dest = StreamOf(ten);
  // The position inside the held bytes must not matter: 0xFE (-2) makes three copies, and they go
  // after the tenth byte, leaving the position at 13.
  dest.SetPosition(3);
  DecodeRLERange(source, 0, dest, 2);
  EXPECT_EQ(BytesOf(dest), Concat({ten, {0x41, 0x41, 0x41}}));
  EXPECT_EQ(dest.Position(), 13);
  // With nothing to decode the destination still ends up positioned at its end.
  dest.SetPosition(0);
  DecodeRLERange(source, 0, dest, 0);
  EXPECT_EQ(dest.Position(), 13);
}

TEST(DecodeRLERange, EmptyDestinationWrittenFromItsPositionHasZerosBefore) {
  // The destination's room still holds an earlier content.
  TMemoryStream dest = StreamOf(Bytes(64, 0x99));
  // Empties the stream, so the position set next lies beyond its end. An empty destination is
  // written from that position, not from 0, and the gap of three bytes must read as zeros rather
  // than the earlier 0x99.
  dest.Clear();
  dest.SetPosition(3);
  TMemoryStream source = StreamOf({0x01, 0x41, 0x42, 0x00});
  DecodeRLERange(source, 0, dest, 3);
  EXPECT_EQ(BytesOf(dest), (Bytes{0, 0, 0, 0x41, 0x42}));
}

TEST_P(DecodeRLEPaths, LongRangeAppendedMatchesRunByRunDecoding) {
  // The two leading bytes must be skipped by the start of 2. The last one is filler, because the
  // final byte of a source is not taken as a control byte.
  const Bytes data = Concat({{0x99, 0x99}, RandomRuns(11, 5000, 30), {0x99}});
  TMemoryStream source = StreamOf(data);
  const Bytes held = {5, 6, 7};
  TMemoryStream dest = StreamOf(held);
  // The start of 2 plus this length gives data.size() - 1, the same bound the reference gets
  // below.
  DecodeRLERange(source, 2, dest, static_cast<std::int32_t>(data.size() - 3));
  EXPECT_EQ(BytesOf(dest), Concat({held, DecodeRunByRun(data, 2, data.size() - 1)}));
  EXPECT_EQ(dest.Position(), dest.Size());
}

TEST(DecodeRLERange, LongRunsOfEachKind) {
  // Places the longest literal, the longest repeat and a repeat one shorter back to back; the
  // output is 128 + 129 + 128 + 1 = 386 bytes. The closing 0x99 lies outside the range, and the
  // source must stop right before it.
  const Bytes source = Concat({{0x7F}, Repeat(0x33, 128), {0x80, 0x55, 0x81, 0x66, 0x00, 0x44}, {0x99}});
  TMemoryStream s = StreamOf(source);
  TMemoryStream dest;
  DecodeRLERange(s, 0, dest, static_cast<std::int32_t>(source.size() - 1));
  EXPECT_EQ(BytesOf(dest), Concat({Repeat(0x33, 128), Repeat(0x55, 129), Repeat(0x66, 128), {0x44}}));
  EXPECT_EQ(s.Position(), static_cast<std::int64_t>(source.size() - 1));
}
