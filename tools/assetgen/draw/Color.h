#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen::draw {

// A colour in straight (not premultiplied) alpha, each channel 0..1, as cairo takes it.
struct Rgba {
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 1;

  // 0xRRGGBB, the way designers write colours.
  static constexpr Rgba hex(uint32_t rgb, double alpha = 1) {
    return Rgba{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                alpha};
  }
  static constexpr Rgba bytes(int r, int g, int b, int a = 255) {
    return Rgba{r / 255.0, g / 255.0, b / 255.0, a / 255.0};
  }

  constexpr Rgba withAlpha(double alpha) const { return Rgba{r, g, b, alpha}; }
  // Straight interpolation towards `other`; t = 0 keeps this colour.
  constexpr Rgba mix(const Rgba& other, double t) const {
    return Rgba{r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
                a + (other.a - a) * t};
  }
  constexpr Rgba lighter(double t) const { return mix(Rgba{1, 1, 1, a}, t); }
  constexpr Rgba darker(double t) const { return mix(Rgba{0, 0, 0, a}, t); }
};

}  // namespace assetgen::draw
