// images/game (without the tutorial): the boarding-pass header of the puzzle view, its buttons,
// the clear stamp and banners, the gift balloon and popup, and the review popup.
#include <array>
#include <cmath>

#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/draw/Random.h"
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

constexpr double kPi = 3.14159265358979323846;
const Rgba kSoftShadow = Rgba::hex(0x2a1d38, 0.35);

// The header of the puzzle view. The view puts the preview (196 points with its frame) at
// (46..242, 62..258), the subtitle at y 81 and the name at y 118 from x 276, the difficulty
// stars at (370, 182) and (434, 182), the clear stamp at (562, 201) and the pause button over
// the top-right corner; this picture gives each of them its place on a ticket.
void drawBoardingPass(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height() - 12, r = 26;
  const double tear = 492;  // x of the perforation before the stub
  const double band = 46;
  auto ticket = [&](cairo_t* c) { roundedRectPath(c, 2, 2, w - 4, h - 4, r); };
  draw::dropShadow(canvas, ticket, 0, 6, 10, kSoftShadow);
  ticket(cr);
  fill(cr, pal::kInk);
  roundedRectPath(cr, 6, 6, w - 12, h - 12, r - 4);
  fillVertical(cr, 6, h - 6, pal::kCream, pal::kParchment);
  cairo_save(cr);
  roundedRectPath(cr, 6, 6, w - 12, h - 12, r - 4);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, band + 5);
  fill(cr, pal::kBlueDark);
  cairo_rectangle(cr, 0, 0, w, band);
  fillVertical(cr, 0, band, pal::kBlue.lighter(0.2), pal::kBlue);
  // The stub behind the perforation, a shade warmer.
  cairo_rectangle(cr, tear, 150, w - tear, h);
  fill(cr, pal::kParchment.darker(0.04));
  cairo_restore(cr);

  Caption head = buttonCaption(ctx.fonts, 22, blueTone());
  head.letterSpacing = 3;
  head.align = draw::Align::Left;
  iconAirplane(cr, 286, 26, 28, 90, pal::kWhite);
  caption(cr, head, ctx.line(0), 308, 26, 250);

  // Photo slot for the preview.
  roundedRectPath(cr, 38, 56, 212, 206, 12);
  fill(cr, pal::kParchment.darker(0.12));

  // Lines the subtitle and the name are written on.
  for (double ly : {100.0, 137.0}) {
    cairo_move_to(cr, 276, ly);
    cairo_line_to(cr, 650, ly);
    stroke(cr, pal::kParchment.darker(0.16), 2);
  }

  // LEVEL row: two star slots that the view's stars fill.
  Caption small = plainCaption(ctx.fonts.sabo, 20, pal::kInkSoft);
  small.align = draw::Align::Left;
  small.letterSpacing = 2;
  caption(cr, small, ctx.line(1), 276, 182, 80);
  for (double x : {370.0, 434.0}) {
    draw::starPath(cr, x, 184, 24, 11.5, 5, 0.3);
    fill(cr, pal::kParchment.darker(0.16));
  }

  // Perforation with half-moon notches, then the stub: gate, barcode, stamp ring.
  cairo_set_dash(cr, std::array<double, 2>{8, 8}.data(), 2, 0);
  cairo_move_to(cr, tear, 158);
  cairo_line_to(cr, tear, h - 20);
  stroke(cr, pal::kParchment.darker(0.28), 4);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  circlePath(cr, tear, h - 2, 14);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h - 2);
  cairo_clip(cr);
  circlePath(cr, tear, h - 2, 16);
  stroke(cr, pal::kInk, 4);
  cairo_restore(cr);

  caption(cr, small, ctx.line(2), 512, 168, 80);
  Caption gate = plainCaption(ctx.fonts.sabo, 34, pal::kBlue);
  gate.align = draw::Align::Left;
  caption(cr, gate, "07", 594, 169, 70);
  draw::Random rng(264);
  double bx = 512;
  while (bx < 660) {
    double bw = rng.between(0, 2) == 0 ? 5 : 2.5;
    cairo_rectangle(cr, bx, 216, bw, 30);
    fill(cr, pal::kInk.withAlpha(0.55));
    bx += bw + rng.range(2, 5);
  }
}

void drawPauseButton(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double cx = canvas.width() / 2.0, r = cx - 6, cy = r + 3;
  Tone tone = orangeTone();
  candyCircle(canvas, cx, cy, r, tone);
  Face f = candyCircleFace(cx, cy, r);
  withDepth(
      cr, tone.rim.darker(0.2), 3,
      [&](const Rgba& c) { iconPause(cr, f.cx(), f.cy(), f.w * 0.8, c); }, pal::kWhite);
}

void drawMagnifier(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double c = canvas.width() / 2.0;
  draw::dropShadow(
      canvas, [&](cairo_t* x) { circlePath(x, c, c, c - 5); }, 0, 3, 5, kSoftShadow);
  circlePath(cr, c, c - 1, c - 5);
  fill(cr, pal::kInk);
  circlePath(cr, c, c - 1, c - 8);
  fillVertical(cr, 8, canvas.height() - 8, pal::kYellow.lighter(0.3), pal::kYellow);
  iconMagnifier(cr, c, c - 1, c * 1.2, pal::kWhite, pal::kIce, pal::kRed);
}

void drawStar(Canvas& canvas, const UiContext&) {
  goldStar(canvas, canvas.width() / 2.0, canvas.height() / 2.0, canvas.width() - 6);
}

void drawGoodJob(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  Tone tone = greenTone();
  candyRect(canvas, 0, 0, w, h, tone, 44);
  Face f = candyRectFace(0, 0, w, h, 44);
  Caption c = buttonCaption(ctx.fonts, 56, tone);
  c.letterSpacing = 2;
  caption(cr, c, ctx.line(0), f.cx(), f.cy() + 2, f.w - 130);
  for (double side : {-1.0, 1.0}) goldStar(canvas, f.cx() + side * (f.w / 2 - 38), f.cy(), 48);
}

// A rubber stamp: double border, the word, and specks where the ink did not take.
void drawClearStamp(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  const Rgba ink = pal::kRed.darker(0.08);
  Canvas stamp{canvas.width(), canvas.height(), canvas.scale()};
  cairo_t* sc = stamp.cr();
  cairo_translate(sc, w / 2, h / 2);
  cairo_rotate(sc, -8 * kPi / 180);
  const double bw = 196, bh = 92;
  roundedRectPath(sc, -bw / 2, -bh / 2, bw, bh, 18);
  stroke(sc, ink, 7);
  roundedRectPath(sc, -bw / 2 + 10, -bh / 2 + 10, bw - 20, bh - 20, 11);
  stroke(sc, ink, 3);
  Caption c = plainCaption(ctx.fonts.sabo, 54, ink);
  c.letterSpacing = 4;
  // The stars stand just inside the inner border and the word keeps a gap from them.
  const double starX = bw / 2 - 19, starR = 7;
  const double word = caption(sc, c, ctx.line(0), 0, 2, 2 * (starX - starR - 6));
  for (double side : {-1.0, 1.0}) {
    draw::starPath(sc, side * std::max(starX, word / 2 + starR + 6), 0, starR, 3, 5, 0.2);
    fill(sc, ink);
  }
  cairo_identity_matrix(sc);
  // Worn ink: punch small holes in a fixed pattern.
  draw::Random rng(0x57A);
  cairo_set_operator(sc, CAIRO_OPERATOR_DEST_OUT);
  for (int i = 0; i < 140; ++i) {
    circlePath(sc, rng.range(0, w), rng.range(0, h), rng.range(0.6, 2.2));
    fill(sc, Rgba{0, 0, 0, rng.range(0.4, 1.0)});
  }
  canvas.drawCanvas(stamp, 0, 0, 1, 0.92);
  (void)cr;
}

void drawIncorrect(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  Tone tone = redTone();
  candyRect(canvas, 0, 0, w, h, tone, 34);
  Face f = candyRectFace(0, 0, w, h, 34);
  // A warning badge on the left.
  const double bx = f.x + 56, by = f.cy();
  circlePath(cr, bx, by, 40);
  fill(cr, pal::kInk);
  circlePath(cr, bx, by, 36);
  fillVertical(cr, by - 36, by + 36, pal::kYellow.lighter(0.3), pal::kYellow);
  Caption bang = plainCaption(ctx.fonts.sabo, 54, pal::kInk);
  caption(cr, bang, "!", bx, by + 2, 0);
  const double tx = f.x + 116, tw = f.x + f.w - 24 - tx;
  Caption title = buttonCaption(ctx.fonts, 40, tone);
  title.align = draw::Align::Left;
  title.letterSpacing = 1;
  caption(cr, title, ctx.line(0), tx, f.cy() - 20, tw);
  Caption sub = plainCaption(ctx.fonts.mania, 30, pal::kWhite);
  sub.align = draw::Align::Left;
  sub.outline = tone.rim.darker(0.2);
  sub.outlineWidth = 3;
  caption(cr, sub, ctx.line(1), tx, f.cy() + 24, tw);
}

void drawBalloon(Canvas& canvas, bool second) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  const double sway = second ? 5 : -4;  // the balloon leans as it drifts
  const double squash = second ? 0.95 : 1.0;
  const double bx = w / 2 + sway, by = 62, rx = 48 / squash * 0.98, ry = 54 * squash;
  // String from the knot down to the gift, with a lazy curve.
  cairo_move_to(cr, bx, by + ry + 8);
  cairo_curve_to(cr, bx + (second ? -14 : 12), by + ry + 30, w / 2 + (second ? 12 : -10),
                 by + ry + 46, w / 2, 150);
  stroke(cr, pal::kInk, 3);
  auto balloon = [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, bx, by);
    cairo_rotate(c, sway * 0.012);
    ellipsePath(c, 0, 0, rx, ry);
    std::vector<draw::Point> knot{{-7, ry + 9}, {0, ry - 4}, {7, ry + 9}};
    draw::polygonPath(c, knot);
    cairo_restore(c);
  };
  draw::dropShadow(canvas, balloon, 3, 5, 8, kSoftShadow);
  balloon(cr);
  draw::strokePreserve(cr, pal::kInk, 7);
  draw::fillPattern(cr,
                    draw::radialGradient(
                        bx - 16, by - 22, 4, 80,
                        {{0, pal::kPink.lighter(0.45)}, {0.5, pal::kPink}, {1, pal::kPinkDark}}));
  ellipsePath(cr, bx - 20, by - 26, 10, 17);
  fill(cr, Rgba{1, 1, 1, 0.7});
  // A star on the balloon says "gift" at a glance.
  draw::starPath(cr, bx + 4, by + 8, 20, 9, 5, 0.3);
  fill(cr, pal::kYellow);
  // The present hanging below.
  iconGift(cr, w / 2, 170, 54, pal::kTeal, pal::kYellow);
}

void drawBoostCard(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  Face inner = popupPanel(canvas, 0, 40, w, h - 40, purpleTone(), 0, ctx.fonts, "");
  // A sunburst of soft rays behind the big amount the popup writes at y 282.
  const double cx = w / 2, cy = 282;
  cairo_save(cr);
  roundedRectPath(cr, inner.x, inner.y, inner.w, inner.h, 30);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  fillVertical(cr, inner.y, inner.y + inner.h, pal::kPurple.lighter(0.1), pal::kPurpleDark);
  for (int i = 0; i < 16; ++i) {
    double a0 = i * kPi / 8, a1 = a0 + kPi / 16;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 600 * std::cos(a0), cy + 600 * std::sin(a0));
    cairo_line_to(cr, cx + 600 * std::cos(a1), cy + 600 * std::sin(a1));
    cairo_close_path(cr);
    fill(cr, Rgba{1, 1, 1, 0.07});
  }
  cairo_rectangle(cr, 0, 0, w, h);
  draw::fillPattern(
      cr, draw::radialGradient(cx, cy, 10, 200,
                               {{0, pal::kYellow.withAlpha(0.5)}, {1, pal::kYellow.withAlpha(0)}}));
  cairo_restore(cr);
  // Little presents and sparkles in the corners.
  iconGift(cr, 80, 180, 56, pal::kTeal, pal::kYellow);
  iconGift(cr, w - 80, 390, 50, pal::kPink, pal::kYellow);
  draw::Random rng(0xB005);
  for (int i = 0; i < 10; ++i) {
    double x = rng.range(inner.x + 20, inner.x + inner.w - 20);
    double y = rng.range(inner.y + 70, inner.y + inner.h - 150);
    draw::starPath(cr, x, y, rng.range(6, 11), 2.5, 4, 0.2);
    fill(cr, Rgba{1, 1, 1, 0.8});
  }
}

void drawTitleRibbon(Canvas& canvas, const UiContext& ctx, const Tone& tone, double top) {
  const double w = canvas.width(), h = canvas.height();
  // The tails hang a quarter of the strip's height below it, and the shadow needs room too.
  const double tail = 46, rh = (h - top - 18) / 1.24;
  ribbon(canvas, tail + 4, top, w - 2 * tail - 8, rh, tail, tone);
  Caption c = buttonCaption(ctx.fonts, rh * 0.58, tone);
  c.letterSpacing = 2;
  caption(canvas.cr(), c, ctx.line(0), w / 2, top + rh / 2, w - 2 * tail - 50);
}

void drawRateUsPanel(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height() - 14, r = 40;
  auto panel = [&](cairo_t* c) { roundedRectPath(c, 6, 0, w - 12, h, r); };
  draw::dropShadow(canvas, panel, 0, 7, 14, kSoftShadow);
  panel(cr);
  fill(cr, pal::kInk);
  roundedRectPath(cr, 11, 5, w - 22, h - 10, r - 5);
  fill(cr, pal::kPurpleDark);
  roundedRectPath(cr, 11, 5, w - 22, h - 20, r - 5);
  fillVertical(cr, 5, h - 15, pal::kPurple.lighter(0.15), pal::kPurple.mix(pal::kBlueDark, 0.3));
  roundedRectPath(cr, 24, 18, w - 48, h - 46, r - 16);
  stroke(cr, Rgba{1, 1, 1, 0.25}, 3);
  // The text block the popup writes sits on a darker plate for contrast.
  roundedRectPath(cr, 50, 130, w - 100, 160, 26);
  fill(cr, pal::kInk.withAlpha(0.25));
  draw::Random rng(0x5747);
  for (int i = 0; i < 14; ++i) {
    double x = rng.range(30, w - 30), y = rng.range(30, h - 40);
    if (y > 110 && y < 310 && x > 40 && x < w - 40) continue;  // keep the text plate clear
    draw::starPath(cr, x, y, rng.range(5, 10), 2.2, 4, 0.2);
    fill(cr, Rgba{1, 1, 1, rng.range(0.4, 0.8)});
  }
}

void drawRateUsTitle(Canvas& canvas, const UiContext& ctx) {
  drawTitleRibbon(canvas, ctx, orangeTone(), 38);
  const double w = canvas.width();
  for (int i = 0; i < 5; ++i) {
    double t = (i - 2) / 2.0;
    goldStar(canvas, w / 2 + t * 70, 24 + std::abs(t) * 8, i == 2 ? 40 : 32);
  }
}

}  // namespace

void addGameDrawers(UiDrawerTable& t) {
  t["images/game/game_bg_boarding_pass.png"] = drawBoardingPass;
  t["images/game/game_btn_pause.png"] = drawPauseButton;
  t["images/game/game_btn_magnifier.png"] = drawMagnifier;
  t["images/game/game_icon_star.png"] = drawStar;
  t["images/game/game_btn_goodjob.png"] = drawGoodJob;
  t["images/game/game_stamp_clear.png"] = drawClearStamp;
  t["images/game/game_ui_incorrect_puzzle.png"] = drawIncorrect;
  t["images/game/balloon_boost1.png"] = [](Canvas& c, const UiContext&) { drawBalloon(c, false); };
  t["images/game/balloon_boost2.png"] = [](Canvas& c, const UiContext&) { drawBalloon(c, true); };
  t["images/game/QTV_popup_bg_boost.png"] = drawBoostCard;
  t["images/game/QTV_popup_title_boost.png"] = [](Canvas& c, const UiContext& x) {
    drawTitleRibbon(c, x, redTone(), 14);
  };
  t["images/game/btn_boost.png"] = [](Canvas& c, const UiContext& x) {
    wordButton(c, x.fonts, greenTone(), x.line(0), iconVideo);
  };
  t["images/game/QTV_popup_bg_rate_us.png"] = drawRateUsPanel;
  t["images/game/QTV_popup_title_rate_us.png"] = drawRateUsTitle;
  t["images/game/btn_go.png"] = [](Canvas& c, const UiContext& x) {
    wordButton(c, x.fonts, orangeTone(), x.line(0));
  };
}

}  // namespace assetgen::ui
