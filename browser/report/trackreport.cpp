#include "browser/report/trackreport.h"

#include <string>

#include "browser/report/formats.h"
#include "decoding/names.h"

// Every field is read with the short reads: a design that ends before a field reads it as
// 0, and all the lines are written all the same.

namespace {

// Where a decoded design holds the figures that both games' reports show: the three
// ratings, one after another, and the track length.
struct TDesignLayout {
  std::int64_t RatingsAt, LengthAt;
};
constexpr TDesignLayout TD6Layout = {91, 83};
constexpr TDesignLayout TD4Layout = {51, 43};

// What only one game's designs hold.
constexpr std::int64_t TD6VehicleAt = 116;
constexpr int VehicleNameSize = 8;
constexpr std::int64_t TD4RideTypeAt = 0;
constexpr std::int64_t TD4DesignFlagsAt = 7;

void AddFigureLines(TMemoryStream& design, const TDesignLayout& layout, TStrings& lines) {
  design.SetPosition(layout.RatingsAt);
  const std::uint8_t excitement = ReadU8(design);
  lines.Add("Excitement: " + RatingText(excitement));
  const std::uint8_t intensity = ReadU8(design);
  lines.Add(" Intensity: " + RatingText(intensity));
  const std::uint8_t nausea = ReadU8(design);
  lines.Add("    Nausea: " + RatingText(nausea));
  design.SetPosition(layout.LengthAt);
  const std::uint16_t length = ReadU16(design);
  lines.Add("    Length: " + LengthText(length));
}

}  // namespace

std::uint8_t ReadDesignFlags(TMemoryStream& design) {
  return ReadU8At(design, TD4DesignFlagsAt);
}

void DescribeTD6Lines(TMemoryStream& design, TStrings& lines) {
  design.SetPosition(TD6VehicleAt);
  // All eight bytes, NUL bytes included: a NUL-padded name is no listed vehicle.
  std::string vehicleObjectName;
  for (int i = 0; i < VehicleNameSize; ++i) vehicleObjectName += static_cast<char>(ReadU8(design));
  std::string ride;
  VehicleName(vehicleObjectName, ride);
  lines.Add("      Ride: " + ride);
  AddFigureLines(design, TD6Layout, lines);
}

void DescribeTD4Lines(TMemoryStream& design, TStrings& lines) {
  design.SetPosition(TD4RideTypeAt);
  std::string type;
  RideTypeName(ReadU8(design), type);
  lines.Add("      Type: " + type);
  AddFigureLines(design, TD4Layout, lines);
}
