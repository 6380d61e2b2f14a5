// Still lifes and rooms. Plain walls give these pictures their tile groups.
#include <cmath>

#include "tools/assetgen/puzzles/scenes/SceneCommon.h"

namespace assetgen::scenes {

namespace {
using namespace common;
using draw::fill;
namespace p = palette;

// r is a nominal size: the two lobes reach r * 1.1 to each side (0.3 + 0.8) but only r * 0.8 above
// and below the centre. With r = 46 the body is about 101 wide and 74 high.
void apple(cairo_t* cr, double x, double y, double r, const Rgba& c) {
  draw::circlePath(cr, x - r * 0.3, y, r * 0.8);
  draw::circlePath(cr, x + r * 0.3, y, r * 0.8);
  // Both lobes go into this one fill, so they merge into a single silhouette with no seam.
  fill(cr, c);
  draw::circlePath(cr, x - r * 0.4, y - r * 0.3, r * 0.25);
  fill(cr, Rgba{1, 1, 1, 0.45});
  cairo_move_to(cr, x, y - r * 0.6);
  cairo_line_to(cr, x + r * 0.1, y - r * 1.0);
  draw::stroke(cr, p::kWoodDark, r * 0.12);
  draw::ellipsePath(cr, x + r * 0.35, y - r * 0.9, r * 0.28, r * 0.12);
  fill(cr, p::kGreen);
}

// (x, y) is the centre and r the true radius. The green dot stays inside the outline, since its
// farthest point is about 0.98 r from the centre.
void orange(cairo_t* cr, double x, double y, double r) {
  draw::circlePath(cr, x, y, r);
  fill(cr, p::kOrange);
  draw::circlePath(cr, x - r * 0.35, y - r * 0.35, r * 0.28);
  fill(cr, Rgba{1, 1, 1, 0.35});
  draw::circlePath(cr, x + r * 0.1, y - r * 0.85, r * 0.12);
  fill(cr, p::kGreenDark);
}

// x, y, w and h describe the opening, not the outer size. The frame sticks out 10 on each side, so
// an opening at 270, 50 sized 160 by 170 covers 260 to 440 across and 40 to 230 down. The view is
// painted over the frame panel, and the crossbars go last to divide it into four panes.
void window(cairo_t* cr, double x, double y, double w, double h, const Rgba& view,
            const Rgba& frame) {
  draw::roundedRectPath(cr, x - 10, y - 10, w + 20, h + 20, 10);
  fill(cr, frame);
  fillRect(cr, x, y, w, h, view);
  fillRect(cr, x + w / 2 - 5, y, 10, h, frame);
  fillRect(cr, x, y + h / 2 - 5, w, 10, frame);
}

// Paints colour a over the whole band, then lays a stripe of b over the first half of each period.
// A period of 40 gives 20-wide stripes of b at 0, 40, 80 and so on. The period must be above zero
// or the loop never ends.
void wallpaperStripes(cairo_t* cr, double h, const Rgba& a, const Rgba& b, double period) {
  fillRect(cr, 0, 0, W, h, a);
  for (double x = 0; x < W; x += period) fillRect(cr, x, 0, period / 2, h, b);
}

}  // namespace

void drawFruitBowl(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  wallpaper(cr, params.seed, 0, 0, W, 380, Rgba::hex(0xb8e0d2));
  window(cr, 270, 50, 160, 170, p::kSkyDay, p::kWhite);
  cloud(cr, 290, 140, 70, p::kWhite, p::kCloudShade);
  // Table with a checked cloth.
  fillRect(cr, 0, 380, W, H - 380, p::kWood);
  // The cloth is a trapezoid, wider at the front to suggest depth. Its outline is built twice,
  // once to fill it white and once as a clip, so a change to one set of corners must be made to
  // the other.
  cairo_new_path(cr);
  cairo_move_to(cr, 30, 380);
  cairo_line_to(cr, 450, 380);
  cairo_line_to(cr, 480, 560);
  cairo_line_to(cr, 0, 560);
  cairo_close_path(cr);
  fill(cr, p::kWhite);
  // A cairo clip can only be narrowed, so the save and restore pair is what lifts it again.
  // Without the clip the straight check bands would spill past the slanted sides.
  cairo_save(cr);
  cairo_move_to(cr, 30, 380);
  cairo_line_to(cr, 450, 380);
  cairo_line_to(cr, 480, 560);
  cairo_line_to(cr, 0, 560);
  cairo_close_path(cr);
  cairo_clip(cr);
  for (int i = 0; i < 12; ++i) fillRect(cr, i * 40, 380, 20, 180, p::kRed.withAlpha(0.45));
  // The rows overlap the columns at 0.45 alpha, so crossings come out darker: two layers cover 1 -
  // 0.55 * 0.55, about 0.70. That gives the check its third tone.
  for (int j = 0; j < 9; ++j) fillRect(cr, 0, 380 + j * 20, W, 10, p::kRed.withAlpha(0.45));
  cairo_restore(cr);
  // Bowl with fruit piled high.
  draw::ellipsePath(cr, 230, 470, 150, 24);
  fill(cr, Rgba{0, 0, 0, 0.15});
  // Vertical reference for the bowl and the fruit in it. The fruit is painted before the bowl so
  // that the bowl's front hides the undersides: the red apple reaches down to about 407, below the
  // rim at 390.
  const double by = 400;
  apple(cr, 150, by - 30, 46, p::kRed);
  orange(cr, 240, by - 50, 50);
  apple(cr, 320, by - 25, 42, p::kGreen);
  // Bananas.
  for (int i = 0; i < 3; ++i) {
    // The left ends climb 10 per banana but the right ends only 6, which fans the bunch out. Later
    // bananas overlap earlier ones.
    cairo_move_to(cr, 140 + i * 8, by - 80 - i * 10);
    cairo_curve_to(cr, 190, by - 140 - i * 10, 280, by - 130 - i * 8, 320, by - 90 - i * 6);
    draw::stroke(cr, i % 2 ? p::kYellowDark : p::kYellow, 22);
  }
  // Grapes.
  for (int i = 0; i < 10; ++i) {
    // i % 3 is the column and i / 3 the row, and odd rows shift right by half a column. Grape 4 is
    // column 1 of row 1, so gx = 360 + 16 + 8 = 384 and gy = 360 + 16 = 376. Ten grapes make three
    // full rows and a single one below.
    double gx = 360 + (i % 3) * 16 + (i / 3 % 2) * 8, gy = by - 40 + (i / 3) * 16;
    draw::circlePath(cr, gx, gy, 10);
    fill(cr, p::kPurple);
    draw::circlePath(cr, gx - 3, gy - 3, 3);
    fill(cr, Rgba{1, 1, 1, 0.4});
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 90, by - 10);
  // The control points lie at 470, but the curve only gets three quarters of the way there from
  // 390, so the bowl bottoms out at 450.
  cairo_curve_to(cr, 100, by + 70, 360, by + 70, 370, by - 10);
  cairo_close_path(cr);
  fill(cr, p::kBlue);
  cairo_move_to(cr, 90, by - 10);
  cairo_line_to(cr, 370, by - 10);
  draw::stroke(cr, p::kBlueDark, 8);
  for (double x = 130; x < 350; x += 45) {
    draw::circlePath(cr, x, by + 22, 7);
    fill(cr, p::kWhite);
  }
  draw::roundedRectPath(cr, 190, by + 54, 80, 16, 6);
  fill(cr, p::kBlueDark);
  apple(cr, 400, 520, 30, p::kRed);
  orange(cr, 70, 520, 28);
}

// The crumbs at the end are the one part of this picture that follows the seed; the rest has fixed
// positions and colours.
void drawTeaTime(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  wallpaperStripes(cr, 400, Rgba::hex(0xffe3ec), Rgba::hex(0xffd1df), 40);
  // Shelf with jars.
  fillRect(cr, 40, 150, 400, 14, p::kWood);
  const Rgba jars[] = {p::kYellow, p::kGreen, p::kOrange, p::kBlue};
  for (int i = 0; i < 4; ++i) {
    // Jars start at 70, 165, 260 and 355, so the last lid ends at 418, within the shelf's right
    // end at 440. The glass spans 80 to 150 and so rests on the shelf top.
    double x = 70 + i * 95;
    draw::roundedRectPath(cr, x, 80, 60, 70, 12);
    fill(cr, Rgba{1, 1, 1, 0.7});
    draw::roundedRectPath(cr, x + 6, 100, 48, 46, 8);
    fill(cr, jars[i]);
    draw::roundedRectPath(cr, x - 3, 72, 66, 14, 5);
    fill(cr, p::kRed);
  }
  fillRect(cr, 0, 400, W, H - 400, p::kWood);
  fillRect(cr, 0, 400, W, 10, p::kWoodDark);
  // Teapot.
  const double tx = 170, ty = 400;
  cairo_move_to(cr, tx + 70, ty - 60);
  cairo_curve_to(cr, tx + 110, ty - 70, tx + 120, ty - 120, tx + 140, ty - 130);
  draw::stroke(cr, p::kTeal, 16);
  // cairo_arc draws a line from the current point to the arc's start if there is one, so the path
  // is emptied first. Angles grow clockwise on screen, so 1.5 to 4.8 runs from the bottom round
  // the left side to the top.
  cairo_new_path(cr);
  cairo_arc(cr, tx - 80, ty - 70, 30, 1.5, 4.8);
  draw::stroke(cr, p::kTeal, 12);
  draw::ellipsePath(cr, tx, ty - 70, 90, 70);
  fill(cr, p::kTeal);
  draw::ellipsePath(cr, tx - 30, ty - 100, 28, 18);
  fill(cr, Rgba{1, 1, 1, 0.35});
  // The steps -1, 0 and 1 are exact in floating point, so the last flower is reached. They land at
  // 125, 170 and 215.
  for (double a = -1; a <= 1; a += 1) {
    flower(cr, tx + a * 45, ty - 60, 16, p::kWhite, p::kYellow);
  }
  draw::ellipsePath(cr, tx, ty - 140, 45, 12);
  fill(cr, p::kTealDark);
  draw::circlePath(cr, tx, ty - 155, 10);
  fill(cr, p::kTealDark);
  // Cup and saucer, with steam.
  const double cx = 370, cy = 460;
  draw::ellipsePath(cr, cx, cy + 30, 70, 14);
  fill(cr, p::kWhite);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 48, cy - 40);
  cairo_curve_to(cr, cx - 48, cy + 30, cx + 48, cy + 30, cx + 48, cy - 40);
  cairo_close_path(cr);
  fill(cr, p::kWhite);
  // The tea surface goes over the cup body, with its centre on the straight top edge, so the rim
  // looks round.
  draw::ellipsePath(cr, cx, cy - 40, 48, 12);
  fill(cr, Rgba::hex(0xa0522d));
  cairo_new_path(cr);
  cairo_arc(cr, cx + 52, cy - 15, 16, -1.5, 1.5);
  draw::stroke(cr, p::kWhite, 8);
  fillRect(cr, cx - 46, cy - 10, 92, 8, p::kPink);
  for (int i = 0; i < 3; ++i) {
    double sx = cx - 20 + i * 20;
    cairo_move_to(cr, sx, cy - 60);
    // The control points lie on opposite sides of sx, which bends each wisp into an S.
    cairo_curve_to(cr, sx - 12, cy - 80, sx + 12, cy - 100, sx, cy - 120);
    draw::stroke(cr, Rgba{1, 1, 1, 0.8}, 5);
  }
  // Slice of cake on a plate.
  draw::ellipsePath(cr, 120, 540, 80, 18);
  fill(cr, p::kWhite);
  draw::polygonPath(cr, {{60, 530}, {180, 530}, {180, 470}, {60, 500}});
  fill(cr, Rgba::hex(0xffd6a5));
  fillRect(cr, 60, 510, 120, 8, p::kPink);
  // The icing's lower edge repeats the cake's sloping top edge, from (60, 500) to (180, 470). Move
  // both together or a gap opens.
  draw::polygonPath(cr, {{60, 500}, {180, 470}, {180, 458}, {60, 490}});
  fill(cr, p::kWhite);
  draw::circlePath(cr, 160, 456, 11);
  fill(cr, p::kRed);
  for (int i = 0; i < 8; ++i) {
    draw::circlePath(cr, rng.range(260, 460), rng.range(540, 590), 4);
    fill(cr, p::kWoodDark);
  }
}

// Works from back to front: wall, table, books, stems with blooms, then the vase over the stem
// ends. The seed reaches the wallpaper, the planks and the fallen petals; the bouquet itself is
// fixed.
void drawFlowerVase(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  wallpaper(cr, params.seed + 1, 0, 0, W, 430, Rgba::hex(0xf6e2b0));
  // Picture frame on the wall.
  draw::roundedRectPath(cr, 300, 60, 140, 110, 6);
  fill(cr, p::kWood);
  // The picture is inset 12 on each side of the frame, and its lower edge, 72 + 86 = 158, is the y
  // given to the mountain.
  fillRect(cr, 312, 72, 116, 86, p::kSkyDay);
  mountain(cr, 370, 158, 110, 70, p::kGrassDark, p::kForest, Rgba{0, 0, 0, 0});
  sun(cr, 400, 92, 10, p::kSun, false);
  // Sill / table.
  plankWall(cr, params.seed, 0, 430, W, H - 430, Rgba::hex(0xc98b5e), false);
  fillRect(cr, 0, 430, W, 16, Rgba::hex(0xdba27a));
  // Books.
  const Rgba books[] = {p::kBlue, p::kRed, p::kGreen};
  for (int i = 0; i < 3; ++i) {
    // Each higher book is 10 narrower and starts 4 further right, so the right edges step in by 6:
    // 450, 444, 438.
    draw::roundedRectPath(cr, 320 + i * 4, 400 - i * 26, 130 - i * 10, 26, 4);
    fill(cr, books[i]);
    fillRect(cr, 330 + i * 4, 408 - i * 26, 100 - i * 10, 4, p::kWhite.withAlpha(0.7));
  }
  // Stems.
  const double vx = 170, vy = 430;
  // The stem loop indexes this array directly, so it needs at least as many entries as there are
  // stems.
  Rgba petals[] = {p::kRed, p::kPink, p::kYellow, p::kPurple, p::kOrange, p::kWhite, p::kBlue};
  for (int i = 0; i < 7; ++i) {
    // Angles run from -1.1 to 1.12 radians either side of straight up, so the bouquet is nearly
    // symmetrical. Stem 0 ends near (36, 210) and stem 3, at 0.01, near (171, 150).
    double a = -1.1 + i * 0.37;
    double fx = vx + std::sin(a) * 150, fy = vy - 170 - std::cos(a) * 110;
    cairo_move_to(cr, vx, vy - 120);
    // The second control point is right below the bloom, so the stem arrives vertically. Stems
    // start at 310, ten below the top of the vase body, and the vase painted later hides those
    // ends.
    cairo_curve_to(cr, vx + std::sin(a) * 40, vy - 170, fx, fy + 60, fx, fy);
    draw::stroke(cr, p::kGreenDark, 5);
    draw::ellipsePath(cr, (vx + fx) / 2 + 10, (vy - 120 + fy) / 2 + 20, 16, 7);
    fill(cr, p::kGreen);
    flower(cr, fx, fy, 34 + (i % 3) * 6, petals[i], p::kYellowDark, 5 + (i % 3));
  }
  // The vase.
  cairo_new_path(cr);
  cairo_move_to(cr, vx - 30, vy - 130);
  cairo_curve_to(cr, vx - 40, vy - 100, vx - 80, vy - 60, vx - 60, vy);
  cairo_line_to(cr, vx + 60, vy);
  cairo_curve_to(cr, vx + 80, vy - 60, vx + 40, vy - 100, vx + 30, vy - 130);
  cairo_close_path(cr);
  fill(cr, p::kBlue);
  draw::roundedRectPath(cr, vx - 36, vy - 140, 72, 14, 6);
  fill(cr, p::kBlueDark);
  for (double y = vy - 90; y < vy - 10; y += 26) {
    cairo_move_to(cr, vx - 60, y);
    for (double x = vx - 60; x < vx + 60; x += 20) {
      // Each arc ends where the next begins, so six arcs form one continuous wave that is stroked
      // once. Waves fall at 340, 366, 392 and 418.
      cairo_curve_to(cr, x + 5, y - 8, x + 15, y - 8, x + 20, y);
    }
    draw::stroke(cr, p::kWhite, 4);
  }
  draw::ellipsePath(cr, vx - 30, vy - 70, 10, 24);
  fill(cr, Rgba{1, 1, 1, 0.3});
  // Fallen petals.
  for (int i = 0; i < 5; ++i) {
    draw::ellipsePath(cr, rng.range(40, 300), rng.range(470, 580), 8, 5);
    fill(cr, petals[size_t(i)]);
  }
}

// Of the scenes here, this one alone reads params.time. The time sets the sky colours, chooses sun
// or moon, and lights the windows of the buildings.
void drawCatWindow(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  const Sky sky = skyFor(params.time);
  fillRect(cr, 0, 0, W, H, Rgba::hex(0xe7d7f5));
  // The window with the view outside.
  const double wx = 60, wy = 60, ww = 360, wh = 330;
  draw::roundedRectPath(cr, wx - 14, wy - 14, ww + 28, wh + 28, 16);
  fill(cr, p::kWhite);
  // The outdoor view is clipped to the opening, so the cloud and buildings can overrun it without
  // painting over the wall. The sash bars wait until the clip is lifted.
  cairo_save(cr);
  cairo_rectangle(cr, wx, wy, ww, wh);
  cairo_clip(cr);
  fillRect(cr, wx, wy, ww, wh, sky.bottom);
  if (params.time == TimeOfDay::Night) {
    stars(cr, rng, wx, wy, ww, 200, 30, p::kMoon);
    // sky.bottom is also the colour just painted behind the moon, so the two must stay the same.
    // Times other than Night take the sun branch.
    moon(cr, wx + 280, wy + 70, 26, p::kMoon, sky.bottom);
  } else {
    sun(cr, wx + 280, wy + 70, 26, p::kSun);
  }
  cloud(cr, wx + 20, wy + 120, 100, sky.cloud, sky.cloudShade);
  for (double x = wx; x < wx + ww; x += 46) {
    // Heights look irregular but depend on x alone, ranging from 80 to just under 140. At x = 60,
    // 420 mod 60 is 0 and the height is 80; at x = 106, 742 mod 60 is 22 and it is 102.
    double h = 80 + std::fmod(x * 7, 60);
    fillRect(cr, x, wy + wh - h, 40, h, Rgba::hex(0x9aa5d6).mix(sky.haze, 0.3));
    // Window rows start 10 below the roof and stop before the last 10 above the base. The 80-high
    // building has its roof at 310 and gets rows at 320, 342 and 364.
    for (double y = wy + wh - h + 10; y < wy + wh - 10; y += 22) {
      fillRect(cr, x + 8, y, 8, 10, params.time == TimeOfDay::Night ? p::kYellow : p::kWhite);
      fillRect(cr, x + 24, y, 8, 10, params.time == TimeOfDay::Night ? p::kYellow : p::kWhite);
    }
  }
  cairo_restore(cr);
  fillRect(cr, wx + ww / 2 - 6, wy, 12, wh, p::kWhite);
  fillRect(cr, wx, wy + wh / 2 - 6, ww, 12, p::kWhite);
  // Curtains.
  for (double side : {0.0, 1.0}) {
    // cx is the curtain's left edge, which puts each 70-wide curtain against its own side of the
    // picture.
    double cx = side == 0 ? 0 : W - 70;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 30);
    cairo_line_to(cr, cx + 70, 30);
    cairo_curve_to(cr, cx + (side ? 10 : 60), 200, cx + (side ? 40 : 30), 300, cx + (side ? 0 : 70),
                   420);
    cairo_line_to(cr, cx + (side ? 70 : 0), 420);
    cairo_close_path(cr);
    fill(cr, p::kPink);
  }
  // The rod spans 22 to 34 and is painted after the curtains to cover their top edges at 30.
  fillRect(cr, 0, 22, W, 12, p::kWoodDark);
  // Sill with the cat and plants.
  fillRect(cr, 20, 400, W - 40, 24, p::kWood);
  fillRect(cr, 0, 424, W, H - 424, Rgba::hex(0xcdb8e6));
  cat(cr, 220, 404, 170, Rgba::hex(0xf2a65a), p::kCream);
  for (double px : {80.0, 400.0}) {
    draw::polygonPath(cr, {{px - 30, 340}, {px + 30, 340}, {px + 22, 400}, {px - 22, 400}});
    fill(cr, p::kOrangeDark);
    for (int i = 0; i < 5; ++i) {
      // Five leaves spread from -1.2 to 1.2 radians around straight up, with the middle one
      // highest. Pots stand on the sill, as both end at its top, 400.
      double a = -1.2 + i * 0.6;
      draw::ellipsePath(cr, px + std::sin(a) * 30, 320 - std::cos(a) * 20, 14, 26);
      fill(cr, i % 2 ? p::kGreen : p::kGreenDark);
    }
  }
  // A ball of yarn on the floor.
  draw::circlePath(cr, 380, 530, 40);
  fill(cr, p::kBlue);
  for (int i = 0; i < 4; ++i) {
    cairo_new_path(cr);
    // Strands shrink through radii 34, 26, 18 and 10, and each starts one radian after the last,
    // so they look wound in different directions. The path is cleared first to keep a joining line
    // out of the arc.
    cairo_arc(cr, 380, 530, 34 - i * 8, 0.3 + i, 2.8 + i);
    draw::stroke(cr, p::kBlueDark, 3);
  }
  cairo_move_to(cr, 345, 550);
  cairo_curve_to(cr, 300, 580, 250, 540, 200, 575);
  draw::stroke(cr, p::kBlue, 3);
}

// One random stream serves the cupcake sprinkles and then those on the counter. Changing how many
// values a cupcake draws, or the order of the cupcakes, moves whatever sprinkles come later.
void drawCupcakes(Canvas& canvas, const SceneParams& params) {
  cairo_t* cr = canvas.cr();
  Random rng(params.seed);
  wallpaper(cr, params.seed + 2, 0, 0, W, 360, Rgba::hex(0xfbd9e6));
  // Bunting across the wall.
  cairo_move_to(cr, 0, 40);
  cairo_curve_to(cr, 160, 100, 320, 100, W, 40);
  draw::stroke(cr, p::kInkSoft, 2);
  const Rgba flags[] = {p::kPink, p::kYellow, p::kTeal, p::kOrange, p::kPurple};
  for (int i = 0; i < 8; ++i) {
    // The sine only approximates the cord. It dips to 88 at most, while the curve's lowest point
    // is 40 + 0.75 * 60 = 85, so flags hang close to the line. A change to the cord's sag needs a
    // matching change here.
    double x = 30 + i * 60, y = 40 + 48 * std::sin(3.14159 * x / W);
    draw::polygonPath(cr, {{x - 20, y}, {x + 20, y}, {x, y + 40}});
    fill(cr, flags[size_t(i) % 5]);
  }
  // Counter.
  plankWall(cr, params.seed, 0, 360, W, H - 360, Rgba::hex(0xe7a9c0), false);
  fillRect(cr, 0, 360, W, 14, p::kWhite);
  // x is the centre line, base the y of the liner's bottom, and s the scale for all other sizes.
  // rng is captured by reference, so each call carries on from where the previous one left it.
  auto cupcake = [&](double x, double base, double s, const Rgba& frosting, const Rgba& liner) {
    draw::polygonPath(cr, {{x - s * 0.4, base - s * 0.5},
                           {x + s * 0.4, base - s * 0.5},
                           {x + s * 0.3, base},
                           {x - s * 0.3, base}});
    fill(cr, liner);
    // The limit is 0.31 rather than 0.3 so that rounding in the repeated 0.15 steps can't drop the
    // fifth pleat. The 1.25 factor spreads the tops, following the liner's flare.
    for (double lx = -0.3; lx <= 0.31; lx += 0.15) {
      cairo_move_to(cr, x + lx * s * 1.25, base - s * 0.5);
      cairo_line_to(cr, x + lx * s, base);
      draw::stroke(cr, liner.darker(0.15), 2);
    }
    draw::circlePath(cr, x - s * 0.25, base - s * 0.58, s * 0.2);
    draw::circlePath(cr, x + s * 0.25, base - s * 0.58, s * 0.2);
    draw::circlePath(cr, x, base - s * 0.7, s * 0.28);
    draw::circlePath(cr, x, base - s * 0.92, s * 0.16);
    fill(cr, frosting);
    draw::circlePath(cr, x - s * 0.1, base - s * 0.8, s * 0.08);
    fill(cr, Rgba{1, 1, 1, 0.5});
    draw::circlePath(cr, x, base - s * 1.1, s * 0.09);
    fill(cr, p::kRed);
    for (int i = 0; i < 6; ++i) {
      cairo_save(cr);
      // Moving first and then rotating turns each sprinkle about its own centre, as its rectangle
      // is centred on the origin. The save and restore keep these transforms from piling up.
      cairo_translate(cr, x + rng.range(-s * 0.3, s * 0.3), base - s * rng.range(0.55, 0.85));
      cairo_rotate(cr, rng.range(0, 3.14));
      draw::roundedRectPath(cr, -s * 0.04, -s * 0.012, s * 0.08, s * 0.024, s * 0.012);
      // The drawn number indexes flags directly, so its bounds must follow the size of that array.
      fill(cr, flags[size_t(rng.between(0, 4))]);
      cairo_restore(cr);
    }
  };
  // Cake stand with the big cake.
  draw::ellipsePath(cr, 240, 330, 130, 16);
  fill(cr, p::kWhite);
  fillRect(cr, 232, 330, 16, 40, p::kWhite);
  draw::roundedRectPath(cr, 140, 220, 200, 110, 16);
  fill(cr, Rgba::hex(0xffd6a5));
  draw::roundedRectPath(cr, 140, 220, 200, 36, 16);
  fill(cr, p::kPink);
  // Drips are centred on the icing's lower edge, 220 + 36 = 256, so their lower halves form the
  // scallops.
  for (double x = 150; x < 340; x += 26) {
    draw::circlePath(cr, x, 256, 9);
    fill(cr, p::kPink);
  }
  fillRect(cr, 140, 285, 200, 10, p::kPinkDark);
  for (double x : {190.0, 240.0, 290.0}) {
    // Candles end at 220, the cake's top. The flame is two mirrored curves that meet at a tip at
    // 156 and close at 170, leaving a gap of 10 above the candle.
    fillRect(cr, x - 4, 180, 8, 40, x == 240 ? p::kBlue : p::kYellow);
    cairo_move_to(cr, x, 170);
    cairo_curve_to(cr, x - 8, 176, x - 6, 166, x, 156);
    cairo_curve_to(cr, x + 6, 166, x + 8, 176, x, 170);
    fill(cr, p::kOrange);
  }
  cupcake(90, 480, 110, p::kPink, p::kTeal);
  cupcake(240, 520, 130, Rgba::hex(0xfff5e1), p::kPurple);
  cupcake(390, 480, 110, Rgba::hex(0x9b6a4a), p::kYellow);
  for (int i = 0; i < 12; ++i) {
    draw::circlePath(cr, rng.range(10, 470), rng.range(530, 595), 3);
    fill(cr, flags[size_t(i) % 5]);
  }
}

}  // namespace assetgen::scenes
