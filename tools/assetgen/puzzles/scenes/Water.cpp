// Seas, ice and ponds.
#include <cmath>

#include "tools/assetgen/puzzles/scenes/SceneCommon.h"

namespace assetgen::scenes {

namespace {
using namespace common;
using draw::fill;
namespace p = palette;
}  // namespace

// Everything is painted back to front, so statement order is depth order. The scene does not read
// params.time; its variation comes from the seed, which feeds the hills first and the bubbles
// last.
void drawReef(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  cairo_rectangle(cr, 0, 0, W, H);
  draw::fillVertical(cr, 0, H, Rgba::hex(0x5fd0f0), Rgba::hex(0x1f6fc2));
  // Light shafts from the surface.
  for (int i = 0; i < 4; ++i) {
    // Shafts start at x = 40, 160, 280 and 400. Each is 50 wide at the surface and 80 wide at its
    // foot, leaning right.
    double x = 40 + i * 120;
    draw::polygonPath(cr, {{x, 0}, {x + 50, 0}, {x + 120, H * 0.7}, {x + 40, H * 0.7}});
    // The gradient ends at the same H * 0.7 as the polygon, so the shaft has faded to nothing
    // where it stops. Changing one depth without the other would show a hard lower edge.
    draw::fillPattern(cr, draw::linearGradient(0, 0, 0, H * 0.7,
                                               {{0, Rgba{1, 1, 1, 0.18}}, {1, Rgba{1, 1, 1, 0}}}));
  }
  // Sandy floor and rocks.
  hills(cr, rng, W, 520, 30, 3, p::kSand, H);
  for (double x : {60.0, 380.0}) {
    draw::ellipsePath(cr, x, 530, 70, 40);
    fill(cr, p::kRockDark);
  }
  // Corals and seaweed.
  auto branchCoral = [&](double x, double base, double h, const Rgba& c) {
    // Trunk and arms are separate subpaths of one path, stroked once at a width of 0.12 h. With h
    // = 110 the line is 13.2 wide and the left arm leaves the trunk 44 above the base.
    cairo_move_to(cr, x, base);
    cairo_line_to(cr, x, base - h);
    cairo_move_to(cr, x, base - h * 0.4);
    cairo_curve_to(cr, x - h * 0.3, base - h * 0.5, x - h * 0.35, base - h * 0.7, x - h * 0.35,
                   base - h * 0.85);
    cairo_move_to(cr, x, base - h * 0.55);
    cairo_curve_to(cr, x + h * 0.3, base - h * 0.6, x + h * 0.35, base - h * 0.8, x + h * 0.3,
                   base - h * 0.95);
    draw::stroke(cr, c, h * 0.12);
  };
  branchCoral(60, 520, 110, p::kPink);
  branchCoral(400, 530, 90, p::kOrange);
  for (double x : {150.0, 170.0, 330.0, 450.0}) {
    cairo_move_to(cr, x, H);
    // Odd steps swing 12 to the right and even ones 12 to the left, climbing 36 at a time, so a
    // strand ends 180 above the bottom edge.
    for (int k = 1; k <= 5; ++k) {
      cairo_line_to(cr, x + (k % 2 ? 12 : -12), H - k * 36);
    }
    draw::stroke(cr, p::kGreen, 9);
  }
  // Centres are 26 apart with a radius of 20, so neighbours overlap into one clump; odd ones sit
  // 12 higher. Each highlight repeats the same lift to stay on its own ball.
  for (int i = 0; i < 5; ++i) {
    double x = 220 + i * 26;
    draw::circlePath(cr, x, 540 - (i % 2) * 12, 20);
    fill(cr, p::kPurple);
    draw::circlePath(cr, x - 6, 534 - (i % 2) * 12, 6);
    fill(cr, p::kPurple.lighter(0.3));
  }
  // Fish school and a turtle.
  fish(cr, 120, 160, 70, p::kYellow, p::kOrange, false);
  fish(cr, 340, 260, 90, p::kOrange, p::kWhite, true);
  fish(cr, 180, 360, 50, p::kPink, p::kPurple, false);
  // i % 3 picks the column and i / 3, an integer division, the row, while odd fish drop 8 more.
  // For i = 4 that is column 1, row 1: x = 334, y = 426.
  for (int i = 0; i < 6; ++i) {
    fish(cr, 300 + (i % 3) * 34, 400 + (i / 3) * 26 + (i % 2) * 8, 26, p::kBlue.lighter(0.4),
         p::kBlue, true);
  }
  turtle(cr, 380, 120, 120, true);
  for (int i = 0; i < 14; ++i) {
    // The random draws run x, y, then radius for each bubble. Adding or reordering a draw moves
    // the bubbles after it for the same seed.
    double bx = rng.range(40, 460), by = rng.range(30, 480);
    draw::circlePath(cr, bx, by, rng.range(3, 8));
    draw::stroke(cr, Rgba{1, 1, 1, 0.7}, 2);
  }
}

void drawWhale(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  // Sky, island and water all hang on this value, so the scene's horizon can be moved here, but
  // the whale, foam and near waves have fixed heights of their own.
  const double horizon = 290;
  texturedSky(cr, params.seed, W, horizon, sky.bottom);
  if (params.time == TimeOfDay::Night) {
    stars(cr, rng, 0, 0, W, 240, 40, p::kMoon);
    moon(cr, 100, 90, 28, p::kMoon, sky.bottom);
  } else {
    sun(cr, 100, 90, 34, params.time == TimeOfDay::Dusk ? Rgba::hex(0xffc36b) : p::kSun);
  }
  cloud(cr, 300, 120, 110, sky.cloud, sky.cloudShade);
  // A tiny island with a palm on the horizon.
  draw::ellipsePath(cr, 400, horizon, 50, 12);
  fill(cr, p::kSand);
  palmTree(cr, 405, horizon - 6, 50, -0.1, p::kGrassDark, p::kWood);
  const Rgba sea = params.time == TimeOfDay::Night ? Rgba::hex(0x1d3f8a) : p::kSea;
  // The water follows the island so that it covers the half of the sand ellipse lying below the
  // horizon.
  texturedWater(cr, params.seed, 0, horizon, W, H - horizon, sea, params.time == TimeOfDay::Night);
  whale(cr, 230, 420, 220, true);
  // Foam around the whale and the rolling sea near us.
  ripples(cr, rng, 80, 425, 330, 30, 12, p::kFoam);
  // Swells start at y = 490, 530 and 570 and are filled down to the bottom edge. They must run
  // from far to near, because each covers the lower part of the one before; the shade deepens from
  // 0.08 to 0.24.
  for (int row = 0; row < 3; ++row) {
    double y = 490 + row * 40;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, y);
    // Each crest ends where the next begins, 60 further on. The last one reaches or passes the
    // right edge, so the closing lines along the bottom leave no gap.
    for (double x = 0; x < W; x += 60)
      cairo_curve_to(cr, x + 15, y - 14, x + 45, y - 14, x + 60, y);
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    fill(cr, sea.darker(0.08 * (row + 1)));
  }
  sailboat(cr, 60, 300, 44, p::kRed, p::kWhite, p::kCream);
  gulls(cr, params.time, 260, 200, 10, p::kInk);
}

void drawSailboats(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  const double horizon = 300;
  texturedSky(cr, params.seed, W, horizon, sky.bottom);
  if (params.time == TimeOfDay::Dusk) {
    // The centre is 10 above the horizon, so the sea filled in later hides the sun's lower part
    // and it appears to be setting.
    sun(cr, 240, horizon - 10, 60, Rgba::hex(0xffc36b));
  } else {
    sun(cr, 400, 80, 30, p::kSun);
  }
  cloud(cr, 40, 130, 110, sky.cloud, sky.cloudShade);
  // Coast far away with a little town.
  hills(cr, rng, W, horizon - 4, 30, 2, p::kGrassDark.mix(sky.haze, 0.5), horizon + 1);
  // Seven houses, from x = 280 to 412. The roofs overhang the 16-wide walls by 2 on both sides,
  // leaving a gap of 2 between neighbours at the step of 22.
  for (double x = 280; x < 420; x += 22) {
    fillRect(cr, x, horizon - 22, 16, 18, x < 340 ? p::kCream : p::kWhite);
    cairo_move_to(cr, x - 2, horizon - 22);
    cairo_line_to(cr, x + 8, horizon - 30);
    cairo_line_to(cr, x + 18, horizon - 22);
    fill(cr, p::kRoof);
  }
  const Rgba sea = params.time == TimeOfDay::Dusk ? Rgba::hex(0x4a8fd6) : p::kSeaLight;
  fillRect(cr, 0, horizon, W, H - horizon, sea);
  if (params.time == TimeOfDay::Dusk) {
    // Each bar starts 6 further left and is 12 wider, which keeps its middle at 240, under the
    // sun: the last one runs from 158 to 322. Move the sun and these numbers must follow.
    for (int i = 0; i < 8; ++i) {
      fillRect(cr, 200 - i * 6, horizon + 8 + i * 14, 80 + i * 12, 4, Rgba::hex(0xffc36b, 0.6));
    }
  }
  // The regatta, far boats small.
  const struct {
    // Rows run from far to near, with y and size growing together. The loop paints in this order,
    // so a nearer boat overlaps one behind it.
    double x, y, s;
    Rgba hull, sail, sail2;
  } boats[] = {
      {90, 340, 50, p::kWhite, p::kRed, p::kWhite},
      {370, 360, 60, p::kBlueDark, p::kYellow, p::kWhite},
      {220, 420, 90, p::kRed, p::kWhite, p::kBlue},
      {90, 520, 130, p::kTealDark, p::kOrange, p::kYellow},
      {390, 560, 150, p::kWhite, p::kPurple, p::kPink},
  };
  for (const auto& b : boats) {
    sailboat(cr, b.x, b.y, b.s, b.hull, b.sail, b.sail2);
    // The foam strip is 1.2 times the boat's size and centred on it. The red boat, size 90 at x =
    // 220, gets foam from 166 to 274.
    ripples(cr, rng, b.x - b.s * 0.6, b.y + 4, b.s * 1.2, 10, 3, p::kFoam);
  }
  // Buoys marking the course.
  for (double bx : {160.0, 300.0, 260.0}) {
    // The exact comparison with 260.0 works because bx is copied from that same literal in the
    // list. Changing the literal in one place would send the near buoy up to 380.
    double by = bx == 260.0 ? 500 : 380;
    draw::ellipsePath(cr, bx, by, 10, 12);
    fill(cr, p::kOrange);
    fillRect(cr, bx - 10, by - 2, 20, 4, p::kWhite);
  }
}

void drawPenguins(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  const double horizon = 300;
  texturedSky(cr, params.seed, W, horizon,
              params.time == TimeOfDay::Day ? Rgba::hex(0xc7ecff) : sky.bottom);
  if (params.time == TimeOfDay::Night) {
    // Aurora ribbons.
    for (int i = 0; i < 3; ++i) {
      // The ribbons start and end 20 beyond the canvas so that their cut ends stay out of sight.
      // The second control point moves down by 20 rather than 30, so the ribbons are not plain
      // copies of one another.
      cairo_move_to(cr, -20, 120 + i * 30);
      cairo_curve_to(cr, 120, 40 + i * 30, 300, 200 + i * 20, W + 20, 80 + i * 30);
      draw::stroke(cr, (i % 2 ? p::kTeal : p::kGreen).withAlpha(0.45), 24);
    }
    stars(cr, rng, 0, 0, W, 260, 40, p::kMoon);
  } else {
    sun(cr, 380, 80, 30, p::kSun);
  }
  const Rgba sea = params.time == TimeOfDay::Night ? Rgba::hex(0x1d3f8a) : p::kSea;
  fillRect(cr, 0, horizon, W, H - horizon, sea);
  // An iceberg on the horizon: a sunlit white face, a blue shaded face with a crisp ridge
  // between them, an outline against the pale sky, and its bulk showing under the water.
  const Rgba lit = p::kSnow, shaded = Rgba::hex(0x86b8e0), edge = Rgba::hex(0x5d8fc0);
  // The submerged bulk goes in before the berg, whose base then covers its top. The partial alpha
  // lets the sea show through.
  draw::ellipsePath(cr, 100, horizon + 14, 92, 16);
  fill(cr, sea.lighter(0.28).withAlpha(0.7));
  // This outline is used twice, for the lit fill and for the final edge. The shaded face repeats
  // its points from {104, 186} to {184, horizon}, so a change to the right-hand side must be made
  // in both lists.
  const std::vector<Point> berg = {{14, horizon}, {38, 262},  {62, 236},  {84, 196},     {104, 186},
                                   {126, 214},    {146, 230}, {160, 262}, {184, horizon}};
  draw::polygonPath(cr, berg);
  fill(cr, lit);
  draw::polygonPath(cr, {{104, 186},
                         {126, 214},
                         {146, 230},
                         {160, 262},
                         {184, horizon},
                         {112, horizon},
                         {118, 250},
                         {98, 222}});
  fill(cr, shaded);
  draw::polygonPath(cr, {{62, 236}, {74, 250}, {66, 270}, {80, horizon}, {60, horizon}, {50, 262}});
  fill(cr, shaded.mix(lit, 0.45));
  // The edge is stroked after the faces are filled; otherwise their fills would cover the inner
  // half of the line.
  draw::polygonPath(cr, berg);
  draw::stroke(cr, edge, 2);
  fillRect(cr, 10, horizon - 3, 178, 4, edge.withAlpha(0.55));
  ripples(cr, rng, 0, horizon + 10, W, 80, 16, sea.lighter(0.3));
  // The ice floe: a large plain white area.
  cairo_new_path(cr);
  cairo_move_to(cr, -10, 400);
  cairo_curve_to(cr, 120, 380, 300, 390, W + 10, 370);
  cairo_line_to(cr, W + 10, H);
  cairo_line_to(cr, -10, H);
  cairo_close_path(cr);
  fill(cr, p::kIce.darker(0.15));
  cairo_new_path(cr);
  cairo_move_to(cr, -10, 392);
  cairo_curve_to(cr, 120, 372, 300, 382, W + 10, 362);
  cairo_line_to(cr, W + 10, H);
  cairo_line_to(cr, -10, H);
  cairo_close_path(cr);
  fill(cr, p::kSnow);
  penguin(cr, 120, 470, 130, false);
  penguin(cr, 200, 450, 100, true);
  penguin(cr, 160, 500, 60, true);
  penguin(cr, 380, 420, 70, true);
  // A fishing hole.
  draw::ellipsePath(cr, 330, 530, 50, 16);
  // Derived from the scene's sea colour, so the hole darkens at night together with the open
  // water.
  fill(cr, sea.darker(0.1));
  fish(cr, 330, 520, 30, p::kOrange, p::kYellow, true);
}

void drawDuckPond(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  // The sky reaches 265 although the ground starts at 260. The overlap leaves no unpainted line
  // between them.
  texturedSky(cr, params.seed, W, 265, sky.bottom);
  sun(cr, 90, 80, 30, params.time == TimeOfDay::Dusk ? Rgba::hex(0xffc36b) : p::kSun);
  cloud(cr, 280, 110, 120, sky.cloud, sky.cloudShade);
  // The trees stand at 270 and are drawn before the ground, which starts at 260 and so covers
  // their feet.
  for (int i = 0; i < 6; ++i) {
    double x = 20 + i * 90;
    roundTree(cr, x, 270, 130 + (i % 2) * 30, p::kGrass, p::kGrassDark, p::kWood);
  }
  texturedGround(cr, params.seed, 0, 260, W, H - 260, p::kGrass);
  grassTufts(cr, rng, 0, 270, W, 40, 16, p::kGrassDark);
  // The pond.
  draw::ellipsePath(cr, 240, 440, 260, 120);
  fill(cr, p::kSand);
  // The smaller ellipse shares its centre with the sand one, leaving a bank 14 wide at the sides
  // and 12 at top and bottom.
  draw::ellipsePath(cr, 240, 440, 246, 108);
  fill(cr, p::kShallow);
  ripples(cr, rng, 60, 360, 360, 160, 18, p::kFoam.withAlpha(0.7));
  // The first entry names std::tuple so that the list's element type can be deduced; the bare
  // braces after it then convert to that type.
  for (const auto& [x, y, r] :
       {std::tuple{110.0, 400.0, 26.0}, {380.0, 470.0, 30.0}, {300.0, 380.0, 18.0}}) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    // Starting the arc at 0.4 radians leaves a wedge of about 23 degrees open. The line out from
    // the centre and the closing line back form the notch of the lily pad.
    cairo_arc(cr, x, y, r, 0.4, 2 * 3.14159);
    cairo_close_path(cr);
    fill(cr, p::kGreen);
  }
  flower(cr, 110, 395, 10, p::kPink, p::kYellow, 6);
  duck(cr, 220, 430, 110, true, false);
  duck(cr, 300, 460, 50, true, true);
  duck(cr, 345, 470, 44, true, true);
  duck(cr, 390, 480, 40, true, true);
  // Reeds and cattails at the near edge.
  for (double x : {20.0, 34.0, 46.0, 440.0, 455.0, 468.0}) {
    cairo_move_to(cr, x, H);
    cairo_curve_to(cr, x + 4, 540, x - 4, 500, x + 2, 470);
    draw::stroke(cr, p::kGreenDark, 4);
    // The head is drawn after the stem and spans 470 to 500, so it covers the stem's upper end.
    draw::roundedRectPath(cr, x - 4, 470, 10, 30, 5);
    fill(cr, p::kWoodDark);
  }
  butterfly(cr, 420, 320, 28, p::kYellow);
}

}  // namespace assetgen::scenes
