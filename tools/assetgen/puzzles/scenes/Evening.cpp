// Dusk and night scenes composed for their own hour: each has its own viewpoint and subject
// rather than being a daytime picture in darker colours.
#include <cmath>

#include "tools/assetgen/puzzles/scenes/SceneCommon.h"

namespace assetgen::scenes {

namespace {

using namespace common;
using draw::fill;
namespace p = palette;

constexpr double kPi = 3.14159265358979323846;

const Rgba kLamp = Rgba::hex(0xffd966);

// A soft round glow of light, for lamps and windows at night.
void glowAt(cairo_t* cr, double x, double y, double r, const Rgba& c, double strength = 0.55) {
  draw::circlePath(cr, x, y, r);
  draw::fillPattern(
      cr, draw::radialGradient(x, y, 0, r, {{0, c.withAlpha(strength)}, {1, c.withAlpha(0)}}));
}

void lampPost(cairo_t* cr, double x, double baseY, double h) {
  fillRect(cr, x - 2.5, baseY - h, 5, h, p::kInk);
  fillRect(cr, x - 7, baseY - 6, 14, 6, p::kInk);
  glowAt(cr, x, baseY - h - 6, 38, kLamp);
  draw::roundedRectPath(cr, x - 7, baseY - h - 16, 14, 18, 4);
  fill(cr, kLamp);
  draw::polygonPath(cr, {{x - 10, baseY - h - 16}, {x, baseY - h - 26}, {x + 10, baseY - h - 16}});
  fill(cr, p::kInk);
}

// Broken dashes of light under a bright thing standing over water: a reflection, never a bar.
void reflection(cairo_t* cr, Random& rng, double x, double y0, double y1, double width,
                const Rgba& c) {
  for (double y = y0; y < y1; y += rng.range(5, 9)) {
    const double t = (y - y0) / std::max(1.0, y1 - y0);
    const double w = width * (1 - 0.6 * t) * rng.range(0.4, 1.0);
    const double off = rng.range(-width * 0.25, width * 0.25) * t;
    draw::roundedRectPath(cr, x - w / 2 + off, y, w, 2.5, 1.2);
    fill(cr, c.withAlpha(0.85 - 0.5 * t));
  }
}

// Strings of paper lanterns sagging between two points.
void lanternString(cairo_t* cr, double x0, double y0, double x1, double y1, double sag, int count,
                   const std::vector<Rgba>& colors) {
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, x0 + (x1 - x0) / 3, y0 + sag, x0 + 2 * (x1 - x0) / 3, y1 + sag, x1, y1);
  draw::stroke(cr, p::kInk.withAlpha(0.8), 1.5);
  for (int i = 1; i <= count; ++i) {
    const double t = double(i) / (count + 1);
    // A point on the cubic above.
    const double u = 1 - t;
    const double x = u * u * u * x0 + 3 * u * u * t * (x0 + (x1 - x0) / 3) +
                     3 * u * t * t * (x0 + 2 * (x1 - x0) / 3) + t * t * t * x1;
    const double y =
        u * u * u * y0 + 3 * u * u * t * (y0 + sag) + 3 * u * t * t * (y1 + sag) + t * t * t * y1;
    const Rgba c = colors[size_t(i) % colors.size()];
    glowAt(cr, x, y + 9, 20, c, 0.4);
    draw::ellipsePath(cr, x, y + 9, 7, 9);
    fill(cr, c);
    fillRect(cr, x - 4, y, 8, 2.5, p::kInk);
    fillRect(cr, x - 4, y + 17, 8, 2.5, p::kInk);
  }
}

}  // namespace

// The harbour at night from the quay: moored boats, a lantern string, the far shore lit.
void drawHarbourLanterns(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(TimeOfDay::Night);
  const double shore = 250;
  gradientSky(cr, params.seed, W, 0, shore, sky);
  stars(cr, rng, 0, 0, W, 180, 60, p::kMoon);
  moon(cr, 400, 70, 26, p::kMoon, sky.top.mix(sky.bottom, 0.3));
  // The far shore: a dark headland with small lit houses and a harbour light.
  hills(cr, rng, W, shore, 40, 4, Rgba::hex(0x2b2f63), shore + 20);
  for (double x = 10; x < W - 80; x += rng.range(26, 40)) {
    const double h = rng.range(16, 30);
    fillRect(cr, x, shore - h, 22, h, Rgba::hex(0x3c3f7a));
    for (int k = 0; k < 2; ++k) {
      if (rng.chance(0.7)) fillRect(cr, x + 4 + k * 9, shore - h + 5, 4, 5, kLamp);
    }
  }
  fillRect(cr, W - 60, shore - 60, 10, 60, p::kWhite.darker(0.3));
  glowAt(cr, W - 55, shore - 64, 26, p::kRed.lighter(0.3));
  const Rgba sea = Rgba::hex(0x1c3a7e);
  texturedWater(cr, params.seed, 0, shore, W, 470 - shore, sea, true);
  for (double x = 20; x < W - 80; x += rng.range(30, 60)) {
    reflection(cr, rng, x, shore + 4, shore + 60, 10, kLamp);
  }
  reflection(cr, rng, 400, shore + 8, 440, 40, p::kMoon);
  // Moored boats of every colour, bobbing at different heights.
  const Rgba hulls[] = {p::kRed, p::kTeal, p::kYellow, p::kOrange, p::kPurple};
  for (int i = 0; i < 5; ++i) {
    const double x = 40 + i * 96 + rng.range(-10, 10), y = 400 + (i % 2) * 36;
    sailboat(cr, x, y, 70 + (i % 3) * 14, hulls[i], p::kCream, p::kWhite.darker(0.1));
    reflection(cr, rng, x, y + 4, y + 40, 40, hulls[i].lighter(0.2));
  }
  // The quay in front: stone blocks, bollards, rope coils and lamp posts.
  brickWall(cr, params.seed, 0, 470, W, H - 470, Rgba::hex(0x8a7f96));
  fillRect(cr, 0, 462, W, 12, Rgba::hex(0x6b6178));
  for (double x : {70.0, 250.0, 420.0}) {
    draw::roundedRectPath(cr, x - 9, 444, 18, 22, 6);
    fill(cr, p::kInk);
  }
  for (double x : {150.0, 340.0}) {
    for (int r = 0; r < 3; ++r) {
      draw::ellipsePath(cr, x, 458 - r * 4, 20 - r * 4, 6 - r);
      draw::stroke(cr, Rgba::hex(0xd8b36a), 3);
    }
  }
  lampPost(cr, 30, 470, 170);
  lampPost(cr, 460, 470, 150);
  lanternString(cr, 30, 290, 460, 310, 60, 9,
                {p::kRed, p::kYellow, p::kPink, p::kOrange, p::kTeal});
  // Crates stacked by the right lamp.
  for (int k = 0; k < 3; ++k) {
    plankWall(cr, params.seed + uint64_t(k), 360 + k * 30 - (k == 2 ? 45 : 0), k == 2 ? 500 : 530,
              34, 34, Rgba::hex(0xb7834f), false);
  }
}

// A lighthouse on its own rock far out, seen from a beach of tide pools as the sun sets.
void drawBeaconRocks(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(TimeOfDay::Dusk);
  const double horizon = 300;
  gradientSky(cr, params.seed, W, 0, horizon, sky);
  // Long bands of lit cloud low in the sky.
  for (int i = 0; i < 6; ++i) {
    const double y = 60 + i * 36 + rng.range(-8, 8), x = rng.range(-60, 300);
    draw::roundedRectPath(cr, x, y, rng.range(140, 260), rng.range(8, 14), 6);
    fill(cr, (i % 2 ? Rgba::hex(0xffc9a8) : Rgba::hex(0xe08fa6)).withAlpha(0.75));
  }
  const Rgba sunC = Rgba::hex(0xffb35c);
  glowAt(cr, 150, horizon, 120, sunC, 0.6);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, W, horizon);
  cairo_clip(cr);
  draw::circlePath(cr, 150, horizon + 6, 42);
  fill(cr, sunC);
  cairo_restore(cr);
  const Rgba sea = Rgba::hex(0x5a6fb8);
  texturedWater(cr, params.seed, 0, horizon, W, 160, sea);
  reflection(cr, rng, 150, horizon + 3, horizon + 150, 90, sunC.lighter(0.2));
  // The rock and its lighthouse, small in the distance.
  draw::polygonPath(cr, {{300, horizon + 6},
                         {322, horizon - 22},
                         {350, horizon - 30},
                         {385, horizon - 18},
                         {410, horizon + 6}});
  fill(cr, p::kRockDark.mix(sky.haze, 0.3));
  const double lx = 352, lb = horizon - 28;
  draw::polygonPath(cr, {{lx - 9, lb}, {lx - 6, lb - 70}, {lx + 6, lb - 70}, {lx + 9, lb}});
  fill(cr, p::kWhite);
  for (double y = lb - 60; y < lb; y += 20) fillRect(cr, lx - 9, y, 18, 9, p::kRed);
  fillRect(cr, lx - 8, lb - 80, 16, 10, kLamp);
  draw::polygonPath(cr, {{lx - 9, lb - 80}, {lx, lb - 90}, {lx + 9, lb - 80}});
  fill(cr, p::kRedDark);
  // Two beams sweeping out over the sea.
  for (double side : {-1.0, 1.0}) {
    draw::polygonPath(cr, {{lx, lb - 75}, {lx + side * 160, lb - 95}, {lx + side * 160, lb - 55}});
    fill(cr, kLamp.withAlpha(0.25));
  }
  flockMotif(cr, params.seed, 300, 130, 8, p::kInk.withAlpha(0.8));
  // The beach: wet sand, then dry, with rock pools, pebbles and shells.
  texturedDrift(cr, params.seed, 0, 455, W, H - 455, Rgba::hex(0xe8b98f));
  cairo_move_to(cr, 0, 460);
  for (double x = 0; x <= W; x += 40) cairo_line_to(cr, x, 458 + 6 * std::sin(x * 0.05));
  draw::stroke(cr, p::kFoam.withAlpha(0.8), 4);
  for (const auto& [x, y, r] : {std::tuple{90.0, 520.0, 50.0}, {330.0, 560.0, 64.0}}) {
    draw::ellipsePath(cr, x, y, r, r * 0.32);
    fill(cr, p::kRock);
    draw::ellipsePath(cr, x, y - 2, r * 0.82, r * 0.22);
    fill(cr, sea.lighter(0.25));
    draw::ellipsePath(cr, x - r * 0.3, y - 4, r * 0.2, r * 0.05);
    fill(cr, sunC.withAlpha(0.6));
  }
  for (int i = 0; i < 18; ++i) {
    const double x = rng.range(10, W - 10), y = rng.range(480, H - 6), s = rng.range(4, 9);
    if (i % 3 == 0) {  // a scallop shell
      for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + k * s * 0.35, y - s);
      }
      draw::stroke(cr, p::kPinkDark, 1.2);
      draw::ellipsePath(cr, x, y - s * 0.55, s * 0.8, s * 0.55);
      fill(cr, p::kPink.withAlpha(0.8));
    } else {
      draw::ellipsePath(cr, x, y, s, s * 0.6);
      fill(cr, (i % 2 ? p::kRock : p::kRockDark).lighter(0.1));
    }
  }
  // A starfish on the near rock.
  draw::starPath(cr, 360, 530, 16, 7, 5);
  fill(cr, p::kOrange);
}

// A chalet meadow below one great peak in the evening light.
void drawAlpineChalet(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(TimeOfDay::Dusk);
  gradientSky(cr, params.seed, W, 0, 330, sky);
  sunMotif(cr, params.seed, 70, 230, 22, Rgba::hex(0xffc36b));
  // The peak glowing pink on its lit face, with a smaller one behind.
  mountain(cr, 380, 330, 260, 170, Rgba::hex(0xa18bb8), Rgba::hex(0x7a6a9c), Rgba::hex(0xf6d6e4));
  mountain(cr, 210, 330, 380, 270, Rgba::hex(0xe0a6b4), Rgba::hex(0x9a7fb0), Rgba::hex(0xfff0f0));
  // Pine forest at the foot of the slopes.
  for (double x = -10; x < W + 20; x += 16) {
    pineTree(cr, x, 345 + 6 * std::sin(x * 0.1), 40 + 14 * std::sin(x * 0.37), p::kForestDark,
             p::kForestDark.darker(0.2));
  }
  texturedGround(cr, params.seed, 0, 334, W, H - 334, Rgba::hex(0x8fc46a));
  // A winding path up to the chalet.
  cairo_move_to(cr, 300, H);
  cairo_curve_to(cr, 200, 520, 330, 460, 250, 420);
  draw::stroke(cr, Rgba::hex(0xe5cf9f), 20);
  // The chalet: plank walls, a wide roof, balcony and flower boxes.
  plankWall(cr, params.seed, 180, 360, 150, 70, Rgba::hex(0xb77b4a));
  draw::polygonPath(cr, {{165, 364}, {255, 318}, {345, 364}});
  fill(cr, Rgba::hex(0x7d4a36));
  for (double wx : {196.0, 280.0}) {
    fillRect(cr, wx, 378, 24, 22, kLamp);
    fillRect(cr, wx - 3, 400, 30, 7, p::kRed);
    for (int k = 0; k < 4; ++k) {
      draw::circlePath(cr, wx + 2 + k * 7, 400, 3);
      fill(cr, k % 2 ? p::kPink : p::kWhite);
    }
  }
  fillRect(cr, 240, 392, 26, 38, p::kWoodDark);
  fence(cr, -10, 170, 450, 30, Rgba::hex(0xc49a6c));
  // Cows at graze and the flowers of the meadow.
  cow(cr, 90, 520, 80, false);
  cow(cr, 400, 490, 64, true);
  speckles(cr, rng, 0, 450, W, 150, 70, 3.5, {p::kWhite, p::kYellow, p::kPurple, p::kPink});
  flockMotif(cr, params.seed + 3, 360, 120, 9, p::kInkSoft);
}

// Skaters on a frozen pond on a snowy night under the lamps.
void drawSkatingPond(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(TimeOfDay::Night);
  gradientSky(cr, params.seed, W, 0, 280, sky);
  stars(cr, rng, 0, 0, W, 200, 40, p::kMoon);
  moon(cr, 90, 80, 24, p::kMoon, sky.top.mix(sky.bottom, 0.2));
  // Snowy hills with a few lit cottages.
  hills(cr, rng, W, 270, 40, 3, Rgba::hex(0xbfc8ea), 300);
  for (double x : {60.0, 180.0, 330.0}) {
    house(cr, x, 272, 56, 60,
          HouseStyle{Rgba::hex(0x8a86c0), Rgba::hex(0xeef3ff), kLamp, Rgba::hex(0x4a3a60), true});
  }
  texturedDrift(cr, params.seed, 0, 280, W, H - 280, Rgba::hex(0xd7def7));
  for (double x : {20.0, 440.0, 470.0, 400.0}) {
    pineTree(cr, x, 330 + std::fmod(x, 40), 110, p::kForestDark, p::kForestDark.darker(0.2), true);
  }
  // The pond: ice with skate marks.
  draw::ellipsePath(cr, 240, 460, 210, 90);
  fill(cr, Rgba::hex(0x9fc5ec));
  draw::ellipsePath(cr, 240, 460, 196, 80);
  draw::fillPattern(cr, draw::linearGradient(0, 380, 0, 540,
                                             {{0, Rgba::hex(0xd6ebff)}, {1, Rgba::hex(0x7fa9dc)}}));
  for (int i = 0; i < 14; ++i) {
    const double cx = rng.range(100, 380), cy = rng.range(410, 510), r = rng.range(20, 60);
    cairo_arc(cr, cx, cy, r, rng.range(0, kPi), rng.range(kPi, 2 * kPi));
    draw::stroke(cr, p::kWhite.withAlpha(0.6), 1.2);
    cairo_new_path(cr);
  }
  // Skaters: round bodies in scarves and bobble hats.
  const Rgba coats[] = {p::kRed, p::kBlue, p::kGreen, p::kPurple};
  for (int i = 0; i < 4; ++i) {
    const double x = 130 + i * 72, base = 450 + (i % 2) * 40, s = 1.0 - (i % 2) * 0.15;
    draw::ellipsePath(cr, x, base - 30 * s, 14 * s, 22 * s);
    fill(cr, coats[i]);
    fillRect(cr, x - 14 * s, base - 46 * s, 28 * s, 6 * s, p::kYellow);
    draw::circlePath(cr, x, base - 58 * s, 11 * s);
    fill(cr, Rgba::hex(0xf6d2b8));
    draw::circlePath(cr, x, base - 64 * s, 10 * s);
    fill(cr, coats[(i + 2) % 4]);
    draw::circlePath(cr, x, base - 76 * s, 4 * s);
    fill(cr, p::kWhite);
    fillRect(cr, x - 10 * s, base - 8 * s, 6 * s, 8 * s, p::kInk);
    fillRect(cr, x + 4 * s, base - 8 * s, 6 * s, 8 * s, p::kInk);
  }
  snowman(cr, 60, 560, 80);
  lampPost(cr, 400, 570, 130);
  lampPost(cr, 150, 330, 80);
  // Falling snow over everything.
  for (int i = 0; i < 120; ++i) {
    draw::circlePath(cr, rng.range(0, W), rng.range(0, H), rng.range(1.2, 3.2));
    fill(cr, p::kWhite.withAlpha(rng.range(0.6, 0.95)));
  }
}

// The castle's gate up close across the moat, banners out, as the light goes.
void drawCastleGate(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(TimeOfDay::Dusk);
  gradientSky(cr, params.seed, W, 0, 260, sky);
  cloud(cr, 300, 90, 130, sky.cloud, sky.cloudShade);
  const Rgba stone = Rgba::hex(0xb9a7b8);
  // Curtain wall with battlements, and two round towers.
  brickWall(cr, params.seed, 0, 170, W, 270, stone);
  for (double x = 0; x < W; x += 40) fillRect(cr, x, 150, 24, 22, stone.darker(0.05));
  for (double tx : {20.0, 380.0}) {
    brickWall(cr, params.seed + 9, tx, 90, 80, 350, stone.darker(0.08));
    for (double x = tx; x < tx + 80; x += 27) fillRect(cr, x, 72, 16, 20, stone.darker(0.12));
    draw::roundedRectPath(cr, tx + 30, 170, 20, 36, 10);
    fill(cr, kLamp);
    fillRect(cr, tx + 38, 16, 4, 60, p::kInk);
    draw::polygonPath(cr, {{tx + 42, 18}, {tx + 82, 30}, {tx + 42, 42}});
    fill(cr, tx < 100 ? p::kRed : p::kBlue);
  }
  // Banners hanging on the wall.
  for (double bx : {130.0, 330.0}) {
    draw::polygonPath(cr,
                      {{bx - 18, 190}, {bx + 18, 190}, {bx + 18, 280}, {bx, 262}, {bx - 18, 280}});
    fill(cr, bx < 200 ? p::kPurple : p::kTeal);
    draw::starPath(cr, bx, 226, 10, 4, 5);
    fill(cr, p::kYellow);
  }
  // The gate: a dark arch with its portcullis half raised and torches either side.
  cairo_move_to(cr, 180, 440);
  cairo_line_to(cr, 180, 300);
  cairo_arc(cr, 240, 300, 60, kPi, 2 * kPi);
  cairo_line_to(cr, 300, 440);
  cairo_close_path(cr);
  fill(cr, Rgba::hex(0x2b2238));
  cairo_save(cr);
  cairo_move_to(cr, 180, 380);
  cairo_line_to(cr, 180, 300);
  cairo_arc(cr, 240, 300, 60, kPi, 2 * kPi);
  cairo_line_to(cr, 300, 380);
  cairo_close_path(cr);
  cairo_clip(cr);
  for (double x = 186; x < 300; x += 16) fillRect(cr, x, 230, 4, 150, p::kGreyDark);
  for (double y = 250; y < 380; y += 22) fillRect(cr, 180, y, 120, 4, p::kGreyDark);
  cairo_restore(cr);
  for (double x : {160.0, 320.0}) {
    glowAt(cr, x, 318, 30, p::kOrange, 0.6);
    fillRect(cr, x - 3, 320, 6, 22, p::kWoodDark);
    draw::ellipsePath(cr, x, 314, 6, 10);
    fill(cr, p::kOrange);
  }
  // The moat, the lowered drawbridge and the bank in front.
  texturedWater(cr, params.seed, 0, 440, W, 90, Rgba::hex(0x4f79a8));
  reflection(cr, rng, 160, 446, 520, 16, p::kOrange);
  reflection(cr, rng, 320, 446, 520, 16, p::kOrange);
  draw::polygonPath(cr, {{184, 440}, {296, 440}, {330, 540}, {150, 540}});
  fill(cr, Rgba::hex(0x9a6a3e));
  for (double y = 450; y < 540; y += 12) {
    const double t = (y - 440) / 100;
    fillRect(cr, 184 - 34 * t, y, 112 + 68 * t, 2, Rgba::hex(0x6e4a2a));
  }
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, 240 + side * 60, 300);
    cairo_line_to(cr, 240 + side * 86, 530);
    draw::stroke(cr, p::kGreyDark, 3);
  }
  texturedGround(cr, params.seed, 0, 530, W, H - 530, Rgba::hex(0x6f9a55));
  for (double x : {40.0, 420.0}) bush(cr, x, 560, 90, p::kGrassDark);
}

// Deep under the night sea: a whale and her calf swim through moonlit water.
void drawWhaleDeep(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  cairo_rectangle(cr, 0, 0, W, H);
  draw::fillVertical(cr, 0, H, Rgba::hex(0x2e62a8), Rgba::hex(0x0d1d4a));
  // Moonlight falling in shafts from the surface, and the wavy surface itself.
  for (int i = 0; i < 5; ++i) {
    const double x = 40 + i * 100 + rng.range(-20, 20);
    draw::polygonPath(cr, {{x, 0}, {x + 40, 0}, {x + 120, H}, {x + 40, H}});
    draw::fillPattern(
        cr, draw::linearGradient(0, 0, 0, H,
                                 {{0, p::kMoon.withAlpha(0.22)}, {1, p::kMoon.withAlpha(0)}}));
  }
  cairo_move_to(cr, 0, 24);
  for (double x = 0; x < W; x += 40) cairo_curve_to(cr, x + 10, 14, x + 30, 34, x + 40, 24);
  cairo_line_to(cr, W, 0);
  cairo_line_to(cr, 0, 0);
  cairo_close_path(cr);
  fill(cr, Rgba::hex(0x6f9fe0));
  auto swimmer = [&](double cx, double cy, double s, const Rgba& body, const Rgba& belly) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, -100, 0);
    cairo_curve_to(cr, -100, -40, -30, -50, 40, -30);
    cairo_curve_to(cr, 80, -20, 110, -10, 130, -4);
    cairo_line_to(cr, 160, -30);
    cairo_curve_to(cr, 165, -10, 165, 10, 160, 26);
    cairo_line_to(cr, 130, 6);
    cairo_curve_to(cr, 80, 24, 0, 40, -60, 34);
    cairo_curve_to(cr, -90, 30, -100, 16, -100, 0);
    cairo_close_path(cr);
    fill(cr, body);
    cairo_move_to(cr, -96, 10);
    cairo_curve_to(cr, -60, 36, 20, 34, 70, 14);
    cairo_curve_to(cr, 20, 24, -60, 24, -96, 10);
    cairo_close_path(cr);
    fill(cr, belly);
    for (int k = 0; k < 5; ++k) {
      cairo_move_to(cr, -80 + k * 18, 18 + k * 0.5);
      cairo_line_to(cr, -70 + k * 18, 26);
    }
    draw::stroke(cr, body.darker(0.2), 2);
    draw::polygonPath(cr, {{-30, 20}, {-10, 56}, {6, 24}});
    fill(cr, body.darker(0.12));
    draw::circlePath(cr, -70, -6, 5);
    fill(cr, p::kInk);
    draw::circlePath(cr, -71.5, -7.5, 1.6);
    fill(cr, p::kWhite);
    cairo_restore(cr);
  };
  swimmer(220, 240, 1.2, Rgba::hex(0x5078c8), Rgba::hex(0xbcd2f2));
  swimmer(310, 340, 0.5, Rgba::hex(0x6a90d8), Rgba::hex(0xcfe0f7));
  // Glowing jellyfish drifting in the dark below.
  const Rgba jelly[] = {p::kPink, p::kTeal, p::kPurple.lighter(0.3)};
  for (int i = 0; i < 6; ++i) {
    const double x = rng.range(30, W - 30), y = rng.range(380, 520), r = rng.range(10, 20);
    const Rgba c = jelly[i % 3];
    glowAt(cr, x, y, r * 2.6, c, 0.35);
    cairo_arc(cr, x, y, r, kPi, 2 * kPi);
    cairo_close_path(cr);
    fill(cr, c);
    for (int k = -2; k <= 2; ++k) {
      cairo_move_to(cr, x + k * r * 0.35, y);
      cairo_curve_to(cr, x + k * r * 0.35 + 4, y + r, x + k * r * 0.35 - 4, y + r * 1.6,
                     x + k * r * 0.35, y + r * 2.2);
    }
    draw::stroke(cr, c.withAlpha(0.8), 1.5);
  }
  // A shoal of small fish and rising bubbles.
  for (int i = 0; i < 14; ++i) {
    fish(cr, 40 + (i % 7) * 22 + rng.range(-4, 4), 110 + (i / 7) * 18 + rng.range(-4, 4), 12,
         p::kYellow, p::kOrange, false);
  }
  for (int i = 0; i < 40; ++i) {
    draw::circlePath(cr, rng.range(0, W), rng.range(30, H - 60), rng.range(1.5, 5));
    draw::stroke(cr, p::kFoam.withAlpha(0.6), 1.2);
  }
  // The sea floor: dark sand, rocks and swaying weed.
  texturedDrift(cr, params.seed, 0, 540, W, H - 540, Rgba::hex(0x3a4a6e));
  for (double x = 10; x < W; x += rng.range(30, 60)) {
    const double h = rng.range(40, 110);
    cairo_move_to(cr, x, H);
    cairo_curve_to(cr, x + 14, H - h * 0.3, x - 14, H - h * 0.7, x + 6, H - h);
    draw::stroke(cr, (rng.chance(0.5) ? p::kTeal : p::kGreenDark).darker(0.25), 5);
  }
}

// A cat keeping watch on the rooftops under a big moon.
void drawCatRooftop(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(TimeOfDay::Night);
  gradientSky(cr, params.seed, W, 0, 480, sky);
  stars(cr, rng, 0, 0, W, 300, 50, p::kMoon);
  draw::circlePath(cr, 320, 170, 110);
  draw::fillPattern(
      cr, draw::radialGradient(320, 170, 70, 110,
                               {{0, p::kMoon.withAlpha(0.35)}, {1, p::kMoon.withAlpha(0)}}));
  draw::circlePath(cr, 320, 170, 72);
  fill(cr, p::kMoon);
  for (const auto& [x, y, r] :
       {std::tuple{300.0, 150.0, 12.0}, {345.0, 190.0, 8.0}, {330.0, 130.0, 6.0}}) {
    draw::circlePath(cr, x, y, r);
    fill(cr, p::kMoon.darker(0.08));
  }
  // The town below: rows of dark houses with lit windows.
  for (double x = -10; x < W; x += 44) {
    const double h = 60 + std::fmod(x * 7.0, 50);
    fillRect(cr, x, 420 - h, 40, h, Rgba::hex(0x2e2f66));
    for (double wy = 420 - h + 10; wy < 410; wy += 16) {
      if (rng.chance(0.5)) fillRect(cr, x + 8 + (rng.chance(0.5) ? 16 : 0), wy, 8, 9, kLamp);
    }
  }
  // The near roof: tiles in rows, a chimney with smoke.
  cairo_save(cr);
  draw::polygonPath(cr, {{-10, 470}, {W + 10, 400}, {W + 10, H}, {-10, H}});
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 380, W, H - 380);
  fill(cr, Rgba::hex(0x8c3f3f));
  int row = 0;
  for (double y = 380; y < H; y += 16, ++row) {
    for (double x = (row % 2) * 14 - 14; x < W; x += 28) {
      cairo_arc(cr, x + 14, y + 4, 14, 0, kPi);
      fill(cr, (row + int(x / 28)) % 3 ? Rgba::hex(0xa54d47) : Rgba::hex(0xb85b50));
    }
  }
  cairo_restore(cr);
  cairo_move_to(cr, -10, 470);
  cairo_line_to(cr, W + 10, 400);
  draw::stroke(cr, Rgba::hex(0x5e2a2a), 8);
  brickWall(cr, params.seed, 380, 300, 50, 120, Rgba::hex(0x9a5a4a));
  fillRect(cr, 372, 292, 66, 12, Rgba::hex(0x6e3a30));
  for (int i = 0; i < 4; ++i) {
    draw::circlePath(cr, 400 + i * 12, 272 - i * 24, 10 + i * 4);
    fill(cr, p::kWhite.withAlpha(0.35 - i * 0.06));
  }
  // The cat on the ridge, and a string of washing to a window across the way.
  cat(cr, 170, 440, 130, Rgba::hex(0x4a4460), Rgba::hex(0x8a84a8));
  cairo_move_to(cr, 0, 330);
  cairo_curve_to(cr, 60, 360, 120, 360, 180, 320);
  draw::stroke(cr, p::kCream, 1.5);
  const Rgba cloth[] = {p::kPink, p::kTeal, p::kYellow};
  for (int i = 0; i < 3; ++i) {
    const double x = 30 + i * 50, y = 345 + (i == 1 ? 6 : 0);
    fillRect(cr, x, y, 26, 30, cloth[i]);
  }
  flockMotif(cr, params.seed, 110, 120, 6, Rgba::hex(0x1a1a3a));
}

}  // namespace assetgen::scenes
