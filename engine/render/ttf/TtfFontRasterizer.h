#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/FontRasterizer.h"

namespace engine {

// Fonts through SDL_ttf. One open font per (file, outline, style) is resized as asked
// (TTF_SetFontSize) rather than one kept per size.
class TtfFontRasterizer : public FontRasterizer {
 public:
  TtfFontRasterizer() = default;
  ~TtfFontRasterizer() override;
  TtfFontRasterizer(const TtfFontRasterizer&) = delete;
  TtfFontRasterizer& operator=(const TtfFontRasterizer&) = delete;

  FontFace* open(const std::string& path, int pixelSize, int outline, int style) override;
  bool hasGlyph(FontFace* face, char32_t codePoint) override;
  FontMetrics metrics(FontFace* face) override;
  int measure(FontFace* face, const std::string& utf8) override;
  bool render(FontFace* face, const std::string& utf8, const Color4B& color,
              TextBitmap& out) override;

 private:
  std::unordered_map<std::string, FontFace*> faces_;
  bool ready_ = false;
  bool failed_ = false;
};

}  // namespace engine
