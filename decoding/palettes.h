#pragma once
// The two 256-colour game palettes.

#include "platform/graphics.h"

extern const TPaletteEntries TrackImagePalette;   // the first game's track pictures
extern const TPaletteEntries ObjectImagePalette;  // the sequel's objects

// 1: TrackImagePalette, 2: ObjectImagePalette, anything else 256 black entries.
// A new handle each call.
HPALETTE BuildPalette(int which);
