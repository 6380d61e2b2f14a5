#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "tools/assetgen/draw/Color.h"

namespace assetgen::draw {

// A font loaded from a file through FreeType and wrapped as a cairo font face. Text is drawn
// with grey antialiasing and no hinting, so glyph shapes do not depend on the machine's font
// configuration and the same text always gives the same pixels. Lines are centred on the
// font's cap height, so texts with and without descenders sit at the same height.
class Font {
 public:
  static std::shared_ptr<Font> load(const std::filesystem::path& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  cairo_font_face_t* face() const { return face_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  Font() = default;
  struct FreeType;
  cairo_font_face_t* face_ = nullptr;
  std::filesystem::path file_;
};

enum class Align { Left, Center, Right };

struct TextStyle {
  std::shared_ptr<Font> font;
  double size = 32;
  Rgba fill{1, 1, 1, 1};
  Rgba outline{0, 0, 0, 0};  // drawn when alpha > 0 and outlineWidth > 0
  double outlineWidth = 0;
  Rgba shadow{0, 0, 0, 0};  // hard drop shadow when alpha > 0
  double shadowDy = 0;
  Align align = Align::Center;
  double letterSpacing = 0;  // extra advance between glyphs, in points
};

struct TextBox {
  double width = 0;   // advance width of the text
  double ascent = 0;  // above the baseline, from the font's real ink
  double descent = 0;
  double height() const { return ascent + descent; }
};

// Measures one line of UTF-8 text.
TextBox measureText(const TextStyle& style, std::string_view text);
// Draws one line of text with its ink vertically centred on cy and horizontally placed at x by
// style.align. Returns the measured box.
TextBox drawText(cairo_t* cr, const TextStyle& style, std::string_view text, double x, double cy);
// The largest size ≤ style.size at which the text (plus its outline) fits into maxWidth.
double fitTextSize(const TextStyle& style, std::string_view text, double maxWidth);

}  // namespace assetgen::draw
