// Night skies: the city, space and the owl's moonlit branch.
#include <cmath>

#include "tools/assetgen/puzzles/scenes/SceneCommon.h"

namespace assetgen::scenes {

namespace {
using namespace common;
using draw::fill;
namespace p = palette;
}  // namespace

// Shapes are painted back to front, so each later one covers what it overlaps. params.time is not
// read, because the sky is fixed to night. Building sizes, roofs, lit windows and water glints
// draw on one generator in turn, so adding or moving a draw changes the scenery after it for the
// same seed.
void drawCityNight(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(TimeOfDay::Night);
  gradientSky(cr, params.seed, W, 0, 380, sky);
  stars(cr, rng, 0, 0, W, 220, 50, p::kMoon);
  moon(cr, 90, 90, 32, p::kMoon, sky.top.mix(sky.bottom, 0.25));
  // Two rows of buildings: far ones hazy, near ones bright with lit windows.
  const Rgba far = Rgba::hex(0x3c4688),
             nearColors[] = {Rgba::hex(0x5561b0), Rgba::hex(0x6a58a8), Rgba::hex(0x4a70b5)};
  for (double x = -10; x < W; x += 46) {
    // Heights are derived from x, not from rng. std::fmod keeps the sign of its first argument, so
    // x = -10 gives 120 - 40 = 80, while x = 36 gives 120 + 18 = 138.
    double h = 120 + std::fmod(x * 13.0, 90);
    fillRect(cr, x, 380 - h, 42, h, far);
  }
  fillRect(cr, 0, 370, W, 32, far.darker(0.3));
  double x = -10;
  int i = 0;
  while (x < W) {
    double w = rng.range(60, 90), h = rng.range(110, 210);
    // The running index cycles through the three colours, so neighbouring buildings differ.
    const Rgba c = nearColors[size_t(i++) % 3];
    fillRect(cr, x, 400 - h, w, h, c);
    if (rng.chance(0.4)) {
      draw::polygonPath(cr, {{x, 400 - h}, {x + w / 2, 400 - h - 30}, {x + w, 400 - h}});
      fill(cr, c.darker(0.15));
    }
    for (double wy = 400 - h + 14; wy < 390; wy += 22) {
      // Columns stop 14 short of the right wall so that a window 10 wide stays inside. For w = 60
      // the offsets are 8, 26 and 44, and the last window ends at 54.
      for (double wx = x + 8; wx < x + w - 14; wx += 18) {
        if (rng.chance(0.6)) fillRect(cr, wx, wy, 10, 12, p::kYellow);
      }
    }
    x += w + 4;
  }
  // River with the lights mirrored, and a bridge.
  texturedWater(cr, params.seed, 0, 400, W, 120, Rgba::hex(0x1d2a66), true);
  for (int k = 0; k < 40; ++k) {
    double rx = rng.range(0, W), ry = rng.range(410, 510);
    fillRect(cr, rx, ry, rng.range(8, 20), 3, p::kYellow.withAlpha(0.5));
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 440);
  // The deck's outline runs rightwards along the top edge and back along the bottom edge, 15
  // lower. Move both curves together or the deck's thickness changes.
  cairo_curve_to(cr, 160, 400, 320, 400, W, 440);
  cairo_line_to(cr, W, 455);
  cairo_curve_to(cr, 320, 415, 160, 415, 0, 455);
  cairo_close_path(cr);
  fill(cr, p::kRed);
  for (double bx = 20; bx < W; bx += 40) {
    // Post positions follow half a sine wave, from 440 at the ends to 400 halfway. This is
    // separate from the deck's Bezier curve, so reshaping the deck means adjusting this formula
    // too.
    double by = 440 - 40 * std::sin(3.14159 * bx / W);
    fillRect(cr, bx - 2, by - 24, 4, 24, p::kRedDark);
    draw::circlePath(cr, bx, by - 28, 5);
    fill(cr, p::kYellow);
  }
  // Quay with lamps.
  fillRect(cr, 0, 520, W, H - 520, Rgba::hex(0x39406e));
  for (double lx = 40; lx < W; lx += 110) {
    fillRect(cr, lx - 3, 470, 6, 60, p::kInk);
    draw::circlePath(cr, lx, 466, 22);
    // The gradient ends at the circle's own radius in the same yellow with zero alpha, so the glow
    // has no visible rim.
    draw::fillPattern(
        cr, draw::radialGradient(lx, 466, 2, 22, {{0, p::kYellow}, {1, p::kYellow.withAlpha(0)}}));
  }
  for (double bx = 0; bx < W; bx += 24) fillRect(cr, bx, 520, 12, 6, p::kGrey);
}

// The ring is drawn in two passes around the planet: whole before the disc, then its near half
// again on top. Stars go down before the planets, rocket and ground, which therefore hide the ones
// behind them. params.time has no effect here.
void drawSpace(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  fillRect(cr, 0, 0, W, H, Rgba::hex(0x1a1640));
  // Nebula glow, then stars.
  for (const auto& [x, y, r, c] :
       {std::tuple{120.0, 160.0, 200.0, p::kPurple}, {380.0, 380.0, 180.0, p::kPink}}) {
    draw::circlePath(cr, x, y, r);
    draw::fillPattern(
        cr, draw::radialGradient(x, y, 0, r, {{0, c.withAlpha(0.3)}, {1, c.withAlpha(0)}}));
  }
  stars(cr, rng, 0, 0, W, 480, 120, p::kWhite);
  // Ringed planet.
  const double px = 330, py = 150;
  cairo_save(cr);
  cairo_translate(cr, px, py);
  cairo_rotate(cr, -0.35);
  draw::ellipsePath(cr, 0, 0, 120, 24);
  draw::stroke(cr, p::kYellow, 10);
  cairo_restore(cr);
  draw::circlePath(cr, px, py, 70);
  fill(cr, p::kOrange);
  draw::circlePath(cr, px, py, 70);
  // cairo_save does not store the path, so the disc built just before it is still there for the
  // clip. The clip trims bands 160 wide to a planet 140 across.
  cairo_save(cr);
  cairo_clip(cr);
  for (int i = -3; i <= 3; ++i) fillRect(cr, px - 80, py + i * 20 - 4, 160, 8, p::kOrangeDark);
  // A second disc of the same size, shifted down and right, darkens only its overlap with the
  // planet and leaves a lit crescent at the upper left.
  draw::circlePath(cr, px + 30, py + 30, 70);
  fill(cr, Rgba{0, 0, 0, 0.15});
  cairo_restore(cr);
  // The front half of the ring passes over the planet.
  cairo_save(cr);
  cairo_translate(cr, px, py);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 120, 24);
  cairo_new_path(cr);
  // With y pointing down, 0 to pi sweeps the lower half. The unit circle is stretched to 120 by 24
  // while the path is built, and the scale is undone before stroking so that the line keeps an
  // even width of 10.
  cairo_arc(cr, 0, 0, 1, 0, 3.14159);
  cairo_restore(cr);
  draw::stroke(cr, p::kYellow, 10);
  // Small planets.
  draw::circlePath(cr, 80, 90, 30);
  fill(cr, p::kTeal);
  draw::circlePath(cr, 70, 80, 10);
  fill(cr, p::kTeal.lighter(0.3));
  draw::circlePath(cr, 420, 330, 18);
  fill(cr, p::kPink);
  // Rocket with its flame.
  cairo_save(cr);
  cairo_translate(cr, 170, 330);
  // The rocket is modelled upright around its own origin, nose at y = -90 and tail at 70, then
  // tilted as a whole. The flames come first so that the hull covers their upper edge.
  cairo_rotate(cr, 0.5);
  cairo_move_to(cr, -18, 70);
  cairo_curve_to(cr, -14, 110, 0, 130, 0, 150);
  cairo_curve_to(cr, 0, 130, 14, 110, 18, 70);
  cairo_close_path(cr);
  fill(cr, p::kOrange);
  cairo_move_to(cr, -10, 70);
  cairo_curve_to(cr, -8, 95, 0, 105, 0, 120);
  cairo_curve_to(cr, 0, 105, 8, 95, 10, 70);
  cairo_close_path(cr);
  fill(cr, p::kYellow);
  cairo_move_to(cr, 0, -90);
  cairo_curve_to(cr, 40, -50, 40, 30, 30, 70);
  cairo_line_to(cr, -30, 70);
  cairo_curve_to(cr, -40, 30, -40, -50, 0, -90);
  cairo_close_path(cr);
  fill(cr, p::kWhite);
  cairo_move_to(cr, 0, -90);
  cairo_curve_to(cr, 20, -70, 30, -50, 34, -40);
  cairo_line_to(cr, -34, -40);
  cairo_curve_to(cr, -30, -50, -20, -70, 0, -90);
  cairo_close_path(cr);
  fill(cr, p::kRed);
  for (double side : {-1.0, 1.0}) {
    // Multiplying x by side mirrors one fin: 30 and 56 become -30 and -56.
    draw::polygonPath(cr, {{side * 30, 20}, {side * 56, 70}, {side * 56, 84}, {side * 28, 66}});
    fill(cr, p::kRed);
  }
  draw::circlePath(cr, 0, -10, 16);
  fill(cr, p::kBlueDark);
  draw::circlePath(cr, 0, -10, 11);
  fill(cr, p::kSkyDay);
  cairo_restore(cr);
  // Moon surface with craters and a flag.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 500);
  cairo_curve_to(cr, 140, 470, 320, 490, W, 470);
  cairo_line_to(cr, W, H);
  cairo_line_to(cr, 0, H);
  cairo_close_path(cr);
  fill(cr, Rgba::hex(0xcfc8e0));
  for (const auto& [x, y, r] : {std::tuple{80.0, 540.0, 30.0},
                                {260.0, 560.0, 20.0},
                                {380.0, 520.0, 26.0},
                                {430.0, 580.0, 14.0}}) {
    draw::ellipsePath(cr, x, y, r, r * 0.4);
    fill(cr, Rgba::hex(0xa99fc4));
  }
  fillRect(cr, 330, 400, 4, 90, p::kGrey);
  draw::polygonPath(cr, {{334, 400}, {384, 414}, {334, 428}});
  fill(cr, p::kGreen);
}

// The moon, hills, pines, branch and owls are stacked in that order, so the owls must follow the
// branch they sit on. The fireflies are last and glow over everything else.
void drawOwlNight(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(TimeOfDay::Night);
  texturedSky(cr, params.seed, W, H, sky.bottom);
  stars(cr, rng, 0, 0, W, 300, 50, p::kMoon);
  // A big full moon behind the owl.
  draw::circlePath(cr, 260, 230, 200);
  // The glow starts at radius 130, the moon's own edge, and fades out at 200.
  draw::fillPattern(
      cr, draw::radialGradient(260, 230, 130, 200,
                               {{0, p::kMoon.withAlpha(0.3)}, {1, p::kMoon.withAlpha(0)}}));
  draw::circlePath(cr, 260, 230, 130);
  fill(cr, p::kMoon);
  for (const auto& [x, y, r] :
       {std::tuple{220.0, 190.0, 22.0}, {300.0, 260.0, 16.0}, {250.0, 300.0, 12.0}}) {
    draw::circlePath(cr, x, y, r);
    fill(cr, p::kMoon.darker(0.08));
  }
  // Hills and trees in silhouette.
  hills(cr, rng, W, 470, 50, 3, Rgba::hex(0x1f2a5c), H);
  for (double x = -10; x < W; x += 40)
    pineTree(cr, x, 520, 80 + std::fmod(x, 50), Rgba::hex(0x17214d), Rgba::hex(0x121a3d));
  // The branch across the picture, with leaves.
  cairo_move_to(cr, -10, 400);
  // Both ends lie 10 beyond the picture, which hides the stroke's cut ends.
  cairo_curve_to(cr, 140, 380, 300, 390, W + 10, 350);
  draw::stroke(cr, p::kWoodDark, 22);
  cairo_move_to(cr, 360, 372);
  cairo_curve_to(cr, 390, 330, 420, 320, 450, 300);
  draw::stroke(cr, p::kWoodDark, 10);
  for (const auto& [x, y, a] : {std::tuple{80.0, 380.0, -0.5},
                                {120.0, 405.0, 0.6},
                                {430.0, 300.0, -0.8},
                                {455.0, 320.0, 0.4},
                                {40.0, 410.0, 0.9}}) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Each leaf turns about its own centre. The save and restore around it keep one leaf's shift
    // and angle from adding to the next.
    cairo_rotate(cr, a);
    draw::ellipsePath(cr, 0, 0, 26, 10);
    fill(cr, p::kGreen);
    cairo_restore(cr);
  }
  owl(cr, 250, 380, 220, Rgba::hex(0xa0785a));
  owl(cr, 400, 352, 90, Rgba::hex(0xc49a6c));
  // Fireflies.
  for (int i = 0; i < 12; ++i) {
    double fx = rng.range(20, 460), fy = rng.range(420, 590);
    draw::circlePath(cr, fx, fy, 9);
    draw::fillPattern(
        cr, draw::radialGradient(fx, fy, 1, 9, {{0, p::kYellow}, {1, p::kYellow.withAlpha(0)}}));
  }
}

}  // namespace assetgen::scenes
