// SplitChunks over a whole saved game (RIDESCOPE_FUZZ_SCENARIO 0) or scenario (1).

#include <cstdlib>

#include "decoding/rle.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream source = StreamOfBytes(data, size);
  TChunkStreams slots;
  bool completed = false;
  Guarded([&] {
    SplitChunks(source, RIDESCOPE_FUZZ_SCENARIO != 0, slots);
    completed = true;
  });
  // A split that completes leaves the source empty; one that fails keeps it.
  if (completed && source.Size() != 0) std::abort();
  if (!completed && source.Size() != static_cast<std::int64_t>(size)) std::abort();
  return 0;
}
