#include "decoding/names.h"

void RideTypeName(std::uint32_t code, std::string& text) {
  (void)code;
  text = "ERROR!";
}

void VehicleName(const std::string& name, std::string& text) {
  (void)name;
  text = "Unknown";
}
