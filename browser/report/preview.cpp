#include "browser/report/preview.h"

#include "decoding/rle.h"
#include "decoding/sprites.h"
#include "platform/ui.h"

const std::array<std::uint16_t, 11> ObjectDataStart = {466, 44, 42, 30, 28, 30, 30, 286, 24, 32, 24};

void DescribeTP4(const std::string& path, TMemoryStream& file, TBitmap& trackImageBitmap, int& previewKind) {
  file.LoadFromFile(path);
  TSpriteEntry entry;
  entry.ImageWidth = 254;
  entry.ImageHeight = 200;
  entry.ImageFlags = ImageRunRows;
  DecodeSprite(entry, file, 0, trackImageBitmap);
  previewKind = 1;
}

void DescribeDAT(const std::string& path, TMemoryStream& file, TBitmap& objectImageBitmap, int& previewKind) {
  TCursorGuard hourglass;
  objectImageBitmap.SetWidth(0);
  file.LoadFromFile(path);
  DecodeObjectChunk(file);
  previewKind = 2;
}
