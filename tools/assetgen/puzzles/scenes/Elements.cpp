/*
 * Draws pieces of scenery straight onto a cairo context as a few flat layers, back to front, so
 * the order of the fills is part of each shape. Measures are mainly fractions of a size argument,
 * which lets a piece scale as a whole. Pieces with random detail take the caller's generator, and
 * adding, dropping or moving a draw changes whatever the scene draws from it afterwards. Where
 * there is no generator to pass, a seed is worked out from the position instead. Many shapes begin
 * with a plain move, so the code relies on each fill or stroke leaving no path behind.
 */
#include "tools/assetgen/puzzles/scenes/Elements.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/draw/Palette.h"

namespace assetgen::scenes {

namespace {
constexpr double kPi = 3.14159265358979323846;
using draw::fill;
using draw::setColor;
}  // namespace

// The five colours are given by position, in the order top, bottom, cloud, cloud shade, haze, so
// reordering the fields of the struct would silently swap them. Day shares its branch with the
// default, so a value outside the enum gets the day sky.
Sky skyFor(TimeOfDay t) {
  switch (t) {
    case TimeOfDay::Dusk:
      return Sky{palette::kSkyDuskHigh, palette::kSkyDusk, Rgba::hex(0xffd9c2), Rgba::hex(0xe9a3b5),
                 Rgba::hex(0xf7b3a8)};
    case TimeOfDay::Night:
      return Sky{palette::kSkyNightHigh, palette::kSkyNight, Rgba::hex(0x48508f),
                 Rgba::hex(0x373e7a), Rgba::hex(0x3a4384)};
    case TimeOfDay::Day:
    default:
      return Sky{palette::kSkyDayHigh, palette::kSkyDay, palette::kCloud, palette::kCloudShade,
                 Rgba::hex(0xb9e6fb)};
  }
}

void fillRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c) {
  cairo_rectangle(cr, x, y, w, h);
  fill(cr, c);
}

// The rectangle starts at 0 whatever y0 is; y0 only sets where the blend between the two colours
// begins.
void gradientSky(cairo_t* cr, uint64_t seed, double w, double y0, double y1, const Sky& sky) {
  cairo_rectangle(cr, 0, 0, w, y1);
  draw::fillVertical(cr, y0, y1, sky.top, sky.bottom);
  // A generator of its own, built from the seed, keeps the veils from using up draws of the
  // scene's generator.
  Random rng(seed * 29 + 3);
  // One veil for each 1500 square units of sky, and at least one: 480 wide with y1 at 250 gives
  // 120000 / 1500 = 80. The 0.95 ends their region a little above the bottom edge.
  skyVeils(cr, rng, 0, 0, w, y1 * 0.95, std::max(1, int(w * y1 / 1500)), sky.bottom.lighter(0.45));
}

namespace {

// A stable number from where a stamp stands, to pick its form.
uint64_t placeSeed(double a, double b, double c) {
  // Distinct weights make swapped values give different seeds, and the absolute value comes before
  // the cast so that places left of or above the origin still give a non-negative number. For (10,
  // 20, 5) the sum is 79190 + 2094580 + 6498545 = 8672315. Moving x by a single unit shifts the
  // sum by 7919, so a small nudge can change the form.
  return uint64_t(std::llround(std::abs(a * 7919 + b * 104729 + c * 1299709)));
}

}  // namespace

// With a halo the whole drawing is handed to the motif, seeded by place and radius, so the same
// call repeats the same sun. Without one it is a plain disc with a highlight.
void sun(cairo_t* cr, double cx, double cy, double r, const Rgba& c, bool halo) {
  if (halo) {
    sunMotif(cr, placeSeed(cx, cy, r), cx, cy, r, c);
    return;
  }
  draw::circlePath(cr, cx, cy, r);
  fill(cr, c);
  // The highlight's centre is about 0.35r from the middle, so with its radius of 0.55r it reaches
  // about 0.9r and stays within the disc.
  draw::circlePath(cr, cx - r * 0.25, cy - r * 0.25, r * 0.55);
  fill(cr, c.lighter(0.35).withAlpha(0.6));
}

// The crescent is made by painting a disc of sky colour over a full moon, so `sky` has to match
// what is already behind it. That covering disc reaches about 1.34r from the centre, past the
// moon's edge and over part of the glow.
void moon(cairo_t* cr, double cx, double cy, double r, const Rgba& c, const Rgba& sky) {
  draw::circlePath(cr, cx, cy, r * 1.9);
  // The glow starts fading at r, not at the centre, since the moon's own disc covers everything
  // inside that.
  draw::fillPattern(
      cr, draw::radialGradient(cx, cy, r, r * 1.9, {{0, c.withAlpha(0.25)}, {1, c.withAlpha(0)}}));
  draw::circlePath(cr, cx, cy, r);
  fill(cr, c);
  draw::circlePath(cr, cx + r * 0.45, cy - r * 0.2, r * 0.85);
  fill(cr, sky);
}

void stars(cairo_t* cr, Random& rng, double x, double y, double w, double h, int count,
           const Rgba& c) {
  for (int i = 0; i < count; ++i) {
    double sx = rng.range(x, x + w), sy = rng.range(y, y + h);
    double r = rng.range(1.2, 3.2);
    // Sizes run from 1.2 to 3.2, and those above 2.6 become four-pointed stars with points 4.7 to
    // 5.8 long; the rest stay dots of radius 0.84 to 1.82.
    if (r > 2.6) {
      draw::starPath(cr, sx, sy, r * 1.8, r * 0.6, 4);
    } else {
      draw::circlePath(cr, sx, sy, r * 0.7);
    }
    fill(cr, c.withAlpha(rng.range(0.6, 1.0)));
  }
}

void cloud(cairo_t* cr, double x, double baseY, double w, const Rgba& c, const Rgba& shade) {
  // The form depends on place and width alone, so a scene that is drawn again gets the same cloud,
  // while changing x, the base or the width may pick another.
  cloudMotif(cr, placeSeed(x, baseY, w), x, baseY, w, c, shade);
}

// Two mirrored curves meet at (x, y), the low point between the wings, and the tips lie `size` to
// each side, so the span is twice `size`. The line is never thinner than 1.5, which takes over
// below a size of about 6.8.
void bird(cairo_t* cr, double x, double y, double size, const Rgba& c) {
  cairo_move_to(cr, x - size, y - size * 0.3);
  cairo_curve_to(cr, x - size * 0.6, y - size * 0.6, x - size * 0.2, y - size * 0.4, x, y);
  cairo_curve_to(cr, x + size * 0.2, y - size * 0.4, x + size * 0.6, y - size * 0.6, x + size,
                 y - size * 0.3);
  draw::stroke(cr, c, std::max(1.5, size * 0.22));
}

namespace {

// Alternates low and high points: odd ones rise 0.6 to 1.0 of the amplitude, even ones at most
// 0.3. The ends lie 40 outside the picture so that they don't show. With w = 480 and 3 bumps, n is
// 7 and the eight points stand 80 apart from -40 to 520, with peaks at 40, 200, 360 and 520.
// `bumps` must not be negative, or the list comes back empty and ridgePath has no ends to use.
std::vector<Point> ridge(Random& rng, double w, double baseY, double amplitude, int bumps) {
  std::vector<Point> pts;
  const int n = bumps * 2 + 1;
  for (int i = 0; i <= n; ++i) {
    double x = -40 + (w + 80) * i / n;
    double up = (i % 2 == 1) ? rng.range(0.6, 1.0) : rng.range(0.0, 0.3);
    pts.push_back({x, baseY - amplitude * up});
  }
  return pts;
}

// Closes the ridge into an area by dropping from its last point to `bottom` and running back under
// the first. It adds to the current path, so callers clear that first, and `pts` must not be
// empty.
void ridgePath(cairo_t* cr, const std::vector<Point>& pts, double bottom) {
  draw::smoothOpenPath(cr, pts);
  cairo_line_to(cr, pts.back().x, bottom);
  cairo_line_to(cr, pts.front().x, bottom);
  cairo_close_path(cr);
}

}  // namespace

void hills(cairo_t* cr, Random& rng, double w, double baseY, double amplitude, int bumps,
           const Rgba& c, double bottom) {
  // The ridge draws from the shared generator, so layered calls in one scene each get their own
  // outline.
  auto pts = ridge(rng, w, baseY, amplitude, bumps);
  cairo_new_path(cr);
  ridgePath(cr, pts, bottom);
  fill(cr, c);
}

void grassyHills(cairo_t* cr, Random& rng, double w, double baseY, double amplitude, int bumps,
                 const Rgba& c, double bottom) {
  auto pts = ridge(rng, w, baseY, amplitude, bumps);
  cairo_new_path(cr);
  ridgePath(cr, pts, bottom);
  fill(cr, c);
  // A lighter band along the crest gives the hill its rounded, lit look.
  cairo_save(cr);
  // The hill is traced again because the first fill used up its path. Clipping to it keeps the
  // crest band from spilling into the sky.
  ridgePath(cr, pts, bottom);
  cairo_clip(cr);
  auto shifted = pts;
  for (auto& p : shifted) p.y += 14;
  cairo_new_path(cr);
  draw::smoothOpenPath(cr, pts);
  // The lower edge is walked backwards, from right to left, so that the band's outline runs round
  // without crossing itself.
  for (auto it = shifted.rbegin(); it != shifted.rend(); ++it) cairo_line_to(cr, it->x, it->y);
  cairo_close_path(cr);
  fill(cr, c.lighter(0.22));
  cairo_restore(cr);
  // Comes after the restore, so the blades are not clipped. Ridge points are never lower than
  // baseY, so roots from 10 below it stand on the hill. A width of 480 gives 16 tufts, and one
  // under 30 gives none.
  grassTufts(cr, rng, 0, baseY + 10, w, bottom - baseY - 10, int(w / 30), c.darker(0.18));
}

void mountain(cairo_t* cr, double cx, double baseY, double width, double height, const Rgba& rock,
              const Rgba& shade, const Rgba& snow) {
  const double top = baseY - height;
  const double r = width * 0.06;
  // Body with a rounded peak.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - width / 2, baseY);
  cairo_line_to(cr, cx - r, top + r * 0.6);
  cairo_curve_to(cr, cx - r * 0.4, top, cx + r * 0.4, top, cx + r, top + r * 0.6);
  cairo_line_to(cr, cx + width / 2, baseY);
  cairo_close_path(cr);
  fill(cr, rock);
  // Shaded right flank.
  cairo_move_to(cr, cx + r * 0.2, top + r * 0.2);
  cairo_line_to(cr, cx + r, top + r * 0.6);
  cairo_line_to(cr, cx + width / 2, baseY);
  cairo_line_to(cr, cx + width * 0.08, baseY);
  cairo_curve_to(cr, cx + width * 0.02, baseY - height * 0.4, cx + width * 0.08,
                 baseY - height * 0.7, cx + r * 0.2, top + r * 0.2);
  cairo_close_path(cr);
  fill(cr, shade);
  // A fully transparent snow colour means a bare peak. The cap repeats the curve of the summit
  // exactly, so no rock shows above it, and it goes on after the shaded flank to cover that too.
  if (snow.a > 0) {
    // Snow cap with a wavy lower edge.
    const double capH = height * 0.3;
    // Half the cap's width, 0.15 of the mountain's. For a mountain 380 wide and 270 high the cap
    // ends 81 down and 57 out, where the slope is already about 67 out, so a strip of rock stays
    // visible beside the snow.
    const double capW = width * 0.3 * 0.5;
    cairo_move_to(cr, cx - r, top + r * 0.6);
    cairo_curve_to(cr, cx - r * 0.4, top, cx + r * 0.4, top, cx + r, top + r * 0.6);
    cairo_line_to(cr, cx + capW, top + capH);
    cairo_curve_to(cr, cx + capW * 0.6, top + capH * 0.8, cx + capW * 0.4, top + capH * 1.15,
                   cx + capW * 0.1, top + capH * 0.9);
    cairo_curve_to(cr, cx - capW * 0.2, top + capH * 0.7, cx - capW * 0.5, top + capH * 1.1,
                   cx - capW * 0.7, top + capH * 0.85);
    cairo_line_to(cr, cx - capW, top + capH);
    cairo_close_path(cr);
    fill(cr, snow);
  }
}

void pineTree(cairo_t* cr, double x, double baseY, double h, const Rgba& c, const Rgba& dark,
              bool snowy) {
  const double trunkH = h * 0.14, w = h * 0.52;
  fillRect(cr, x - w * 0.07, baseY - trunkH, w * 0.14, trunkH, palette::kWoodDark);
  // Three stacked rounded tiers.
  for (int tier = 0; tier < 3; ++tier) {
    // Tiers go from the bottom up, each painted over the top of the one below, since a tier is
    // 0.42h tall but they are only 0.22h apart. For h = 100 the widths are 52, 40.6 and 29.1 and
    // the tips stand at 56, 78 and 100, so the tree is exactly h tall.
    double tw = w * (1.0 - tier * 0.22);
    double bottom = baseY - trunkH - tier * h * 0.22;
    double top = bottom - h * 0.42;
    cairo_new_path(cr);
    cairo_move_to(cr, x, top);
    cairo_curve_to(cr, x + tw * 0.2, top + h * 0.15, x + tw * 0.4, bottom - h * 0.08, x + tw / 2,
                   bottom);
    cairo_curve_to(cr, x + tw * 0.2, bottom + h * 0.04, x - tw * 0.2, bottom + h * 0.04, x - tw / 2,
                   bottom);
    cairo_curve_to(cr, x - tw * 0.4, bottom - h * 0.08, x - tw * 0.2, top + h * 0.15, x, top);
    cairo_close_path(cr);
    fill(cr, c);
    // Shade the right half of the tier.
    cairo_move_to(cr, x, top);
    // Uses the same control points as the tier's right edge, so the shade meets the outline
    // without leaving a light rim.
    cairo_curve_to(cr, x + tw * 0.2, top + h * 0.15, x + tw * 0.4, bottom - h * 0.08, x + tw / 2,
                   bottom);
    cairo_curve_to(cr, x + tw * 0.3, bottom + h * 0.03, x + tw * 0.1, bottom + h * 0.04, x,
                   bottom + h * 0.035);
    cairo_close_path(cr);
    fill(cr, dark);
    if (snowy) {
      cairo_move_to(cr, x, top);
      cairo_curve_to(cr, x + tw * 0.12, top + h * 0.08, x + tw * 0.2, top + h * 0.14, x + tw * 0.26,
                     top + h * 0.18);
      cairo_curve_to(cr, x + tw * 0.1, top + h * 0.13, x - tw * 0.1, top + h * 0.2, x - tw * 0.26,
                     top + h * 0.18);
      cairo_curve_to(cr, x - tw * 0.2, top + h * 0.14, x - tw * 0.12, top + h * 0.08, x, top);
      cairo_close_path(cr);
      fill(cr, palette::kSnow);
    }
  }
}

void roundTree(cairo_t* cr, double x, double baseY, double h, const Rgba& leaf,
               const Rgba& leafDark, const Rgba& trunk) {
  const double r = h * 0.3;
  cairo_new_path(cr);
  cairo_move_to(cr, x - h * 0.05, baseY);
  cairo_line_to(cr, x - h * 0.035, baseY - h * 0.55);
  cairo_line_to(cr, x + h * 0.035, baseY - h * 0.55);
  cairo_line_to(cr, x + h * 0.05, baseY);
  cairo_close_path(cr);
  fill(cr, trunk);
  // Places the crown by its top so that it hides the end of the trunk. For h = 100, r is 30 and
  // the leaves cover about 32 to 97 above the ground, while the trunk stops at 55. The three dark
  // lobes share one fill and so read as a single silhouette.
  const double cy = baseY - h + r;
  draw::circlePath(cr, x, cy + r * 0.1, r);
  draw::circlePath(cr, x - r * 0.7, cy + r * 0.55, r * 0.72);
  draw::circlePath(cr, x + r * 0.7, cy + r * 0.55, r * 0.72);
  fill(cr, leafDark);
  draw::circlePath(cr, x - r * 0.08, cy, r * 0.9);
  draw::circlePath(cr, x - r * 0.72, cy + r * 0.45, r * 0.6);
  draw::circlePath(cr, x + r * 0.58, cy + r * 0.4, r * 0.58);
  fill(cr, leaf);
  draw::circlePath(cr, x - r * 0.35, cy - r * 0.3, r * 0.32);
  fill(cr, leaf.lighter(0.25));
}

void palmTree(cairo_t* cr, double x, double baseY, double h, double lean, const Rgba& leaf,
              const Rgba& trunk) {
  // `lean` is a fraction of the height and its sign gives the direction: 0.2 with h = 100 puts the
  // crown 20 to the right.
  const double topX = x + lean * h, topY = baseY - h;
  // Segmented trunk.
  for (int i = 0; i < 7; ++i) {
    double t0 = i / 7.0, t1 = (i + 1) / 7.0;
    auto at = [&](double t) {
      // The sine adds a bow that is zero at both ends and greatest halfway. With lean 0.2 and h =
      // 100 the middle is 10 + 5 = 15 to the side instead of 10.
      return Point{x + (topX - x) * t + std::sin(t * kPi) * lean * h * 0.25,
                   baseY + (topY - baseY) * t};
    };
    Point a = at(t0), b = at(t1);
    double w0 = h * (0.06 - 0.02 * t0), w1 = h * (0.06 - 0.02 * t1);
    cairo_move_to(cr, a.x - w0, a.y);
    // Each segment's upper end is 1.15 times wider than the foot of the next, which leaves the
    // stepped rings of a palm trunk.
    cairo_line_to(cr, b.x - w1 * 1.15, b.y);
    cairo_line_to(cr, b.x + w1 * 1.15, b.y);
    cairo_line_to(cr, a.x + w0, a.y);
    cairo_close_path(cr);
    fill(cr, i % 2 ? trunk : trunk.darker(0.12));
  }
  // The same formula as the trunk's at t = 1, where the sine is practically zero, so the fronds
  // start where the last segment ends.
  Point top{topX + std::sin(kPi) * lean * h * 0.25, topY};
  const double angles[] = {-170, -140, -105, -70, -35, -5};
  for (double deg : angles) {
    double a = deg * kPi / 180;
    double len = h * 0.55;
    // Angles are negative because y grows downwards, with -90 straight up. The added 0.35 of the
    // length makes the outer fronds droop: for h = 100 the one at -5 degrees ends about 55 to the
    // right and 16 below the crown. Those left of -90 are painted darker.
    Point tip{top.x + std::cos(a) * len, top.y + std::sin(a) * len * 0.6 + len * 0.35};
    Point mid{top.x + std::cos(a) * len * 0.5, top.y + std::sin(a) * len * 0.5 - len * 0.05};
    cairo_move_to(cr, top.x, top.y);
    cairo_curve_to(cr, mid.x, mid.y - len * 0.18, tip.x, tip.y - len * 0.1, tip.x, tip.y);
    cairo_curve_to(cr, tip.x, tip.y - len * 0.02, mid.x, mid.y + len * 0.12, top.x, top.y + 4);
    cairo_close_path(cr);
    fill(cr, deg < -90 ? leaf.darker(0.12) : leaf);
  }
  draw::circlePath(cr, top.x - 5, top.y + 6, h * 0.04);
  draw::circlePath(cr, top.x + 6, top.y + 8, h * 0.04);
  fill(cr, palette::kWoodDark);
}

void bush(cairo_t* cr, double x, double baseY, double w, const Rgba& c) {
  const double r = w * 0.28;
  draw::circlePath(cr, x - r * 0.9, baseY - r * 0.7, r * 0.8);
  draw::circlePath(cr, x, baseY - r, r);
  draw::circlePath(cr, x + r * 0.9, baseY - r * 0.7, r * 0.8);
  // Fills the notches between the lobes down to the ground line, giving the bush a flat foot. Over
  // all it is about 0.95w wide.
  cairo_rectangle(cr, x - r * 1.6, baseY - r * 0.7, r * 3.2, r * 0.7);
  fill(cr, c);
  draw::circlePath(cr, x - r * 0.2, baseY - r * 1.3, r * 0.35);
  fill(cr, c.lighter(0.2));
}

// `x` is the left wall, not the centre as for the trees, and `h` includes the roof: at h = 60 the
// roof takes 27 and the walls 33. The roof also overhangs by a tenth of the width on each side.
void house(cairo_t* cr, double x, double baseY, double w, double h, const HouseStyle& s) {
  const double roofH = h * 0.45;
  const double wallTop = baseY - h + roofH;
  if (s.chimney) {
    // Painted before the roof, which then covers the chimney's foot, so its lower end need not
    // follow the slope.
    fillRect(cr, x + w * 0.62, baseY - h + roofH * 0.1, w * 0.13, roofH * 0.6, s.roof.darker(0.3));
  }
  fillRect(cr, x, wallTop, w, baseY - wallTop, s.wall);
  fillRect(cr, x + w * 0.82, wallTop, w * 0.18, baseY - wallTop, s.wall.darker(0.1));
  // Roof with rounded overhang.
  cairo_new_path(cr);
  cairo_move_to(cr, x - w * 0.1, wallTop + 2);
  cairo_line_to(cr, x + w / 2, baseY - h);
  cairo_line_to(cr, x + w * 1.1, wallTop + 2);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  draw::setColor(cr, s.roof);
  cairo_set_line_width(cr, 6);
  // Keeping the path lets the same triangle be stroked in the roof's colour; the 6 wide line with
  // round joins softens the corners and makes the roof 3 larger all round.
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  cairo_move_to(cr, x + w / 2, baseY - h);
  cairo_line_to(cr, x + w * 1.1, wallTop + 2);
  cairo_line_to(cr, x + w * 0.5, wallTop + 2);
  cairo_close_path(cr);
  fill(cr, s.roof.darker(0.15));
  // Door and windows.
  const double wallH = baseY - wallTop;
  const double doorW = w * 0.22, doorH = std::min(wallH * 0.55, w * 0.4);
  // The extra 4 pushes the door's rounded lower corners towards and below the ground line.
  draw::roundedRectPath(cr, x + w * 0.39, baseY - doorH, doorW, doorH + 4, doorW * 0.45);
  fill(cr, s.door);
  // At least one floor, because the window sizes below divide by this count.
  const int floors = std::max(1, s.floors);
  for (int f = 0; f < floors; ++f) {
    // Row 0 is the top floor. With walls 100 high and two floors each row gets 40, and the first
    // window starts 12 below the roof.
    double wy = wallTop + wallH * 0.12 + f * (wallH * 0.8 / floors);
    double ws = std::min(w * 0.2, wallH * 0.8 / floors * 0.55);
    if (f == floors - 1 && floors > 1) continue;  // the door's floor has side windows only
    for (double wx : {x + w * 0.12, x + w * 0.68}) {
      draw::roundedRectPath(cr, wx, wy, ws, ws, ws * 0.25);
      fill(cr, s.window);
      fillRect(cr, wx + ws * 0.45, wy, ws * 0.1, ws, s.wall.darker(0.25).withAlpha(0.5));
    }
  }
  // The ground floor skipped above gets its windows here, set by the door's height rather than by
  // the row spacing. A single-storey house has had its pair from the loop already.
  if (floors > 1) {
    double ws = std::min(w * 0.2, wallH * 0.8 / floors * 0.55);
    double wy = baseY - doorH * 0.9;
    for (double wx : {x + w * 0.1, x + w * 0.7}) {
      draw::roundedRectPath(cr, wx, wy, ws, ws, ws * 0.25);
      fill(cr, s.window);
    }
  }
}

void ripples(cairo_t* cr, Random& rng, double x, double y, double w, double h, int count,
             const Rgba& c) {
  for (int i = 0; i < count; ++i) {
    double rx = rng.range(x, x + w), ry = rng.range(y, y + h);
    // Ripples lengthen towards the viewer, from 0.6 times the drawn length at the top of the
    // region to 1.4 times at the bottom, so 10 to 26 becomes 6 to 36. The floor of 1.0 keeps a
    // region of no height from dividing by zero.
    double len = rng.range(10, 26) * (0.6 + 0.8 * (ry - y) / std::max(1.0, h));
    cairo_move_to(cr, rx - len / 2, ry);
    cairo_curve_to(cr, rx - len / 4, ry - 3, rx + len / 4, ry - 3, rx + len / 2, ry);
    draw::stroke(cr, c, 2.5);
  }
}

void sailboat(cairo_t* cr, double x, double waterY, double size, const Rgba& hull, const Rgba& sail,
              const Rgba& sail2) {
  const double s = size;
  cairo_new_path(cr);
  cairo_move_to(cr, x - s * 0.55, waterY - s * 0.18);
  cairo_line_to(cr, x + s * 0.55, waterY - s * 0.18);
  cairo_curve_to(cr, x + s * 0.45, waterY, x + s * 0.35, waterY + s * 0.02, x + s * 0.3,
                 waterY + s * 0.02);
  cairo_line_to(cr, x - s * 0.3, waterY + s * 0.02);
  cairo_curve_to(cr, x - s * 0.35, waterY + s * 0.02, x - s * 0.45, waterY, x - s * 0.55,
                 waterY - s * 0.18);
  cairo_close_path(cr);
  fill(cr, hull);
  fillRect(cr, x - s * 0.55, waterY - s * 0.18, s * 1.1, s * 0.05, hull.lighter(0.3));
  // The mast ends 0.17s above the water, just inside the hull's top edge at 0.18s, so no gap
  // shows. At a size of 70 it rises 73.5 above the water and the hull is 77 long.
  fillRect(cr, x - s * 0.02, waterY - s * 1.05, s * 0.04, s * 0.88, palette::kWoodDark);
  cairo_move_to(cr, x + s * 0.05, waterY - s * 1.0);
  cairo_curve_to(cr, x + s * 0.35, waterY - s * 0.7, x + s * 0.45, waterY - s * 0.45, x + s * 0.48,
                 waterY - s * 0.26);
  cairo_line_to(cr, x + s * 0.05, waterY - s * 0.26);
  cairo_close_path(cr);
  fill(cr, sail);
  cairo_move_to(cr, x - s * 0.05, waterY - s * 0.85);
  cairo_curve_to(cr, x - s * 0.25, waterY - s * 0.6, x - s * 0.32, waterY - s * 0.45, x - s * 0.36,
                 waterY - s * 0.26);
  cairo_line_to(cr, x - s * 0.05, waterY - s * 0.26);
  cairo_close_path(cr);
  fill(cr, sail2);
}

void fish(cairo_t* cr, double x, double y, double size, const Rgba& body, const Rgba& fin,
          bool facingLeft) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The fish is drawn facing left, with its eye at negative x and its tail at positive x, and
  // mirrored for the other way. Scaling after the move to (x, y) turns it about its body's centre
  // instead of about the picture's edge.
  if (!facingLeft) cairo_scale(cr, -1, 1);
  const double s = size;
  cairo_move_to(cr, s * 0.35, 0);
  cairo_line_to(cr, s * 0.7, -s * 0.28);
  cairo_curve_to(cr, s * 0.62, -s * 0.1, s * 0.62, s * 0.1, s * 0.7, s * 0.28);
  cairo_close_path(cr);
  fill(cr, fin);
  // The body covers the tail's root, which starts at 0.35s while the body reaches 0.45s. The fin
  // on its back comes later and lies on top.
  draw::ellipsePath(cr, 0, 0, s * 0.45, s * 0.28);
  fill(cr, body);
  cairo_move_to(cr, -s * 0.05, -s * 0.26);
  cairo_curve_to(cr, s * 0.05, -s * 0.45, s * 0.2, -s * 0.42, s * 0.25, -s * 0.2);
  cairo_close_path(cr);
  fill(cr, fin);
  draw::ellipsePath(cr, s * 0.02, s * 0.08, s * 0.3, s * 0.12);
  fill(cr, body.lighter(0.3));
  draw::circlePath(cr, -s * 0.25, -s * 0.05, s * 0.07);
  fill(cr, palette::kWhite);
  draw::circlePath(cr, -s * 0.26, -s * 0.05, s * 0.04);
  fill(cr, palette::kInk);
  cairo_restore(cr);
}

void flower(cairo_t* cr, double x, double y, double r, const Rgba& petal, const Rgba& centre,
            int petals) {
  for (int i = 0; i < petals; ++i) {
    // Starts straight up and goes round evenly, 72 degrees apart for five petals. They reach 1.1r
    // from the centre. With zero petals the loop is skipped, the division with it, and only the
    // centre is drawn.
    double a = -kPi / 2 + i * 2 * kPi / petals;
    draw::circlePath(cr, x + std::cos(a) * r * 0.6, y + std::sin(a) * r * 0.6, r * 0.5);
  }
  fill(cr, petal);
  draw::circlePath(cr, x, y, r * 0.38);
  fill(cr, centre);
}

void tulip(cairo_t* cr, double x, double baseY, double h, const Rgba& petal, const Rgba& stem) {
  cairo_move_to(cr, x, baseY);
  cairo_line_to(cr, x, baseY - h * 0.7);
  draw::stroke(cr, stem, std::max(1.5, h * 0.08));
  cairo_move_to(cr, x, baseY - h * 0.2);
  cairo_curve_to(cr, x + h * 0.25, baseY - h * 0.35, x + h * 0.3, baseY - h * 0.5, x + h * 0.22,
                 baseY - h * 0.6);
  cairo_curve_to(cr, x + h * 0.1, baseY - h * 0.45, x + h * 0.05, baseY - h * 0.35, x,
                 baseY - h * 0.25);
  // The leaf's path is left open between 0.25h and 0.2h up the stem; filling joins its ends with a
  // straight line.
  fill(cr, stem);
  // The head spans 0.62h to 0.98h, so it hides the end of the stem at 0.7h and has to be painted
  // after it.
  const double cy = baseY - h * 0.82, r = h * 0.2;
  cairo_move_to(cr, x - r, cy - r * 0.6);
  cairo_line_to(cr, x - r * 0.5, cy - r * 0.1);
  cairo_line_to(cr, x, cy - r * 0.8);
  cairo_line_to(cr, x + r * 0.5, cy - r * 0.1);
  cairo_line_to(cr, x + r, cy - r * 0.6);
  cairo_curve_to(cr, x + r * 1.05, cy + r * 0.6, x + r * 0.5, cy + r, x, cy + r);
  cairo_curve_to(cr, x - r * 0.5, cy + r, x - r * 1.05, cy + r * 0.6, x - r, cy - r * 0.6);
  cairo_close_path(cr);
  fill(cr, petal);
}

// Pales stand half of `h` apart, so `h` must be above zero or the loop never advances. Only a
// pale's left edge is tested against x1: from 0 to 90 with h = 40 they start at 0, 20, 40, 60 and
// 80, and the last ends at 91.2, slightly past the rails.
void fence(cairo_t* cr, double x0, double x1, double baseY, double h, const Rgba& c) {
  const double pw = h * 0.28, gap = h * 0.22;
  fillRect(cr, x0, baseY - h * 0.7, x1 - x0, h * 0.12, c.darker(0.15));
  fillRect(cr, x0, baseY - h * 0.35, x1 - x0, h * 0.12, c.darker(0.15));
  for (double x = x0; x < x1; x += pw + gap) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseY);
    cairo_line_to(cr, x, baseY - h * 0.85);
    cairo_line_to(cr, x + pw / 2, baseY - h);
    cairo_line_to(cr, x + pw, baseY - h * 0.85);
    cairo_line_to(cr, x + pw, baseY);
    cairo_close_path(cr);
    fill(cr, c);
  }
}

void balloon(cairo_t* cr, double cx, double cy, double r, const Rgba& a, const Rgba& b) {
  auto envelope = [&](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, cx, cy + r * 1.25);
    cairo_curve_to(c, cx - r * 0.6, cy + r * 0.9, cx - r * 1.05, cy + r * 0.35, cx - r,
                   cy - r * 0.1);
    cairo_curve_to(c, cx - r * 0.95, cy - r * 0.8, cx - r * 0.5, cy - r * 1.1, cx, cy - r * 1.1);
    cairo_curve_to(c, cx + r * 0.5, cy - r * 1.1, cx + r * 0.95, cy - r * 0.8, cx + r,
                   cy - r * 0.1);
    cairo_curve_to(c, cx + r * 1.05, cy + r * 0.35, cx + r * 0.6, cy + r * 0.9, cx, cy + r * 1.25);
    cairo_close_path(c);
  };
  envelope(cr);
  fill(cr, a);
  cairo_save(cr);
  // Traced a second time since the fill used up the first outline. The stripes are taller than the
  // envelope, and the clip trims them to its shape.
  envelope(cr);
  cairo_clip(cr);
  for (int i = -2; i <= 2; i += 2) {
    draw::ellipsePath(cr, cx + i * r * 0.32, cy, r * 0.16, r * 1.3);
  }
  fill(cr, b);
  draw::ellipsePath(cr, cx - r * 0.45, cy - r * 0.5, r * 0.22, r * 0.35);
  fill(cr, Rgba{1, 1, 1, 0.35});
  // The clip has to go before the ropes and basket, which hang below the envelope down to 1.88r
  // and would be cut away.
  cairo_restore(cr);
  // Ropes and basket.
  cairo_move_to(cr, cx - r * 0.3, cy + r * 1.15);
  cairo_line_to(cr, cx - r * 0.22, cy + r * 1.55);
  cairo_move_to(cr, cx + r * 0.3, cy + r * 1.15);
  cairo_line_to(cr, cx + r * 0.22, cy + r * 1.55);
  draw::stroke(cr, palette::kWoodDark, std::max(1.0, r * 0.04));
  draw::roundedRectPath(cr, cx - r * 0.26, cy + r * 1.52, r * 0.52, r * 0.36, r * 0.08);
  fill(cr, palette::kWood);
  fillRect(cr, cx - r * 0.26, cy + r * 1.52, r * 0.52, r * 0.08, palette::kWoodDark);
}

// The region holds the roots, so blades can rise up to 10.4 above it. The outer two lean inwards
// over a taller middle one, and all three share one stroke.
void grassTufts(cairo_t* cr, Random& rng, double x, double y, double w, double h, int count,
                const Rgba& c) {
  for (int i = 0; i < count; ++i) {
    double tx = rng.range(x, x + w), ty = rng.range(y, y + h);
    double s = rng.range(4, 8);
    cairo_move_to(cr, tx - s, ty);
    cairo_line_to(cr, tx - s * 0.6, ty - s);
    cairo_move_to(cr, tx, ty);
    cairo_line_to(cr, tx, ty - s * 1.3);
    cairo_move_to(cr, tx + s, ty);
    cairo_line_to(cr, tx + s * 0.6, ty - s);
    draw::stroke(cr, c, 2);
  }
}

void speckles(cairo_t* cr, Random& rng, double x, double y, double w, double h, int count, double r,
              const std::vector<Rgba>& colors) {
  for (int i = 0; i < count; ++i) {
    draw::circlePath(cr, rng.range(x, x + w), rng.range(y, y + h), r * rng.range(0.7, 1.2));
    // Picks an index from 0 to the last colour, so `colors` must hold at least one whenever
    // `count` is above zero.
    fill(cr, colors[size_t(rng.between(0, int(colors.size()) - 1))]);
  }
}

}  // namespace assetgen::scenes
