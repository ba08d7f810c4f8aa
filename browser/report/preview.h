#pragma once
// Track pictures and object files drawn into the preview bitmaps.

#include <string>

#include "platform/graphics.h"
#include "platform/streams.h"

// The preview tells object types 0 to 10 apart; a higher type counts as 10.
constexpr int LastPreviewType = 10;

// Loads the .TP4 at `path` into `file` and draws it; on success previewKind becomes 1.
void DescribeTP4(const std::string& path, TMemoryStream& file, TBitmap& trackImageBitmap, int& previewKind);
// Loads the .DAT at `path` into `file` and draws its first image; on success
// previewKind becomes 2.
void DescribeDAT(const std::string& path, TMemoryStream& file, TBitmap& objectImageBitmap, int& previewKind);
// Draws the first image of a decoded object file (its header followed by its decoded
// chunk); leaves the bitmap as it is when the object has no image.
void DrawObjectPreview(TMemoryStream& decoded, TBitmap& objectImageBitmap);
