#include "browser/report/rct1park.h"

void ScenarioUnscramble(TMemoryStream& image) { (void)image; }
void DescribeRCT1Park(TMemoryStream& image, bool isScenario, TStrings& lines) {
  (void)image;
  (void)isScenario;
  (void)lines;
}
