#pragma once
// Figures that both games' park reports read alike: goal, date, rides, staff.

#include <cstdint>
#include <string>

#include "platform/streams.h"

struct TRideCounts {
  std::int32_t Rides = 0, Stalls = 0, RatedRides = 0;
  std::int32_t ExcitementSum = 0, IntensitySum = 0, NauseaSum = 0;
};

std::string GoalText(TMemoryStream& stream, std::int32_t base, bool forSequel);
std::string DateText(TMemoryStream& stream, std::int32_t base, bool forSequel);
// The sequel's unexpected ride types are reported in a message box, one per record.
TRideCounts CountRides(TMemoryStream& stream, std::int32_t base, bool forSequel);
std::string AverageText(std::int32_t sum, std::int32_t ratedRides);
std::int32_t CountStaff(TMemoryStream& stream, std::int32_t base, std::int32_t records);
