#include "browser/report/rct2park.h"

void DescribeRCT2Park(bool isScenario, TChunkStreams& chunks, TDATObject& objectReader, TStrings& lines) {
  (void)isScenario;
  (void)chunks;
  (void)objectReader;
  (void)lines;
}
