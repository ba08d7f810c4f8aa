#pragma once
// The decoders' paths for x86-64 processors with AVX-512 (VBMI and VBMI2), each giving
// exactly what the portable path in rle.cpp gives, and the choice between the two at run
// time. A build without them (another processor or compiler, or RIDESCOPE_WIDE off) has
// portable stand-ins of the entry points, so that every build links.

#include <cstddef>
#include <cstdint>

// Whether this build has the wide paths and this processor can run them.
bool HaveWideDecoding();

enum class TDecoderPath : std::uint8_t { Portable, Wide };

// The path the decoders take: the wide one where HaveWideDecoding(), unless the
// environment variable RIDESCOPE_DECODER is "portable" (read when first needed) or
// ForceDecoderPath chose otherwise.
TDecoderPath DecoderPath();
// Makes the decoders take `path` from now on; where the wide paths cannot run, the
// portable one stays. Returns the path now in force.
TDecoderPath ForceDecoderPath(TDecoderPath path);
// Back to the choice of the environment and the processor, read again.
void ResetDecoderPath();

// Decodes up to `runs` run-length runs from `pos` while a control byte lies below
// `bound`, writing at base[at] onward; returns where the last run ended. The source
// holds 129 bytes past every control byte below `bound`, and the output has room for
// (runs - 1) * 129 + 192 bytes past `at`, of which it writes the bytes it decodes and
// leaves the rest undefined.
std::int64_t DecodeRunsWide(const std::uint8_t* src, std::int64_t pos, std::int64_t bound, std::size_t runs,
                            std::uint8_t* base, std::size_t& at);

// Expands back-reference codes in groups of eight from code[k], which begins a code,
// reading the codes below `end` only; returns where the first code not expanded begins,
// and moves `at` past the output. The output needs 64 bytes before `at` (so that no
// reference reaches before its first byte) and room for 8 bytes per code byte past it.
std::size_t ExpandCodesWide(const std::uint8_t* code, std::size_t k, std::size_t end, std::uint8_t* base,
                            std::size_t& at);
