/*
 * Draws small cartoon animals, a snowman and a mushroom as cairo vector shapes for puzzle scenes.
 * A caller passes a context, an anchor point and a size s, and the coordinates are fractions of s,
 * with negative y pointing up from the anchor. Apart from the mushroom, the figures open with a
 * Facing guard that moves the origin to the anchor, flips x if asked and undoes both on return.
 * Parts are painted back to front, so the order of the fills decides what hides what, and moving a
 * block changes the picture. The context is the only state shared between calls.
 */
#include "tools/assetgen/puzzles/scenes/Creatures.h"

#include <cmath>

#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/draw/Shapes.h"

namespace assetgen::scenes {

namespace {

using draw::circlePath;
using draw::ellipsePath;
using draw::fill;

constexpr double kPi = 3.14159265358979323846;

// Mirrors the drawing around x when the animal faces the other way.
struct Facing {
  // The translation must come before the flip, so that x is mirrored around the anchor and not
  // around the canvas origin. With x = 100 and mirror set, a local point at -30 lands at 130. The
  // guard must be a named local that outlives the drawing: a temporary would restore the context
  // at once.
  Facing(cairo_t* cr, double x, double y, bool mirror) : cr_(cr) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (mirror) cairo_scale(cr, -1, 1);
  }
  // Pairs with the cairo_save in the constructor. A copy of the guard would restore twice, so it
  // must not be copied or passed by value.
  ~Facing() { cairo_restore(cr_); }
  // Borrowed, not owned; the context has to outlive the guard.
  cairo_t* cr_;
};

// The highlight sits up and to the left in local coordinates, so it flips along with a mirrored
// animal. It stays inside the pupil: for r = 10 its centre is about 4.6 away and its radius is
// 3.8, which reaches 8.4.
void eye(cairo_t* cr, double x, double y, double r) {
  circlePath(cr, x, y, r);
  fill(cr, palette::kInk);
  circlePath(cr, x - r * 0.3, y - r * 0.35, r * 0.38);
  fill(cr, palette::kWhite);
}

// Partly transparent, so it has to be painted after the face it tints.
void blush(cairo_t* cr, double x, double y, double r) {
  ellipsePath(cr, x, y, r, r * 0.6);
  fill(cr, palette::kPink.withAlpha(0.55));
}

}  // namespace

// baseY is the line the paws rest on, and the ear tips reach 1.02 * s above it. The pose has no
// direction, so the guard is used just for its translation and restore.
void cat(cairo_t* cr, double x, double baseY, double s, const Rgba& fur, const Rgba& belly) {
  Facing f(cr, x, baseY, false);
  // Tail curling around.
  cairo_move_to(cr, s * 0.3, -s * 0.08);
  // The tail comes before the body, which then overlaps its lower end.
  cairo_curve_to(cr, s * 0.75, -s * 0.05, s * 0.75, -s * 0.55, s * 0.55, -s * 0.7);
  draw::stroke(cr, fur.darker(0.1), s * 0.12);
  // Body and head.
  ellipsePath(cr, 0, -s * 0.3, s * 0.38, s * 0.32);
  fill(cr, fur);
  ellipsePath(cr, 0, -s * 0.25, s * 0.2, s * 0.24);
  fill(cr, belly);
  // Multiplying x by side gives the left and right ear from one set of numbers. Both lower corners
  // of the outer triangle fall inside the head ellipse drawn next, so the head hides the base and
  // leaves just the tip showing.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, side * s * 0.32, -s * 0.78);
    cairo_line_to(cr, side * s * 0.3, -s * 1.02);
    cairo_line_to(cr, side * s * 0.1, -s * 0.88);
    cairo_close_path(cr);
    fill(cr, fur);
    cairo_move_to(cr, side * s * 0.28, -s * 0.82);
    cairo_line_to(cr, side * s * 0.27, -s * 0.95);
    cairo_line_to(cr, side * s * 0.16, -s * 0.87);
    cairo_close_path(cr);
    fill(cr, palette::kPink);
  }
  ellipsePath(cr, 0, -s * 0.72, s * 0.34, s * 0.27);
  fill(cr, fur);
  eye(cr, -s * 0.13, -s * 0.74, s * 0.05);
  eye(cr, s * 0.13, -s * 0.74, s * 0.05);
  blush(cr, -s * 0.22, -s * 0.64, s * 0.06);
  blush(cr, s * 0.22, -s * 0.64, s * 0.06);
  cairo_move_to(cr, -s * 0.035, -s * 0.66);
  cairo_line_to(cr, s * 0.035, -s * 0.66);
  cairo_line_to(cr, 0, -s * 0.62);
  cairo_close_path(cr);
  fill(cr, palette::kPinkDark);
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, side * s * 0.1, -s * 0.63);
    cairo_line_to(cr, side * s * 0.32, -s * 0.66);
    cairo_move_to(cr, side * s * 0.1, -s * 0.61);
    cairo_line_to(cr, side * s * 0.3, -s * 0.57);
    // Both whiskers of a side go into one path and share a stroke. The width has a floor of 1 so
    // that small cats keep visible whiskers: s = 50 would give 0.6 and is raised to 1, while s =
    // 100 gives 1.2.
    draw::stroke(cr, palette::kInk.withAlpha(0.6), std::max(1.0, s * 0.012));
  }
  // Front paws.
  ellipsePath(cr, -s * 0.14, -s * 0.04, s * 0.09, s * 0.05);
  ellipsePath(cr, s * 0.14, -s * 0.04, s * 0.09, s * 0.05);
  fill(cr, belly);
}

void fox(cairo_t* cr, double x, double baseY, double s, bool facingLeft) {
  // The local drawing faces left, with the tail at positive x, so the flip applies when facingLeft
  // is false. The other figures with this parameter follow the same rule.
  Facing f(cr, x, baseY, !facingLeft);
  const Rgba orange = Rgba::hex(0xf08a24), cream = palette::kCream;
  // Bushy tail.
  cairo_move_to(cr, s * 0.2, -s * 0.1);
  // The tail's closing edge at x = 0.2 * s lies inside the body ellipse, so painting the body
  // afterwards hides the seam.
  cairo_curve_to(cr, s * 0.7, -s * 0.05, s * 0.85, -s * 0.45, s * 0.65, -s * 0.6);
  cairo_curve_to(cr, s * 0.6, -s * 0.35, s * 0.45, -s * 0.3, s * 0.2, -s * 0.3);
  cairo_close_path(cr);
  fill(cr, orange);
  circlePath(cr, s * 0.66, -s * 0.57, s * 0.08);
  fill(cr, cream);
  // Body.
  ellipsePath(cr, 0, -s * 0.28, s * 0.3, s * 0.3);
  fill(cr, orange);
  ellipsePath(cr, -s * 0.05, -s * 0.22, s * 0.14, s * 0.22);
  fill(cr, cream);
  // Legs.
  draw::roundedRectPath(cr, -s * 0.18, -s * 0.12, s * 0.1, s * 0.12, s * 0.04);
  draw::roundedRectPath(cr, s * 0.02, -s * 0.12, s * 0.1, s * 0.12, s * 0.04);
  fill(cr, palette::kInk);
  // Head with pointed snout.
  const double hy = -s * 0.68;
  // Head points are offsets from hy, so changing hy moves ears, face and eyes together. The ears
  // go first because the head outline covers their bases.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, side * s * 0.22, hy - s * 0.05);
    cairo_line_to(cr, side * s * 0.22, hy - s * 0.36);
    cairo_line_to(cr, side * s * 0.04, hy - s * 0.16);
    cairo_close_path(cr);
    fill(cr, orange);
    cairo_move_to(cr, side * s * 0.19, hy - s * 0.1);
    cairo_line_to(cr, side * s * 0.19, hy - s * 0.27);
    cairo_line_to(cr, side * s * 0.09, hy - s * 0.16);
    cairo_close_path(cr);
    fill(cr, palette::kInk);
  }
  cairo_move_to(cr, -s * 0.3, hy - s * 0.05);
  // The head is traced from the left cheek over the top to the right cheek, then down to the snout
  // tip at hy + 0.22 * s and back.
  cairo_curve_to(cr, -s * 0.28, hy - s * 0.25, s * 0.28, hy - s * 0.25, s * 0.3, hy - s * 0.05);
  cairo_curve_to(cr, s * 0.25, hy + s * 0.1, s * 0.08, hy + s * 0.2, 0, hy + s * 0.22);
  cairo_curve_to(cr, -s * 0.08, hy + s * 0.2, -s * 0.25, hy + s * 0.1, -s * 0.3, hy - s * 0.05);
  cairo_close_path(cr);
  fill(cr, orange);
  cairo_move_to(cr, -s * 0.28, hy);
  // The cream mask ends at the same snout tip as the head, so the two must be changed together.
  // Its last curve returns to the starting point, which closes the shape without an extra call.
  cairo_curve_to(cr, -s * 0.15, hy + s * 0.02, -s * 0.06, hy + s * 0.08, 0, hy + s * 0.22);
  cairo_curve_to(cr, s * 0.06, hy + s * 0.08, s * 0.15, hy + s * 0.02, s * 0.28, hy);
  cairo_curve_to(cr, s * 0.2, hy + s * 0.12, s * 0.08, hy + s * 0.2, 0, hy + s * 0.22);
  cairo_curve_to(cr, -s * 0.08, hy + s * 0.2, -s * 0.2, hy + s * 0.12, -s * 0.28, hy);
  fill(cr, cream);
  circlePath(cr, 0, hy + s * 0.2, s * 0.035);
  fill(cr, palette::kInk);
  eye(cr, -s * 0.11, hy - s * 0.04, s * 0.04);
  eye(cr, s * 0.11, hy - s * 0.04, s * 0.04);
}

void penguin(cairo_t* cr, double x, double baseY, double s, bool facingLeft) {
  Facing f(cr, x, baseY, !facingLeft);
  const Rgba dark = Rgba::hex(0x2f3a5c);
  ellipsePath(cr, -s * 0.1, -s * 0.02, s * 0.1, s * 0.04);
  ellipsePath(cr, s * 0.1, -s * 0.02, s * 0.1, s * 0.04);
  fill(cr, palette::kOrange);
  // The body goes over the feet and leaves their lower part showing. The white belly that follows
  // is shifted slightly left, towards the beak, to suggest the direction.
  ellipsePath(cr, 0, -s * 0.42, s * 0.28, s * 0.4);
  fill(cr, dark);
  ellipsePath(cr, -s * 0.03, -s * 0.36, s * 0.19, s * 0.3);
  fill(cr, palette::kWhite);
  // Flippers over the body's sides, splayed out from the shoulders so their tips stand clear
  // of the body, darker than it with a light leading edge.
  for (double side : {-1.0, 1.0}) {
    cairo_save(cr);
    // Origin and rotation are set per flipper, so its points are measured from the shoulder. The
    // angle changes sign with side to keep the pair symmetrical. On the right, the tip (0.04,
    // 0.32) turned by -0.75 radians ends near (0.47, -0.37), well outside the body's half-width of
    // 0.28.
    cairo_translate(cr, side * s * 0.22, -s * 0.58);
    cairo_rotate(cr, -side * 0.75);
    // The current path is not part of what cairo_save stores, so it is cleared explicitly before
    // the flipper outline starts.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, side * s * 0.09, s * 0.04, side * s * 0.1, s * 0.2, side * s * 0.04,
                   s * 0.32);
    cairo_curve_to(cr, -side * s * 0.01, s * 0.22, -side * s * 0.05, s * 0.08, 0, 0);
    cairo_close_path(cr);
    fill(cr, dark.darker(0.25));
    cairo_move_to(cr, side * s * 0.025, s * 0.02);
    cairo_curve_to(cr, side * s * 0.08, s * 0.07, side * s * 0.09, s * 0.18, side * s * 0.045,
                   s * 0.29);
    // Stroked before the restore, so the light edge follows the flipper's rotation.
    draw::stroke(cr, dark.lighter(0.45), std::max(1.0, s * 0.02));
    cairo_restore(cr);
  }
  // The eyes are centred on -0.035 * s and not on 0, which turns the face towards the beak.
  eye(cr, -s * 0.12, -s * 0.62, s * 0.035);
  eye(cr, s * 0.05, -s * 0.62, s * 0.035);
  cairo_move_to(cr, -s * 0.08, -s * 0.56);
  cairo_line_to(cr, -s * 0.26, -s * 0.53);
  cairo_line_to(cr, -s * 0.08, -s * 0.5);
  cairo_close_path(cr);
  fill(cr, palette::kOrange);
  blush(cr, s * 0.1, -s * 0.52, s * 0.04);
}

void owl(cairo_t* cr, double x, double baseY, double s, const Rgba& body) {
  Facing f(cr, x, baseY, false);
  // Ear tufts.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, side * s * 0.3, -s * 0.8);
    cairo_line_to(cr, side * s * 0.34, -s * 1.02);
    cairo_line_to(cr, side * s * 0.12, -s * 0.88);
    cairo_close_path(cr);
    fill(cr, body.darker(0.15));
  }
  ellipsePath(cr, 0, -s * 0.48, s * 0.36, s * 0.48);
  fill(cr, body);
  ellipsePath(cr, 0, -s * 0.3, s * 0.24, s * 0.28);
  fill(cr, body.lighter(0.35));
  // Feather chevrons on the belly.
  for (int row = 0; row < 3; ++row) {
    for (int col = -1; col <= 1; ++col) {
      // Odd rows move sideways by half a column, like bricks. Row 0 has centres at -0.15, -0.03
      // and 0.09, row 1 at -0.09, 0.03 and 0.15, all times s. The constant -0.03 balances the two
      // kinds of row around the middle. Rows run downwards from -0.38 to -0.18.
      double cx = col * s * 0.12 + (row % 2) * s * 0.06 - s * 0.03, cy = -s * (0.38 - row * 0.1);
      cairo_move_to(cr, cx - s * 0.04, cy);
      cairo_line_to(cr, cx, cy + s * 0.03);
      cairo_line_to(cr, cx + s * 0.04, cy);
      draw::stroke(cr, body.darker(0.15), std::max(1.0, s * 0.015));
    }
  }
  // Wings.
  ellipsePath(cr, -s * 0.33, -s * 0.42, s * 0.09, s * 0.26);
  ellipsePath(cr, s * 0.33, -s * 0.42, s * 0.09, s * 0.26);
  fill(cr, body.darker(0.2));
  // Face discs and big eyes.
  for (double side : {-1.0, 1.0}) {
    // The discs have a radius equal to their distance from the centre line, so they just touch at
    // x = 0. A larger radius would let the right disc paint over the finished left one.
    circlePath(cr, side * s * 0.14, -s * 0.72, s * 0.14);
    fill(cr, palette::kCream);
    circlePath(cr, side * s * 0.14, -s * 0.72, s * 0.085);
    fill(cr, palette::kYellow);
    eye(cr, side * s * 0.14, -s * 0.72, s * 0.05);
  }
  cairo_move_to(cr, -s * 0.04, -s * 0.64);
  cairo_line_to(cr, s * 0.04, -s * 0.64);
  cairo_line_to(cr, 0, -s * 0.55);
  cairo_close_path(cr);
  fill(cr, palette::kOrange);
  // Feet gripping the branch.
  for (double side : {-1.0, 1.0}) {
    for (int t = -1; t <= 1; ++t) {
      // Three overlapping circles make a foot: spacing 0.035 is less than the diameter of 0.05.
      // They reach 0.015 * s below baseY, so the toes lap over the branch.
      circlePath(cr, side * s * 0.12 + t * s * 0.035, -s * 0.01, s * 0.025);
    }
  }
  fill(cr, palette::kOrange);
}

// waterY is the flat underside of the body. The duckling flag changes just the colour; a smaller
// bird needs a smaller s.
void duck(cairo_t* cr, double x, double waterY, double s, bool facingLeft, bool duckling) {
  Facing f(cr, x, waterY, !facingLeft);
  const Rgba body = duckling ? palette::kYellow : palette::kWhite;
  // Body resting on the water, tail up at the back.
  cairo_move_to(cr, -s * 0.4, -s * 0.05);
  cairo_curve_to(cr, -s * 0.4, -s * 0.35, s * 0.2, -s * 0.4, s * 0.45, -s * 0.35);
  cairo_curve_to(cr, s * 0.4, -s * 0.1, s * 0.35, 0, s * 0.1, 0);
  cairo_line_to(cr, -s * 0.3, 0);
  cairo_close_path(cr);
  fill(cr, body);
  ellipsePath(cr, s * 0.08, -s * 0.17, s * 0.18, s * 0.09);
  fill(cr, body.darker(0.08));
  circlePath(cr, -s * 0.28, -s * 0.45, s * 0.17);
  fill(cr, body);
  cairo_move_to(cr, -s * 0.42, -s * 0.47);
  cairo_curve_to(cr, -s * 0.55, -s * 0.46, -s * 0.6, -s * 0.42, -s * 0.58, -s * 0.39);
  cairo_curve_to(cr, -s * 0.5, -s * 0.38, -s * 0.45, -s * 0.39, -s * 0.4, -s * 0.4);
  cairo_close_path(cr);
  fill(cr, palette::kOrange);
  eye(cr, -s * 0.32, -s * 0.5, s * 0.03);
  blush(cr, -s * 0.24, -s * 0.4, s * 0.035);
}

// The outline reaches 0.08 * s below waterY, so the sea has to be painted after the whale to hide
// its lower edge.
void whale(cairo_t* cr, double x, double waterY, double s, bool facingLeft) {
  Facing f(cr, x, waterY, !facingLeft);
  const Rgba body = Rgba::hex(0x4f7fd6), belly = Rgba::hex(0xbfd9ff);
  // Spout.
  cairo_move_to(cr, -s * 0.25, -s * 0.42);
  cairo_curve_to(cr, -s * 0.25, -s * 0.6, -s * 0.3, -s * 0.7, -s * 0.4, -s * 0.78);
  cairo_move_to(cr, -s * 0.25, -s * 0.42);
  cairo_curve_to(cr, -s * 0.25, -s * 0.6, -s * 0.2, -s * 0.7, -s * 0.1, -s * 0.78);
  draw::stroke(cr, palette::kFoam, s * 0.04);
  // Foam balls sit at the ends of the two jets, with a third between them.
  for (double dx : {-0.42, -0.25, -0.08}) circlePath(cr, dx * s, -s * 0.8, s * 0.05);
  fill(cr, palette::kFoam);
  // Body above the water line (the sea covers the rest).
  cairo_move_to(cr, -s * 0.55, s * 0.05);
  // Traced from the head along the back, up around the raised tail fluke and then along the
  // underside.
  cairo_curve_to(cr, -s * 0.6, -s * 0.3, -s * 0.35, -s * 0.45, -s * 0.05, -s * 0.42);
  cairo_curve_to(cr, s * 0.3, -s * 0.38, s * 0.45, -s * 0.2, s * 0.55, -s * 0.1);
  cairo_curve_to(cr, s * 0.62, -s * 0.3, s * 0.72, -s * 0.42, s * 0.85, -s * 0.45);
  cairo_curve_to(cr, s * 0.8, -s * 0.3, s * 0.75, -s * 0.18, s * 0.68, -s * 0.06);
  cairo_curve_to(cr, s * 0.8, -s * 0.02, s * 0.9, s * 0.05, s * 0.92, s * 0.08);
  cairo_line_to(cr, s * 0.5, s * 0.08);
  cairo_line_to(cr, -s * 0.55, s * 0.05);
  cairo_close_path(cr);
  fill(cr, body);
  cairo_move_to(cr, -s * 0.55, 0);
  cairo_curve_to(cr, -s * 0.45, -s * 0.08, -s * 0.1, -s * 0.08, s * 0.3, -s * 0.02);
  cairo_line_to(cr, s * 0.3, s * 0.05);
  cairo_line_to(cr, -s * 0.55, s * 0.05);
  cairo_close_path(cr);
  fill(cr, belly);
  eye(cr, -s * 0.35, -s * 0.18, s * 0.035);
  blush(cr, -s * 0.28, -s * 0.1, s * 0.05);
  cairo_move_to(cr, -s * 0.5, -s * 0.08);
  // The control points lie lower than both ends, and y grows downwards, so the mouth curves into a
  // smile.
  cairo_curve_to(cr, -s * 0.45, -s * 0.04, -s * 0.4, -s * 0.04, -s * 0.36, -s * 0.07);
  draw::stroke(cr, palette::kInk, std::max(1.0, s * 0.015));
}

void sheep(cairo_t* cr, double x, double baseY, double s, bool facingLeft) {
  Facing f(cr, x, baseY, !facingLeft);
  for (double lx : {-0.22, -0.08, 0.1, 0.24}) {
    // lx is the middle of a leg; half the width is taken off to get the left edge. For lx = -0.22
    // the leg spans -0.255 to -0.185 and ends exactly on the base line.
    draw::roundedRectPath(cr, lx * s - s * 0.035, -s * 0.22, s * 0.07, s * 0.22, s * 0.03);
  }
  fill(cr, palette::kInk);
  for (int i = 0; i < 7; ++i) {
    double a = i * 2 * kPi / 7;
    // Seven puffs sit on a flattened ring, 0.24 wide and 0.13 high from its centre. Neighbours are
    // at most about 0.21 apart with a diameter of 0.28, so they overlap into one scalloped edge.
    // The circle after the loop fills the middle. An even-odd fill would turn the overlaps into
    // holes.
    circlePath(cr, std::cos(a) * s * 0.24, -s * 0.38 + std::sin(a) * s * 0.13, s * 0.14);
  }
  circlePath(cr, 0, -s * 0.38, s * 0.2);
  fill(cr, palette::kWhite);
  ellipsePath(cr, -s * 0.36, -s * 0.42, s * 0.11, s * 0.13);
  fill(cr, palette::kInkSoft);
  eye(cr, -s * 0.39, -s * 0.45, s * 0.022);
  // The tuft of wool goes on after the head so that it lies on top of it.
  circlePath(cr, -s * 0.3, -s * 0.53, s * 0.06);
  fill(cr, palette::kWhite);
}

void cow(cairo_t* cr, double x, double baseY, double s, bool facingLeft) {
  Facing f(cr, x, baseY, !facingLeft);
  for (double lx : {-0.25, -0.12, 0.15, 0.28}) {
    // The legs rise to 0.25 while the body's lower edge is at 0.19, so the body covers their tops.
    // They are slightly darker to stand out from the white body.
    draw::roundedRectPath(cr, lx * s - s * 0.04, -s * 0.25, s * 0.08, s * 0.25, s * 0.03);
  }
  fill(cr, palette::kWhite.darker(0.08));
  draw::roundedRectPath(cr, -s * 0.35, -s * 0.55, s * 0.72, s * 0.36, s * 0.16);
  fill(cr, palette::kWhite);
  ellipsePath(cr, -s * 0.05, -s * 0.45, s * 0.12, s * 0.08);
  ellipsePath(cr, s * 0.2, -s * 0.33, s * 0.09, s * 0.06);
  fill(cr, palette::kInk);
  ellipsePath(cr, -s * 0.42, -s * 0.52, s * 0.14, s * 0.15);
  fill(cr, palette::kWhite);
  ellipsePath(cr, -s * 0.47, -s * 0.42, s * 0.1, s * 0.07);
  fill(cr, palette::kPink);
  eye(cr, -s * 0.44, -s * 0.56, s * 0.022);
  ellipsePath(cr, -s * 0.32, -s * 0.64, s * 0.06, s * 0.03);
  fill(cr, palette::kInkSoft);
  // The tail starts on the body's right edge: -0.35 + 0.72 = 0.37.
  cairo_move_to(cr, s * 0.37, -s * 0.5);
  cairo_curve_to(cr, s * 0.45, -s * 0.45, s * 0.45, -s * 0.35, s * 0.43, -s * 0.3);
  draw::stroke(cr, palette::kInk, s * 0.025);
}

void camel(cairo_t* cr, double x, double baseY, double s, bool facingLeft) {
  Facing f(cr, x, baseY, !facingLeft);
  // Drawn facing left: head at negative x. A coat darker than the sand it stands on, a
  // shadow on the ground, jointed legs with knees and broad pads, one rounded hump, an arched
  // neck and a head with a muzzle, ear and a lidded eye.
  const Rgba coat = Rgba::hex(0xc98a48), shade = coat.darker(0.2), deep = coat.darker(0.35);
  const Rgba line = Rgba::hex(0x6b4424);
  ellipsePath(cr, 0, -s * 0.01, s * 0.36, s * 0.035);
  // Translucent and painted first, so the ground shows through and the feet stand on top.
  fill(cr, Rgba{0.35, 0.2, 0.08, 0.25});
  // Legs: the far pair in shade first, then the near pair, each with a knee bend.
  auto leg = [&](double hipX, double kneeShift, const Rgba& col) {
    // hipX and kneeShift are already multiplied by s. The top of the leg stays at hipX while knee,
    // shin and pad all move by kneeShift, which makes the bend. For the first call the hip is at
    // -0.16 and the foot at -0.14.
    cairo_new_path(cr);
    cairo_move_to(cr, hipX - s * 0.045, -s * 0.42);
    cairo_curve_to(cr, hipX - s * 0.05, -s * 0.3, hipX + kneeShift - s * 0.035, -s * 0.26,
                   hipX + kneeShift - s * 0.03, -s * 0.2);
    cairo_line_to(cr, hipX + kneeShift - s * 0.025, -s * 0.03);
    cairo_line_to(cr, hipX + kneeShift + s * 0.025, -s * 0.03);
    cairo_line_to(cr, hipX + kneeShift + s * 0.028, -s * 0.2);
    cairo_curve_to(cr, hipX + kneeShift + s * 0.035, -s * 0.26, hipX + s * 0.05, -s * 0.3,
                   hipX + s * 0.045, -s * 0.42);
    cairo_close_path(cr);
    fill(cr, col);
    // Knee and pad.
    circlePath(cr, hipX + kneeShift, -s * 0.21, s * 0.034);
    fill(cr, col);
    // The pad's centre height equals its vertical radius, so it touches the base line exactly.
    ellipsePath(cr, hipX + kneeShift - s * 0.005, -s * 0.02, s * 0.042, s * 0.02);
    fill(cr, deep);
  };
  leg(-s * 0.16, s * 0.02, shade);
  leg(s * 0.2, -s * 0.02, shade);
  // Body with its hump and a tail.
  cairo_new_path(cr);
  cairo_move_to(cr, -s * 0.26, -s * 0.5);
  cairo_curve_to(cr, -s * 0.22, -s * 0.62, -s * 0.12, -s * 0.66, -s * 0.06, -s * 0.7);
  cairo_curve_to(cr, s * 0.02, -s * 0.86, s * 0.18, -s * 0.86, s * 0.22, -s * 0.68);
  cairo_curve_to(cr, s * 0.3, -s * 0.64, s * 0.33, -s * 0.56, s * 0.32, -s * 0.48);
  cairo_curve_to(cr, s * 0.31, -s * 0.4, s * 0.24, -s * 0.36, s * 0.14, -s * 0.37);
  cairo_line_to(cr, -s * 0.16, -s * 0.37);
  cairo_curve_to(cr, -s * 0.24, -s * 0.37, -s * 0.29, -s * 0.42, -s * 0.26, -s * 0.5);
  cairo_close_path(cr);
  // Filling uses up the outline, which is needed again as a clip and as a contour line, so a copy
  // is taken first. The copy belongs to this function and must be freed with cairo_path_destroy.
  cairo_path_t* body = cairo_copy_path(cr);
  fill(cr, coat);
  // Belly shading inside the body.
  cairo_save(cr);
  cairo_append_path(cr, body);
  // The belly shadow extends below the body and is cut off here. A clip can only shrink, so the
  // surrounding save and restore is what removes it again.
  cairo_clip(cr);
  ellipsePath(cr, s * 0.02, -s * 0.36, s * 0.32, s * 0.07);
  fill(cr, shade);
  ellipsePath(cr, s * 0.06, -s * 0.76, s * 0.09, s * 0.04);
  fill(cr, coat.lighter(0.25));
  cairo_restore(cr);
  // cairo_clip also clears the path, hence the second append. Stroking after the restore keeps the
  // outer half of the contour, which the clip would cut away.
  cairo_append_path(cr, body);
  draw::stroke(cr, line, std::max(1.0, s * 0.012));
  cairo_path_destroy(body);
  cairo_move_to(cr, s * 0.31, -s * 0.55);
  cairo_curve_to(cr, s * 0.37, -s * 0.5, s * 0.37, -s * 0.42, s * 0.35, -s * 0.36);
  draw::stroke(cr, shade, s * 0.022);
  circlePath(cr, s * 0.35, -s * 0.35, s * 0.018);
  fill(cr, deep);
  // Near legs over the body's lower edge.
  leg(-s * 0.2, -s * 0.02, coat);
  leg(s * 0.15, s * 0.02, coat);
  // Neck: down from the chest, then up to the head.
  cairo_new_path(cr);
  cairo_move_to(cr, -s * 0.2, -s * 0.62);
  cairo_curve_to(cr, -s * 0.3, -s * 0.6, -s * 0.38, -s * 0.56, -s * 0.42, -s * 0.66);
  cairo_curve_to(cr, -s * 0.46, -s * 0.76, -s * 0.46, -s * 0.84, -s * 0.48, -s * 0.9);
  cairo_line_to(cr, -s * 0.38, -s * 0.92);
  cairo_curve_to(cr, -s * 0.37, -s * 0.84, -s * 0.35, -s * 0.74, -s * 0.3, -s * 0.7);
  cairo_curve_to(cr, -s * 0.26, -s * 0.68, -s * 0.2, -s * 0.7, -s * 0.16, -s * 0.7);
  cairo_close_path(cr);
  fill(cr, coat);
  // Head: skull and a longer muzzle with its lip line and nostril.
  ellipsePath(cr, -s * 0.45, -s * 0.93, s * 0.075, s * 0.06);
  fill(cr, coat);
  ellipsePath(cr, -s * 0.53, -s * 0.9, s * 0.07, s * 0.045);
  fill(cr, coat.lighter(0.08));
  cairo_move_to(cr, -s * 0.6, -s * 0.88);
  cairo_line_to(cr, -s * 0.53, -s * 0.875);
  draw::stroke(cr, line, std::max(1.0, s * 0.01));
  circlePath(cr, -s * 0.585, -s * 0.91, s * 0.008);
  fill(cr, line);
  ellipsePath(cr, -s * 0.41, -s * 0.99, s * 0.018, s * 0.03);
  fill(cr, shade);
  eye(cr, -s * 0.46, -s * 0.95, s * 0.016);
  cairo_move_to(cr, -s * 0.485, -s * 0.97);
  // The lid line lies just above the top of the eye, so it must follow the eye.
  cairo_line_to(cr, -s * 0.44, -s * 0.97);
  draw::stroke(cr, line, std::max(1.0, s * 0.01));
  // A saddle blanket over the hump's front, with a fringe.
  cairo_new_path(cr);
  cairo_move_to(cr, -s * 0.08, -s * 0.69);
  cairo_curve_to(cr, -s * 0.02, -s * 0.8, s * 0.12, -s * 0.8, s * 0.17, -s * 0.7);
  cairo_line_to(cr, s * 0.15, -s * 0.52);
  cairo_line_to(cr, -s * 0.07, -s * 0.52);
  cairo_close_path(cr);
  fill(cr, palette::kRed);
  // The band is as wide as the blanket's lower edge, from -0.07 to 0.15, and ends on it at -0.52.
  cairo_rectangle(cr, -s * 0.07, -s * 0.55, s * 0.22, s * 0.03);
  fill(cr, palette::kYellow);
  for (int i = 0; i < 6; ++i) {
    // Six tassels hang just under the hem, with centres from -0.055 to 0.145.
    circlePath(cr, -s * 0.055 + i * s * 0.04, -s * 0.505, s * 0.012);
    fill(cr, palette::kYellow);
  }
}

void snowman(cairo_t* cr, double x, double baseY, double s) {
  Facing f(cr, x, baseY, false);
  circlePath(cr, 0, -s * 0.25, s * 0.26);
  fill(cr, palette::kWhite);
  circlePath(cr, 0, -s * 0.62, s * 0.18);
  fill(cr, palette::kWhite);
  // Shading on the right side of both balls, painted before scarf, face and buttons so that those
  // keep their full colour.
  ellipsePath(cr, s * 0.08, -s * 0.2, s * 0.14, s * 0.2);
  ellipsePath(cr, s * 0.06, -s * 0.6, s * 0.1, s * 0.14);
  fill(cr, palette::kIce.withAlpha(0.6));
  // The scarf spans 0.52 to 0.45 above the base and hides the place where the two balls overlap.
  draw::roundedRectPath(cr, -s * 0.2, -s * 0.52, s * 0.4, s * 0.07, s * 0.03);
  fill(cr, palette::kRed);
  draw::roundedRectPath(cr, s * 0.08, -s * 0.5, s * 0.07, s * 0.18, s * 0.03);
  fill(cr, palette::kRed);
  cairo_rectangle(cr, -s * 0.15, -s * 0.86, s * 0.3, s * 0.05);
  // The crown extends 0.01 * s into the brim, so no gap can show between them.
  cairo_rectangle(cr, -s * 0.1, -s * 1.02, s * 0.2, s * 0.17);
  fill(cr, palette::kInk);
  eye(cr, -s * 0.06, -s * 0.67, s * 0.025);
  eye(cr, s * 0.06, -s * 0.67, s * 0.025);
  cairo_move_to(cr, 0, -s * 0.63);
  cairo_line_to(cr, s * 0.15, -s * 0.6);
  cairo_line_to(cr, 0, -s * 0.59);
  cairo_close_path(cr);
  fill(cr, palette::kOrange);
  for (double by : {-0.35, -0.25, -0.15}) circlePath(cr, 0, by * s, s * 0.025);
  fill(cr, palette::kInk);
  // The arms start inside the lower ball and end at slightly different heights.
  cairo_move_to(cr, -s * 0.22, -s * 0.35);
  cairo_line_to(cr, -s * 0.45, -s * 0.5);
  cairo_move_to(cr, s * 0.22, -s * 0.35);
  cairo_line_to(cr, s * 0.45, -s * 0.48);
  draw::stroke(cr, palette::kWoodDark, std::max(1.5, s * 0.03));
}

// Here y is the middle of the body, not a base line. The upper wings reach 0.5 * s to each side,
// so s is the wingspan.
void butterfly(cairo_t* cr, double x, double y, double s, const Rgba& wing) {
  Facing f(cr, x, y, false);
  for (double side : {-1.0, 1.0}) {
    ellipsePath(cr, side * s * 0.25, -s * 0.15, s * 0.25, s * 0.2);
    fill(cr, wing);
    ellipsePath(cr, side * s * 0.18, s * 0.15, s * 0.16, s * 0.14);
    fill(cr, wing.darker(0.15));
    circlePath(cr, side * s * 0.28, -s * 0.17, s * 0.07);
    fill(cr, palette::kWhite.withAlpha(0.8));
  }
  // Painted after the wings to cover the place where they meet.
  ellipsePath(cr, 0, 0, s * 0.05, s * 0.28);
  fill(cr, palette::kInk);
  cairo_move_to(cr, 0, -s * 0.25);
  cairo_line_to(cr, -s * 0.12, -s * 0.42);
  cairo_move_to(cr, 0, -s * 0.25);
  cairo_line_to(cr, s * 0.12, -s * 0.42);
  draw::stroke(cr, palette::kInk, std::max(1.0, s * 0.03));
}

// Seen from above and centred on (x, y), so side mirrors the limbs in y instead of x.
void turtle(cairo_t* cr, double x, double y, double s, bool facingLeft) {
  Facing f(cr, x, y, !facingLeft);
  const Rgba skin = Rgba::hex(0x8fd694), shell = Rgba::hex(0x3f9b5a);
  for (double side : {-1.0, 1.0}) {
    ellipsePath(cr, -s * 0.2, side * s * 0.22, s * 0.14, s * 0.07);
    ellipsePath(cr, s * 0.25, side * s * 0.2, s * 0.1, s * 0.06);
  }
  fill(cr, skin);
  ellipsePath(cr, -s * 0.5, 0, s * 0.13, s * 0.1);
  fill(cr, skin);
  eye(cr, -s * 0.55, -s * 0.03, s * 0.025);
  // The shell comes after limbs and head and hides where they join it.
  ellipsePath(cr, 0, 0, s * 0.38, s * 0.26);
  fill(cr, shell);
  for (int i = 0; i < 5; ++i) {
    double a = i * 2 * kPi / 5;
    // Five spots on a flattened ring, starting at (0.2, 0). They reach at most 0.27 across and
    // 0.20 up or down, within the shell's 0.38 and 0.26.
    circlePath(cr, std::cos(a) * s * 0.2, std::sin(a) * s * 0.13, s * 0.07);
  }
  circlePath(cr, 0, 0, s * 0.09);
  fill(cr, shell.lighter(0.25));
}

// Works without the guard, so its points carry x and baseY themselves and the context's transform
// stays untouched.
void mushroom(cairo_t* cr, double x, double baseY, double s, const Rgba& cap) {
  draw::roundedRectPath(cr, x - s * 0.15, baseY - s * 0.5, s * 0.3, s * 0.5, s * 0.1);
  fill(cr, palette::kCream);
  cairo_move_to(cr, x - s * 0.5, baseY - s * 0.45);
  // The control points at 1.05 only pull the curve: its top is 0.25 * 0.45 + 0.75 * 1.05 = 0.9, so
  // s = 100 gives a mushroom 90 high. The cap's flat edge at 0.45 covers the top of the stem at
  // 0.5.
  cairo_curve_to(cr, x - s * 0.5, baseY - s * 1.05, x + s * 0.5, baseY - s * 1.05, x + s * 0.5,
                 baseY - s * 0.45);
  cairo_close_path(cr);
  fill(cr, cap);
  circlePath(cr, x - s * 0.2, baseY - s * 0.7, s * 0.08);
  circlePath(cr, x + s * 0.18, baseY - s * 0.78, s * 0.06);
  circlePath(cr, x + s * 0.05, baseY - s * 0.58, s * 0.05);
  fill(cr, palette::kWhite);
}

}  // namespace assetgen::scenes
