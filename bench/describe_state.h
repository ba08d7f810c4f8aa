#pragma once
// What the main window owns for its descriptions, here without a window and kept from
// call to call as there.

#include "browser/report/describe.h"
#include "decoding/objfiles.h"
#include "decoding/rle.h"
#include "platform/graphics.h"
#include "platform/strings.h"

struct TDescribeState {
  TStringList Lines;
  TDATObject ObjectReader;
  TBitmap TrackImage, ObjectImage;
  int PreviewKind = 0;
  TChunkStreams Chunks;
  TDescribeContext Ctx{Lines, ObjectReader, TrackImage, ObjectImage, PreviewKind, Chunks, SeparatorLineText, {}};
};
