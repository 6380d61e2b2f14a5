#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

struct TextBitmap;

// The pixels a label is composed on: premultiplied RGBA8, rows from the top, transparent at
// first. Runs of text are drawn over what is there; a shadow goes under everything drawn.
class TextCanvas {
 public:
  TextCanvas(int width, int height);

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  const std::vector<std::uint8_t>& getPixels() const { return pixels_; }

  // `bitmap` over the canvas with its top-left at (x, y); what falls outside is cut.
  void draw(const TextBitmap& bitmap, int x, int y);
  // A copy of the canvas's coverage moved by (dx, dy) pixels (y down), blurred by
  // `blurRadius` pixels and tinted `color` (premultiplied), put under what is drawn.
  void addShadow(const Color4B& color, int dx, int dy, int blurRadius);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
