#include "tools/assetgen/draw/Text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace assetgen::draw {

struct Font::FreeType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeType() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {
// FreeType's library object is not safe to create faces from concurrently; loading is rare,
// so one lock for all loads is enough.
std::mutex gLoadMutex;
}  // namespace

std::shared_ptr<Font> Font::load(const std::filesystem::path& file) {
  std::lock_guard lock(gLoadMutex);
  auto ft = std::make_unique<FreeType>();
  if (FT_Init_FreeType(&ft->library) != 0) return nullptr;
  if (FT_New_Face(ft->library, file.c_str(), 0, &ft->face) != 0) return nullptr;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft->face, 0);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  // cairo keeps the face alive in its font caches after we let go of it, so the FreeType face
  // must live exactly as long as the cairo face: hand its ownership to the cairo face.
  static cairo_user_data_key_t key;
  FreeType* raw = ft.release();
  if (cairo_font_face_set_user_data(face, &key, raw, [](void* p) {
        delete static_cast<FreeType*>(p);
      }) != CAIRO_STATUS_SUCCESS) {
    delete raw;
    cairo_font_face_destroy(face);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->file_ = file;
  font->face_ = face;
  return font;
}

Font::~Font() {
  if (face_) cairo_font_face_destroy(face_);
}

namespace {

void applyFont(cairo_t* cr, const TextStyle& style) {
  cairo_set_font_face(cr, style.font->face());
  cairo_set_font_size(cr, style.size);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opts);
  cairo_font_options_destroy(opts);
}

// Glyphs of the text laid out from the origin, with extra letter spacing applied.
std::vector<cairo_glyph_t> layout(cairo_t* cr, const TextStyle& style, std::string_view text) {
  cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  std::vector<cairo_glyph_t> out;
  if (cairo_scaled_font_text_to_glyphs(sf, 0, 0, text.data(), int(text.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    return out;
  }
  out.assign(glyphs, glyphs + count);
  cairo_glyph_free(glyphs);
  for (size_t i = 0; i < out.size(); ++i) out[i].x += style.letterSpacing * double(i);
  return out;
}

struct Ink {
  double width = 0, ascent = 0, descent = 0;
};

Ink inkOf(cairo_t* cr, const std::vector<cairo_glyph_t>& glyphs) {
  Ink ink;
  if (glyphs.empty()) return ink;
  cairo_text_extents_t ext;
  cairo_glyph_extents(cr, glyphs.data(), int(glyphs.size()), &ext);
  // The run's advance spans from the first glyph's origin to past the last one, and the glyphs
  // already stand apart by the letter spacing: adding it again made every spaced caption
  // measure wider than it is, so centred words sat left of their centre.
  ink.width = ext.x_advance;
  ink.ascent = std::max(-ext.y_bearing, 0.0);
  ink.descent = std::max(ext.height + ext.y_bearing, 0.0);
  return ink;
}

double capHeight(cairo_t* cr) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "H", &ext);
  return -ext.y_bearing;
}

}  // namespace

TextBox measureText(const TextStyle& style, std::string_view text) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(s);
  applyFont(cr, style);
  auto glyphs = layout(cr, style, text);
  Ink ink = inkOf(cr, glyphs);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return TextBox{ink.width, ink.ascent, ink.descent};
}

TextBox drawText(cairo_t* cr, const TextStyle& style, std::string_view text, double x, double cy) {
  if (!style.font) return {};
  cairo_save(cr);
  applyFont(cr, style);
  auto glyphs = layout(cr, style, text);
  Ink ink = inkOf(cr, glyphs);
  double left = x;
  if (style.align == Align::Center) left = x - ink.width / 2;
  if (style.align == Align::Right) left = x - ink.width;
  double baseline = cy + capHeight(cr) / 2;
  for (auto& g : glyphs) {
    g.x += left;
    g.y += baseline;
  }
  auto paintGlyphs = [&](const Rgba& fillColor) {
    cairo_new_path(cr);
    cairo_glyph_path(cr, glyphs.data(), int(glyphs.size()));
    if (style.outline.a > 0 && style.outlineWidth > 0) {
      cairo_set_source_rgba(cr, style.outline.r, style.outline.g, style.outline.b, style.outline.a);
      cairo_set_line_width(cr, style.outlineWidth * 2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, fillColor.r, fillColor.g, fillColor.b, fillColor.a);
    cairo_fill(cr);
  };
  if (style.shadow.a > 0 && style.shadowDy != 0) {
    // The shadow takes the outline's full footprint so it reads as one solid drop.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, style.shadowDy);
    cairo_glyph_path(cr, glyphs.data(), int(glyphs.size()));
    cairo_restore(cr);
    cairo_set_source_rgba(cr, style.shadow.r, style.shadow.g, style.shadow.b, style.shadow.a);
    if (style.outlineWidth > 0) {
      cairo_set_line_width(cr, style.outlineWidth * 2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
  }
  paintGlyphs(style.fill);
  cairo_restore(cr);
  return TextBox{ink.width, ink.ascent, ink.descent};
}

double fitTextSize(const TextStyle& style, std::string_view text, double maxWidth) {
  TextStyle probe = style;
  TextBox box = measureText(probe, text);
  double total = box.width + 2 * style.outlineWidth;
  if (total <= maxWidth || box.width <= 0) return style.size;
  // Advance scales linearly with size; the outline does not.
  double size = style.size * (maxWidth - 2 * style.outlineWidth) / box.width;
  return std::max(1.0, size);
}

}  // namespace assetgen::draw
