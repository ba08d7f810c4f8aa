#pragma once
// Names of the first game's ride types and of the sequel's vehicle objects.

#include <cstdint>
#include <string>

// The ride type of a track design of the first game; "(reserved)" or "ERROR!" for codes
// the table lacks.
void RideTypeName(std::uint32_t code, std::string& text);
// The vehicle object named by the 8 characters of a track design of the sequel;
// "Unknown" when the table lacks it.
void VehicleName(const std::string& name, std::string& text);
