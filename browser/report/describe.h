#pragma once
// The description of one file: its game version, its report lines, its preview. The
// main window calls it with its own state; tools and tests call it with theirs.

#include <cstdint>
#include <functional>
#include <string>

#include "decoding/objfiles.h"
#include "decoding/rle.h"
#include "platform/graphics.h"
#include "platform/strings.h"

using GameVersion = std::int32_t;
enum : GameVersion { gvUnknown = -1, gvOriginal = 0, gvCFAA = 1, gvLL = 2, gvRCT2 = 3 };

inline const std::string SeparatorLineText(31, '-');

// What a description reads and writes besides the file itself; owned by the caller.
struct TDescribeContext {
  TStrings& Lines;
  TDATObject& ObjectReader;
  TBitmap& TrackImageBitmap;
  TBitmap& ObjectImageBitmap;
  int& PreviewKind;
  TChunkStreams& ChunkStreams;
  const std::string& SeparatorLine;
  // Repaints the preview at once (a window may leave a blank one that stays blank as it
  // is); empty where there is none.
  std::function<void()> Refresh;
};

struct TShowFlags {
  bool Original = true, CFAA = true, LL = true, RCT2 = true;
};

// Describes the file at `path`; returns its game version (-1 when not recognised).
GameVersion DescribeFileAt(TDescribeContext& ctx, const std::string& path, TShowFlags show, bool addSeparator);

// Gives the preview bitmaps the palettes their pictures are drawn in: the first game's
// for track pictures, the sequel's for objects.
void UsePreviewPalettes(TBitmap& trackImageBitmap, TBitmap& objectImageBitmap);

// What descriptions keep from file to file, for a caller without a window (the fuzz
// targets, the benchmark): the parts the main window holds as its own state, set up as
// it sets up its own at start-up, so that both run the same description.
struct TDescribeState {
  TDescribeState();
  // A context over this state whose report goes to `lines`.
  TDescribeContext Context(TStrings& lines);

  TDATObject ObjectReader;
  TBitmap TrackImageBitmap, ObjectImageBitmap;
  int PreviewKind = 1;
  TChunkStreams ChunkStreams;
};
