/*
 * Keeps a bitmap as one block of rows without padding, so row y starts at y * width_. Every size
 * change goes through Resize, which keeps pixels_ at width_ * height_ bytes, the length ScanLine
 * relies on.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cstring>

void TBitmap::Resize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == width_ && h == height_) return;
  // The product is taken in 64 bits, as it could overflow an int. The throw comes before any
  // member changes, so a refused size leaves the old picture whole.
  if (static_cast<std::int64_t>(w) * h > MaxPixels) throw EOutOfResources();
  std::vector<std::uint8_t> next(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const int keepW = std::min(w, width_);
  const int keepH = std::min(h, height_);
  // Nothing to keep when either size is 0 (an empty row buffer has no address).
  if (keepW > 0)
    for (int y = 0; y < keepH; ++y)
      std::memcpy(next.data() + static_cast<std::size_t>(y) * w,
                  pixels_.data() + static_cast<std::size_t>(y) * width_, static_cast<std::size_t>(keepW));
  pixels_ = std::move(next);
  width_ = w;
  height_ = h;
}

std::uint8_t* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= height_) throw EInvalidGraphicOperation();
  return pixels_.data() + static_cast<std::size_t>(row) * width_;
}

const std::uint8_t* TBitmap::ScanLine(int row) const {
  if (row < 0 || row >= height_) throw EInvalidGraphicOperation();
  return pixels_.data() + static_cast<std::size_t>(row) * width_;
}

void TBitmap::Fill(std::uint8_t index) { std::fill(pixels_.begin(), pixels_.end(), index); }
