/*
 * Draws the solid pieces of the interface, layered from a soft shadow and an ink silhouette up to
 * a lit face. A button is painted by one call and its usable area is asked for by another; both
 * derive from the same arguments, so they must be given the same ones or the words slide onto the
 * lip. wordButton shows the whole path: paint the body, fetch the face, size the words from the
 * face height, then place icon and text. popupPanel returns its content area itself. No state is
 * kept between calls.
 */
#include "tools/assetgen/ui/UiKit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/draw/Palette.h"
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

// Empty words give no lines, and a trailing '\n' adds none: "A\n" gives one line, while "A\n\nB"
// gives three with an empty one in the middle.
std::vector<std::string> UiContext::lines() const {
  std::vector<std::string> out;
  std::string_view w = entry.words;
  while (!w.empty()) {
    size_t nl = w.find('\n');
    out.emplace_back(w.substr(0, nl));
    // The last line has no '\n' after it. Without this break, npos + 1 would wrap to 0, nothing
    // would be removed and the loop would never end.
    if (nl == std::string_view::npos) break;
    w.remove_prefix(nl + 1);
  }
  return out;
}

// Splits the words again on each call, so a caller that needs several lines does better to keep
// the result of lines().
std::string UiContext::line(size_t i) const {
  auto all = lines();
  return i < all.size() ? all[i] : std::string();
}

Tone greenTone() { return {pal::kGreen, pal::kGreenDark}; }
Tone orangeTone() { return {pal::kOrange, pal::kOrangeDark}; }
Tone redTone() { return {pal::kRed, pal::kRedDark}; }
Tone blueTone() { return {pal::kBlue, pal::kBlueDark}; }
Tone purpleTone() { return {pal::kPurple, pal::kPurpleDark}; }
Tone yellowTone() { return {pal::kYellow, pal::kYellowDark}; }
Tone greyTone() { return {pal::kGrey, pal::kGreyDark}; }
Tone tealTone() { return {pal::kTeal, pal::kTealDark}; }
Tone pinkTone() { return {pal::kPink, pal::kPinkDark}; }

// --- shapes ----------------------------------------------------------------------------------

namespace {

struct CandyGeometry {
  double x, y, w, h, r, bevel;
};

// Turns the outer box of a button into the body inside the outline. A box of 148 × 72 at the
// origin gives a body at (4, 4) of 140 × 60: 4 units go on the left, right and top, and 8 below
// for the shadow. The radius is capped at half the shorter side, and the bevel is a tenth of the
// body height kept within 4 to 10, here 6.
CandyGeometry candyGeometry(double x, double y, double w, double h, double radius) {
  CandyGeometry g;
  g.x = x + kOutline + 1;
  g.y = y + kOutline + 1;
  g.w = w - 2 * (kOutline + 1);
  g.h = h - (kOutline + 1) - kShadowRoom;
  g.r = std::min(radius, std::min(g.w, g.h) / 2);
  g.bevel = std::clamp(g.h * 0.1, 4.0, 10.0);
  return g;
}

}  // namespace

Face candyRectFace(double x, double y, double w, double h, double radius) {
  CandyGeometry g = candyGeometry(x, y, w, h, radius);
  // The bevel is taken from the height only, so the face sits higher than the middle of the box.
  // The 148 × 72 button has a face at (9, 9) of 130 × 44, whose centre is at y 31 and not 36.
  return Face{g.x + kRim, g.y + kRim, g.w - 2 * kRim, g.h - 2 * kRim - g.bevel};
}

void candyRect(Canvas& canvas, double x, double y, double w, double h, const Tone& tone,
               double radius) {
  CandyGeometry g = candyGeometry(x, y, w, h, radius);
  draw::PanelStyle style;
  style.body = tone.body;
  style.rim = tone.rim;
  style.radius = g.r;
  style.rimWidth = kRim;
  style.bevel = g.bevel;
  style.shadow = kShadowRoom;
  style.sheen = 0.4;
  style.outline = pal::kInk;
  style.outlineWidth = kOutline;
  draw::drawPanel(canvas, g.x, g.y, g.w, g.h, style);
}

// The face touches the rim at the top and leaves the whole bevel as a lip at the bottom. With r =
// 50 the bevel is 5 and the face radius 39.5, centred 2.5 above cy, so it runs from cy - 42 to cy
// + 37.
Face candyCircleFace(double cx, double cy, double r) {
  double inner = r - kOutline - kRim;
  double bevel = r * 0.1;
  double fr = inner - bevel / 2;
  return Face{cx - fr, cy - bevel / 2 - fr, 2 * fr, 2 * fr};
}

// Here r is the radius of the ink disc itself, so the canvas needs spare room around it for the
// shadow; candyRect keeps that room inside its box.
void candyCircle(Canvas& canvas, double cx, double cy, double r, const Tone& tone) {
  cairo_t* cr = canvas.cr();
  draw::dropShadow(
      canvas, [&](cairo_t* c) { circlePath(c, cx, cy, r); }, 0, 4, kShadowRoom, kShadowColor);
  circlePath(cr, cx, cy, r);
  fill(cr, pal::kInk);
  circlePath(cr, cx, cy, r - kOutline);
  fill(cr, tone.rim);
  Face f = candyCircleFace(cx, cy, r);
  double fr = f.w / 2;
  circlePath(cr, f.cx(), f.cy(), fr);
  fillVertical(cr, f.y, f.y + f.h, tone.body.lighter(0.22), tone.body);
  draw::gloss(
      cr, [&](cairo_t* c) { ellipsePath(c, f.cx(), f.cy() - fr * 0.5, fr * 0.72, fr * 0.38); }, f.y,
      f.cy(), 0.45);
}

void wordButton(Canvas& canvas, const UiFonts& fonts, const Tone& tone, std::string_view word,
                const IconFn& icon) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  // The 12 is what candyGeometry takes from the height, so this radius is half the body height and
  // the ends become full half circles.
  const double radius = (h - 12) / 2;
  candyRect(canvas, 0, 0, w, h, tone, radius);
  Face f = candyRectFace(0, 0, w, h, radius);
  Caption c = buttonCaption(fonts, f.h * 0.62, tone);
  c.letterSpacing = 2;
  if (!icon) {
    caption(cr, c, word, f.cx(), f.cy() + 1, f.w - 30);
    return;
  }
  const double size = f.h * 0.72, gap = 12;
  draw::TextStyle probe;
  probe.font = c.font;
  probe.size = c.size;
  probe.letterSpacing = c.letterSpacing;
  // The probe must carry the caption's font, size and spacing, or this width would not match what
  // is drawn. The cap leaves 12 units free at either end of the face; a longer word is shrunk to
  // tw by caption.
  double tw = std::min(draw::measureText(probe, word).width, f.w - size - gap - 24);
  // Icon, gap and word are centred as one group. With an icon of 32, the gap of 12 and a word of
  // 80, the group is 124 wide and starts 62 left of the face centre.
  double left = f.cx() - (size + gap + tw) / 2;
  withDepth(
      cr, tone.rim.darker(0.3), 3,
      [&](const Rgba& col) { icon(cr, left + size / 2, f.cy(), size, col); }, pal::kWhite);
  c.align = draw::Align::Left;
  caption(cr, c, word, left + size + gap, f.cy() + 1, tw);
}

Face popupPanel(Canvas& canvas, double x, double y, double w, double h, const Tone& tone,
                double bandHeight, const UiFonts& fonts, std::string_view title) {
  cairo_t* cr = canvas.cr();
  const double r = 36;
  const double lip = 10;
  const double shadow = 14;
  // Keep the soft shadow off the picture's edges, where the blur would smear it.
  x += 6;
  w -= 12;
  double ph = h - shadow;
  draw::dropShadow(
      canvas, [&](cairo_t* c) { roundedRectPath(c, x, y, w, ph, r); }, 0, 6, shadow, kShadowColor);
  roundedRectPath(cr, x, y, w, ph, r);
  fill(cr, pal::kInk);
  double ix = x + 4, iy = y + 4, iw = w - 8, ih = ph - 8;
  roundedRectPath(cr, ix, iy, iw, ih, r - 4);
  fill(cr, pal::kParchment.darker(0.08));
  // Stopping short of the darker shape beneath leaves its bottom 10 units showing as the panel's
  // lip.
  roundedRectPath(cr, ix, iy, iw, ih - lip, r - 4);
  fillVertical(cr, iy, iy + ih - lip, pal::kCream, pal::kParchment);

  if (bandHeight > 0) {
    cairo_save(cr);
    // The band is made of plain rectangles, so this clip gives it the panel's rounded top corners.
    // The title is written after the restore and is not clipped.
    roundedRectPath(cr, ix, iy, iw, ih - lip, r - 4);
    cairo_clip(cr);
    // Reaches 6 units further down than the band painted over it, which leaves a rim-coloured
    // stripe below.
    cairo_rectangle(cr, ix, iy, iw, bandHeight + 6);
    fill(cr, tone.rim);
    cairo_rectangle(cr, ix, iy, iw, bandHeight);
    fillVertical(cr, iy, iy + bandHeight, tone.body.lighter(0.2), tone.body);
    draw::gloss(
        cr, [&](cairo_t* c) { cairo_rectangle(c, ix, iy, iw, bandHeight * 0.5); }, iy,
        iy + bandHeight * 0.5, 0.35);
    // A dotted seam under the band, like the stitching of a travel bag.
    cairo_set_dash(cr, std::array<double, 2>{2, 12}.data(), 2, 0);
    cairo_move_to(cr, ix + 24, iy + bandHeight + 14);
    cairo_line_to(cr, ix + iw - 24, iy + bandHeight + 14);
    stroke(cr, pal::kParchment.darker(0.18), 5);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_restore(cr);
    if (!title.empty()) {
      Caption c = buttonCaption(fonts, bandHeight * 0.56, tone);
      caption(cr, c, title, x + w / 2, iy + bandHeight / 2, iw - 60);
    }
  }
  // Starts below the rim stripe, and keeps those 6 units even when there is no band. With y = 0, h
  // = 400 and a band of 80, top is 90 and the area 282 tall. The dotted seam runs 8 units below
  // top, so content must leave room for it.
  double top = iy + bandHeight + 6;
  return Face{ix, top, iw, iy + ih - lip - top};
}

void ribbon(Canvas& canvas, double x, double y, double w, double h, double tail, const Tone& tone) {
  cairo_t* cr = canvas.cr();
  const double f = h * 0.24;  // how far the tails hang below the strip
  // The inner end lies 1.6 f inside the strip, which hides it when painted later, and the notch
  // cuts back 0.32 of the tail length. With h = 50 and tail = 40, f is 12, the inner end 19.2
  // inside and the notch 12.8 deep.
  auto tailPath = [&](cairo_t* c, double side) {
    // side −1: left tail, +1: right tail.
    double inner = side < 0 ? x + f * 1.6 : x + w - f * 1.6;
    double outer = side < 0 ? x - tail : x + w + tail;
    double notch = outer - side * tail * 0.32;
    std::vector<draw::Point> pts{{inner, y + f},
                                 {outer, y + f},
                                 {notch, y + f + h / 2},
                                 {outer, y + h + f},
                                 {inner, y + h + f}};
    draw::polygonPath(c, pts);
  };
  auto stripPath = [&](cairo_t* c) { roundedRectPath(c, x, y, w, h, 10); };
  draw::dropShadow(
      canvas,
      [&](cairo_t* c) {
        tailPath(c, -1);
        tailPath(c, 1);
        stripPath(c);
      },
      0, 5, 8, kShadowColor);
  for (double side : {-1.0, 1.0}) {
    tailPath(cr, side);
    draw::fillPreserve(cr, tone.rim);
    stroke(cr, pal::kInk, kOutline);
    // The fold where the strip turns under into the tail.
    double edge = side < 0 ? x : x + w;
    double in = edge - side * f * 1.6;
    // The triangle starts 2 units above the strip's lower edge, so the strip overlaps it and no
    // gap shows between them.
    std::vector<draw::Point> fold{{edge, y + h - 2}, {in, y + h + f}, {in, y + h - 2}};
    draw::polygonPath(cr, fold);
    draw::fillPreserve(cr, tone.rim.darker(0.35));
    stroke(cr, pal::kInk, 2);
  }
  stripPath(cr);
  fillVertical(cr, y, y + h, tone.body.lighter(0.2), tone.body);
  stripPath(cr);
  stroke(cr, pal::kInk, kOutline);
  draw::gloss(cr, stripPath, y, y + h * 0.5, 0.35);
}

}  // namespace assetgen::ui
