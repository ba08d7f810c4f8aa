/*
 * Copies one of two constant colour tables into a shared handle, which frees the copy with its
 * last holder.
 */
#include "decoding/palettes.h"

#include <memory>

const TPaletteEntries TrackImagePalette = {};
const TPaletteEntries ObjectImagePalette = {};

HPALETTE BuildPalette(int which) {
  if (which == 1) return std::make_shared<const TPaletteEntries>(TrackImagePalette);
  if (which == 2) return std::make_shared<const TPaletteEntries>(ObjectImagePalette);
  return std::make_shared<const TPaletteEntries>();
}
