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
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Reads a PNG (any colour type) into a canvas; empty when the file is missing or damaged.
  static std::optional<Canvas> loadPng(const std::filesystem::path& path);
  static Canvas fromPixels(const Pixels& pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

  void clear(const Rgba& color = Rgba{0, 0, 0, 0});
  // Copies `src` with its top-left at (x, y), scaled uniformly, with smooth filtering.
  void drawCanvas(const Canvas& src, double x, double y, double scale = 1, double alpha = 1);
  // Copies `src` stretched onto the rectangle (x, y, w, h).
  void drawCanvasInto(const Canvas& src, double x, double y, double w, double h, double alpha = 1);

  Canvas crop(int x, int y, int w, int h) const;
  // Resampled copy; downscaling averages over the source (box filter per step) so thumbnails
  // stay crisp instead of aliasing.
  Canvas resized(int w, int h) const;

  Pixels pixels() const;
  // Writes a PNG: straight alpha, RGB when every pixel is opaque, no time or text chunks, so the
  // same drawing always gives the same bytes. Creates missing parent folders.
  bool savePng(const std::filesystem::path& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// Encodes straight RGBA pixels as PNG bytes (deterministic, see Canvas::savePng).
std::vector<uint8_t> encodePng(const Pixels& pixels);
std::optional<Pixels> decodePng(const std::filesystem::path& path);

}  // namespace assetgen::draw
