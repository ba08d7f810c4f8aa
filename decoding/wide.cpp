#include "decoding/wide.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// The path in force, or -1 until it is chosen.
std::atomic<int> chosenPath{-1};

TDecoderPath PathFromEnvironment() {
  const char* asked = std::getenv("RIDESCOPE_DECODER");
  if (asked && std::strcmp(asked, "portable") == 0) return TDecoderPath::Portable;
  return HaveWideDecoding() ? TDecoderPath::Wide : TDecoderPath::Portable;
}

}  // namespace

TDecoderPath DecoderPath() {
  int path = chosenPath.load(std::memory_order_relaxed);
  if (path < 0) {
    path = static_cast<int>(PathFromEnvironment());
    chosenPath.store(path, std::memory_order_relaxed);
  }
  return static_cast<TDecoderPath>(path);
}

TDecoderPath ForceDecoderPath(TDecoderPath path) {
  if (path == TDecoderPath::Wide && !HaveWideDecoding()) path = TDecoderPath::Portable;
  chosenPath.store(static_cast<int>(path), std::memory_order_relaxed);
  return path;
}

void ResetDecoderPath() { chosenPath.store(-1, std::memory_order_relaxed); }

// Back-reference codes: every code's output depends on the 32 bytes before it, so
// expanding code by code waits on the previous store at every step. Here the last 64
// bytes of output stay in a register, and each code is a byte permutation of them (with
// its literal byte or zeros brought in). The permutations of eight codes are composed
// first, which depends on the codes alone and so overlaps from group to group; the output
// then waits on one permutation per eight codes. The codes are first sorted, 64 bytes at
// a time, into code bytes and literal bytes, so the loop over codes never looks for where
// one begins.

// RIDESCOPE_NO_WIDE (the build option RIDESCOPE_WIDE off) leaves the wide paths out.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(RIDESCOPE_NO_WIDE)

#include <immintrin.h>

// GCC 12's AVX-512 headers warn of the undefined vectors their shifts start from.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>

namespace {

constexpr std::size_t kGroup = 8;
// In a permutation index, bit 6 picks the second table; bits 0-5 the byte.
constexpr std::uint8_t kSecond = 64;
// Marks a byte as 0. As an index it picks the second table's byte 63, which is the mark
// again, so a zero stays marked through later permutations.
constexpr std::uint8_t kZeroMark = 0xFF;
// Rows of the step table: one per reference code byte (row 0xFF is not used), then the
// literal code after m literals of its group, for m from 0 to 7.
constexpr std::size_t kRows = 256 + kGroup;

struct TTables {
  // Per row: the last 64 bytes of output after the code, as indices into those before
  // it (0-63), or into the second table: kSecond + m for the group's m-th literal byte.
  alignas(64) std::uint8_t step[kRows][64];
  // The second table of every permutation: what was taken from it passes unchanged.
  alignas(64) std::uint8_t pass[64];
  alignas(64) std::uint8_t identity[64];
  // Per code byte: the permutation of a group of eight of that code, which runs of one
  // code repeated by the run-length stage give.
  alignas(64) std::uint8_t eight[256][64];
};

constexpr TTables MakeTables() {
  TTables t{};
  for (unsigned row = 0; row < kRows; ++row) {
    const bool literal = row >= 256;
    const unsigned n = literal ? 1 : (row & 7u) + 1;
    for (unsigned i = 0; i + n < 64; ++i) t.step[row][i] = static_cast<std::uint8_t>(i + n);
    if (literal) {
      t.step[row][63] = static_cast<std::uint8_t>(kSecond + row - 256);
      continue;
    }
    // Of a reference closer than its count only the bytes before the end are copied.
    const unsigned d = 32 - (row >> 3);
    for (unsigned j = 0; j < n; ++j)
      t.step[row][64 - n + j] = static_cast<std::uint8_t>(j < d ? 64 - d + j : kZeroMark);
  }
  for (unsigned j = 0; j < 64; ++j) {
    t.pass[j] = static_cast<std::uint8_t>(kSecond + j);
    t.identity[j] = static_cast<std::uint8_t>(j);
  }
  t.pass[63] = kZeroMark;
  for (unsigned b = 0; b < 256; ++b) {
    for (unsigned c = 0; c < kGroup; ++c) {
      const std::uint8_t* row = t.step[b == 0xFF ? 256 + c : b];
      std::uint8_t* group = t.eight[b];
      std::uint8_t then[64] = {};
      for (unsigned i = 0; i < 64; ++i) {
        const unsigned j = row[i] & 63u;
        then[i] = c == 0 ? (row[i] & kSecond ? t.pass[j] : row[i]) : (row[i] & kSecond ? t.pass[j] : group[j]);
      }
      for (unsigned i = 0; i < 64; ++i) group[i] = then[i];
    }
  }
  return t;
}

constexpr TTables kTables = MakeTables();

constexpr std::uint64_t kEvenBits = 0x5555555555555555ull;

// Which of 64 bytes of codes begin a code, given whether the first is a literal's byte;
// `carry` then tells the same of the byte after them. A 0xFF begins a literal code
// unless it is itself a literal's byte, so in a run of 0xFF bytes every other one does.
__attribute__((target("avx512f,avx512bw"))) inline std::uint64_t CodeStarts(__m512i bytes, std::uint64_t& carry) {
  const std::uint64_t ff = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xFF))) & ~carry;
  // A run of 0xFF that begins on an even bit vanishes when its first bit is added.
  const std::uint64_t starts = ff & ~(ff << 1);
  const std::uint64_t sum = ff + (starts & kEvenBits);
  const std::uint64_t oddRuns = sum & ff, evenRuns = ff & ~sum;
  const std::uint64_t literals = (evenRuns & kEvenBits) | (oddRuns & ~kEvenBits);
  const std::uint64_t values = (literals << 1) | carry;
  carry = literals >> 63;
  return ~values;
}

// Codes sorted at a time: the sorted arrays stay in the first-level cache.
constexpr std::size_t kSpan = 4096;

// Per code of a group, the byte offset of its step row; per group, its output and its
// literals. From 64 codes (eight groups) at a time.
__attribute__((target("avx512f,avx512bw"))) inline void Rows(const std::uint8_t* codes, std::uint16_t* rows,
                                                             std::uint64_t* sizes, std::uint64_t* literals) {
  const __m512i b = _mm512_loadu_si512(codes);
  const __mmask64 isLiteral = _mm512_cmpeq_epi8_mask(b, _mm512_set1_epi8(static_cast<char>(0xFF)));
  const __m512i one = _mm512_maskz_mov_epi8(isLiteral, _mm512_set1_epi8(1));
  // Literals so far in the group, this one included: a prefix sum over each 8 bytes.
  __m512i upTo = _mm512_add_epi8(one, _mm512_slli_epi64(one, 8));
  upTo = _mm512_add_epi8(upTo, _mm512_slli_epi64(upTo, 16));
  upTo = _mm512_add_epi8(upTo, _mm512_slli_epi64(upTo, 32));
  // A literal after m others takes row 0xFF + 1 + m.
  const __m512i extra = _mm512_maskz_mov_epi8(isLiteral, upTo);
  const __m512i low = _mm512_add_epi16(_mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(b, 0)),
                                       _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(extra, 0)));
  const __m512i high = _mm512_add_epi16(_mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(b, 1)),
                                        _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(extra, 1)));
  _mm512_storeu_si512(rows, _mm512_slli_epi16(low, 6));
  _mm512_storeu_si512(rows + 32, _mm512_slli_epi16(high, 6));
  // A code gives (b & 7) + 1 bytes, a literal code 1.
  const __m512i count = _mm512_mask_mov_epi8(_mm512_add_epi8(_mm512_and_si512(b, _mm512_set1_epi8(7)),
                                                             _mm512_set1_epi8(1)),
                                             isLiteral, _mm512_set1_epi8(1));
  _mm512_storeu_si512(sizes, _mm512_sad_epu8(count, _mm512_setzero_si512()));
  _mm512_storeu_si512(literals, _mm512_sad_epu8(one, _mm512_setzero_si512()));
}

// A row of the step table by its byte offset.
__attribute__((target("avx512f"))) inline __m512i Row(std::uint16_t offset) {
  return _mm512_load_si512(&kTables.step[0][0] + offset);
}

// The permutation `later` after `earlier`: what `later` takes from the bytes before it is
// what `earlier` took for them.
__attribute__((target("avx512f,avx512vbmi"))) inline __m512i Then(__m512i earlier, __m512i later, __m512i pass) {
  return _mm512_permutex2var_epi8(earlier, later, pass);
}

// Expands whole groups of the codes that begin in code[k, end) (end - k at most kSpan);
// returns where the first code not expanded begins.
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2"))) std::size_t ExpandSpan(
    const std::uint8_t* code, std::size_t k, std::size_t end, std::uint8_t* base, std::size_t& at) {
  alignas(64) std::uint8_t codes[kSpan + 64], literals[kSpan + 64];
  std::size_t codeCount = 0, literalCount = 0;
  std::uint64_t carry = 0;
  for (std::size_t w = k; w + 64 <= end; w += 64) {
    const __m512i bytes = _mm512_loadu_si512(code + w);
    const std::uint64_t starts = CodeStarts(bytes, carry);
    _mm512_storeu_si512(codes + codeCount, _mm512_maskz_compress_epi8(starts, bytes));
    _mm512_storeu_si512(literals + literalCount, _mm512_maskz_compress_epi8(~starts, bytes));
    codeCount += static_cast<std::size_t>(__builtin_popcountll(starts));
    literalCount += static_cast<std::size_t>(__builtin_popcountll(~starts));
  }
  // A literal code whose byte lies past the sorted bytes is left for later.
  codeCount -= carry;
  const std::size_t groups = codeCount / kGroup;

  alignas(64) std::uint16_t rows[kSpan + 64];
  alignas(64) std::uint64_t sizes[kSpan / kGroup + 8], groupLiterals[kSpan / kGroup + 8];
  for (std::size_t g = 0; g < groups; g += 8) Rows(codes + g * kGroup, rows + g * kGroup, sizes + g, groupLiterals + g);

  const __m512i pass = _mm512_load_si512(kTables.pass);
  __m512i window = _mm512_loadu_si512(base + at - 64);
  std::size_t out = at, used = 0;
  for (std::size_t g = 0; g < groups; ++g) {
    const std::uint16_t* r = rows + g * kGroup;
    std::uint64_t eight;
    std::memcpy(&eight, codes + g * kGroup, sizeof eight);
    __m512i perm;
    if (eight == codes[g * kGroup] * 0x0101010101010101ull) {
      perm = _mm512_load_si512(kTables.eight[codes[g * kGroup]]);
    } else {
      // Composed as a tree, pairs first, so that the chain of permutations is three long.
      const __m512i first = Then(Then(Row(r[0]), Row(r[1]), pass), Then(Row(r[2]), Row(r[3]), pass), pass);
      const __m512i second = Then(Then(Row(r[4]), Row(r[5]), pass), Then(Row(r[6]), Row(r[7]), pass), pass);
      perm = Then(first, second, pass);
    }
    const __mmask64 keep = ~_mm512_movepi8_mask(perm);
    window = _mm512_maskz_permutex2var_epi8(keep, window, perm, _mm512_loadu_si512(literals + used));
    out += sizes[g];
    _mm512_storeu_si512(base + out - 64, window);
    used += groupLiterals[g];
  }
  at = out;
  // Every byte taken was a code or a literal's byte.
  return k + groups * kGroup + used;
}

}  // namespace

bool HaveWideDecoding() {
  static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
  return have;
}

// Run-length runs: each is written as one to three whole 64-byte blocks (a repeat as at
// least two), so no run loops over its count.
__attribute__((target("avx512f,avx512bw"))) std::int64_t DecodeRunsWide(const std::uint8_t* src, std::int64_t pos,
                                                                        std::int64_t bound, std::size_t runs,
                                                                        std::uint8_t* base, std::size_t& at) {
  std::size_t out = at;
  for (std::size_t run = 0; run < runs && pos < bound; ++run) {
    const auto c = static_cast<std::int8_t>(src[pos]);
    if (c >= 0) {
      _mm512_storeu_si512(base + out, _mm512_loadu_si512(src + pos + 1));
      if (c >= 64) _mm512_storeu_si512(base + out + 64, _mm512_loadu_si512(src + pos + 65));
      out += static_cast<std::size_t>(c) + 1;
      pos += c + 2;
    } else {
      const __m512i fill = _mm512_set1_epi8(static_cast<char>(src[pos + 1]));
      _mm512_storeu_si512(base + out, fill);
      _mm512_storeu_si512(base + out + 64, fill);
      if (c < -127) _mm512_storeu_si512(base + out + 128, fill);
      out += static_cast<std::size_t>(1 - c);
      pos += 2;
    }
  }
  at = out;
  return pos;
}

std::size_t ExpandCodesWide(const std::uint8_t* code, std::size_t k, std::size_t end, std::uint8_t* base,
                            std::size_t& at) {
  while (k + 64 <= end) {
    const std::size_t next = ExpandSpan(code, k, std::min(end, k + kSpan), base, at);
    if (next == k) break;
    k = next;
  }
  return k;
}

#else

// Without the wide paths DecoderPath() is always the portable one, so these are never
// called; they exist so that every build links.

bool HaveWideDecoding() { return false; }

std::int64_t DecodeRunsWide(const std::uint8_t*, std::int64_t, std::int64_t, std::size_t, std::uint8_t*,
                            std::size_t&) {
  std::abort();
}

// Expands nothing: the caller goes on with the portable loop from `k`.
std::size_t ExpandCodesWide(const std::uint8_t*, std::size_t k, std::size_t, std::uint8_t*, std::size_t&) {
  return k;
}

#endif
