// The five credits characters: round, friendly mascots, each holding the tool of its role.
#include <array>
#include <cmath>

#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/ui/UiDrawers.h"

namespace assetgen::ui {

namespace pal = assetgen::palette;
using draw::circlePath;
using draw::ellipsePath;
using draw::fill;
using draw::fillPreserve;
using draw::fillVertical;
using draw::roundedRectPath;
using draw::stroke;

namespace {

constexpr double kLine = 4;  // ink outline of every part

void inked(cairo_t* cr, const Rgba& c) {
  fillPreserve(cr, c);
  stroke(cr, pal::kInk, kLine);
}

// Shaded fill: lighter at the top, the colour at the bottom, ink outline.
void inkedShaded(cairo_t* cr, const Rgba& c, double y0, double y1) {
  cairo_path_t* path = cairo_copy_path(cr);
  fillVertical(cr, y0, y1, c.lighter(0.25), c);
  cairo_append_path(cr, path);
  stroke(cr, pal::kInk, kLine);
  cairo_path_destroy(path);
}

// Eyes, blush and smile of every character; `s` is the face's width.
void face(cairo_t* cr, double cx, double cy, double s, bool blush = true) {
  for (double side : {-1.0, 1.0}) {
    double ex = cx + side * s * 0.22;
    ellipsePath(cr, ex, cy, s * 0.075, s * 0.1);
    fill(cr, pal::kInk);
    circlePath(cr, ex + s * 0.025, cy - s * 0.035, s * 0.03);
    fill(cr, pal::kWhite);
    if (blush) {
      ellipsePath(cr, cx + side * s * 0.36, cy + s * 0.13, s * 0.07, s * 0.04);
      fill(cr, pal::kPink.withAlpha(0.6));
    }
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy + s * 0.06, s * 0.1, 0.3, 3.14159265 - 0.3);
  stroke(cr, pal::kInk, 3.5);
}

void groundShadow(cairo_t* cr, double cx, double y, double w) {
  ellipsePath(cr, cx, y, w / 2, 7);
  fill(cr, Rgba::hex(0x2a1d38, 0.22));
}

void drawRobot(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  groundShadow(cr, 75, 140, 100);
  // Antenna.
  cairo_move_to(cr, 75, 30);
  cairo_line_to(cr, 75, 14);
  stroke(cr, pal::kInk, 5);
  circlePath(cr, 75, 12, 8);
  inked(cr, pal::kRed);
  // Body and head.
  roundedRectPath(cr, 38, 92, 74, 44, 16);
  inkedShaded(cr, pal::kTeal, 92, 136);
  roundedRectPath(cr, 22, 28, 106, 76, 26);
  inkedShaded(cr, pal::kTeal, 28, 104);
  roundedRectPath(cr, 34, 40, 82, 52, 16);
  inked(cr, pal::kInk.mix(pal::kTeal, 0.2));
  // A screen face: friendly pixels.
  for (double side : {-1.0, 1.0}) {
    roundedRectPath(cr, 75 + side * 18 - 6, 54, 12, 14, 3);
    fill(cr, pal::kTeal.lighter(0.5));
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, 75, 72, 10, 0.35, 3.14159265 - 0.35);
  stroke(cr, pal::kTeal.lighter(0.5), 4);
  // The laptop held in front, lid open towards the viewer's side.
  std::vector<draw::Point> lid{{40, 100}, {110, 100}, {104, 126}, {46, 126}};
  draw::polygonPath(cr, lid);
  inked(cr, pal::kGrey);
  roundedRectPath(cr, 30, 124, 90, 12, 5);
  inked(cr, pal::kGreyDark);
  // "</>" on the lid.
  cairo_move_to(cr, 64, 107);
  cairo_line_to(cr, 58, 113);
  cairo_line_to(cr, 64, 119);
  cairo_move_to(cr, 86, 107);
  cairo_line_to(cr, 92, 113);
  cairo_line_to(cr, 86, 119);
  cairo_move_to(cr, 78, 106);
  cairo_line_to(cr, 72, 120);
  stroke(cr, pal::kWhite, 3);
}

void drawCat(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  groundShadow(cr, 75, 140, 100);
  // Ears behind the head.
  for (double side : {-1.0, 1.0}) {
    std::vector<draw::Point> ear{{75 + side * 46, 60}, {75 + side * 44, 16}, {75 + side * 12, 40}};
    draw::polygonPath(cr, ear);
    inked(cr, pal::kOrange);
    std::vector<draw::Point> inner{
        {75 + side * 40, 50}, {75 + side * 41, 26}, {75 + side * 22, 40}};
    draw::polygonPath(cr, inner);
    fill(cr, pal::kPink);
  }
  ellipsePath(cr, 75, 82, 56, 52);
  inkedShaded(cr, pal::kOrange, 30, 134);
  // Stripes on the forehead.
  for (double dx : {-12.0, 0.0, 12.0}) {
    cairo_move_to(cr, 75 + dx, 34);
    cairo_line_to(cr, 75 + dx * 0.8, 46);
    stroke(cr, pal::kOrangeDark, 4);
  }
  face(cr, 75, 80, 100);
  for (double side : {-1.0, 1.0}) {
    for (double dy : {-4.0, 5.0}) {
      cairo_move_to(cr, 75 + side * 34, 92 + dy * 0.4);
      cairo_line_to(cr, 75 + side * 54, 90 + dy);
      stroke(cr, pal::kInk, 2);
    }
  }
  // Pencil across the front, point down to the left.
  cairo_save(cr);
  cairo_translate(cr, 104, 118);
  cairo_rotate(cr, -0.6);
  roundedRectPath(cr, -34, -7, 56, 14, 3);
  inked(cr, pal::kYellow);
  std::vector<draw::Point> tip{{-34, -7}, {-50, 0}, {-34, 7}};
  draw::polygonPath(cr, tip);
  inked(cr, pal::kSand);
  roundedRectPath(cr, 22, -7, 10, 14, 3);
  inked(cr, pal::kPink);
  cairo_restore(cr);
  // Paws holding it.
  circlePath(cr, 96, 122, 10);
  inked(cr, pal::kOrange.lighter(0.2));
}

void drawBear(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  groundShadow(cr, 75, 140, 100);
  for (double side : {-1.0, 1.0}) {
    circlePath(cr, 75 + side * 42, 44, 16);
    inked(cr, pal::kWood);
    circlePath(cr, 75 + side * 42, 44, 8);
    fill(cr, pal::kSandDark);
  }
  ellipsePath(cr, 75, 84, 54, 50);
  inkedShaded(cr, pal::kWood, 34, 134);
  ellipsePath(cr, 75, 98, 22, 16);
  inked(cr, pal::kSand);
  ellipsePath(cr, 75, 91, 8, 5);
  fill(cr, pal::kInk);
  face(cr, 75, 80, 96);
  // Red beret, tilted, with its little stalk.
  cairo_save(cr);
  cairo_translate(cr, 68, 36);
  cairo_rotate(cr, -0.25);
  ellipsePath(cr, 0, 0, 42, 14);
  inked(cr, pal::kRed);
  cairo_move_to(cr, 0, -13);
  cairo_line_to(cr, 3, -22);
  stroke(cr, pal::kInk, 4);
  cairo_restore(cr);
  // A palette in the right paw.
  cairo_save(cr);
  cairo_translate(cr, 110, 114);
  cairo_rotate(cr, 0.3);
  ellipsePath(cr, 0, 0, 30, 20);
  circlePath(cr, -12, 6, 5);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  inked(cr, pal::kSand);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  const std::array<Rgba, 4> paints{pal::kRed, pal::kBlue, pal::kYellow, pal::kGreen};
  const double spots[4][2] = {{-10, -9}, {4, -11}, {16, -3}, {12, 9}};
  for (int i = 0; i < 4; ++i) {
    circlePath(cr, spots[i][0], spots[i][1], 5);
    fill(cr, paints[i]);
  }
  cairo_restore(cr);
}

void drawBird(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  groundShadow(cr, 66, 140, 90);
  // Two speech bubbles above, in two languages.
  auto bubble = [&](double x, double y, double w, const char* text, const Rgba& c) {
    roundedRectPath(cr, x, y, w, 30, 12);
    inked(cr, c);
    std::vector<draw::Point> tail{{x + 14, y + 28}, {x + 10, y + 40}, {x + 26, y + 28}};
    draw::polygonPath(cr, tail);
    fill(cr, c);
    Caption t;
    t.font = ctx.fonts.mania;
    t.size = 18;
    t.fill = pal::kInk;
    caption(cr, t, text, x + w / 2, y + 15, w - 10);
  };
  bubble(84, 6, 60, "Hola!", pal::kYellow);
  bubble(14, 4, 52, "Hi!", pal::kWhite);
  // Round blue bird with a wing and a tuft.
  cairo_move_to(cr, 62, 52);
  cairo_curve_to(cr, 58, 40, 70, 38, 68, 50);
  stroke(cr, pal::kInk, 4);
  ellipsePath(cr, 66, 96, 50, 44);
  inkedShaded(cr, pal::kBlue, 52, 140);
  ellipsePath(cr, 66, 112, 30, 22);
  fill(cr, pal::kIce);
  face(cr, 60, 86, 84);
  std::vector<draw::Point> beak{{106, 88}, {128, 96}, {106, 104}};
  draw::polygonPath(cr, beak);
  inked(cr, pal::kOrange);
  cairo_save(cr);
  cairo_translate(cr, 30, 104);
  cairo_rotate(cr, 0.5);
  ellipsePath(cr, 0, 0, 22, 13);
  inked(cr, pal::kBlueDark);
  cairo_restore(cr);
}

void drawFrog(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  groundShadow(cr, 75, 140, 104);
  // Eyes on top of the head.
  for (double side : {-1.0, 1.0}) {
    circlePath(cr, 75 + side * 28, 44, 20);
    inked(cr, pal::kGreen);
    circlePath(cr, 75 + side * 28, 44, 12);
    fill(cr, pal::kWhite);
    circlePath(cr, 75 + side * 28 + 2, 45, 7);
    fill(cr, pal::kInk);
    circlePath(cr, 75 + side * 28 + 4, 42, 2.5);
    fill(cr, pal::kWhite);
  }
  ellipsePath(cr, 75, 90, 58, 44);
  inkedShaded(cr, pal::kGreen, 46, 134);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 75, 86, 24, 0.25, 3.14159265 - 0.25);
  stroke(cr, pal::kInk, 4);
  for (double side : {-1.0, 1.0}) {
    ellipsePath(cr, 75 + side * 38, 90, 8, 5);
    fill(cr, pal::kPink.withAlpha(0.6));
  }
  // A film camera held at the side, reels on top.
  cairo_save(cr);
  cairo_translate(cr, 104, 112);
  cairo_scale(cr, 0.72, 0.72);
  cairo_rotate(cr, -0.12);
  roundedRectPath(cr, -30, -8, 52, 32, 8);
  inked(cr, pal::kInkSoft);
  for (double x : {-18.0, 8.0}) {
    circlePath(cr, x, -16, 11);
    inked(cr, pal::kGrey);
    circlePath(cr, x, -16, 3.5);
    fill(cr, pal::kInk);
  }
  std::vector<draw::Point> lens{{22, 0}, {40, -8}, {40, 26}, {22, 18}};
  draw::polygonPath(cr, lens);
  inked(cr, pal::kInkSoft);
  circlePath(cr, -20, 4, 4);
  fill(cr, pal::kRed);
  cairo_restore(cr);
}

}  // namespace

void addCreditDrawers(UiDrawerTable& t) {
  t["images/main/main_character_01.png"] = drawRobot;
  t["images/main/main_character_02.png"] = drawCat;
  t["images/main/main_character_03.png"] = drawBear;
  t["images/main/main_character_04.png"] = drawBird;
  t["images/main/main_character_05.png"] = drawFrog;
}

}  // namespace assetgen::ui
