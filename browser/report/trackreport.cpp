#include "browser/report/trackreport.h"

#include <string>

#include "browser/report/formats.h"
#include "decoding/names.h"

// Every field is read with the short reads: a design that ends before a field reads it as
// 0, and all the lines are written all the same.

namespace {

// The three ratings follow each other; the position stands on the first.
void AddRatingLines(TMemoryStream& design, TStrings& lines) {
  const std::uint8_t excitement = ReadU8(design);
  lines.Add("Excitement: " + RatingText(excitement));
  const std::uint8_t intensity = ReadU8(design);
  lines.Add(" Intensity: " + RatingText(intensity));
  const std::uint8_t nausea = ReadU8(design);
  lines.Add("    Nausea: " + RatingText(nausea));
}

void AddLengthLine(TMemoryStream& design, std::int64_t offset, TStrings& lines) {
  design.SetPosition(offset);
  const std::uint16_t length = ReadU16(design);
  lines.Add("    Length: " + LengthText(length));
}

}  // namespace

std::uint8_t ReadDesignFlags(TMemoryStream& design) {
  return ReadU8At(design, 7);
}

void DescribeTD6Lines(TMemoryStream& design, TStrings& lines) {
  design.SetPosition(116);
  // All eight bytes, NUL bytes included: a NUL-padded name is no listed vehicle.
  std::string vehicleObjectName;
  for (int i = 0; i < 8; ++i) vehicleObjectName += static_cast<char>(ReadU8(design));
  std::string ride;
  VehicleName(vehicleObjectName, ride);
  lines.Add("      Ride: " + ride);
  design.SetPosition(91);
  AddRatingLines(design, lines);
  AddLengthLine(design, 83, lines);
}

void DescribeTD4Lines(TMemoryStream& design, TStrings& lines) {
  design.SetPosition(0);
  std::string type;
  RideTypeName(ReadU8(design), type);
  lines.Add("      Type: " + type);
  design.SetPosition(51);
  AddRatingLines(design, lines);
  AddLengthLine(design, 43, lines);
}
