// DecodeObjectChunk over a whole object file.

#include <algorithm>
#include <cstdlib>

#include "decoding/rle.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream = StreamOfBytes(data, size);
  bool completed = false;
  Guarded([&] {
    DecodeObjectChunk(stream);
    completed = true;
  });
  // The header survives a decoding; a failed or skipped one leaves the file as it was.
  const bool decoded = completed && size > 21;
  if (decoded && (stream.Size() < 16 || !std::equal(data, data + 16, stream.Memory()))) std::abort();
  if (!decoded && (stream.Size() != static_cast<std::int64_t>(size) ||
                   (size > 0 && !std::equal(data, data + size, stream.Memory()))))
    std::abort();
  return 0;
}
