/*
 * Draws the interface icons as cairo vector shapes, with nearly every offset a fraction of the
 * size s, so one routine serves many sizes. Icons are placed by their centre, except the hand,
 * which is placed by its fingertip. Shapes are painted back to front, and a path is built again
 * after a paint that uses it up, so the order of calls decides what covers what. The routines
 * share the caller's context: the ones that switch the fill rule or the dash pattern put it back,
 * because the next icon would inherit it. withDepth runs an icon twice through a callback to give
 * it a shadow.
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

// --- icons -----------------------------------------------------------------------------------

void withDepth(cairo_t* cr, const Rgba& shadow, double dy,
               const std::function<void(const Rgba&)>& icon, const Rgba& color) {
  // The callback gets only a colour, so it has to draw on this same cr for the shift by dy to
  // reach it. The restore removes the shift before the second pass, which covers the shadow except
  // where dy makes it stick out.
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
  // The right head and the right stem top are both 0.09 s higher than the left ones, so the stems
  // come out equally long: for s = 100 and cy = 0 they run from 27 up to -30 and from 18 up to
  // -39, 57 units each.
  Head heads[2] = {{cx - s * 0.2, cy + s * 0.27}, {cx + s * 0.24, cy + s * 0.18}};
  double topL = cy - s * 0.3, topR = cy - s * 0.39;
  for (const Head& hd : heads) {
    cairo_save(cr);
    cairo_translate(cr, hd.x, hd.y);
    cairo_rotate(cr, rad(-22));
    ellipsePath(cr, 0, 0, s * 0.16, s * 0.115);
    // Cairo keeps the current path across a restore, so the ellipse stays tilted while the
    // rotation is gone before the next head is placed.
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
  // Starting further left when waves follow keeps the icon roughly centred: with waves it spans
  // about -0.36 s to 0.4 s around cx, without them -0.2 s to 0.18 s.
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
    // Without a new sub-path, cairo_arc would draw a line from any current point to the start of
    // the arc. Angle 0 points right, so each wave opens 48 degrees above and below the axis.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x0 + s * 0.4, cy, s * r, rad(-48), rad(48));
    stroke(cr, c, s * 0.085);
  }
}

void iconSlash(cairo_t* cr, double cx, double cy, double s, const Rgba& c, const Rgba& edge) {
  double d = s * 0.36;
  cairo_move_to(cr, cx - d, cy - d);
  cairo_line_to(cr, cx + d, cy + d);
  // The wide stroke goes down first and the bar over it, leaving a rim that sets the bar off from
  // the icon it crosses: for s = 100, 20 against 11 units, so 4.5 on each side.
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
    // With 8 teeth, half is 22.5 degrees. A root spans 20.25 degrees to each side of a and the
    // flat top 10.125, so 4.5 degrees stay free between neighbouring roots, bridged by a straight
    // line.
    double half = kPi / teeth;
    // Each tooth: a flat top narrower than its root.
    double pts[4][2] = {
        {a - half * 0.9, ri}, {a - half * 0.45, ro}, {a + half * 0.45, ro}, {a + half * 0.9, ri}};
    for (int k = 0; k < 4; ++k) {
      double px = cx + pts[k][1] * std::cos(pts[k][0]);
      double py = cy + pts[k][1] * std::sin(pts[k][0]);
      // Just the first corner starts the path; the other 31 continue it, so the teeth form one
      // closed outline.
      if (i == 0 && k == 0) {
        cairo_move_to(cr, px, py);
      } else {
        cairo_line_to(cr, px, py);
      }
    }
  }
  cairo_close_path(cr);
  circlePath(cr, cx, cy, s * 0.15);
  // Even-odd makes the inner circle a hole whichever way it was traced. The stroke follows the
  // hole's edge too and narrows its radius from 0.15 s to 0.125 s.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  draw::fillPreserve(cr, c);
  draw::stroke(cr, c, s * 0.05);
  // The fill rule stays set in the context. Left at even-odd, it would punch holes where the parts
  // of iconPuzzlePiece overlap.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void iconPause(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  // Bars 0.2 s wide at offsets of 0.15 s leave a gap of 0.1 s between them.
  for (double dx : {-0.15, 0.15}) {
    roundedRectPath(cr, cx + s * dx - s * 0.1, cy - s * 0.3, s * 0.2, s * 0.6, s * 0.07);
    fill(cr, c);
  }
}

void iconRetry(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  const double r = s * 0.3;
  // Cairo angles grow clockwise on screen, so the arc sweeps 290 degrees from the upper right
  // round the bottom to just left of the top, leaving a 70-degree gap for the arrow head.
  const double start = rad(-40), end = rad(250);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, start, end);
  stroke(cr, c, s * 0.13);
  // Arrow head at the start of the arc, pointing along the turning direction.
  double ax = cx + r * std::cos(start), ay = cy + r * std::sin(start);
  double tx = -std::sin(start), ty = std::cos(start);  // tangent (clockwise on screen)
  double nx = std::cos(start), ny = std::sin(start);
  double len = s * 0.26, half = s * 0.17;
  // The tip lies against the tangent, 0.9 len back from the arc's start and inside the gap, so the
  // arrow reads as turning anticlockwise. The base reaches 0.25 len onto the arc and hides its
  // blunt end.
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
  // Alternating heights give the zigzag of a folded sheet. The lower edge reuses them plus h, so
  // the folds are equally long.
  double tops[4] = {y0 + zig, y0, y0 + zig, y0};
  std::vector<draw::Point> outline;
  for (int i = 0; i < 4; ++i) outline.push_back({xs[i], tops[i]});
  // The lower edge has to run back from right to left; taken in the order of the top edge, the
  // outline would cross itself.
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
  // The dash pattern belongs to the context and would break up later strokes. Cairo copies the
  // array it is given, which is why a temporary was enough above.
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
  // The ink is 6 units wider than the shackle whatever s is, so 3 units show on each side.
  stroke(cr, pal::kInk, sw + 6);
  cairo_move_to(cr, cx - s * 0.21, cy);
  cairo_line_to(cr, cx - s * 0.21, cy - s * 0.15);
  cairo_arc(cr, cx, cy - s * 0.15, s * 0.21, kPi, 2 * kPi);
  cairo_line_to(cr, cx + s * 0.21, cy);
  stroke(cr, shackle, sw);
  // The body follows the shackle because it hides the open ends of the legs, which stop at cy,
  // 0.06 s below the body's top edge.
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
  // The centre is lowered by 0.04 s because a five-pointed star with one point up reaches 0.5 s
  // above its centre but only about 0.4 s below it.
  draw::starPath(cr, cx, cy + s * 0.04, s * 0.5, s * 0.24, 5, 0.3);
  fill(cr, c);
}

void goldStar(Canvas& canvas, double cx, double cy, double s) {
  cairo_t* cr = canvas.cr();
  auto path = [&](cairo_t* c) { draw::starPath(c, cx, cy + s * 0.04, s * 0.5, s * 0.25, 5, 0.3); };
  path(cr);
  // The fill painted next covers the inner half of this stroke. The minimum of 3 applies below s =
  // 30, so small stars keep a visible rim; at s = 40 the stroke is 4 wide and 2 units show.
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
  // Scaling the points here instead of with cairo_scale leaves the line widths below unaffected.
  for (const auto& p : right) pts.push_back({p.x * s, p.y * s});
  // Walks back from tail to nose with x negated, skipping the last and first points: both lie on
  // the axis and would appear twice. Ten points plus eight mirrored ones close the outline.
  for (auto it = right.rbegin() + 1; it != right.rend() - 1; ++it) {
    pts.push_back({-it->x * s, it->y * s});
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (line.a > 0 && lineWidth > 0) {
    draw::polygonPath(cr, pts);
    setColor(cr, line);
    // The body is stroked s * 0.05 wide later, so adding twice lineWidth leaves exactly lineWidth
    // showing outside it: for s = 40 and lineWidth = 3, 8 against 2 units, 3 on each side.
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
  // 0.72 is just above the cosine of 45 degrees, so the handle starts at the ring's radius, where
  // the ink disc drawn afterwards covers its end.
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
  // The glass fills up to the ring's inner edge at 0.22 s. It lies on the ink disc, so a
  // translucent glass colour comes out darker.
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
  // Even-odd cuts the triangle out of the rounded box, so whatever lies behind the icon shows
  // through as the play symbol.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  fill(cr, c);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void iconGift(cairo_t* cr, double cx, double cy, double s, const Rgba& box, const Rgba& rib) {
  // Bow loops first, so the lid covers their inner ends.
  for (double side : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * s * 0.13, cy - s * 0.27);
    // The sign of side mirrors the tilt as well as the offset, so both loops droop at their outer
    // ends.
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
  // The ribbon runs from the lid's top at -0.21 s to the box's bottom at 0.42 s, so it has to come
  // after both.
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
  // Each knob's centre lies 0.55 of its radius outside the edge, so the rest of the radius sinks
  // into the body and joins it. One fill then paints all three shapes without seams.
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
  // The fingertip becomes the origin, and shape starts the finger at y = 0, so the tilt and the
  // squash below both pivot on it and the two poses point at the same spot.
  cairo_translate(cr, tipX, tipY);
  cairo_rotate(cr, rad(pressed ? -14 : -24));
  if (pressed) cairo_scale(cr, 0.94, 0.9);
  draw::dropShadow(canvas, shape, 5, 7, 8, kShadowColor);
  // One outline around the union: stroke every part thick in ink, then fill them all.
  shape(cr);
  draw::stroke(cr, pal::kInk, 8);
  shape(cr);
  // The gradient ends at 0.86 s, the lower edge of the fist (0.4 s + 0.46 s).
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
  // Drawn after the restore, in plain canvas coordinates, so the strokes are neither tilted nor
  // squashed with the hand. With y growing downward, the negative angles fan to the upper right;
  // for s = 100 the one at 0 runs from tipX + 30 to tipX + 40.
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
