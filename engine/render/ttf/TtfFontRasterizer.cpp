/*
 * Opens fonts through SDL_ttf, measures UTF-8 text and renders it into premultiplied RGBA bitmaps.
 * Callers get a FontFace from open and pass it to the other methods, which accept null and give an
 * empty result for it. Faces stay cached until the rasterizer is destroyed, so callers must not
 * free them. Requests that differ only in size share one face, so open must be called again before
 * measuring or drawing at another size.
 */
#include "engine/render/ttf/TtfFontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

namespace engine {

// One cache entry. `size` is the size last set on the font, which open compares with the one asked
// for.
struct FontFace {
  TTF_Font* font = nullptr;
  int size = 0;
};

std::unique_ptr<FontRasterizer> createDefaultFontRasterizer() {
  return std::make_unique<TtfFontRasterizer>();
}

namespace {

int ttfStyle(int style) {
  int out = TTF_STYLE_NORMAL;
  if (style & FONT_STYLE_BOLD) out |= TTF_STYLE_BOLD;
  if (style & FONT_STYLE_ITALIC) out |= TTF_STYLE_ITALIC;
  if (style & FONT_STYLE_UNDERLINE) out |= TTF_STYLE_UNDERLINE;
  if (style & FONT_STYLE_STRIKETHROUGH) out |= TTF_STYLE_STRIKETHROUGH;
  return out;
}

}  // namespace

TtfFontRasterizer::~TtfFontRasterizer() {
  for (auto& [key, face] : faces_) {
    if (face->font) TTF_CloseFont(face->font);
    delete face;
  }
  // Must follow the loop: the open fonts depend on the library this shuts down.
  if (ready_) TTF_Quit();
}

FontFace* TtfFontRasterizer::open(const std::string& path, int pixelSize, int outline, int style) {
  if (path.empty() || pixelSize < 1 || failed_) return nullptr;
  if (!ready_) {
    if (TTF_Init() != 0) {
      // A failed start is remembered, so later calls return null without trying again.
      failed_ = true;
      return nullptr;
    }
    ready_ = true;
  }
  // The size is not in the key: "a.ttf" at 20 and then at 32, with outline 0 and style 0, both
  // give "a.ttf|0|0".
  const std::string key = path + '|' + std::to_string(outline) + '|' + std::to_string(style);
  auto it = faces_.find(key);
  if (it == faces_.end()) {
    auto* face = new FontFace();
    face->font = TTF_OpenFont(path.c_str(), pixelSize);
    face->size = pixelSize;
    if (face->font) {
      TTF_SetFontStyle(face->font, ttfStyle(style));
      TTF_SetFontOutline(face->font, outline);
      TTF_SetFontKerning(face->font, 1);
    }
    // A face whose font failed to open is stored too, so the file is not tried again for this key.
    it = faces_.emplace(key, face).first;
  }
  FontFace* face = it->second;
  if (!face->font) return nullptr;
  // This changes the size for everyone holding the face. Skipping an equal size spares SDL_ttf
  // from dropping its cached glyphs.
  if (face->size != pixelSize) {
    TTF_SetFontSize(face->font, pixelSize);
    face->size = pixelSize;
  }
  return face;
}

bool TtfFontRasterizer::hasGlyph(FontFace* face, char32_t codePoint) {
  return face && face->font && TTF_GlyphIsProvided32(face->font, codePoint);
}

FontMetrics TtfFontRasterizer::metrics(FontFace* face) {
  FontMetrics m;
  if (!face || !face->font) return m;
  m.ascent = TTF_FontAscent(face->font);
  m.height = TTF_FontHeight(face->font);
  m.lineSkip = TTF_FontLineSkip(face->font);
  return m;
}

int TtfFontRasterizer::measure(FontFace* face, const std::string& utf8) {
  int w = 0, h = 0;
  if (!face || !face->font || utf8.empty() || TTF_SizeUTF8(face->font, utf8.c_str(), &w, &h) != 0)
    return 0;
  return w;
}

bool TtfFontRasterizer::render(FontFace* face, const std::string& utf8, const Color4B& color,
                               TextBitmap& out) {
  out = {};
  if (!face || !face->font || utf8.empty()) return false;
  const SDL_Color c{color.r, color.g, color.b, color.a};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(face->font, utf8.c_str(), c);
  if (!surface) return false;
  // Fixes the pixel layout for the shifts below: each pixel is a native 32-bit 0xAARRGGBB value,
  // whatever the machine's byte order.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return false;
  // Stays false for an empty surface or a failed lock, and `out` is then still empty.
  bool ok = false;
  if (argb->w > 0 && argb->h > 0 && SDL_LockSurface(argb) == 0) {
    out.width = argb->w;
    out.height = argb->h;
    out.rgba.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h) * 4);
    for (int y = 0; y < argb->h; ++y) {
      // SDL may pad its rows, so the source steps by pitch while the output rows are packed.
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(argb->pixels) + argb->pitch * y);
      std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * argb->w * 4;
      for (int x = 0; x < argb->w; ++x, dst += 4) {
        // SDL_ttf draws straight alpha; the engine's textures are premultiplied.
        const std::uint32_t p = row[x];
        const unsigned a = p >> 24;
        // Adding 127 rounds to the nearest value: red 200 at alpha 130 gives 26127 / 255 = 102,
        // where plain division would give 101.
        dst[0] = static_cast<std::uint8_t>((((p >> 16) & 0xFF) * a + 127) / 255);
        dst[1] = static_cast<std::uint8_t>((((p >> 8) & 0xFF) * a + 127) / 255);
        dst[2] = static_cast<std::uint8_t>(((p & 0xFF) * a + 127) / 255);
        dst[3] = static_cast<std::uint8_t>(a);
      }
    }
    SDL_UnlockSurface(argb);
    ok = true;
  }
  SDL_FreeSurface(argb);
  return ok;
}

}  // namespace engine
