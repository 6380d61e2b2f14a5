// Orchards, woods, rivers and a bakery: scenes full of small things to find.
#include <cmath>

#include "tools/assetgen/puzzles/scenes/SceneCommon.h"

namespace assetgen::scenes {

namespace {

using namespace common;
using draw::fill;
namespace p = palette;

constexpr double kPi = 3.14159265358979323846;

// x is the middle, baseY the bottom and w the width at the rim; the basket is half as high as it
// is wide. The fruit is painted first so that the front covers its lower half. For w = 70 the four
// fruits have radius 9.1 and stand 14 apart, close enough to overlap.
void basket(cairo_t* cr, double x, double baseY, double w, const Rgba& fruit) {
  for (int i = 0; i < 4; ++i) {
    draw::circlePath(cr, x - w * 0.3 + i * w * 0.2, baseY - w * 0.5, w * 0.13);
    fill(cr, i % 2 ? fruit : fruit.darker(0.1));
  }
  draw::polygonPath(cr, {{x - w / 2, baseY - w * 0.5},
                         {x + w / 2, baseY - w * 0.5},
                         {x + w * 0.4, baseY},
                         {x - w * 0.4, baseY}});
  fill(cr, Rgba::hex(0xc8904f));
  // The weave is gathered into one path and stroked once. The step scales with w, which gives four
  // lines at either size used here.
  for (double y = baseY - w * 0.42; y < baseY; y += w * 0.12) {
    cairo_move_to(cr, x - w * 0.45, y);
    cairo_line_to(cr, x + w * 0.45, y);
  }
  draw::stroke(cr, Rgba::hex(0x8e5f2e), 1.5);
}

void pumpkin(cairo_t* cr, double x, double baseY, double r) {
  // Five ribs overlap from left to right and make a body 2.3 r wide and 1.6 r high. k % 2 is -1
  // for k = -1, which still counts as true, so the colours alternate on both sides of the middle.
  // The outer ribs are the lightest.
  for (int k = -2; k <= 2; ++k) {
    draw::ellipsePath(cr, x + k * r * 0.35, baseY - r * 0.8, r * 0.45, r * 0.8);
    fill(cr, (k % 2 ? p::kOrange : p::kOrangeDark).lighter(std::abs(k) * 0.05));
  }
  // The stem ends 1.55 r above the base, slightly inside the ribs, so no gap shows. The tendril
  // starts at their top, 1.6 r up.
  fillRect(cr, x - r * 0.08, baseY - r * 1.85, r * 0.16, r * 0.3, p::kWoodDark);
  cairo_move_to(cr, x, baseY - r * 1.6);
  cairo_curve_to(cr, x + r * 0.4, baseY - r * 2, x + r * 0.7, baseY - r * 1.6, x + r * 0.8,
                 baseY - r * 1.9);
  draw::stroke(cr, p::kGreenDark, 2);
}

}  // namespace

// Painted from back to front, as the other scenes here are: what comes later covers what came
// before. All scattered details draw from one generator, so adding, removing or moving a random
// call shifts everything placed after it for the same seed.
void drawOrchard(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  texturedSky(cr, params.seed, W, 230, sky.bottom);
  sun(cr, 80, 70, 26, p::kSun);
  cloud(cr, 250, 90, 140, sky.cloud, sky.cloudShade);
  hills(cr, rng, W, 220, 30, 3, p::kGrassDark.mix(sky.haze, 0.4), 240);
  texturedGround(cr, params.seed, 0, 225, W, H - 225, Rgba::hex(0x9ccc65));
  // Rows of apple trees getting nearer and bigger.
  const Rgba fruit[] = {p::kRed, p::kYellow, Rgba::hex(0x9ad34a)};
  for (int row = 0; row < 3; ++row) {
    // The rows stand at 270, 380 and 490 with trees 90, 160 and 230 high.
    const double base = 270 + row * 110, h = 90 + row * 70;
    // The middle row starts 60 further right, so its trees do not line up with those behind.
    // Running past W lets a crown be cut by the edge instead of leaving a bare strip.
    for (double x = 40 + (row % 2) * 60; x < W + 40; x += 110 + row * 50) {
      roundTree(cr, x, base, h, p::kGrass, p::kGrassDark, p::kWood);
      for (int k = 0; k < 6 + row * 2; ++k) {
        // An angle and a distance from the crown's middle, 0.7 h above the ground. The limit of
        // 0.28 h and the flatter vertical spread keep the fruit on the leaves.
        const double a = rng.range(0, 2 * kPi), d = rng.range(0, h * 0.28);
        draw::circlePath(cr, x + std::cos(a) * d, base - h * 0.7 + std::sin(a) * d * 0.8,
                         3 + row * 1.5);
        // One colour per row: a fourth row would need a fourth entry in `fruit`.
        fill(cr, fruit[row]);
      }
    }
  }
  // Harvest in progress: a ladder, baskets and fallen apples.
  for (double y = 420; y < 560; y += 20) fillRect(cr, 300, y, 40, 4, p::kWoodDark);
  // The rails go over the ends of the rungs, which span 300 to 340.
  fillRect(cr, 298, 400, 5, 170, p::kWood);
  fillRect(cr, 338, 400, 5, 170, p::kWood);
  basket(cr, 120, 580, 70, p::kRed);
  basket(cr, 400, 560, 56, p::kYellow);
  for (int i = 0; i < 12; ++i) {
    draw::circlePath(cr, rng.range(20, W - 20), rng.range(520, 595), 4);
    fill(cr, fruit[i % 3]);
  }
  flockMotif(cr, params.seed, 380, 150, 9, p::kInkSoft);
}

void drawWaterfall(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  texturedSky(cr, params.seed, W, 200, Rgba::hex(0x9fdcf5));
  // Cliffs of layered rock either side of the fall.
  for (double side : {0.0, 1.0}) {
    // The two cliffs leave 180 to 300 free, the same span the falling water fills below; change
    // them together. Adding the side to the seed gives each cliff its own seed.
    const double x0 = side > 0 ? 300 : 0, x1 = side > 0 ? W : 180;
    brickWall(cr, params.seed + uint64_t(side), x0, 100, x1 - x0, 340, Rgba::hex(0x9d8a7a));
  }
  // The falling water, streaked, and its rainbow.
  cairo_rectangle(cr, 180, 90, 120, 360);
  draw::fillVertical(cr, 90, 450, Rgba::hex(0xcfefff), Rgba::hex(0x7cc9f0));
  // The ranges hold the streaks inside the water: at most 296 + 4 = 300 across and 300 + 140 = 440
  // down, where the fall ends at 450.
  for (int i = 0; i < 30; ++i) {
    const double x = rng.range(184, 296);
    fillRect(cr, x, rng.range(90, 300), rng.range(2, 4), rng.range(40, 140),
             p::kWhite.withAlpha(rng.range(0.4, 0.8)));
  }
  const Rgba bands[] = {p::kRed, p::kOrange, p::kYellow, p::kGreen, p::kBlue, p::kPurple};
  for (int i = 0; i < 6; ++i) {
    // Each band is 10 wide and its radius 10 smaller than the last, so the bands touch without
    // overlapping. With y pointing down, angles between pi and 2 pi are the upper half of the
    // circle.
    cairo_arc(cr, 240, 470, 200 - i * 10, kPi * 1.05, kPi * 1.95);
    draw::stroke(cr, bands[i].withAlpha(0.45), 10);
  }
  // Jungle along the top and sides.
  for (double x = -20; x < W + 20; x += 46) {
    // Keeps the fall clear: the bushes at 210 and 256 are left out, while those at 164 and 302
    // still lean over its edges.
    if (x > 170 && x < 300) continue;
    // The sine of x gives uneven heights without using up random numbers.
    draw::circlePath(cr, x, 100 + std::sin(x) * 10, 36);
    fill(cr, (int(x) / 46) % 2 ? p::kForest : p::kGrassDark);
  }
  for (double x : {30.0, 440.0})
    palmTree(cr, x, 470, 170, x < 100 ? 0.15 : -0.15, p::kGrass, p::kWood);
  // The pool at the foot: foam, spray, stepping stones, a heron.
  texturedWater(cr, params.seed, 0, 440, W, H - 440, Rgba::hex(0x3fa6d8));
  // The pool starts at 440 and covers the last 10 of the fall. Foam scattered around the fall's
  // middle, x = 240, breaks up that straight edge.
  for (int i = 0; i < 40; ++i) {
    draw::circlePath(cr, 240 + rng.range(-80, 80), 450 + rng.range(-10, 24), rng.range(4, 12));
    fill(cr, p::kFoam.withAlpha(0.7));
  }
  for (double x : {90.0, 160.0, 330.0, 400.0}) {
    // fmod puts the stones at 90 and 330 on y = 540 and those at 160 and 400 on 550. The smaller,
    // lighter ellipse sits 4 up and to the left as a highlight.
    draw::ellipsePath(cr, x, 540 + std::fmod(x, 30), 26, 10);
    fill(cr, p::kRock);
    draw::ellipsePath(cr, x - 4, 536 + std::fmod(x, 30), 16, 5);
    fill(cr, p::kRock.lighter(0.2));
  }
  // Lily pads and flowers in the shallows.
  for (int i = 0; i < 6; ++i) {
    const double x = rng.range(20, W - 20), y = rng.range(500, 590);
    // Starting at the centre makes cairo join it to the arc by a line. The arc leaves out the
    // first 0.4 radians, which becomes the notch of the pad.
    cairo_move_to(cr, x, y);
    cairo_arc(cr, x, y, 12, 0.4, 2 * kPi);
    cairo_close_path(cr);
    fill(cr, p::kGreen);
    if (i % 2) flower(cr, x, y - 2, 5, p::kPink, p::kYellow, 6);
  }
  butterfly(cr, 380, 250, 24, p::kOrange);
  butterfly(cr, 110, 300, 20, p::kBlue);
  (void)sky;
}

void drawMushroomGlade(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  // Light through the canopy: a green-gold gradient with leaf shadows.
  cairo_rectangle(cr, 0, 0, W, H);
  draw::fillVertical(cr, 0, 420, Rgba::hex(0xbfe3a0), Rgba::hex(0x5f9a58));
  for (int i = 0; i < 5; ++i) {
    const double x = rng.range(0, W);
    // Each shaft slants to the right and widens from 50 at the top to 80 at its foot. The fill is
    // thin enough for crossing shafts to add up.
    draw::polygonPath(cr, {{x, 0}, {x + 50, 0}, {x + 140, 420}, {x + 60, 420}});
    fill(cr, Rgba::hex(0xfff6c2).withAlpha(0.22));
  }
  for (int i = 0; i < 60; ++i) {
    draw::ellipsePath(cr, rng.range(0, W), rng.range(0, 200), rng.range(8, 22), rng.range(5, 12));
    fill(cr, Rgba::hex(0x3e7a44).withAlpha(rng.range(0.3, 0.6)));
  }
  // Big old trunks framing the glade.
  for (const auto& [x, w] : {std::pair{30.0, 70.0}, {400.0, 90.0}, {200.0, 36.0}}) {
    // x is the middle of the trunk, so the first one runs from -5 to 65 and is cut by the
    // picture's edge. The trunks reach down to 430 and the ground, laid from 400, hides their
    // feet.
    plankWall(cr, params.seed + uint64_t(x), x - w / 2, 0, w, 430, Rgba::hex(0x7a5638));
  }
  texturedGround(cr, params.seed, 0, 400, W, H - 400, Rgba::hex(0x6aa84f));
  // Mushrooms of every size, ferns and fireflies.
  const Rgba caps[] = {p::kRed, p::kOrange, p::kPurple, p::kPink, p::kYellowDark};
  for (int i = 0; i < 11; ++i) {
    const double x = rng.range(20, W - 20), base = rng.range(430, 590);
    // Size follows the base line: 20 at 430, far away, up to 68 at 590 in front.
    mushroom(cr, x, base, 20 + (base - 430) * 0.3, caps[i % 5]);
  }
  for (double x : {100.0, 300.0, 460.0}) {
    // Seven fronds fan out from one foot, ending up to 72 to either side, and are stroked
    // together.
    for (int k = -3; k <= 3; ++k) {
      cairo_move_to(cr, x, 470);
      cairo_curve_to(cr, x + k * 8, 440, x + k * 18, 430, x + k * 24, 440);
    }
    draw::stroke(cr, p::kGreenDark, 3);
  }
  for (int i = 0; i < 24; ++i) {
    const double x = rng.range(0, W), y = rng.range(240, 560);
    draw::circlePath(cr, x, y, 8);
    // The glow fades to nothing exactly at the circle's radius, so no rim is visible.
    draw::fillPattern(cr, draw::radialGradient(x, y, 0, 8,
                                               {{0, Rgba::hex(0xfff59d).withAlpha(0.9)},
                                                {1, Rgba::hex(0xfff59d).withAlpha(0)}}));
  }
  // A snail and a little door in the big trunk.
  draw::roundedRectPath(cr, 385, 360, 30, 40, 14);
  fill(cr, p::kTealDark);
  draw::circlePath(cr, 408, 382, 2.5);
  fill(cr, p::kYellow);
  // The snail's shell reaches down to 576 and the body, added last from 570, covers its lower
  // edge. The open arc between them is the coil.
  draw::circlePath(cr, 250, 560, 16);
  fill(cr, Rgba::hex(0xd49a5a));
  cairo_arc(cr, 250, 560, 9, 0, 1.8 * kPi);
  draw::stroke(cr, Rgba::hex(0x8e5f2e), 2);
  draw::roundedRectPath(cr, 226, 570, 50, 10, 5);
  fill(cr, Rgba::hex(0xc8b48a));
}

void drawPumpkinPatch(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  texturedSky(cr, params.seed, W, 260, Rgba::hex(0xf7d6a0));
  sunMotif(cr, params.seed + 1, 380, 90, 30, Rgba::hex(0xffb74d));
  hills(cr, rng, W, 250, 40, 3, Rgba::hex(0xc98b4f), 280);
  // A red barn and a scarecrow on the field.
  house(cr, 40, 280, 110, 110, HouseStyle{p::kRed, p::kRedDark, p::kCream, p::kCream, false, 2});
  // Laid after the hills and the barn to cover whatever of them reaches below 270; furrows,
  // scarecrow and pumpkins then go on top.
  texturedGround(cr, params.seed, 0, 270, W, H - 270, Rgba::hex(0x9b7a45));
  for (double y = 300; y < H; y += 36) {
    cairo_move_to(cr, 0, y);
    // One control point is 8 above the line and the other 8 below, which bends each furrow into a
    // shallow S with level ends.
    cairo_curve_to(cr, 160, y - 8, 320, y + 8, W, y);
    draw::stroke(cr, Rgba::hex(0x7a5a2e).withAlpha(0.6), 3);
  }
  // The scarecrow is built around x = 323: pole and crossbar first, then the shirt over their
  // crossing so that 16 of each arm shows, then the head, and the hat over the head's upper part.
  fillRect(cr, 320, 230, 6, 120, p::kWoodDark);
  fillRect(cr, 290, 260, 66, 6, p::kWoodDark);
  draw::roundedRectPath(cr, 306, 256, 34, 50, 8);
  fill(cr, p::kBlue);
  draw::circlePath(cr, 323, 240, 14);
  fill(cr, Rgba::hex(0xf2d59a));
  draw::polygonPath(cr, {{300, 234}, {346, 234}, {323, 208}});
  fill(cr, p::kWood);
  // Pumpkins on their vines, from small and far to big and near.
  for (int i = 0; i < 16; ++i) {
    // i / 4 is the row and i % 4 the place in it. Rows are 70 apart and shift by at most 10, so
    // they never change places and nearer pumpkins are always painted later.
    const double y = 320 + (i / 4) * 70 + rng.range(-10, 10);
    const double x = 40 + (i % 4) * 120 + rng.range(-30, 30);
    // The vine comes before the pumpkin, which hides its middle.
    cairo_move_to(cr, x - 60, y - 5);
    cairo_curve_to(cr, x - 30, y - 25, x + 30, y + 15, x + 60, y - 5);
    draw::stroke(cr, p::kGreenDark, 2.5);
    for (double lx : {x - 40, x + 30}) {
      draw::ellipsePath(cr, lx, y - 12, 9, 6);
      fill(cr, p::kGreen);
    }
    // The radius grows with y, from 12.7 at 310 to 28.8 at 540.
    pumpkin(cr, x, y, 12 + (y - 300) * 0.07);
  }
  flockMotif(cr, params.seed, 200, 110, 10, p::kInk);
  (void)sky;
}

void drawBakery(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  brickWall(cr, params.seed, 0, 0, W, 470, Rgba::hex(0xe3b58f));
  // Shelves of bread, each loaf its own shape.
  const Rgba crust = Rgba::hex(0xc98a45), dark = Rgba::hex(0x9a5f2a);
  // Boards lie at y = 120, 240 and 360. The bread is placed relative to y, the board's upper edge:
  // a round loaf with its middle at y - 20 and a half height of 20 just touches it.
  for (int shelf = 0; shelf < 3; ++shelf) {
    const double y = 120 + shelf * 120;
    plankWall(cr, params.seed + uint64_t(shelf), 20, y, 440, 14, Rgba::hex(0x8e5f3a), false);
    // The gap to the next loaf is drawn anew each time. At 50 or more it leaves room between two
    // round loaves, which are 48 wide.
    for (double x = 40; x < 450; x += rng.range(50, 70)) {
      const int kind = rng.between(0, 3);
      if (kind == 0) {  // round loaf with a cross cut
        draw::ellipsePath(cr, x, y - 20, 24, 20);
        fill(cr, crust);
        cairo_move_to(cr, x - 10, y - 30);
        cairo_line_to(cr, x + 10, y - 14);
        cairo_move_to(cr, x + 10, y - 30);
        cairo_line_to(cr, x - 10, y - 14);
        draw::stroke(cr, dark, 2);
      } else if (kind == 1) {  // baguettes leaning together
        for (int k = 0; k < 2; ++k) {
          // Each baguette is turned around its own middle, by 0.2 one way and then the other.
          // Restoring in between keeps the first turn from carrying over into the second.
          cairo_save(cr);
          cairo_translate(cr, x + k * 10, y - 40);
          cairo_rotate(cr, 0.2 - k * 0.4);
          draw::roundedRectPath(cr, -7, -40, 14, 80, 7);
          fill(cr, crust.lighter(0.1));
          for (int c = 0; c < 4; ++c) {
            cairo_move_to(cr, -5, -28 + c * 18);
            cairo_line_to(cr, 5, -34 + c * 18);
          }
          draw::stroke(cr, dark, 1.5);
          cairo_restore(cr);
        }
      } else if (kind == 2) {  // a plaited loaf
        for (int k = 0; k < 4; ++k) {
          // The strands are 18 wide but only 12 apart, so each covers part of the one before;
          // raising and tinting every other one suggests the plait.
          draw::ellipsePath(cr, x - 18 + k * 12, y - 14 - (k % 2) * 4, 9, 12);
          fill(cr, k % 2 ? crust : crust.darker(0.08));
        }
      } else {  // buns with seeds
        for (int k = 0; k < 3; ++k) {
          draw::circlePath(cr, x - 14 + k * 14, y - 10, 9);
          fill(cr, Rgba::hex(0xe0a45c));
          draw::circlePath(cr, x - 16 + k * 14, y - 13, 1.4);
          draw::circlePath(cr, x - 12 + k * 14, y - 11, 1.4);
          fill(cr, p::kCream);
        }
      }
    }
  }
  // A chalkboard of prices and a hanging sign.
  draw::roundedRectPath(cr, 330, 20, 120, 70, 6);
  fill(cr, p::kWoodDark);
  // Set in by 6 on every side, which leaves the wood as a frame.
  draw::roundedRectPath(cr, 336, 26, 108, 58, 4);
  fill(cr, Rgba::hex(0x2f4a3a));
  for (int i = 0; i < 3; ++i)
    fillRect(cr, 346, 36 + i * 16, 60 + (i % 2) * 24, 3, p::kWhite.withAlpha(0.7));
  // The counter with cakes and a bell.
  plankWall(cr, params.seed + 7, 0, 470, W, H - 470, Rgba::hex(0xb07a4a));
  // This strip runs from 466 to 476 and covers the seam at 470 between wall and counter.
  fillRect(cr, 0, 466, W, 10, Rgba::hex(0x7a4a2a));
  for (const auto& [x, c] : {std::pair{90.0, p::kPink}, {230.0, p::kCream}, {370.0, p::kTeal}}) {
    // Plate, cake, icing band and cherries are stacked in that order. The cake ends at 468, inside
    // the plate's ellipse, so it appears to stand on it.
    draw::ellipsePath(cr, x, 470, 50, 10);
    fill(cr, p::kWhite);
    draw::roundedRectPath(cr, x - 38, 420, 76, 48, 10);
    fill(cr, c);
    fillRect(cr, x - 38, 436, 76, 6, p::kWhite.withAlpha(0.8));
    for (int k = 0; k < 5; ++k) {
      draw::circlePath(cr, x - 28 + k * 14, 420, 5);
      fill(cr, p::kRed);
    }
  }
  draw::circlePath(cr, 440, 540, 16);
  fill(cr, p::kYellowDark);
  fillRect(cr, 436, 520, 8, 6, p::kInk);
}

void drawLanternRiver(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  // Night is fixed here, so params.time has no effect on this scene.
  const Sky sky = skyFor(TimeOfDay::Night);
  gradientSky(cr, params.seed, W, 0, 300, sky);
  stars(cr, rng, 0, 0, W, 220, 60, p::kMoon);
  moon(cr, 80, 60, 20, p::kMoon, sky.top);
  // Pagoda roofs and trees on the far bank.
  for (double x = 10; x < W; x += 90) {
    // Heights vary with x and not by chance: 100, 90, 80 and 70 for x = 10, 100, 190 and 280, then
    // the pattern repeats.
    const double h = 70 + std::fmod(x * 3.0, 40);
    fillRect(cr, x + 10, 300 - h, 50, h, Rgba::hex(0x3a2f5e));
    for (int tier = 0; tier < 2; ++tier) {
      // Two roofs, 30 apart, start at the top of the wall. Each overhangs it by 14 on both sides,
      // with its lit windows right under the eaves.
      const double ty = 300 - h + tier * 30;
      draw::polygonPath(cr, {{x - 4, ty + 10}, {x + 35, ty - 14}, {x + 74, ty + 10}});
      fill(cr, Rgba::hex(0x5a2f4e));
      fillRect(cr, x + 20, ty + 12, 8, 8, Rgba::hex(0xffc766));
      fillRect(cr, x + 42, ty + 12, 8, 8, Rgba::hex(0xffc766));
    }
  }
  // The river, filled with floating lanterns and their light.
  texturedWater(cr, params.seed, 0, 300, W, H - 300, Rgba::hex(0x24306a), true);
  const Rgba paper[] = {Rgba::hex(0xffb74d), Rgba::hex(0xff8a65), Rgba::hex(0xfff176),
                        Rgba::hex(0xf48fb1)};
  for (int i = 0; i < 34; ++i) {
    // t goes from near 0 at the far bank towards 1 at the lower edge and sets the size: halfway
    // down s is 5 + 0.5 * 16 = 13, with a glow of radius 31.2.
    const double y = rng.range(310, H - 10), t = (y - 300) / (H - 300);
    const double x = rng.range(0, W), s = 5 + t * 16;
    const Rgba c = paper[i % 4];
    draw::circlePath(cr, x, y, s * 2.4);
    draw::fillPattern(
        cr, draw::radialGradient(x, y, 0, s * 2.4, {{0, c.withAlpha(0.45)}, {1, c.withAlpha(0)}}));
    // Painted over its own glow, narrower at the top than at the water line. The float below is a
    // little wider than the paper.
    draw::polygonPath(
        cr, {{x - s, y}, {x + s, y}, {x + s * 0.7, y - s * 1.2}, {x - s * 0.7, y - s * 1.2}});
    fill(cr, c);
    fillRect(cr, x - s * 1.1, y, s * 2.2, s * 0.25, Rgba::hex(0x6e3a2a));
  }
  // Sky lanterns rising, and a little arched bridge.
  for (int i = 0; i < 10; ++i) {
    const double x = rng.range(20, W - 20), y = rng.range(40, 240), s = rng.range(4, 8);
    draw::roundedRectPath(cr, x - s, y - s * 1.4, s * 2, s * 2.4, s * 0.6);
    fill(cr, paper[i % 4]);
  }
  cairo_arc(cr, 360, 420, 110, kPi * 1.15, kPi * 1.85);
  draw::stroke(cr, p::kRed, 12);
  for (double x = 280; x <= 440; x += 20) {
    // Height of the arch at x by Pythagoras, so every post stands on the curve. In the middle dy
    // is 110 and the post spans 286 to 310; at x = 280 dy is about 75.5. The max keeps the root
    // valid if posts are ever placed beyond the radius.
    const double dy = std::sqrt(std::max(0.0, 110.0 * 110 - (x - 360) * (x - 360)));
    fillRect(cr, x - 2, 420 - dy - 24, 4, 24, p::kRedDark);
  }
}

}  // namespace assetgen::scenes
