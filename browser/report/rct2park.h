#pragma once
// The sequel's saved game and scenario report, read from the split chunks.

#include "decoding/objfiles.h"
#include "decoding/rle.h"
#include "platform/strings.h"

// The park lines after the header; the chunks hold the file just split.
void DescribeRCT2Park(bool isScenario, TChunkStreams& chunks, TDATObject& objectReader, TStrings& lines);
