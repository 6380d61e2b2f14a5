/*
 * Composes text bitmaps and their shadows in a CPU pixel buffer. Bitmaps are blended in call
 * order, each over what is already there. A shadow is derived from the alpha the buffer holds at
 * that moment, so it has to come after the text that casts it, and a second shadow is cast by the
 * first one too.
 */
#include "engine/render/TextCanvas.h"

#include <algorithm>

#include "engine/render/FontRasterizer.h"

namespace engine {

namespace {

// `src` over `dst`, both premultiplied RGBA8.
inline void blendOver(std::uint8_t* dst, const std::uint8_t* src) {
  // Premultiplied channels don't exceed their alpha, so the sum stays within 255: a source of 128
  // over 255 gives 128 + (255 * 127 + 127) / 255 = 255. Adding 127 rounds to nearest.
  const unsigned inv = 255u - src[3];
  for (int c = 0; c < 4; ++c)
    dst[c] = static_cast<std::uint8_t>(src[c] + (dst[c] * inv + 127) / 255);
}

// Three passes of a box blur approximate a Gaussian.
void blurAlpha(std::vector<float>& alpha, int w, int h, int radius) {
  if (radius <= 0) return;
  std::vector<float> tmp(alpha.size());
  const float norm = 1.f / static_cast<float>(2 * radius + 1);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      float sum = 0.f;
      // The window for x = 0 is summed in full, with the edge pixel repeated outside the row;
      // after that each step costs one addition and one subtraction whatever the radius.
      for (int x = -radius; x <= radius; ++x)
        sum += alpha[static_cast<std::size_t>(y) * w + std::clamp(x, 0, w - 1)];
      for (int x = 0; x < w; ++x) {
        tmp[static_cast<std::size_t>(y) * w + x] = sum * norm;
        // With radius 2 at x = 0, column 3 enters and column 0 leaves, standing in for column -2.
        const int add = std::min(x + radius + 1, w - 1), sub = std::max(x - radius, 0);
        sum += alpha[static_cast<std::size_t>(y) * w + add] -
               alpha[static_cast<std::size_t>(y) * w + sub];
      }
    }
    // Columns are read from tmp and written back to alpha, which the next pass starts from.
    for (int x = 0; x < w; ++x) {
      float sum = 0.f;
      for (int y = -radius; y <= radius; ++y)
        sum += tmp[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + x];
      for (int y = 0; y < h; ++y) {
        alpha[static_cast<std::size_t>(y) * w + x] = sum * norm;
        const int add = std::min(y + radius + 1, h - 1), sub = std::max(y - radius, 0);
        sum +=
            tmp[static_cast<std::size_t>(add) * w + x] - tmp[static_cast<std::size_t>(sub) * w + x];
      }
    }
  }
}

}  // namespace

// Negative sizes become zero. The buffer is sized from the clamped members, so they must stay
// declared before it.
TextCanvas::TextCanvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

void TextCanvas::draw(const TextBitmap& bitmap, int x, int y) {
  for (int sy = 0; sy < bitmap.height; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= height_) continue;
    const std::uint8_t* row = bitmap.rgba.data() + static_cast<std::size_t>(sy) * bitmap.width * 4;
    for (int sx = 0; sx < bitmap.width; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= width_) continue;
      const std::uint8_t* src = row + static_cast<std::size_t>(sx) * 4;
      if (src[3] == 0) continue;
      blendOver(&pixels_[(static_cast<std::size_t>(dy) * width_ + dx) * 4], src);
    }
  }
}

void TextCanvas::addShadow(const Color4B& color, int dx, int dy, int blurRadius) {
  if (color.a == 0 || width_ == 0 || height_ == 0) return;
  const int cw = width_, ch = height_;
  std::vector<float> alpha(static_cast<std::size_t>(cw) * ch, 0.f);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      // Each target pixel looks back to its source: with dx = 3, column 10 reads column 7.
      const int sx = x - dx, sy = y - dy;
      if (sx < 0 || sy < 0 || sx >= cw || sy >= ch) continue;
      alpha[static_cast<std::size_t>(y) * cw + x] =
          pixels_[(static_cast<std::size_t>(sy) * cw + sx) * 4 + 3] / 255.f;
    }
  blurAlpha(alpha, cw, ch, blurRadius);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    // The running float sums can drift slightly outside 0 to 1, which would overflow the byte
    // conversions below.
    const float a = std::clamp(alpha[i], 0.f, 1.f);
    if (a <= 0.f) continue;
    std::uint8_t* dst = &pixels_[i * 4];
    // The text stays on top: shadow goes under what is there.
    const std::uint8_t under[4] = {static_cast<std::uint8_t>(color.r * a + 0.5f),
                                   static_cast<std::uint8_t>(color.g * a + 0.5f),
                                   static_cast<std::uint8_t>(color.b * a + 0.5f),
                                   static_cast<std::uint8_t>(color.a * a + 0.5f)};
    // Saved first, because the shadow overwrites these bytes before the old pixel is blended back
    // over it.
    std::uint8_t top[4] = {dst[0], dst[1], dst[2], dst[3]};
    std::copy(std::begin(under), std::end(under), dst);
    blendOver(dst, top);
  }
}

}  // namespace engine
