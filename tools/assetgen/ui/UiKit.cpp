#include "tools/assetgen/ui/UiKit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/draw/Palette.h"

namespace assetgen::ui {

namespace pal = assetgen::palette;
using draw::circlePath;
using draw::ellipsePath;
using draw::fill;
using draw::fillVertical;
using draw::roundedRectPath;
using draw::setColor;
using draw::stroke;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kOutline = 3;     // the ink line around every button and panel
constexpr double kRim = 5;         // the darker ring between outline and face
constexpr double kShadowRoom = 8;  // space kept under a button for its soft shadow
const Rgba kShadowColor = Rgba::hex(0x2a1d38, 0.32);

double rad(double deg) { return deg * kPi / 180; }

}  // namespace

std::vector<std::string> UiContext::lines() const {
  std::vector<std::string> out;
  std::string_view w = entry.words;
  while (!w.empty()) {
    size_t nl = w.find('\n');
    out.emplace_back(w.substr(0, nl));
    if (nl == std::string_view::npos) break;
    w.remove_prefix(nl + 1);
  }
  return out;
}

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

Face candyCircleFace(double cx, double cy, double r) {
  double inner = r - kOutline - kRim;
  double bevel = r * 0.1;
  double fr = inner - bevel / 2;
  return Face{cx - fr, cy - bevel / 2 - fr, 2 * fr, 2 * fr};
}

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
  double tw = std::min(draw::measureText(probe, word).width, f.w - size - gap - 24);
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
  roundedRectPath(cr, ix, iy, iw, ih - lip, r - 4);
  fillVertical(cr, iy, iy + ih - lip, pal::kCream, pal::kParchment);

  if (bandHeight > 0) {
    cairo_save(cr);
    roundedRectPath(cr, ix, iy, iw, ih - lip, r - 4);
    cairo_clip(cr);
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
  double top = iy + bandHeight + 6;
  return Face{ix, top, iw, iy + ih - lip - top};
}

void ribbon(Canvas& canvas, double x, double y, double w, double h, double tail, const Tone& tone) {
  cairo_t* cr = canvas.cr();
  const double f = h * 0.24;  // how far the tails hang below the strip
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
  if (maxWidth > 0) {
    double fitted = draw::fitTextSize(style, text, maxWidth);
    if (fitted < style.size) {
      // Outline and shadow shrink with the letters so thin words stay balanced.
      double k = fitted / style.size;
      style.outlineWidth *= k;
      style.shadowDy *= k;
      style.letterSpacing *= k;
      style.size = fitted;
    }
  }
  return draw::drawText(cr, style, text, x, cy).width;
}

Caption plainCaption(const std::shared_ptr<draw::Font>& font, double size, const Rgba& color) {
  Caption c;
  c.font = font;
  c.size = size;
  c.fill = color;
  return c;
}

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

// --- icons -----------------------------------------------------------------------------------

void withDepth(cairo_t* cr, const Rgba& shadow, double dy,
               const std::function<void(const Rgba&)>& icon, const Rgba& color) {
  cairo_save(cr);
  cairo_translate(cr, 0, dy);
  icon(shadow);
  cairo_restore(cr);
  icon(color);
}

void iconNote(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  const double stem = s * 0.085;
  struct Head {
    double x, y;
  };
  Head heads[2] = {{cx - s * 0.2, cy + s * 0.27}, {cx + s * 0.24, cy + s * 0.18}};
  double topL = cy - s * 0.3, topR = cy - s * 0.39;
  for (const Head& hd : heads) {
    cairo_save(cr);
    cairo_translate(cr, hd.x, hd.y);
    cairo_rotate(cr, rad(-22));
    ellipsePath(cr, 0, 0, s * 0.16, s * 0.115);
    cairo_restore(cr);
    fill(cr, c);
  }
  double xl = heads[0].x + s * 0.12, xr = heads[1].x + s * 0.12;
  cairo_rectangle(cr, xl - stem, topL, stem, heads[0].y - topL);
  cairo_rectangle(cr, xr - stem, topR, stem, heads[1].y - topR);
  fill(cr, c);
  std::vector<draw::Point> beam{
      {xl - stem, topL}, {xr, topR}, {xr, topR + s * 0.15}, {xl - stem, topL + s * 0.15}};
  draw::polygonPath(cr, beam);
  fill(cr, c);
}

void iconSpeaker(cairo_t* cr, double cx, double cy, double s, const Rgba& c, bool waves) {
  double x0 = cx - s * (waves ? 0.36 : 0.2);
  std::vector<draw::Point> body{{x0, cy - s * 0.13},
                                {x0 + s * 0.16, cy - s * 0.13},
                                {x0 + s * 0.38, cy - s * 0.34},
                                {x0 + s * 0.38, cy + s * 0.34},
                                {x0 + s * 0.16, cy + s * 0.13},
                                {x0, cy + s * 0.13}};
  draw::polygonPath(cr, body);
  draw::fillPreserve(cr, c);
  draw::stroke(cr, c, s * 0.06);
  if (!waves) return;
  for (double r : {0.2, 0.36}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x0 + s * 0.4, cy, s * r, rad(-48), rad(48));
    stroke(cr, c, s * 0.085);
  }
}

void iconSlash(cairo_t* cr, double cx, double cy, double s, const Rgba& c, const Rgba& edge) {
  double d = s * 0.36;
  cairo_move_to(cr, cx - d, cy - d);
  cairo_line_to(cr, cx + d, cy + d);
  stroke(cr, edge, s * 0.2);
  cairo_move_to(cr, cx - d, cy - d);
  cairo_line_to(cr, cx + d, cy + d);
  stroke(cr, c, s * 0.11);
}

void iconGear(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  const int teeth = 8;
  const double ro = s * 0.46, ri = s * 0.34;
  cairo_new_sub_path(cr);
  for (int i = 0; i < teeth; ++i) {
    double a = 2 * kPi * i / teeth;
    double half = kPi / teeth;
    // Each tooth: a flat top narrower than its root.
    double pts[4][2] = {
        {a - half * 0.9, ri}, {a - half * 0.45, ro}, {a + half * 0.45, ro}, {a + half * 0.9, ri}};
    for (int k = 0; k < 4; ++k) {
      double px = cx + pts[k][1] * std::cos(pts[k][0]);
      double py = cy + pts[k][1] * std::sin(pts[k][0]);
      if (i == 0 && k == 0) {
        cairo_move_to(cr, px, py);
      } else {
        cairo_line_to(cr, px, py);
      }
    }
  }
  cairo_close_path(cr);
  circlePath(cr, cx, cy, s * 0.15);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  draw::fillPreserve(cr, c);
  draw::stroke(cr, c, s * 0.05);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void iconPause(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  for (double dx : {-0.15, 0.15}) {
    roundedRectPath(cr, cx + s * dx - s * 0.1, cy - s * 0.3, s * 0.2, s * 0.6, s * 0.07);
    fill(cr, c);
  }
}

void iconRetry(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  const double r = s * 0.3;
  const double start = rad(-40), end = rad(250);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, start, end);
  stroke(cr, c, s * 0.13);
  // Arrow head at the start of the arc, pointing along the turning direction.
  double ax = cx + r * std::cos(start), ay = cy + r * std::sin(start);
  double tx = -std::sin(start), ty = std::cos(start);  // tangent (clockwise on screen)
  double nx = std::cos(start), ny = std::sin(start);
  double len = s * 0.26, half = s * 0.17;
  std::vector<draw::Point> head{
      {ax - tx * len * 0.9, ay - ty * len * 0.9},
      {ax + nx * half + tx * len * 0.25, ay + ny * half + ty * len * 0.25},
      {ax - nx * half + tx * len * 0.25, ay - ny * half + ty * len * 0.25}};
  draw::polygonPath(cr, head);
  draw::fillPreserve(cr, c);
  draw::stroke(cr, c, s * 0.04);
}

void iconMap(cairo_t* cr, double cx, double cy, double s, const Rgba& c, const Rgba& ink) {
  const double w = s * 0.8, h = s * 0.62, zig = s * 0.07;
  double x0 = cx - w / 2, y0 = cy - h / 2;
  double xs[4] = {x0, x0 + w / 3, x0 + 2 * w / 3, x0 + w};
  double tops[4] = {y0 + zig, y0, y0 + zig, y0};
  std::vector<draw::Point> outline;
  for (int i = 0; i < 4; ++i) outline.push_back({xs[i], tops[i]});
  for (int i = 3; i >= 0; --i) outline.push_back({xs[i], tops[i] + h});
  draw::polygonPath(cr, outline);
  draw::fillPreserve(cr, c);
  draw::stroke(cr, c, s * 0.05);
  // The middle panel is in shade: it faces away from the light.
  std::vector<draw::Point> mid{
      {xs[1], tops[1]}, {xs[2], tops[2]}, {xs[2], tops[2] + h}, {xs[1], tops[1] + h}};
  draw::polygonPath(cr, mid);
  fill(cr, c.darker(0.12));
  // A dashed route to a red pin.
  cairo_set_dash(cr, std::array<double, 2>{s * 0.05, s * 0.06}.data(), 2, 0);
  cairo_move_to(cr, x0 + w * 0.14, y0 + h * 0.8);
  cairo_curve_to(cr, x0 + w * 0.4, y0 + h * 0.95, x0 + w * 0.45, y0 + h * 0.3, x0 + w * 0.72,
                 y0 + h * 0.45);
  stroke(cr, ink, s * 0.04);
  cairo_set_dash(cr, nullptr, 0, 0);
  double px = x0 + w * 0.76, py = y0 + h * 0.4;
  circlePath(cr, px, py - s * 0.06, s * 0.085);
  cairo_move_to(cr, px - s * 0.07, py - s * 0.02);
  cairo_line_to(cr, px, py + s * 0.1);
  cairo_line_to(cr, px + s * 0.07, py - s * 0.02);
  cairo_close_path(cr);
  fill(cr, pal::kRed);
  circlePath(cr, px, py - s * 0.06, s * 0.03);
  fill(cr, c);
}

void iconPlay(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  std::vector<draw::Point> tri{
      {cx - s * 0.24, cy - s * 0.32}, {cx + s * 0.34, cy}, {cx - s * 0.24, cy + s * 0.32}};
  draw::polygonPath(cr, tri);
  draw::fillPreserve(cr, c);
  draw::stroke(cr, c, s * 0.12);
}

void iconPadlock(cairo_t* cr, double cx, double cy, double s, const Rgba& body, const Rgba& shackle,
                 const Rgba& hole) {
  const double sw = s * 0.13;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - s * 0.21, cy);
  cairo_line_to(cr, cx - s * 0.21, cy - s * 0.15);
  cairo_arc(cr, cx, cy - s * 0.15, s * 0.21, kPi, 2 * kPi);
  cairo_line_to(cr, cx + s * 0.21, cy);
  stroke(cr, pal::kInk, sw + 6);
  cairo_move_to(cr, cx - s * 0.21, cy);
  cairo_line_to(cr, cx - s * 0.21, cy - s * 0.15);
  cairo_arc(cr, cx, cy - s * 0.15, s * 0.21, kPi, 2 * kPi);
  cairo_line_to(cr, cx + s * 0.21, cy);
  stroke(cr, shackle, sw);
  roundedRectPath(cr, cx - s * 0.34, cy - s * 0.06, s * 0.68, s * 0.5, s * 0.1);
  draw::fillPreserve(cr, body);
  stroke(cr, pal::kInk, 3);
  draw::gloss(
      cr,
      [&](cairo_t* c) {
        roundedRectPath(c, cx - s * 0.3, cy - s * 0.03, s * 0.6, s * 0.2, s * 0.08);
      },
      cy - s * 0.06, cy + s * 0.15, 0.45);
  circlePath(cr, cx, cy + s * 0.14, s * 0.07);
  fill(cr, hole);
  std::vector<draw::Point> slot{{cx - s * 0.035, cy + s * 0.15},
                                {cx + s * 0.035, cy + s * 0.15},
                                {cx + s * 0.05, cy + s * 0.32},
                                {cx - s * 0.05, cy + s * 0.32}};
  draw::polygonPath(cr, slot);
  fill(cr, hole);
}

void iconStar(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  draw::starPath(cr, cx, cy + s * 0.04, s * 0.5, s * 0.24, 5, 0.3);
  fill(cr, c);
}

void goldStar(Canvas& canvas, double cx, double cy, double s) {
  cairo_t* cr = canvas.cr();
  auto path = [&](cairo_t* c) { draw::starPath(c, cx, cy + s * 0.04, s * 0.5, s * 0.25, 5, 0.3); };
  path(cr);
  stroke(cr, pal::kInk, std::max(3.0, s * 0.1));
  path(cr);
  draw::fillPattern(
      cr, draw::linearGradient(
              0, cy - s / 2, 0, cy + s / 2,
              {{0, pal::kYellow.lighter(0.35)}, {0.55, pal::kYellow}, {1, pal::kOrange}}));
  // A smaller inner star in a deeper gold gives the bevelled, coin-like edge.
  draw::starPath(cr, cx, cy + s * 0.06, s * 0.3, s * 0.15, 5, 0.35);
  fill(cr, pal::kYellowDark.withAlpha(0.35));
  ellipsePath(cr, cx - s * 0.12, cy - s * 0.12, s * 0.09, s * 0.05);
  fill(cr, Rgba{1, 1, 1, 0.8});
}

void iconAirplane(cairo_t* cr, double cx, double cy, double s, double angleDeg, const Rgba& c,
                  const Rgba& line, double lineWidth) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, rad(angleDeg));
  // Nose up; the outline is symmetric about x = 0.
  std::vector<draw::Point> right{{0, -0.48},  {0.07, -0.4}, {0.08, -0.12}, {0.46, 0.1},
                                 {0.46, 0.2}, {0.08, 0.08}, {0.07, 0.3},   {0.2, 0.4},
                                 {0.2, 0.48}, {0.0, 0.42}};
  std::vector<draw::Point> pts;
  for (const auto& p : right) pts.push_back({p.x * s, p.y * s});
  for (auto it = right.rbegin() + 1; it != right.rend() - 1; ++it) {
    pts.push_back({-it->x * s, it->y * s});
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (line.a > 0 && lineWidth > 0) {
    draw::polygonPath(cr, pts);
    setColor(cr, line);
    cairo_set_line_width(cr, s * 0.05 + 2 * lineWidth);
    cairo_stroke(cr);
  }
  draw::polygonPath(cr, pts);
  setColor(cr, c);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, s * 0.05);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void iconMagnifier(cairo_t* cr, double cx, double cy, double s, const Rgba& ring, const Rgba& glass,
                   const Rgba& handle) {
  double gx = cx - s * 0.08, gy = cy - s * 0.08, gr = s * 0.26;
  double hx0 = gx + gr * 0.72, hy0 = gy + gr * 0.72;
  double hx1 = cx + s * 0.38, hy1 = cy + s * 0.38;
  cairo_move_to(cr, hx0, hy0);
  cairo_line_to(cr, hx1, hy1);
  stroke(cr, pal::kInk, s * 0.2);
  cairo_move_to(cr, hx0, hy0);
  cairo_line_to(cr, hx1, hy1);
  stroke(cr, handle, s * 0.13);
  circlePath(cr, gx, gy, gr + s * 0.05);
  fill(cr, pal::kInk);
  circlePath(cr, gx, gy, gr);
  stroke(cr, ring, s * 0.08);
  circlePath(cr, gx, gy, gr - s * 0.04);
  fill(cr, glass);
  cairo_new_sub_path(cr);
  cairo_arc(cr, gx, gy, gr * 0.62, rad(200), rad(260));
  stroke(cr, Rgba{1, 1, 1, 0.9}, s * 0.05);
}

void iconVideo(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  roundedRectPath(cr, cx - s * 0.44, cy - s * 0.32, s * 0.88, s * 0.64, s * 0.14);
  std::vector<draw::Point> tri{
      {cx - s * 0.12, cy - s * 0.17}, {cx + s * 0.2, cy}, {cx - s * 0.12, cy + s * 0.17}};
  draw::polygonPath(cr, tri);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  fill(cr, c);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void iconGift(cairo_t* cr, double cx, double cy, double s, const Rgba& box, const Rgba& rib) {
  // Bow loops first, so the lid covers their inner ends.
  for (double side : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * s * 0.13, cy - s * 0.27);
    cairo_rotate(cr, rad(side * 25));
    ellipsePath(cr, 0, 0, s * 0.15, s * 0.09);
    cairo_restore(cr);
    draw::fillPreserve(cr, rib);
    stroke(cr, pal::kInk, 3);
  }
  roundedRectPath(cr, cx - s * 0.36, cy - s * 0.05, s * 0.72, s * 0.47, s * 0.05);
  draw::fillPreserve(cr, box);
  stroke(cr, pal::kInk, 3);
  roundedRectPath(cr, cx - s * 0.42, cy - s * 0.21, s * 0.84, s * 0.19, s * 0.05);
  draw::fillPreserve(cr, box.lighter(0.15));
  stroke(cr, pal::kInk, 3);
  cairo_rectangle(cr, cx - s * 0.065, cy - s * 0.21, s * 0.13, s * 0.63);
  draw::fillPreserve(cr, rib);
  stroke(cr, pal::kInk, 2.5);
  circlePath(cr, cx, cy - s * 0.25, s * 0.06);
  draw::fillPreserve(cr, rib.darker(0.1));
  stroke(cr, pal::kInk, 2.5);
}

void iconPuzzlePiece(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  double half = s * 0.3, knob = s * 0.12;
  cairo_rectangle(cr, cx - half, cy - half + s * 0.06, 2 * half, 2 * half);
  circlePath(cr, cx, cy - half + s * 0.06 - knob * 0.55, knob);
  circlePath(cr, cx + half + knob * 0.55, cy + s * 0.06, knob);
  setColor(cr, c);
  cairo_fill(cr);
}

void iconHand(Canvas& canvas, double tipX, double tipY, double s, bool pressed) {
  cairo_t* cr = canvas.cr();
  auto shape = [&](cairo_t* c) {
    // Index finger, then the fist it grows from, then the thumb.
    roundedRectPath(c, -0.11 * s, 0, 0.22 * s, 0.62 * s, 0.11 * s);
    roundedRectPath(c, -0.16 * s, 0.4 * s, 0.62 * s, 0.46 * s, 0.17 * s);
    ellipsePath(c, -0.14 * s, 0.62 * s, 0.1 * s, 0.15 * s);
  };
  cairo_save(cr);
  cairo_translate(cr, tipX, tipY);
  cairo_rotate(cr, rad(pressed ? -14 : -24));
  if (pressed) cairo_scale(cr, 0.94, 0.9);
  draw::dropShadow(canvas, shape, 5, 7, 8, kShadowColor);
  // One outline around the union: stroke every part thick in ink, then fill them all.
  shape(cr);
  draw::stroke(cr, pal::kInk, 8);
  shape(cr);
  fillVertical(cr, 0, 0.86 * s, pal::kWhite, pal::kCloudShade);
  // Curled fingers and the nail, as ink lines.
  for (int i = 0; i < 3; ++i) {
    double x = 0.13 * s + i * 0.1 * s;
    cairo_move_to(cr, x, 0.44 * s);
    cairo_line_to(cr, x, 0.56 * s);
    stroke(cr, pal::kInkSoft, 3);
  }
  roundedRectPath(cr, -0.06 * s, 0.04 * s, 0.12 * s, 0.12 * s, 0.05 * s);
  fill(cr, pal::kPink.withAlpha(0.55));
  // The cuff of a blue sleeve.
  roundedRectPath(cr, -0.1 * s, 0.8 * s, 0.54 * s, 0.16 * s, 0.05 * s);
  draw::fillPreserve(cr, pal::kBlue);
  stroke(cr, pal::kInk, 4);
  cairo_restore(cr);
  if (pressed) {
    // Little impact strokes fanning out from under the fingertip.
    for (double a : {-70.0, -35.0, 0.0}) {
      double r0 = s * 0.2, r1 = s * 0.3;
      double ca = std::cos(rad(a)), sa = std::sin(rad(a));
      cairo_move_to(cr, tipX + 0.1 * s + r0 * ca, tipY + 0.12 * s + r0 * sa);
      cairo_line_to(cr, tipX + 0.1 * s + r1 * ca, tipY + 0.12 * s + r1 * sa);
      stroke(cr, pal::kYellow, 5);
    }
  }
}

}  // namespace assetgen::ui

namespace assetgen::ui {

namespace {

constexpr double kPiK = 3.14159265358979323846;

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
    if (i + 1 < text.size() && (slanted(text[i]) || slanted(text[i + 1]))) gap -= style.size * 0.07;
    letters.push_back({g, total + inkWidth / 2, inkWidth, g == " " ? 0 : ext.x_bearing});
    total += inkWidth + gap;
  }
  return letters;
}

}  // namespace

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
  const double baseline = cy - cap.y_bearing / 2;
  const double left = cx - total / 2;
  const size_t n = letters.size();

  // Sets the letter's transform and adds its outline to the path.
  auto letterPath = [&](cairo_t* c, size_t i) {
    const Letter& l = letters[i];
    double t = n > 1 ? double(i) / double(n - 1) : 0.5;
    double lift = style.wave * (1 - (2 * t - 1) * (2 * t - 1));
    double lean = style.tilt * ((i % 2) ? 1 : -1) * kPiK / 180;
    cairo_save(c);
    cairo_translate(c, left + l.x, baseline - lift);
    cairo_rotate(c, lean);
    cairo_move_to(c, -l.advance / 2 - l.bearing, 0);
    cairo_text_path(c, l.glyph.c_str());
    cairo_restore(c);
  };
  auto wordPath = [&](cairo_t* c) {
    applyWordFont(c, style);
    for (size_t i = 0; i < n; ++i) letterPath(c, i);
  };

  if (style.shadow > 0) {
    // The shadow takes the outline's footprint, so stroke the letters into the shadow too.
    Canvas layer(canvas.width(), canvas.height());
    cairo_t* lc = layer.cr();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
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
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }

  wordPath(cr);
  draw::stroke(cr, pal::kInk, style.outline * 2);
  if (style.innerLine > 0) {
    wordPath(cr);
    draw::setColor(cr, pal::kWhite);
    cairo_set_line_width(cr, style.innerLine * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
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

void brandEmblem(Canvas& canvas, double cx, double cy, double size) {
  cairo_t* cr = canvas.cr();
  const double r = size / 2;
  auto hexagon = [&](cairo_t* c, double radius) {
    std::vector<draw::Point> pts;
    for (int i = 0; i < 6; ++i) {
      double a = kPiK / 6 + i * kPiK / 3;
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
  for (const auto* bar : {&leftBar, &rightBar}) {
    draw::polygonPath(cr, *bar);
    draw::stroke(cr, pal::kInk, size * 0.05);
  }
  draw::polygonPath(cr, leftBar);
  draw::fillVertical(cr, cy - r * 0.42, cy + r * 0.5, pal::kWhite, pal::kIce);
  draw::polygonPath(cr, rightBar);
  draw::fillVertical(cr, cy - r * 0.42, cy + r * 0.5, pal::kYellow, pal::kOrange);
  // A four-pointed spark above the right arm.
  draw::starPath(cr, cx + r * 0.5, cy - r * 0.62, r * 0.2, r * 0.06, 4, 0.2);
  draw::fill(cr, pal::kYellow);
  draw::gloss(
      cr, [&](cairo_t* c) { hexagon(c, r * 0.78); }, cy - r, cy - r * 0.1, 0.25);
}

}  // namespace assetgen::ui
