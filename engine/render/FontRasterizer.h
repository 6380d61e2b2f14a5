#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

// An open font at one pixel size, outline and style; what it is belongs to the backend.
struct FontFace;

// Style bits of a face.
enum FontStyle : int {
  FONT_STYLE_NORMAL = 0,
  FONT_STYLE_BOLD = 1 << 0,
  FONT_STYLE_ITALIC = 1 << 1,
  FONT_STYLE_UNDERLINE = 1 << 2,
  FONT_STYLE_STRIKETHROUGH = 1 << 3,
};

// Vertical measures of a face, in pixels.
struct FontMetrics {
  int ascent = 0;
  // From the top of the highest glyph to the bottom of the lowest.
  int height = 0;
  // From one baseline to the next.
  int lineSkip = 0;
};

// Rasterised text: premultiplied RGBA8, rows from the top.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Where text becomes pixels: opens font files and draws runs of UTF-8 text in one colour.
// The text layout (shaping, wrapping) and the compositing of runs live above it in render/;
// the backend behind it (render/ttf, SDL_ttf) is the only code that touches a font library.
//
// Main thread only. A face stays valid until the same file, outline and style is opened at
// another size (a backend may resize one object instead of keeping one per size: shrinking
// a label tries many sizes, and a CJK face is large) or the rasteriser is replaced.
class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;

  // The installed rasteriser; the SDL_ttf one unless another was installed.
  static FontRasterizer& get();
  // Replaces the installed rasteriser (null goes back to the default on the next get()).
  static void install(std::unique_ptr<FontRasterizer> rasterizer);

  // Null when the file cannot be opened as a font or `pixelSize` < 1. `outline` in pixels
  // (0: the glyphs themselves, else their stroke of that width); `style` is FontStyle bits.
  virtual FontFace* open(const std::string& path, int pixelSize, int outline, int style) = 0;
  virtual bool hasGlyph(FontFace* face, char32_t codePoint) = 0;
  virtual FontMetrics metrics(FontFace* face) = 0;
  // Advance width of the text in pixels (kerning included); 0 for empty text.
  virtual int measure(FontFace* face, const std::string& utf8) = 0;
  // False when nothing could be drawn.
  virtual bool render(FontFace* face, const std::string& utf8, const Color4B& color,
                      TextBitmap& out) = 0;
};

// The SDL_ttf rasteriser (render/ttf).
std::unique_ptr<FontRasterizer> createDefaultFontRasterizer();

}  // namespace engine
