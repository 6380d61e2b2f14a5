// The tutorial's pictures: the spotlight disc, the hand in two poses, arrows, and the
// instructions. They are shown over a dark layer (80 % black), so free-standing words are white
// with an ink outline, and words near the board sit in white speech bubbles.
#include <cmath>

#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/ui/UiDrawers.h"

namespace assetgen::ui {

namespace pal = assetgen::palette;
using draw::circlePath;
using draw::fill;
using draw::fillVertical;
using draw::roundedRectPath;
using draw::stroke;

namespace {

const Rgba kSoftShadow = Rgba::hex(0x2a1d38, 0.35);

void drawFocusCircle(Canvas& canvas, const UiContext&) {
  // Only its coverage matters: it is a stencil shape that cuts the spotlight.
  const double c = canvas.width() / 2.0;
  circlePath(canvas.cr(), c, c, c - 1);
  fill(canvas.cr(), pal::kWhite);
}

// An arrow pointing up the full height of the picture; the game turns and stretches it.
void drawArrow(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height(), cx = w / 2;
  const double headH = 84, shaft = 30;
  auto arrow = [&](cairo_t* c) {
    std::vector<draw::Point> head{{cx, 8},
                                  {w - 8, headH},
                                  {cx + shaft / 2 + 2, headH - 6},
                                  {cx - shaft / 2 - 2, headH - 6},
                                  {8, headH}};
    draw::polygonPath(c, head);
    // The shaft in three dashes that fade towards the tail.
    for (int i = 0; i < 3; ++i) {
      double y = headH - 4 + i * 70;
      roundedRectPath(c, cx - shaft / 2, y, shaft, 56, shaft / 2);
    }
  };
  draw::dropShadow(canvas, arrow, 0, 4, 6, kSoftShadow);
  arrow(cr);
  draw::stroke(cr, pal::kInk, 10);
  arrow(cr);
  fillVertical(cr, 0, h, pal::kYellow.lighter(0.3), pal::kOrange);
}

void drawHand(Canvas& canvas, bool pressed) {
  // The fingertip is the picture's top-left corner (the game anchors it there); leave room
  // for the finger's outline around it.
  iconHand(canvas, 18, 10, canvas.height() * 0.86, pressed);
}

// A white speech bubble whose tail points at the middle of the picture's bottom edge.
void drawBubble(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  const double bh = h - 32;
  auto bubble = [&](cairo_t* c) {
    roundedRectPath(c, 6, 4, w - 12, bh, bh / 2);
    std::vector<draw::Point> tail{{w / 2 - 24, bh - 6}, {w / 2, h - 5}, {w / 2 + 24, bh - 6}};
    draw::polygonPath(c, tail);
  };
  draw::dropShadow(canvas, bubble, 0, 4, 6, kSoftShadow);
  bubble(cr);
  draw::stroke(cr, pal::kInk, 8);
  // Fill the body and the tail one at a time: drawn in opposite turning directions, their
  // overlap would cancel out under the winding rule and leave the outline showing through.
  roundedRectPath(cr, 6, 4, w - 12, bh, bh / 2);
  fill(cr, pal::kWhite);
  std::vector<draw::Point> tail{{w / 2 - 24, bh - 6}, {w / 2, h - 5}, {w / 2 + 24, bh - 6}};
  draw::polygonPath(cr, tail);
  fill(cr, pal::kWhite);
  Caption c;
  c.font = ctx.fonts.mania;
  c.size = 36;
  c.fill = pal::kInk;
  caption(cr, c, ctx.line(0), w / 2, 4 + bh / 2, w - 60);
}

void drawScrollArrow(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height(), cy = h / 2 - 2;
  const double head = 60, half = 32, shaft = 13;
  std::vector<draw::Point> pts{{8, cy},
                               {8 + head, cy - half},
                               {8 + head, cy - shaft},
                               {w - 8 - head, cy - shaft},
                               {w - 8 - head, cy - half},
                               {w - 8, cy},
                               {w - 8 - head, cy + half},
                               {w - 8 - head, cy + shaft},
                               {8 + head, cy + shaft},
                               {8 + head, cy + half}};
  auto arrow = [&](cairo_t* c) { draw::polygonPath(c, pts); };
  draw::dropShadow(canvas, arrow, 0, 4, 6, kSoftShadow);
  arrow(cr);
  draw::stroke(cr, pal::kInk, 9);
  arrow(cr);
  fillVertical(cr, cy - half, cy + half, pal::kYellow.lighter(0.3), pal::kOrange);
}

void drawTip(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2 - 2);
  cairo_rotate(cr, 0.16);
  auto badge = [&](cairo_t* c) { roundedRectPath(c, -44, -25, 88, 50, 25); };
  badge(cr);
  draw::setColor(cr, pal::kInk);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  badge(cr);
  fillVertical(cr, -25, 25, pal::kYellow.lighter(0.3), pal::kYellow);
  Caption c = buttonCaption(ctx.fonts, 34, orangeTone());
  c.letterSpacing = 2;
  caption(cr, c, ctx.line(0), 0, 1, 76);
  cairo_restore(cr);
}

// Free-standing lines of instruction, left-aligned, white on the dark layer. The first line is
// in yellow: it is the action.
void drawInstruction(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  auto lines = ctx.lines();
  const double lineH = (h - 12) / double(lines.size());
  Caption c;
  c.font = ctx.fonts.mania;
  c.size = std::min(40.0, lineH * 0.9);
  c.outline = pal::kInk;
  c.outlineWidth = 4;
  c.shadow = pal::kInk.withAlpha(0.6);
  c.shadowDy = 3;
  c.align = draw::Align::Left;
  for (size_t i = 0; i < lines.size(); ++i) {
    c.fill = i == 0 ? pal::kYellow : pal::kWhite;
    caption(cr, c, lines[i], 8, 6 + lineH * (double(i) + 0.5), w - 16);
  }
}

}  // namespace

void addTutorialDrawers(UiDrawerTable& t) {
  t["images/game/tutorial_focus_circle.png"] = drawFocusCircle;
  t["images/game/tutorial_arrow.png"] = drawArrow;
  t["images/game/tutorial_hand_normal.png"] = [](Canvas& c, const UiContext&) {
    drawHand(c, false);
  };
  t["images/game/tutorial_hand_press.png"] = [](Canvas& c, const UiContext&) { drawHand(c, true); };
  t["images/game/tutorial_drag_and_drop.png"] = drawBubble;
  t["images/game/tutorial_scroll.png"] = drawBubble;
  t["images/game/tutorial_scroll_arrow.png"] = drawScrollArrow;
  t["images/game/tutorial_tip.png"] = drawTip;
  t["images/game/tutorial_thumbnail_desc_01.png"] = drawInstruction;
  t["images/game/tutorial_thumbnail_desc_02.png"] = drawInstruction;
}

}  // namespace assetgen::ui
