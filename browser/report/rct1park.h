#pragma once
// The first game's saved game and scenario report.

#include "platform/streams.h"
#include "platform/strings.h"

// Undoes the scrambling of an expansion scenario's decoded image, in place.
void ScenarioUnscramble(TMemoryStream& image);
// The park lines after the header.
void DescribeRCT1Park(TMemoryStream& image, bool isScenario, TStrings& lines);
