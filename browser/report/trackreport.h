#pragma once
// The lines of a track design report after its header.

#include <cstdint>

#include "platform/streams.h"
#include "platform/strings.h"

// Bit 2 set: a design of the expansion CF/AA.
std::uint8_t ReadDesignFlags(TMemoryStream& design);
void DescribeTD6Lines(TMemoryStream& design, TStrings& lines);
void DescribeTD4Lines(TMemoryStream& design, TStrings& lines);
