// TDATObject::ReadObject over a stream as slot 2 of the chunk streams holds it: the
// first input byte is the number of packed objects the header chunk claims, the rest the
// objects back to back. Each read starts where the previous one left the stream, and the
// report's two fields are read after it, as the sequel's park report does.

#include <string>

#include "decoding/objfiles.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned count = data[0];
  TMemoryStream objects = StreamOfBytes(data + 1, size - 1);
  // One reader serves every file, as the main window's does.
  static TDATObject reader;
  std::string listed;
  Guarded([&] {
    for (unsigned k = 0; k < count; ++k) {
      reader.ReadObject(objects, static_cast<std::int32_t>(objects.Position()));
      listed.assign(reader.FHeader.ObjectName, sizeof(reader.FHeader.ObjectName));
      listed += reader.FStrings[0][1].SlotText;
    }
  });
  return 0;
}
