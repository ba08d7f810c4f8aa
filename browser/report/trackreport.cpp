#include "browser/report/trackreport.h"

std::uint8_t ReadDesignFlags(TMemoryStream& design) {
  design.SetPosition(7);
  return ReadU8(design);
}

void DescribeTD6Lines(TMemoryStream& design, TStrings& lines) {
  (void)design;
  (void)lines;
}

void DescribeTD4Lines(TMemoryStream& design, TStrings& lines) {
  (void)design;
  (void)lines;
}
