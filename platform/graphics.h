#pragma once
// 8-bit bitmaps with a 256-colour palette: the only kind of picture the game files hold.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

class EInvalidGraphicOperation : public std::runtime_error {
 public:
  explicit EInvalidGraphicOperation(const char* what = "Scan line index out of range")
      : std::runtime_error(what) {}
};

// A bitmap larger than this is refused, as the system refuses to create one it
// cannot hold; no game picture comes near it.
class EOutOfResources : public std::runtime_error {
 public:
  EOutOfResources() : std::runtime_error("Out of system resources") {}
};

struct TPaletteEntry {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
  bool operator==(const TPaletteEntry&) const = default;
};
using TPaletteEntries = std::array<TPaletteEntry, 256>;

// A palette handle: shared by every bitmap given it, released with the last of them.
using HPALETTE = std::shared_ptr<const TPaletteEntries>;

class TBitmap {
 public:
  static constexpr std::int64_t MaxPixels = std::int64_t{1} << 26;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Negative sizes count as 0. The pixels that stay inside the new size keep their
  // values; new pixels are 0.
  void SetWidth(int w) { Resize(w, height_); }
  void SetHeight(int h) { Resize(width_, h); }
  void SetSize(int w, int h) { Resize(w, h); }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Row access; EInvalidGraphicOperation "Scan line index out of range" outside the height.
  std::uint8_t* ScanLine(int row);
  const std::uint8_t* ScanLine(int row) const;
  void Fill(std::uint8_t index);

  const HPALETTE& Palette() const { return palette_; }
  void SetPalette(HPALETTE palette) { palette_ = std::move(palette); }

  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  void Resize(int w, int h);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  HPALETTE palette_;
};
