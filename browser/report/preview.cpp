/*
 * Draws track pictures and the first image of object files into bitmaps the caller owns, recording
 * in previewKind which of the two was drawn last.
 */
#include "browser/report/preview.h"

#include "decoding/objfiles.h"
#include "decoding/rle.h"
#include "decoding/sprites.h"
#include "platform/ui.h"

void DescribeTP4(const std::string& path, TMemoryStream& file, TBitmap& trackImageBitmap, int& previewKind) {
  file.LoadFromFile(path);
  TSpriteEntry entry;
  // The file has no sprite header, so the size and row format are supplied here and the pixel data
  // starts at offset 0.
  entry.ImageWidth = 254;
  entry.ImageHeight = 200;
  entry.ImageFlags = ImageRunRows;
  DecodeSprite(entry, file, 0, trackImageBitmap);
  previewKind = 1;
}

void DrawObjectPreview(TMemoryStream& decoded, TBitmap& objectImageBitmap) {
  // Nothing is kept of the parts before the images.
  const int type = WalkObjectParts(decoded, 0, LastPreviewType, {});
  if (!ObjectLayouts[static_cast<std::size_t>(type)].HasImages) return;

  const std::uint32_t count = ReadBufferU32(decoded);
  // Still read, to move on to the directory.
  ReadBufferU32(decoded);  // the image data size is not needed
  const std::int64_t directoryStart = decoded.Position();
  const std::int64_t imageDataStart = directoryStart + SpriteEntrySize * count;
  // The whole directory must be there before anything is drawn.
  PassSpriteEntries(decoded, count);
  if (count == 0) return;
  // PassSpriteEntries has moved beyond the directory, so go back for its first entry.
  decoded.SetPosition(directoryStart);
  const TSpriteEntry first = ReadSpriteEntry(decoded);
  DecodeSprite(first, decoded, imageDataStart, objectImageBitmap);
}

void DescribeDAT(const std::string& path, TMemoryStream& file, TBitmap& objectImageBitmap, int& previewKind) {
  {
    TCursorGuard hourglass;
    // Blanked first, so an object without images does not keep the previous picture.
    objectImageBitmap.SetWidth(0);
    file.LoadFromFile(path);
    DecodeObjectChunk(file);
    DrawObjectPreview(file, objectImageBitmap);
  }
  previewKind = 2;
}
