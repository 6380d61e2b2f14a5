// Landscapes and towns. Skies and seas are often left flat on purpose: those cells are
// interchangeable and form the puzzle's tile groups.
#include <cmath>

#include "tools/assetgen/puzzles/scenes/SceneCommon.h"

namespace assetgen::scenes {

namespace {

using namespace common;
using draw::fill;
namespace p = palette;

// The upper bound is size - 1, the last valid index, so colors must not be empty: no index would
// be valid then. Each pick draws from the caller's generator and so affects what later draws
// return.
Rgba pick(Random& rng, const std::vector<Rgba>& colors) {
  return colors[size_t(rng.between(0, int(colors.size()) - 1))];
}

// The list is built on the first call and then shared, so callers get a reference that stays
// valid. Reordering or extending it changes which wall a given seed picks.
const std::vector<Rgba>& wallColors() {
  static const std::vector<Rgba> c = {p::kCream,  Rgba::hex(0xffd6a5), Rgba::hex(0xbde0fe),
                                      p::kYellow, Rgba::hex(0xffc8dd), Rgba::hex(0xcaffbf),
                                      p::kWhite};
  return c;
}

// Built once on first use, like the wall list, and passed to pick in the same way. Changing its
// length also remaps the roofs of existing seeds.
const std::vector<Rgba>& roofColors() {
  static const std::vector<Rgba> c = {p::kRoof, p::kBlueDark, p::kOrangeDark, p::kTealDark,
                                      p::kPurpleDark};
  return c;
}

// Dusk counts as day here and gets the pale blue pane. A scene that wants lit windows at dusk has
// to choose its own colour.
Rgba litWindow(TimeOfDay t) {
  return t == TimeOfDay::Night ? Rgba::hex(0xffd966) : Rgba::hex(0x9fd8ff);
}

// Sun by day, low sun at dusk, moon and stars at night.
void skyLights(cairo_t* cr, Random& rng, const Sky& sky, TimeOfDay t, double x, double y, double r,
               double starBottom) {
  // Night is the one branch that is handed rng, so scenery drawn afterwards from the same
  // generator can differ between the night and day versions of a seed.
  if (t == TimeOfDay::Night) {
    stars(cr, rng, 0, 0, W, starBottom, 45, p::kMoon);
    // The moon is smaller than the sun the caller sized: r = 34 gives 27.2.
    moon(cr, x, y, r * 0.8, p::kMoon, sky.bottom);
  } else if (t == TimeOfDay::Dusk) {
    // The dusk sun sits 40 lower and is a tenth larger than the caller asked for: y = 80 and r =
    // 34 become y = 120 and r = 37.4.
    sun(cr, x, y + 40, r * 1.1, Rgba::hex(0xffc36b));
  } else {
    sun(cr, x, y, r, p::kSun);
  }
}

}  // namespace

// Everything hangs on the horizon at 330: the sky ends there, the houses stand just above it and
// the water starts just below. The layers go from far to near, with the quay wall laid over the
// houses' feet and the pier over water and boats.
void drawHarbour(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  const double horizon = 330;
  texturedSky(cr, params.seed, W, horizon, sky.bottom);
  skyLights(cr, rng, sky, params.time, 390, 80, 34, 200);
  cloud(cr, 30, 150, 120, sky.cloud, sky.cloudShade);
  gulls(cr, params.time, 250, 120, 10, p::kInkSoft);
  hills(cr, rng, W, 250, 50, 3, sky.haze.mix(p::kGrassDark, 0.35), horizon);
  // Waterfront houses climbing the hill.
  double x = -10;
  while (x < W) {
    // The width is drawn before the height, and each step moves x on by at least 56, so the loop
    // ends once the row passes the right edge.
    double w = rng.range(52, 70), h = rng.range(80, 115);
    // Braced initialisers are evaluated from left to right, so the wall is picked before the roof
    // on any compiler. Plain function arguments would not guarantee that order.
    HouseStyle s{pick(rng, wallColors()), pick(rng, roofColors()), litWindow(params.time)};
    // Heights range from 80 to 115, and those above 100 get a second floor.
    s.floors = h > 100 ? 2 : 1;
    s.chimney = rng.chance(0.4);
    house(cr, x, horizon - 6, w, h, s);
    x += w + rng.range(4, 12);
  }
  // The wall spans y 322 to 336 and covers the line at 324 where the houses stand. Its dark foot
  // fills the last 4, and the water begins exactly at 336.
  fillRect(cr, 0, horizon - 8, W, 14, p::kRock);
  fillRect(cr, 0, horizon + 2, W, 4, p::kRockDark);
  // Harbour water: plain at the far side, rippled and busy near us.
  const Rgba sea = params.time == TimeOfDay::Night ? Rgba::hex(0x1d3f8a) : p::kSeaLight;
  // Starting 6 below the horizon but keeping the full height makes the water run 6 past H, so no
  // gap is left at the bottom.
  texturedWater(cr, params.seed, 0, horizon + 6, W, H - horizon, sea,
                params.time == TimeOfDay::Night);
  ripples(cr, rng, 0, 440, W, 150, 40, sea.lighter(0.3));
  sailboat(cr, 120, 470, 90, p::kRed, p::kWhite, p::kCream);
  sailboat(cr, 360, 545, 110, p::kBlueDark, p::kYellow, p::kWhite);
  // A pier with bollards on the right.
  fillRect(cr, 300, 380, 180, 16, p::kWood);
  // The piles begin at 396, the lower edge of the deck: 380 plus its thickness of 16.
  for (double px = 310; px < W; px += 40) fillRect(cr, px, 396, 8, 60, p::kWoodDark);
  for (double px = 320; px < W; px += 60) {
    // Each bollard reaches from 368 to 382, two into the deck, so no seam shows between them.
    draw::roundedRectPath(cr, px, 368, 12, 14, 4);
    fill(cr, p::kInk);
  }
}

// The cliff, tower and house are stacked over the sea, and the boulders come last at its foot. At
// night a glow and a beam are added after the lantern so that their light falls over it and the
// sky.
void drawLighthouse(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  const double horizon = 360;
  texturedSky(cr, params.seed, W, horizon, sky.bottom);
  skyLights(cr, rng, sky, params.time, 90, 90, 30, 300);
  cloud(cr, 300, 250, 110, sky.cloud, sky.cloudShade);
  const Rgba sea = params.time == TimeOfDay::Night ? Rgba::hex(0x1d3f8a) : p::kSea;
  texturedWater(cr, params.seed, 0, horizon, W, H - horizon, sea, params.time == TimeOfDay::Night);
  ripples(cr, rng, 0, 470, 260, 120, 26, sea.lighter(0.3));
  // Cliff on the right.
  std::vector<Point> cliff = {{230, H},   {250, 470},    {280, 420}, {300, 330},
                              {340, 300}, {W + 10, 290}, {W + 10, H}};
  draw::polygonPath(cr, cliff);
  fill(cr, p::kRock);
  // The turf reuses the cliff's upper corner points, so the two outlines meet without a gap. Move
  // those points in both polygons together.
  draw::polygonPath(cr,
                    {{300, 330}, {340, 300}, {W + 10, 290}, {W + 10, 310}, {345, 318}, {305, 345}});
  fill(cr, p::kGrass);
  draw::polygonPath(cr, {{250, 470}, {280, 420}, {300, 330}, {320, 420}, {300, H}, {240, H}});
  fill(cr, p::kRockDark);
  // The lighthouse, striped.
  const double lx = 400, base = 300, top = 120;
  cairo_new_path(cr);
  // The tower tapers from 60 wide at the base to 40 at the top.
  cairo_move_to(cr, lx - 30, base);
  cairo_line_to(cr, lx - 20, top);
  cairo_line_to(cr, lx + 20, top);
  cairo_line_to(cr, lx + 30, base);
  cairo_close_path(cr);
  fill(cr, p::kWhite);
  cairo_save(cr);
  // The same outline is traced again as a clip, so the stripes and shading can be plain rectangles
  // wider than the tower. Keep it identical to the white fill above.
  cairo_move_to(cr, lx - 30, base);
  cairo_line_to(cr, lx - 20, top);
  cairo_line_to(cr, lx + 20, top);
  cairo_line_to(cr, lx + 30, base);
  cairo_close_path(cr);
  cairo_clip(cr);
  // Red bands start at 145, 195, 245 and 295. The last would run to 320, but the clip cuts it off
  // at the base, 300.
  for (double y = top + 25; y < base; y += 50) fillRect(cr, lx - 40, y, 80, 25, p::kRed);
  fillRect(cr, lx + 8, top, 30, base - top, Rgba{0, 0, 0, 0.08});
  cairo_restore(cr);
  fillRect(cr, lx - 28, top - 8, 56, 10, p::kInk);
  // The parts stack without gaps: the lantern covers 78 to 112, the gallery below starts at 112,
  // and the roof's lower edge is at 78.
  draw::roundedRectPath(cr, lx - 16, top - 42, 32, 34, 6);
  fill(cr, params.time == TimeOfDay::Day ? p::kYellow.lighter(0.3) : p::kYellow);
  cairo_move_to(cr, lx - 22, top - 42);
  cairo_line_to(cr, lx, top - 64);
  cairo_line_to(cr, lx + 22, top - 42);
  cairo_close_path(cr);
  fill(cr, p::kRed);
  if (params.time == TimeOfDay::Night) {
    // The lamp's glow and its beam, bright at the lamp and fading out over the sea.
    draw::circlePath(cr, lx, top - 25, 46);
    // The glow is centred at y = 95, the middle of the lantern, and reaches full transparency at
    // the circle's edge.
    draw::fillPattern(
        cr, draw::radialGradient(lx, top - 25, 8, 46,
                                 {{0, p::kYellow.withAlpha(0.7)}, {1, p::kYellow.withAlpha(0)}}));
    cairo_move_to(cr, lx - 10, top - 25);
    cairo_line_to(cr, 150, top - 75);
    cairo_line_to(cr, 150, top + 15);
    cairo_close_path(cr);
    // Both gradient points have y = 0, so the fade depends on x alone: strongest at 390 by the
    // lamp and gone at 150, which hides the triangle's straight far side.
    draw::fillPattern(
        cr, draw::linearGradient(lx - 10, 0, 150, 0,
                                 {{0, p::kYellow.withAlpha(0.75)}, {1, p::kYellow.withAlpha(0)}}));
  }
  house(cr, 330, 305, 50, 50, HouseStyle{p::kCream, p::kBlueDark, litWindow(params.time)});
  // Boulders at the foot of the cliff, each with a lit top, a shaded flank, a wet dark band at
  // the waterline and foam breaking round it, so they read as rocks in the surf.
  struct Boulder {
    // x is the middle of the boulder, w its full width and h its height above the waterline.
    double x, w, h;
  };
  for (const Boulder& b : {Boulder{252, 58, 44}, Boulder{196, 44, 30}, Boulder{150, 30, 20}}) {
    // This base is the boulders' waterline and hides the tower's base of 300 inside the loop. For
    // the first boulder l and r are 252 - 29 = 223 and 252 + 29 = 281.
    const double base = 566, l = b.x - b.w / 2, r = b.x + b.w / 2;
    // The outline is needed twice, once to fill and once to clip, so it lives in a lambda. It
    // captures this boulder's values by reference and is meant for use within the same pass of the
    // loop.
    auto outline = [&](cairo_t* c) {
      cairo_new_path(c);
      cairo_move_to(c, l, base);
      cairo_curve_to(c, l - 2, base - b.h * 0.6, l + b.w * 0.2, base - b.h, b.x - b.w * 0.05,
                     base - b.h);
      cairo_curve_to(c, b.x + b.w * 0.25, base - b.h * 1.02, r - b.w * 0.05, base - b.h * 0.7, r,
                     base);
      cairo_close_path(c);
    };
    outline(cr);
    fill(cr, p::kRock);
    cairo_save(cr);
    // With the outline as clip, the flank, wet band and highlight may overshoot the rock without
    // spilling on to the sea.
    outline(cr);
    cairo_clip(cr);
    // Shaded right flank and the wet foot.
    cairo_new_path(cr);
    // The left side of this shape wavers near the boulder's middle and forms the border between
    // light and shade. Its other sides lie outside the rock and are trimmed.
    cairo_move_to(cr, b.x + b.w * 0.05, base - b.h * 1.1);
    cairo_curve_to(cr, b.x - b.w * 0.05, base - b.h * 0.5, b.x + b.w * 0.05, base - b.h * 0.2,
                   b.x - b.w * 0.1, base + 2);
    cairo_line_to(cr, r + 4, base + 2);
    cairo_line_to(cr, r + 4, base - b.h * 1.1);
    cairo_close_path(cr);
    fill(cr, p::kRockDark);
    // The band starts 0.22 of the height above the foot and runs past it. For h = 44 it covers
    // about 556.3 to 569.5, and the clip ends it at 566.
    fillRect(cr, l - 4, base - b.h * 0.22, b.w + 8, b.h * 0.3, p::kRockDark.darker(0.3));
    // A highlight along the lit top.
    draw::ellipsePath(cr, b.x - b.w * 0.18, base - b.h * 0.8, b.w * 0.18, b.h * 0.1);
    fill(cr, p::kRock.lighter(0.35));
    cairo_restore(cr);
    // Surf: short breaking arcs at either side of the foot.
    for (double side : {-1.0, 1.0}) {
      cairo_new_path(cr);
      // With y down, 3.3 to 4.5 is the upper left part of a circle and 4.9 to 6.1 roughly its
      // mirror image. The centres lie just outside the rock, at 0.55 of its width, so the arcs
      // have to follow the restore that lifts the clip.
      cairo_arc(cr, b.x + side * b.w * 0.55, base - 2, b.h * 0.25, side < 0 ? 3.3 : 4.9,
                side < 0 ? 4.5 : 6.1);
      draw::stroke(cr, p::kFoam.withAlpha(0.8), 2);
    }
  }
  ripples(cr, rng, 130, 578, 160, 18, 8, p::kFoam);
  gulls(cr, params.time, 200, 170, 10, p::kInk);
}

// The mountains and forest are lambdas because each is painted twice, upright on the shore and
// flipped in the lake. The water must go down between the two passes, or it would cover the
// reflection. Meadow, jetty and boat follow on top.
void drawMountainLake(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  const double shore = 330;
  gradientSky(cr, params.seed, W, 0, shore, sky);
  skyLights(cr, rng, sky, params.time, 370, 70, 28, 200);
  cloud(cr, 60, 110, 100, sky.cloud, sky.cloudShade);
  const Rgba rock = p::kRock.mix(sky.haze, 0.25), shade = p::kRockDark.mix(sky.haze, 0.2);
  // Mountains drawn once upright and once mirrored into the lake.
  auto range = [&](cairo_t* c) {
    // All three peaks stand on the shore line, which is what lets the flipped copy join them
    // there.
    mountain(c, 120, shore, 300, 220, rock, shade, p::kSnow);
    mountain(c, 330, shore, 340, 260, rock.lighter(0.1), shade, p::kSnow);
    mountain(c, 470, shore, 220, 150, rock, shade, p::kSnow);
  };
  range(cr);
  auto forest = [&](cairo_t* c) {
    for (double x = -10; x < W + 20; x += 22) {
      // Tree heights come from two sine waves and stay between 20 and 80. Random heights would
      // differ on the second call, and the reflection would no longer match the trees.
      double h = 50 + 20 * std::sin(x * 0.07) + 10 * std::sin(x * 0.23);
      pineTree(c, x, shore + 4, h, p::kForest, p::kForestDark);
    }
  };
  forest(cr);
  const Rgba lake = params.time == TimeOfDay::Night ? Rgba::hex(0x223b80) : Rgba::hex(0x4db6e8);
  texturedWater(cr, params.seed, 0, shore, W, 190, lake, params.time == TimeOfDay::Night);
  cairo_save(cr);
  // The clip keeps the reflection inside the lake, y 330 to 520, however tall the mirrored peaks
  // are.
  cairo_rectangle(cr, 0, shore, W, 190);
  cairo_clip(cr);
  // The reflection is first painted opaque on a separate layer and then blended once. Fading each
  // shape by itself would let overlapping trees and mountains show through one another.
  cairo_push_group(cr);
  // Together the shift and flip map y to 668 - y, so the tree feet at 334 land on themselves and
  // touch their reflection. Cairo applies the later call to the coordinates first, so swapping the
  // two would throw the image off the canvas.
  cairo_translate(cr, 0, 2 * shore + 8);
  cairo_scale(cr, 1, -1);
  range(cr);
  forest(cr);
  // Ending the group also undoes the shift and flip made inside it, so the paint below works in
  // normal coordinates.
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.35);
  cairo_restore(cr);
  ripples(cr, rng, 0, shore + 20, W, 140, 30, lake.lighter(0.35));
  // Meadow in front with flowers and a little wooden jetty.
  grassyHills(cr, rng, W, 510, 25, 2, p::kGrass, H);
  speckles(cr, rng, 0, 530, W, 70, 40, 4, {p::kPink, p::kYellow, p::kWhite, p::kPurple});
  fillRect(cr, 300, 470, 120, 12, p::kWood);
  for (double px = 305; px < 420; px += 28) fillRect(cr, px, 482, 6, 30, p::kWoodDark);
  sailboat(cr, 150, 420, 50, p::kOrange, p::kWhite, p::kCream);
}

// The snowfield is painted after the houses so that snow laps over their feet, and before the
// snowman, the near pine and the sledge tracks, which stand on it.
void drawSnowVillage(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  texturedSky(cr, params.seed, W, 320, sky.bottom);
  skyLights(cr, rng, sky, params.time, 100, 80, 30, 260);
  if (params.time == TimeOfDay::Day) cloud(cr, 290, 130, 120, sky.cloud, sky.cloudShade);
  mountain(cr, 380, 300, 300, 180, p::kIce.darker(0.1), p::kIce.darker(0.2), p::kSnow);
  hills(cr, rng, W, 290, 40, 3, p::kIce, H);
  for (double x = 0; x < W; x += 36)
    pineTree(cr, x, 305, 60, p::kForestDark, p::kForestDark.darker(0.2), true);
  // The village.
  const Rgba window = params.time == TimeOfDay::Day ? Rgba::hex(0x9fd8ff) : Rgba::hex(0xffd966);
  // The window colour is chosen in this scene instead of by litWindow, so the cottages are lit at
  // dusk as well as at night.
  house(cr, 40, 400, 90, 100, HouseStyle{p::kWood, p::kSnow, window, p::kWoodDark, true, 1});
  house(cr, 170, 380, 80, 120, HouseStyle{p::kRed, p::kSnow, window, p::kWoodDark, true, 2});
  house(cr, 290, 395, 95, 95, HouseStyle{Rgba::hex(0x6a8fd8), p::kSnow, window, p::kWoodDark});
  // The snowfield in front: deliberately plain white.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 395);
  // The upper edge waves around y = 395, close to where the three houses stand, and the fill runs
  // down to the bottom of the picture.
  cairo_curve_to(cr, 160, 380, 320, 410, W, 390);
  cairo_line_to(cr, W, H);
  cairo_line_to(cr, 0, H);
  cairo_close_path(cr);
  fill(cr, p::kSnow);
  snowman(cr, 410, 470, 90);
  pineTree(cr, 30, 520, 110, p::kForest, p::kForestDark, true);
  // Sledge tracks.
  cairo_move_to(cr, 200, 420);
  cairo_curve_to(cr, 220, 460, 140, 500, 160, 560);
  // A second move_to starts a separate line in the same path, so one stroke draws both runners, 14
  // apart.
  cairo_move_to(cr, 214, 420);
  cairo_curve_to(cr, 234, 460, 154, 500, 174, 560);
  draw::stroke(cr, p::kIce.darker(0.08), 3);
  if (params.time == TimeOfDay::Night) {
    // Snowflakes fall at night only. They are the last use of rng in the scene, so they do not
    // disturb anything drawn before them.
    for (int i = 0; i < 30; ++i) {
      draw::circlePath(cr, rng.range(0, W), rng.range(0, 330), rng.range(1.5, 3));
      fill(cr, p::kWhite.withAlpha(0.8));
    }
  }
}

// The fields are laid first, then the barn and silo, then the fence, animals and tree in front.
// The buildings are placed relative to bx and by, the barn's lower left corner, so those two
// values move them together.
void drawFarm(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  texturedSky(cr, params.seed, W, 300, sky.bottom);
  skyLights(cr, rng, sky, params.time, 80, 75, 32, 240);
  cloud(cr, 250, 110, 130, sky.cloud, sky.cloudShade);
  hills(cr, rng, W, 270, 40, 2, p::kGrassDark.mix(sky.haze, 0.3), H);
  // Striped fields over two hills.
  const Rgba fields[] = {Rgba::hex(0xf6d55c), p::kGrass, Rgba::hex(0xe3a857), p::kGrassDark};
  for (int i = 0; i < 4; ++i) {
    // Each field is filled down to the bottom and the next starts 35 lower, leaving a strip of the
    // one before. Painted in reverse order, the first field would bury the others.
    double y = 300 + i * 35;
    cairo_new_path(cr);
    cairo_move_to(cr, -10, y + 20);
    cairo_curve_to(cr, 120, y - 10, 300, y + 30, W + 10, y);
    cairo_line_to(cr, W + 10, H);
    cairo_line_to(cr, -10, H);
    cairo_close_path(cr);
    fill(cr, fields[i]);
    for (int k = 0; k < 10; ++k) {
      double fx = 20 + k * 48;
      // Ten short slanted strokes per field, 48 apart, suggest furrows in a darker shade of the
      // same colour.
      cairo_move_to(cr, fx, y + 30);
      cairo_line_to(cr, fx + 12, y + 20);
      draw::stroke(cr, fields[i].darker(0.12), 2);
    }
  }
  // Barn and silo.
  const double bx = 250, by = 410;
  fillRect(cr, bx + 140, by - 130, 44, 130, p::kGrey);
  // The cap's radius of 22 is half the silo's width of 44 and its centre lies on the top edge, so
  // the upper half forms a dome.
  draw::circlePath(cr, bx + 162, by - 130, 22);
  fill(cr, p::kGreyDark);
  for (double y = by - 110; y < by; y += 24) fillRect(cr, bx + 140, y, 44, 3, p::kGreyDark);
  cairo_new_path(cr);
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, bx, by - 80);
  cairo_line_to(cr, bx + 30, by - 120);
  cairo_line_to(cr, bx + 100, by - 120);
  cairo_line_to(cr, bx + 130, by - 80);
  cairo_line_to(cr, bx + 130, by);
  cairo_close_path(cr);
  fill(cr, p::kRed);
  // The white trim follows the barn's roof line a few units outside it, so it frames the red wall
  // and overhangs at both eaves.
  cairo_move_to(cr, bx - 6, by - 78);
  cairo_line_to(cr, bx + 30, by - 124);
  cairo_line_to(cr, bx + 100, by - 124);
  cairo_line_to(cr, bx + 136, by - 78);
  draw::stroke(cr, p::kWhite, 6);
  fillRect(cr, bx + 40, by - 60, 50, 60, p::kWhite);
  // The inner door is inset by 5 at the sides and top but ends level with the frame at the ground.
  fillRect(cr, bx + 45, by - 55, 40, 55, p::kRedDark);
  // The crossed braces run between the exact corners of the inner door, so they must change with
  // its size.
  cairo_move_to(cr, bx + 45, by - 55);
  cairo_line_to(cr, bx + 85, by);
  cairo_move_to(cr, bx + 85, by - 55);
  cairo_line_to(cr, bx + 45, by);
  draw::stroke(cr, p::kWhite, 4);
  draw::roundedRectPath(cr, bx + 52, by - 105, 26, 22, 4);
  fill(cr, p::kYellow);
  fence(cr, 0, 240, 470, 36, p::kWhite);
  sheep(cr, 80, 540, 80, true);
  sheep(cr, 170, 570, 70, false);
  cow(cr, 360, 560, 100, true);
  roundTree(cr, 40, 400, 110, p::kGrass, p::kGrassDark, p::kWood);
}

// This scene does not use skyLights: a sun appears at dusk and no sun, moon or stars at other
// times. Balloons shrink from 62 to 20 to suggest distance, and the hills are painted after them,
// so land covers any part that hangs too low.
void drawBalloons(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  texturedSky(cr, params.seed, W, H, sky.bottom);
  if (params.time == TimeOfDay::Dusk) sun(cr, 240, 430, 50, Rgba::hex(0xffc36b));
  cloud(cr, 20, 90, 110, sky.cloud, sky.cloudShade);
  cloud(cr, 330, 300, 100, sky.cloud, sky.cloudShade);
  balloon(cr, 330, 120, 62, p::kRed, p::kYellow);
  balloon(cr, 120, 250, 48, p::kBlue, p::kWhite);
  balloon(cr, 250, 330, 34, p::kGreen, p::kYellow);
  balloon(cr, 410, 360, 26, p::kPurple, p::kPink);
  balloon(cr, 60, 400, 20, p::kOrange, p::kWhite);
  hills(cr, rng, W, 470, 40, 3, p::kGrassDark.mix(sky.haze, 0.4), H);
  grassyHills(cr, rng, W, 520, 40, 2, p::kGrass, H);
  for (double x : {40.0, 90.0, 380.0, 440.0}) {
    // The sine of x gives each tree a small fixed offset without using rng: x = 40 stands near 552
    // and x = 380 near 546.
    roundTree(cr, x, 545 + 10 * std::sin(x), 60, p::kGrassDark, p::kForest, p::kWood);
  }
  house(cr, 200, 560, 60, 60, HouseStyle{p::kCream, p::kRoof, litWindow(params.time)});
}

// Sea, foam and sand overlap downwards, each covering the lower part of the one before. The palm,
// umbrella, towel and ball are placed on the finished sand.
void drawBeach(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  const double horizon = 250;
  texturedSky(cr, params.seed, W, horizon, sky.bottom);
  skyLights(cr, rng, sky, params.time, 360, 80, 34, 200);
  cloud(cr, 40, 120, 120, sky.cloud, sky.cloudShade);
  // Dusk is the one special case for the sea colour; day and night share the same shallow tone.
  const Rgba sea = params.time == TimeOfDay::Dusk ? Rgba::hex(0x3aa0d8) : p::kShallow;
  texturedWater(cr, params.seed, 0, horizon, W, 150, sea);
  // A darker strip over the first 40 below the horizon makes the far water look deeper.
  fillRect(cr, 0, horizon, W, 40, sea.darker(0.12));
  // Island on the horizon.
  draw::ellipsePath(cr, 110, horizon, 70, 14);
  fill(cr, p::kGrassDark);
  palmTree(cr, 100, horizon - 4, 40, 0.1, p::kGrassDark, p::kWood);
  // Surf line and sand.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 390);
  for (double x = 0; x <= W; x += 40) {
    // Each scallop starts where the last one ended and rises from 390 to 382.5 at its middle.
    // Because the loop includes x = W, the final one ends beyond the right edge and leaves no
    // notch there.
    cairo_curve_to(cr, x + 10, 380, x + 30, 380, x + 40, 390);
  }
  cairo_line_to(cr, W, H);
  cairo_line_to(cr, 0, H);
  cairo_close_path(cr);
  fill(cr, p::kFoam);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 400);
  // The sand's edge lies a little below the foam's, so a white band of surf stays visible between
  // sea and beach.
  cairo_curve_to(cr, 150, 390, 330, 410, W, 396);
  cairo_line_to(cr, W, H);
  cairo_line_to(cr, 0, H);
  cairo_close_path(cr);
  fill(cr, p::kSand);
  speckles(cr, rng, 0, 420, W, 180, 30, 2.5, {p::kSandDark});
  palmTree(cr, 420, 560, 260, -0.25, p::kGrass, p::kWood);
  // Umbrella, towel, ball, starfish and shells.
  cairo_move_to(cr, 180, 560);
  cairo_line_to(cr, 200, 440);
  draw::stroke(cr, p::kWoodDark, 5);
  cairo_new_path(cr);
  // With y down, angles from 1.05 pi to 1.95 pi pass over the top, and closing the path adds the
  // straight lower rim.
  cairo_arc(cr, 200, 450, 80, 3.14159 * 1.05, 3.14159 * 1.95);
  cairo_close_path(cr);
  fill(cr, p::kRed);
  for (int i = 0; i < 3; ++i) {
    // White panels start at 1.15, 1.45 and 1.75 pi. The 0.15 added for a1 is in radians, about 9
    // degrees, so all three fit inside the canopy's 1.95 pi.
    double a0 = 3.14159 * (1.05 + i * 0.3 + 0.1), a1 = a0 + 0.15;
    // Moving to the centre first makes the arc join it with a line, which turns each piece into a
    // wedge.
    cairo_move_to(cr, 200, 450);
    cairo_arc(cr, 200, 450, 80, a0, a1);
    cairo_close_path(cr);
    fill(cr, p::kWhite);
  }
  draw::roundedRectPath(cr, 60, 500, 110, 50, 6);
  fill(cr, p::kBlue);
  // The stripes start at 508, 522 and 536, and the last ends at 542, inside the towel.
  for (double y = 508; y < 550; y += 14) fillRect(cr, 60, y, 110, 6, p::kWhite);
  draw::circlePath(cr, 300, 540, 26);
  fill(cr, p::kWhite);
  cairo_move_to(cr, 300, 540);
  // Three coloured wedges of 1.3 radians start 2.1 apart, so white gaps of about 0.8 remain
  // between them. Keep the wedge shorter than the spacing.
  cairo_arc(cr, 300, 540, 26, 0, 1.3);
  cairo_close_path(cr);
  fill(cr, p::kRed);
  cairo_move_to(cr, 300, 540);
  cairo_arc(cr, 300, 540, 26, 2.1, 3.4);
  cairo_close_path(cr);
  fill(cr, p::kBlue);
  cairo_move_to(cr, 300, 540);
  cairo_arc(cr, 300, 540, 26, 4.2, 5.5);
  cairo_close_path(cr);
  fill(cr, p::kYellow);
  draw::starPath(cr, 100, 580, 16, 7, 5, 0.5);
  fill(cr, p::kOrange);
  draw::circlePath(cr, 360, 590, 7);
  fill(cr, p::kPink);
  gulls(cr, params.time, 250, 150, 9, p::kInk);
}

// The wall comes first and the towers after it, so the outer two hide its ends and the middle one
// its centre. The meadow and then the sand path are painted last around the castle's foot.
void drawCastle(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  gradientSky(cr, params.seed, W, 0, 380, sky);
  skyLights(cr, rng, sky, params.time, 80, 90, 30, 300);
  cloud(cr, 300, 90, 120, sky.cloud, sky.cloudShade);
  hills(cr, rng, W, 370, 60, 2, p::kGrassDark.mix(sky.haze, 0.3), H);
  // Castle on the hill.
  const Rgba stone = Rgba::hex(0xd8cfe6), stoneDark = Rgba::hex(0xa99cc0);
  const double base = 360, cx = 240;
  // Walls run from top down to the shared base, with the right 30 percent darkened. The roof
  // scales with the width: for w = 56 and top = 150 its tip is at 150 - 61.6 = 88.4 and the
  // flagpole ends at 62.4.
  auto tower = [&](double x, double w, double top, const Rgba& roof) {
    fillRect(cr, x, top, w, base - top, stone);
    fillRect(cr, x + w * 0.7, top, w * 0.3, base - top, stoneDark);
    cairo_move_to(cr, x - 6, top);
    cairo_line_to(cr, x + w / 2, top - w * 1.1);
    cairo_line_to(cr, x + w + 6, top);
    cairo_close_path(cr);
    fill(cr, roof);
    cairo_move_to(cr, x + w / 2, top - w * 1.1);
    cairo_line_to(cr, x + w / 2, top - w * 1.1 - 26);
    draw::stroke(cr, p::kInk, 2);
    // The pennant hangs from the pole's tip and is 12 high, so it must move with the 26 used for
    // the pole.
    cairo_move_to(cr, x + w / 2, top - w * 1.1 - 26);
    cairo_line_to(cr, x + w / 2 + 18, top - w * 1.1 - 20);
    cairo_line_to(cr, x + w / 2, top - w * 1.1 - 14);
    cairo_close_path(cr);
    fill(cr, p::kYellow);
    // The corner radius is half the slit's width, which rounds its ends fully, and the equal
    // margins of 0.35 centre it.
    draw::roundedRectPath(cr, x + w * 0.35, top + 20, w * 0.3, 22, w * 0.15);
    fill(cr, litWindow(params.time));
  };
  fillRect(cr, cx - 90, 250, 180, base - 250, stone);
  // Battlements 14 wide repeat every 24, leaving gaps of 10. They reach down to 252, two into the
  // wall, so no seam shows.
  for (double x = cx - 90; x < cx + 90; x += 24) fillRect(cr, x, 238, 14, 14, stone);
  tower(cx - 130, 50, 190, p::kBlueDark);
  tower(cx + 80, 50, 190, p::kBlueDark);
  tower(cx - 28, 56, 150, p::kRed);
  draw::roundedRectPath(cr, cx - 24, 300, 48, 64, 24);
  fill(cr, p::kWoodDark);
  for (double x : {cx - 70, cx + 45}) {
    draw::roundedRectPath(cr, x, 275, 22, 28, 11);
    fill(cr, litWindow(params.time));
  }
  // A winding path down the hill through the meadow.
  grassyHills(cr, rng, W, 420, 30, 2, p::kGrass, H);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 20, 362);
  // The outline goes down the left side and returns up the right. The path widens from 40 at the
  // gate to 80 at the bottom edge, which makes it seem to come nearer.
  cairo_curve_to(cr, cx - 60, 430, cx + 80, 480, cx - 10, H);
  cairo_line_to(cr, cx + 70, H);
  cairo_curve_to(cr, cx + 130, 480, cx - 10, 430, cx + 20, 362);
  cairo_close_path(cr);
  fill(cr, p::kSand);
  for (double x : {50.0, 110.0, 390.0, 440.0}) {
    // The two trees on the right stand 20 lower than those on the left.
    roundTree(cr, x, 500 + (x > 200 ? 20 : 0), 100, p::kGrass, p::kGrassDark, p::kWood);
  }
  speckles(cr, rng, 0, 540, W, 60, 30, 4, {p::kPink, p::kYellow, p::kWhite});
}

// The field is built twice with the same perspective: coloured strips that widen towards the
// viewer, then single tulips set along each strip's centre line. The numbers for both have to
// change together.
void drawTulipWindmill(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  texturedSky(cr, params.seed, W, 300, sky.bottom);
  skyLights(cr, rng, sky, params.time, 400, 70, 28, 240);
  cloud(cr, 40, 100, 110, sky.cloud, sky.cloudShade);
  fillRect(cr, 0, 280, W, 40, p::kGrassDark.mix(sky.haze, 0.4));
  // The ground starts at 318, two above the end of the distant strip at 320, so no sky shows
  // between them.
  texturedGround(cr, params.seed, 0, 318, W, H - 318, p::kGrass);
  // Windmill.
  const double mx = 150, my = 300;
  cairo_new_path(cr);
  cairo_move_to(cr, mx - 40, my);
  cairo_line_to(cr, mx - 26, my - 150);
  cairo_line_to(cr, mx + 26, my - 150);
  cairo_line_to(cr, mx + 40, my);
  cairo_close_path(cr);
  fill(cr, p::kCream);
  cairo_move_to(cr, mx - 34, my - 150);
  cairo_line_to(cr, mx, my - 190);
  cairo_line_to(cr, mx + 34, my - 150);
  cairo_close_path(cr);
  fill(cr, p::kRoof);
  draw::roundedRectPath(cr, mx - 12, my - 40, 24, 40, 12);
  fill(cr, p::kWoodDark);
  const double hubY = my - 150;
  for (int i = 0; i < 4; ++i) {
    // The four blades are a quarter turn apart, starting at 0.5 radians so that the cross looks
    // tilted.
    double a = 0.5 + i * 3.14159 / 2;
    cairo_save(cr);
    cairo_translate(cr, mx, hubY);
    cairo_rotate(cr, a);
    // Each blade is drawn along the turned y axis from the hub. The cloth sits on one side of the
    // spar and, as all four are rotations of one shape, it falls on the same side of each.
    cairo_rectangle(cr, -3, 0, 6, 120);
    fill(cr, p::kWoodDark);
    cairo_rectangle(cr, 3, 20, 26, 100);
    fill(cr, p::kWhite);
    for (double y = 30; y < 120; y += 18) fillRect(cr, 3, y, 26, 2, p::kGrey);
    cairo_restore(cr);
  }
  draw::circlePath(cr, mx, hubY, 8);
  fill(cr, p::kInk);
  // Tulip rows converging towards the horizon.
  const Rgba rows[] = {p::kRed, p::kYellow, p::kPink, p::kOrange, p::kPurple, p::kWhite};
  for (int i = 0; i < 6; ++i) {
    // At y = 320 a row is 40 wide and at the bottom 140, each sharing its edges with the next. Row
    // 0 runs from 150 to 190 at the top and from -160 to -20 at the bottom.
    double x0 = -160 + i * 140, x1 = x0 + 140, t0 = 150 + i * 40, t1 = t0 + 40;
    cairo_new_path(cr);
    cairo_move_to(cr, t0, 320);
    cairo_line_to(cr, t1, 320);
    cairo_line_to(cr, x1, H);
    cairo_line_to(cr, x0, H);
    cairo_close_path(cr);
    fill(cr, i % 2 ? p::kGrassDark : p::kGrass);
    cairo_new_path(cr);
    // The flower strip is inset by 6 at the far end and 24 at the near end, so a green margin
    // widens along with the row.
    cairo_move_to(cr, t0 + 6, 320);
    cairo_line_to(cr, t1 - 6, 320);
    cairo_line_to(cr, x1 - 24, H);
    cairo_line_to(cr, x0 + 24, H);
    cairo_close_path(cr);
    fill(cr, rows[i].darker(0.1));
  }
  // Near tulips drawn individually along each row.
  for (int i = 0; i < 6; ++i) {
    // t is the way from the horizon to the bottom edge. It takes the values 0.35, 0.47 and so on
    // to 0.95, six tulips per row, with nearer ones painted over farther ones.
    for (double t = 0.35; t <= 1.0; t += 0.12) {
      // This blends the row's centre at the horizon with its centre at the bottom. For row 0 these
      // are 170 and -90, the middles of the strip above.
      double cx = (150 + i * 40 + 20) * (1 - t) + (-160 + i * 140 + 70) * t;
      double y = 320 + (H - 320) * t;
      double s = 14 + 44 * t;
      // The sideways jitter is scaled by t like the size, so distant tulips stay closer to their
      // line.
      tulip(cr, cx + rng.range(-8, 8) * t, y, s, rows[i], p::kGreenDark);
    }
  }
}

// The valley and river lie behind the bridge, whose deck has its top at 330; the train is set on
// it afterwards. The pines are last and stand in front.
void drawTrainBridge(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  gradientSky(cr, params.seed, W, 0, 335, sky);
  skyLights(cr, rng, sky, params.time, 380, 70, 26, 200);
  mountain(cr, 100, 300, 300, 200, p::kRock.mix(sky.haze, 0.3), p::kRockDark.mix(sky.haze, 0.3),
           p::kSnow);
  mountain(cr, 360, 300, 360, 240, p::kRock.mix(sky.haze, 0.2), p::kRockDark.mix(sky.haze, 0.2),
           p::kSnow);
  hills(cr, rng, W, 320, 40, 3, p::kForest, H);
  // Valley sides and the river.
  draw::polygonPath(cr, {{0, 330}, {150, 360}, {190, H}, {0, H}});
  fill(cr, p::kGrassDark);
  // Both banks and the river share their edge points, so the three shapes meet without gaps.
  draw::polygonPath(cr, {{W, 330}, {330, 360}, {290, H}, {W, H}});
  fill(cr, p::kGrassDark);
  draw::polygonPath(cr, {{150, 360}, {330, 360}, {290, H}, {190, H}});
  fill(cr, p::kSeaLight);
  cairo_save(cr);
  draw::polygonPath(cr, {{150, 360}, {330, 360}, {290, H}, {190, H}});
  // The water texture is applied as a rectangle, so the river's outline serves as a clip to keep
  // it off the banks.
  cairo_clip(cr);
  texturedWater(cr, params.seed, 150, 356, 180, H - 356, p::kSeaLight);
  cairo_restore(cr);
  ripples(cr, rng, 190, 420, 100, 170, 14, p::kFoam);
  // Arch bridge.
  const Rgba stone = Rgba::hex(0xc9b8a6);
  fillRect(cr, 0, 330, W, 26, stone);
  for (int i = 0; i < 5; ++i) {
    double x = i * 100 - 10;
    cairo_new_path(cr);
    cairo_move_to(cr, x, 356);
    cairo_line_to(cr, x + 100, 356);
    cairo_line_to(cr, x + 100, 470);
    cairo_line_to(cr, x + 88, 470);
    // Going backwards from 0 to pi passes over the top and cuts the arch out of the block.
    // cairo_arc would take the lower half and bulge downwards instead.
    cairo_arc_negative(cr, x + 50, 470, 38, 0, 3.14159);
    // The arch spans x + 12 to x + 88, leaving 12 on either side. Adjoining blocks therefore form
    // piers 24 wide.
    cairo_line_to(cr, x, 470);
    cairo_close_path(cr);
    fill(cr, i % 2 ? stone : stone.darker(0.06));
  }
  // The train on top.
  const Rgba cars[] = {p::kRed, p::kBlue, p::kYellow, p::kGreen};
  for (int i = 0; i < 4; ++i) {
    // Cars are 80 long and 90 apart, leaving gaps of 10, and the first starts at 60, where the
    // engine's body ends.
    double x = 60 + i * 90;
    draw::roundedRectPath(cr, x, 280, 80, 46, 8);
    fill(cr, cars[i]);
    for (double wx = x + 10; wx < x + 70; wx += 22) {
      draw::roundedRectPath(cr, wx, 290, 14, 14, 3);
      fill(cr, litWindow(params.time));
    }
    draw::circlePath(cr, x + 18, 328, 8);
    draw::circlePath(cr, x + 62, 328, 8);
    fill(cr, p::kInk);
  }
  draw::roundedRectPath(cr, 20, 270, 40, 56, 8);
  fill(cr, p::kInk);
  fillRect(cr, 28, 248, 14, 24, p::kInk);
  for (int i = 0; i < 4; ++i) {
    // Smoke puffs drift left and up from the chimney, growing from 9 to 18 while their alpha falls
    // from 0.9 to 0.45.
    draw::circlePath(cr, 36 - i * 18, 236 - i * 14, 9 + i * 3);
    fill(cr, p::kWhite.withAlpha(0.9 - i * 0.15));
  }
  for (double x : {40.0, 90.0, 400.0, 450.0}) {
    pineTree(cr, x, 560 + std::fmod(x, 30), 90, p::kForest, p::kForestDark);
  }
}

// Three dunes are laid from far to near, then the oasis, cacti and camel are placed on the
// finished sand. By day the sky has its own pale blue instead of the shared colour.
void drawDesert(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  texturedSky(cr, params.seed, W, 345,
              params.time == TimeOfDay::Day ? Rgba::hex(0xa8e1ff) : sky.bottom);
  skyLights(cr, rng, sky, params.time, 120, 100, 40, 260);
  const Rgba dunes[] = {Rgba::hex(0xf6cf8a), Rgba::hex(0xf2b866), Rgba::hex(0xe9a24f)};
  for (int i = 0; i < 3; ++i) {
    // Each dune is filled to the bottom, 80 lower than the last. Its ripples have to be drawn in
    // the same pass, so that the next dune covers the ones that reach too far down.
    hills(cr, rng, W, 330 + i * 80, 60, 2, dunes[i], H);
    // Wind ripples on each dune, the nearer the larger.
    ripples(cr, rng, 0, 350 + i * 80, W, 70, 26 + i * 8, dunes[i].darker(0.14));
    ripples(cr, rng, 0, 350 + i * 80, W, 70, 14, dunes[i].lighter(0.25));
  }
  // Oasis.
  draw::ellipsePath(cr, 340, 400, 80, 16);
  fill(cr, p::kShallow);
  palmTree(cr, 300, 400, 110, -0.15, p::kGrass, p::kWood);
  palmTree(cr, 380, 400, 90, 0.2, p::kGrassDark, p::kWood);
  // Cacti.
  auto cactus = [&](double x, double base, double h) {
    const Rgba c = p::kGreenDark;
    // Every measure is a fraction of h, with base at the foot, so cacti of any height keep their
    // shape: h = 120 gives a trunk 24 wide.
    draw::roundedRectPath(cr, x - h * 0.1, base - h, h * 0.2, h, h * 0.1);
    fill(cr, c);
    draw::roundedRectPath(cr, x - h * 0.36, base - h * 0.7, h * 0.15, h * 0.35, h * 0.075);
    // The connecting pieces end 0.06 h from the centre, inside the trunk's half width of 0.1 h, so
    // the arms join it without a gap.
    draw::roundedRectPath(cr, x - h * 0.36, base - h * 0.42, h * 0.3, h * 0.12, h * 0.06);
    draw::roundedRectPath(cr, x + h * 0.21, base - h * 0.8, h * 0.15, h * 0.4, h * 0.075);
    draw::roundedRectPath(cr, x + h * 0.06, base - h * 0.5, h * 0.3, h * 0.12, h * 0.06);
    fill(cr, c);
    cairo_rectangle(cr, x - h * 0.02, base - h * 0.95, h * 0.04, h * 0.9);
    fill(cr, c.lighter(0.2));
    draw::circlePath(cr, x, base - h, h * 0.06);
    fill(cr, p::kPink);
  };
  cactus(80, 520, 120);
  cactus(430, 560, 90);
  camel(cr, 220, 560, 150, true);
  speckles(cr, rng, 0, 500, W, 100, 25, 3, {dunes[2].darker(0.1)});
}

// The sky is fixed to night whatever params.time says. The tent is painted before the fire's glow,
// which lets the light touch its near corner, and the logs and flames follow over the glow.
void drawCamping(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(TimeOfDay::Night);
  gradientSky(cr, params.seed, W, 0, 360, sky);
  stars(cr, rng, 0, 0, W, 300, 70, p::kMoon);
  moon(cr, 380, 90, 30, p::kMoon, sky.top.mix(sky.bottom, 0.25));
  hills(cr, rng, W, 320, 50, 3, Rgba::hex(0x2d3a6e), H);
  for (double x = -10; x < W + 20; x += 26) {
    pineTree(cr, x, 360, 70 + 30 * std::sin(x * 0.05), Rgba::hex(0x1f4f4a), Rgba::hex(0x173b38));
  }
  // A lake reflecting the moon.
  fillRect(cr, 0, 360, W, 70, Rgba::hex(0x26407e));
  for (int i = 0; i < 6; ++i) {
    // Each bar is 8 wider than the last but starts 4 further left, so all are centred on x = 380,
    // directly beneath the moon.
    fillRect(cr, 360 - i * 4, 370 + i * 9, 40 + i * 8, 3, p::kMoon.withAlpha(0.5));
  }
  texturedGround(cr, params.seed, 0, 430, W, H - 430, Rgba::hex(0x3b7a57));
  grassTufts(cr, rng, 0, 450, W, 150, 30, Rgba::hex(0x2e6347));
  // Tent.
  const double tx = 140, ty = 520;
  cairo_new_path(cr);
  cairo_move_to(cr, tx - 100, ty);
  cairo_line_to(cr, tx, ty - 130);
  cairo_line_to(cr, tx + 100, ty);
  cairo_close_path(cr);
  fill(cr, p::kOrange);
  // The darker right side shares the tent's tip and right corner, so it stays within the orange
  // triangle.
  cairo_move_to(cr, tx, ty - 130);
  cairo_line_to(cr, tx + 100, ty);
  cairo_line_to(cr, tx + 30, ty);
  cairo_close_path(cr);
  fill(cr, p::kOrangeDark);
  cairo_move_to(cr, tx - 30, ty);
  cairo_line_to(cr, tx, ty - 80);
  cairo_line_to(cr, tx + 25, ty);
  cairo_close_path(cr);
  fill(cr, Rgba::hex(0xffe08a));
  // Campfire with glow, logs and a kettle.
  const double fx = 330, fy = 540;
  draw::circlePath(cr, fx, fy - 30, 110);
  draw::fillPattern(
      cr, draw::radialGradient(fx, fy - 30, 10, 110,
                               {{0, p::kYellow.withAlpha(0.5)}, {1, p::kYellow.withAlpha(0)}}));
  for (double a : {-0.3, 0.3}) {
    cairo_save(cr);
    cairo_translate(cr, fx, fy);
    // The two logs turn by opposite angles about the fire's centre and form a low cross. The
    // flames are painted next and hide the crossing.
    cairo_rotate(cr, a);
    draw::roundedRectPath(cr, -40, -8, 80, 16, 8);
    fill(cr, p::kWoodDark);
    cairo_restore(cr);
  }
  cairo_move_to(cr, fx - 28, fy - 6);
  cairo_curve_to(cr, fx - 30, fy - 50, fx - 5, fy - 60, fx, fy - 90);
  cairo_curve_to(cr, fx + 10, fy - 60, fx + 32, fy - 45, fx + 28, fy - 6);
  cairo_close_path(cr);
  fill(cr, p::kOrange);
  // The smaller yellow flame keeps inside the orange one and starts from the same level.
  cairo_move_to(cr, fx - 14, fy - 6);
  cairo_curve_to(cr, fx - 14, fy - 35, fx, fy - 40, fx + 2, fy - 58);
  cairo_curve_to(cr, fx + 8, fy - 35, fx + 16, fy - 28, fx + 14, fy - 6);
  cairo_close_path(cr);
  fill(cr, p::kYellow);
  for (double sx : {fx - 60, fx + 60}) {
    draw::roundedRectPath(cr, sx - 25, fy + 20, 50, 18, 9);
    fill(cr, p::kWood);
  }
}

// The lawn is painted over the lower ends of the tree and house, and the fence, beds and
// butterflies follow in front of them.
void drawGarden(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  texturedSky(cr, params.seed, W, 300, sky.bottom);
  skyLights(cr, rng, sky, params.time, 390, 70, 30, 200);
  cloud(cr, 60, 110, 120, sky.cloud, sky.cloudShade);
  roundTree(cr, 70, 300, 200, p::kGrass, p::kGrassDark, p::kWood);
  house(cr, 260, 300, 150, 150,
        HouseStyle{Rgba::hex(0xffd6a5), p::kRoof, litWindow(params.time), p::kBlueDark, true, 2});
  texturedGround(cr, params.seed, 0, 290, W, H - 290, p::kGrass);
  fence(cr, -10, W + 10, 330, 50, p::kWhite);
  // Flower beds.
  const Rgba beds[] = {p::kPink, p::kYellow, p::kRed, p::kPurple, p::kOrange, p::kWhite};
  for (int row = 0; row < 4; ++row) {
    // Beds are 40 high and 58 apart, which leaves 18 of lawn between rows.
    double y = 370 + row * 58;
    draw::roundedRectPath(cr, 20, y, W - 40, 40, 20);
    fill(cr, p::kWood.mix(p::kWoodDark, 0.3));
    for (double x = 40; x < W - 30; x += 34) {
      // The colour index counts flowers along the row and is shifted by the row number. Row 0
      // starts at x = 40 with int(40 / 34) = 1, yellow, and row 1 starts one further on, with red.
      flower(cr, x + rng.range(-4, 4), y + 14 + rng.range(-3, 3), 12,
             beds[size_t(row + int(x / 34)) % 6], p::kYellow);
    }
  }
  butterfly(cr, 180, 230, 34, p::kBlue);
  butterfly(cr, 420, 340, 26, p::kOrange);
  // A watering can on the lawn.
  draw::roundedRectPath(cr, 380, 250, 60, 46, 10);
  fill(cr, p::kTeal);
  cairo_move_to(cr, 380, 265);
  cairo_line_to(cr, 350, 240);
  draw::stroke(cr, p::kTeal, 8);
  cairo_new_path(cr);
  // The arc runs from pi on to a full turn, which is the upper half, and so forms the handle.
  // Clearing the path first prevents a line from an earlier point to its start.
  cairo_arc(cr, 410, 250, 18, 3.14159, 0);
  draw::stroke(cr, p::kTealDark, 5);
}

// The trees are painted before the forest floor, which starts at 350 and covers their feet at 360.
// The path, fallen leaves, mushrooms, fox and bush then go on top of it.
void drawFoxForest(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  gradientSky(cr, params.seed, W, 0, 320, sky);
  skyLights(cr, rng, sky, params.time, 240, 90, 34, 200);
  hills(cr, rng, W, 300, 40, 3, Rgba::hex(0xd98c5f).mix(sky.haze, 0.4), H);
  const Rgba autumn[] = {Rgba::hex(0xf4a259), Rgba::hex(0xe76f51), Rgba::hex(0xf6bd60),
                         Rgba::hex(0xbc4b51)};
  for (int i = 0; i < 7; ++i) {
    double x = 20 + i * 75 + rng.range(-10, 10);
    // Colours repeat after four trees, so the fifth has the first one's shade again. The position
    // and size, by contrast, are jittered from rng.
    Rgba leaf = autumn[size_t(i) % 4];
    roundTree(cr, x, 360, 170 + rng.range(-20, 20), leaf, leaf.darker(0.15), p::kWoodDark);
  }
  texturedGround(cr, params.seed, 0, 350, W, H - 350, Rgba::hex(0x9bbf5a));
  // Path through the forest floor.
  cairo_new_path(cr);
  cairo_move_to(cr, 200, 350);
  // The path swings from side to side and widens from 60 at the trees to 140 at the bottom edge.
  cairo_curve_to(cr, 170, 420, 330, 480, 240, H);
  cairo_line_to(cr, 380, H);
  cairo_curve_to(cr, 430, 480, 250, 420, 260, 350);
  cairo_close_path(cr);
  fill(cr, Rgba::hex(0xd9b48f));
  // The leaves are scattered after the path so that they lie on it too, and they reuse the trees'
  // four colours.
  speckles(cr, rng, 0, 360, W, 240, 70, 5,
           {autumn[0], autumn[1], autumn[2], autumn[3], Rgba::hex(0x7a9a3f)});
  mushroom(cr, 80, 520, 40, p::kRed);
  mushroom(cr, 110, 530, 26, p::kRed);
  fox(cr, 360, 470, 150, true);
  bush(cr, 420, 580, 90, Rgba::hex(0x6f9a3f));
}

}  // namespace assetgen::scenes
