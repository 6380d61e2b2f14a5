/*
 * Sets the words of the interface in two ways and draws the brand badge. Ordinary captions are
 * handed to the drawing toolkit after being shrunk to fit, while logo words are laid out letter by
 * letter with cairo so that each can have its own colour, height and tilt. The logo path runs from
 * font setup through measuring to a path builder, which then feeds the shadow, ink, inner line and
 * fill passes in that order. Font setup has to come before any measuring, because the extents
 * depend on the size and hinting set on the context.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/ui/UiKit.h"
#include "tools/assetgen/ui/UiKitMeasures.h"

namespace assetgen::ui {

namespace pal = assetgen::palette;
using draw::circlePath;
using draw::ellipsePath;
using draw::fill;
using draw::fillVertical;
using draw::roundedRectPath;
using draw::setColor;
using draw::stroke;
using namespace kit;

// --- text ------------------------------------------------------------------------------------

double caption(cairo_t* cr, const Caption& c, std::string_view text, double x, double cy,
               double maxWidth) {
  draw::TextStyle style;
  style.font = c.font;
  style.size = c.size;
  style.fill = c.fill;
  style.outline = c.outline;
  style.outlineWidth = c.outlineWidth;
  style.shadow = c.shadow;
  style.shadowDy = c.shadowDy;
  style.align = c.align;
  style.letterSpacing = c.letterSpacing;
  // A maxWidth of zero or less means no limit, and a caption narrower than the limit is never
  // enlarged.
  if (maxWidth > 0) {
    double fitted = draw::fitTextSize(style, text, maxWidth);
    if (fitted < style.size) {
      // Outline and shadow shrink with the letters so thin words stay balanced.
      double k = fitted / style.size;
      // With size 40 fitted to 30, k is 0.75 and an outline of 4 becomes 3.
      style.outlineWidth *= k;
      style.shadowDy *= k;
      style.letterSpacing *= k;
      style.size = fitted;
    }
  }
  // This is the width after any shrinking, so callers can place things beside the text.
  return draw::drawText(cr, style, text, x, cy).width;
}

Caption plainCaption(const std::shared_ptr<draw::Font>& font, double size, const Rgba& color) {
  Caption c;
  c.font = font;
  c.size = size;
  c.fill = color;
  return c;
}

// Outline, shadow and spacing follow the size: at 50 the outline and shadow drop are 4 and the
// spacing 1. Below size 25 the floor of 2 takes over, so small words keep a visible edge. The
// fields may still be changed before drawing, as wordButton does with the spacing.
Caption buttonCaption(const UiFonts& fonts, double size, const Tone& tone) {
  Caption c;
  c.font = fonts.sabo;
  c.size = size;
  c.fill = pal::kWhite;
  c.outline = tone.rim.darker(0.25);
  c.outlineWidth = std::max(2.0, size * 0.08);
  c.shadow = tone.rim.darker(0.45);
  c.shadowDy = std::max(2.0, size * 0.08);
  c.letterSpacing = size * 0.02;
  return c;
}

namespace {

// Hinting is off so that letter shapes and widths are not snapped to pixels, which would make the
// layout vary with the scale. Cairo copies the options, so they can be destroyed here.
void applyWordFont(cairo_t* cr, const CandyWord& style) {
  cairo_set_font_face(cr, style.font->face());
  cairo_set_font_size(cr, style.size);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opts);
  cairo_font_options_destroy(opts);
}

struct Letter {
  std::string glyph;
  double x;        // centre of the letter's ink
  double advance;  // width of the ink
  double bearing;  // from the glyph origin to the ink's left edge
};

// Places the letters from 0 rightwards and puts the full ink width in total; the context must
// already have the word font. It steps through bytes, so the text has to be ASCII. With size 100,
// no extra spacing and inks of 60 and 50 for "AB", the gap is 5 - 7 = -2, the centres are 30 and
// 83, and total is 108.
std::vector<Letter> layoutWord(cairo_t* cr, const CandyWord& style, std::string_view text,
                               double& total) {
  std::vector<Letter> letters;
  total = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string g(1, text[i]);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, g.c_str(), &ext);
    // Spacing by ink rather than by advance keeps the gaps even between round and straight
    // letters, which matters more than kerning at logo sizes.
    double inkWidth = g == " " ? ext.x_advance : ext.width;
    double gap = i + 1 < text.size() ? style.spacing + style.size * 0.05 : 0;
    // Slanted letters leave open wedges beside them; tuck the neighbour in a little.
    auto slanted = [](char ch) {
      return std::string_view("AVWYTvwy").find(ch) != std::string_view::npos;
    };
    // The tuck is applied once per pair, even when both letters are slanted. It can make the gap
    // negative, which is intended overlap.
    if (i + 1 < text.size() && (slanted(text[i]) || slanted(text[i + 1]))) gap -= style.size * 0.07;
    letters.push_back({g, total + inkWidth / 2, inkWidth, g == " " ? 0 : ext.x_bearing});
    total += inkWidth + gap;
  }
  return letters;
}

}  // namespace

// Measuring needs a context but no pixels, so a 1 × 1 surface is enough. The outline is added on
// both sides; tilt and shadow are not counted. The style must have a font.
double candyWordWidth(const CandyWord& style, std::string_view text) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(s);
  applyWordFont(cr, style);
  double total = 0;
  layoutWord(cr, style, text, total);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return total + 2 * style.outline;
}

void candyWord(Canvas& canvas, const CandyWord& style, std::string_view text, double cx,
               double cy) {
  if (!style.font || text.empty()) return;
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  applyWordFont(cr, style);
  double total = 0;
  std::vector<Letter> letters = layoutWord(cr, style, text, total);
  cairo_text_extents_t cap;
  cairo_text_extents(cr, "H", &cap);
  // y_bearing is negative for ink above the baseline. A capital 70 tall gives a baseline 35 below
  // cy, so capitals are centred on cy whatever the word's own letters are.
  const double baseline = cy - cap.y_bearing / 2;
  const double left = cx - total / 2;
  const size_t n = letters.size();

  // Sets the letter's transform and adds its outline to the path.
  auto letterPath = [&](cairo_t* c, size_t i) {
    const Letter& l = letters[i];
    // t runs from 0 at the first letter to 1 at the last, and the lift is a parabola that is 0 at
    // both ends. With five letters and a wave of 10 the lifts are 0, 7.5, 10, 7.5 and 0. A single
    // letter counts as the middle and gets the full wave.
    double t = n > 1 ? double(i) / double(n - 1) : 0.5;
    double lift = style.wave * (1 - (2 * t - 1) * (2 * t - 1));
    double lean = style.tilt * ((i % 2) ? 1 : -1) * kPi / 180;
    cairo_save(c);
    // The origin moves to the letter's centre on the baseline before rotating, so it leans about
    // its foot.
    cairo_translate(c, left + l.x, baseline - lift);
    cairo_rotate(c, lean);
    // Subtracting the bearing as well as half the width centres the ink rather than the glyph
    // origin.
    cairo_move_to(c, -l.advance / 2 - l.bearing, 0);
    cairo_text_path(c, l.glyph.c_str());
    // The path is not part of the saved state, so the restore drops the transform and keeps the
    // outline just added.
    cairo_restore(c);
  };
  auto wordPath = [&](cairo_t* c) {
    // The shadow layer is a separate context with its own font state, so the font is set again on
    // whichever context is used.
    applyWordFont(c, style);
    for (size_t i = 0; i < n; ++i) letterPath(c, i);
  };

  if (style.shadow > 0) {
    // The shadow takes the outline's footprint, so stroke the letters into the shadow too.
    Canvas layer(canvas.width(), canvas.height(), canvas.scale());
    cairo_t* lc = layer.cr();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The word is laid out in the caller's coordinates, so the layer takes over the same transform
    // before the shadow is moved down.
    cairo_set_matrix(lc, &m);
    cairo_translate(lc, 0, style.shadow);
    wordPath(lc);
    draw::setColor(lc, Rgba::hex(0x2a1d38, 0.4));
    cairo_set_line_width(lc, style.outline * 2 + 2);
    cairo_set_line_join(lc, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(lc);
    cairo_fill(lc);
    draw::blur(layer, style.shadow * 1.4);
    cairo_save(cr);
    // The layer already holds device pixels. Under the current transform it would be scaled and
    // shifted a second time.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }

  wordPath(cr);
  // A stroke is centred on the outline, so it is drawn at twice the wanted width and its inner
  // half is covered by the fill. All letters are inked before one is filled, which keeps a
  // letter's ink off its neighbour's colour.
  draw::stroke(cr, pal::kInk, style.outline * 2);
  if (style.innerLine > 0) {
    wordPath(cr);
    draw::setColor(cr, pal::kWhite);
    // An outline of 10 with an inner line of 3 shows 3 units of white and then 7 of ink, so
    // innerLine has to stay below outline.
    cairo_set_line_width(cr, style.innerLine * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  // One gradient range serves the whole word and is stretched by the wave, so that raised letters
  // still fall inside it.
  const double top = baseline + cap.y_bearing - style.wave;
  const double bottom = baseline;
  for (size_t i = 0; i < n; ++i) {
    Rgba c = style.colors.empty() ? pal::kYellow : style.colors[i % style.colors.size()];
    letterPath(cr, i);
    draw::fillPattern(cr,
                      draw::linearGradient(0, top, 0, bottom + 4,
                                           {{0, c.lighter(0.3)}, {0.5, c}, {1, c.darker(0.15)}}));
    draw::gloss(
        cr, [&](cairo_t* c2) { letterPath(c2, i); }, top - style.size * 0.1,
        top + (bottom - top) * 0.45, 0.4);
  }
  cairo_restore(cr);
}

void brandEmblem(Canvas& canvas, double cx, double cy, double size, bool spark) {
  cairo_t* cr = canvas.cr();
  const double r = size / 2;
  // The corners lie at 30° and every 60° after, so the badge points up and down. Each curve has
  // both control points on its corner and passes inside it: with radius 50 the shape is about 87
  // wide and 94 tall, not 100.
  auto hexagon = [&](cairo_t* c, double radius) {
    std::vector<draw::Point> pts;
    for (int i = 0; i < 6; ++i) {
      double a = kPi / 6 + i * kPi / 3;
      pts.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    cairo_new_sub_path(c);
    // Rounded corners: curve through each vertex from the midpoints of its edges.
    for (int i = 0; i < 6; ++i) {
      const auto& p = pts[i];
      const auto& q = pts[(i + 1) % 6];
      double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
      if (i == 0) {
        const auto& prev = pts[5];
        cairo_move_to(c, (prev.x + p.x) / 2, (prev.y + p.y) / 2);
      }
      cairo_curve_to(c, p.x, p.y, p.x, p.y, mx, my);
    }
    cairo_close_path(c);
  };
  draw::dropShadow(
      canvas, [&](cairo_t* c) { hexagon(c, r); }, 0, size * 0.04, size * 0.06,
      Rgba::hex(0x2a1d38, 0.35));
  hexagon(cr, r);
  draw::fill(cr, pal::kInk);
  hexagon(cr, r * 0.92);
  draw::fillPattern(cr,
                    draw::linearGradient(0, cy - r, 0, cy + r,
                                         {{0, pal::kPurple.lighter(0.25)}, {1, pal::kPurpleDark}}));
  hexagon(cr, r * 0.78);
  draw::fillPattern(
      cr, draw::linearGradient(0, cy - r, 0, cy + r, {{0, pal::kPurple}, {1, pal::kBlueDark}}));
  // The chevron "V": two bars meeting at the bottom, the right one in brand orange.
  const double w = r * 0.34;
  std::vector<draw::Point> leftBar{{cx - r * 0.52, cy - r * 0.42},
                                   {cx - r * 0.52 + w, cy - r * 0.42},
                                   {cx + w * 0.2, cy + r * 0.28},
                                   {cx, cy + r * 0.5}};
  std::vector<draw::Point> rightBar{{cx + r * 0.52, cy - r * 0.42},
                                    {cx + r * 0.52 - w, cy - r * 0.42},
                                    {cx - w * 0.2, cy + r * 0.28},
                                    {cx, cy + r * 0.5}};
  // Both bars are inked before either is filled, so no ink line crosses the V at the bottom. The
  // bars overlap there, and the right one, filled last, lies on top.
  for (const auto* bar : {&leftBar, &rightBar}) {
    draw::polygonPath(cr, *bar);
    draw::stroke(cr, pal::kInk, size * 0.05);
  }
  draw::polygonPath(cr, leftBar);
  draw::fillVertical(cr, cy - r * 0.42, cy + r * 0.5, pal::kWhite, pal::kIce);
  draw::polygonPath(cr, rightBar);
  draw::fillVertical(cr, cy - r * 0.42, cy + r * 0.5, pal::kYellow, pal::kOrange);
  // A four-pointed spark above the right arm.
  if (spark) {
    draw::starPath(cr, cx + r * 0.5, cy - r * 0.62, r * 0.2, r * 0.06, 4, 0.2);
    draw::fill(cr, pal::kYellow);
  }
  // Comes last so that the sheen lies over the V as well as the badge.
  draw::gloss(
      cr, [&](cairo_t* c) { hexagon(c, r * 0.78); }, cy - r, cy - r * 0.1, 0.25);
}

}  // namespace assetgen::ui
