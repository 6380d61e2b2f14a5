#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "tools/assetgen/draw/Color.h"

namespace assetgen::draw {

// Straight-alpha RGBA pixels, rows top-down, 4 bytes per pixel: what PNG files hold and what the
// tile comparison reads.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* at(int x, int y) const { return rgba.data() + (size_t(y) * width + x) * 4; }
};

// A W×H ARGB32 drawing surface with its cairo context. Starts fully transparent.
//
// A canvas may be denser than its size: at scale 2 it holds 2W×2H pixels while everything is
// still drawn, placed, cropped and copied in its W×H units (cairo's device scale), so one drawing
// gives the same picture at 1× and 2×. pixels(), savePng() and the pixel loops see the real
// pixels.
class Canvas {
 public:
  Canvas(int width, int height, double scale = 1);
  ~Canvas();
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Reads a PNG (any colour type) into a canvas; empty when the file is missing or damaged.
  static std::optional<Canvas> loadPng(const std::filesystem::path& path);
  // At `scale`, the pixels make a canvas of their size divided by it.
  static Canvas fromPixels(const Pixels& pixels, double scale = 1);

  int width() const { return width_; }
  int height() const { return height_; }
  double scale() const { return scale_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

  void clear(const Rgba& color = Rgba{0, 0, 0, 0});
  // Copies `src` with its top-left at (x, y), scaled uniformly, with smooth filtering.
  void drawCanvas(const Canvas& src, double x, double y, double scale = 1, double alpha = 1);
  // Copies `src` stretched onto the rectangle (x, y, w, h).
  void drawCanvasInto(const Canvas& src, double x, double y, double w, double h, double alpha = 1);

  Canvas crop(int x, int y, int w, int h) const;
  // Resampled copy of size w×h at this canvas's scale; downscaling averages over the source
  // (box filter per step) so thumbnails stay crisp instead of aliasing.
  Canvas resized(int w, int h) const;
  // The same, made at another density.
  Canvas resized(int w, int h, double scale) const;
  // The same picture at another density (a 2× drawing brought down to 1× averages each 2×2).
  Canvas atScale(double scale) const;

  Pixels pixels() const;
  // Writes a PNG: straight alpha, RGB when every pixel is opaque, no time or text chunks, so the
  // same drawing always gives the same bytes. Creates missing parent folders.
  bool savePng(const std::filesystem::path& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// Encodes straight RGBA pixels as PNG bytes (deterministic, see Canvas::savePng).
std::vector<uint8_t> encodePng(const Pixels& pixels);
std::optional<Pixels> decodePng(const std::filesystem::path& path);

}  // namespace assetgen::draw
