#include "browser/report/parkstats.h"

std::string GoalText(TMemoryStream&, std::int32_t, bool) { return "???"; }
std::string DateText(TMemoryStream&, std::int32_t, bool) { return {}; }
TRideCounts CountRides(TMemoryStream&, std::int32_t, bool) { return {}; }
std::string AverageText(std::int32_t, std::int32_t) { return {}; }
std::int32_t CountStaff(TMemoryStream&, std::int32_t, std::int32_t) { return 0; }
