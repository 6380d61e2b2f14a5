// images/main: the title over the map, the settings button, the difficulty and unlock card, the
// marker decorations (airplane, video badge, star ribbons) and the banner's more-games button.
#include <array>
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

void drawTitle(Canvas& canvas, const UiContext& ctx) {
  const double w = canvas.width();
  CandyWord word;
  word.font = ctx.fonts.sabo;
  word.size = 104;
  word.colors = {pal::kYellow, pal::kOrange, pal::kRed,  pal::kPink,
                 pal::kPurple, pal::kBlue,   pal::kTeal, pal::kGreen};
  word.outline = 9;
  word.innerLine = 4;
  word.spacing = -2;
  word.wave = 16;
  word.tilt = 4;
  std::string name = ctx.line(0);
  // Keep the word inside the picture with room for its outline and shadow.
  double width = candyWordWidth(word, name);
  if (width > w - 30) word.size *= (w - 30) / width;
  candyWord(canvas, word, name, w / 2, 134);

  // The subtitle ribbon under the word.
  const double rw = 400, rh = 56, ry = 206;
  ribbon(canvas, w / 2 - rw / 2, ry, rw, rh, 38, blueTone());
  Caption c = buttonCaption(ctx.fonts, 28, blueTone());
  c.letterSpacing = 2;
  caption(canvas.cr(), c, ctx.line(1), w / 2, ry + rh / 2, rw - 40);
}

// A map pin holding a puzzle piece; the tip is at the bottom centre.
void drawTitleMarker(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double cx = canvas.width() / 2.0, headY = 44, r = 38, tipY = 118;
  auto pin = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    double a = std::asin(r * 0.72 / (tipY - headY));
    cairo_arc(c, cx, headY, r, 3.14159265 / 2 + a, 3.14159265 / 2 - a + 2 * 3.14159265);
    cairo_line_to(c, cx, tipY);
    cairo_close_path(c);
  };
  draw::dropShadow(canvas, pin, 3, 4, 6, Rgba::hex(0x2a1d38, 0.35));
  pin(cr);
  draw::strokePreserve(cr, pal::kInk, 7);
  fillVertical(cr, headY - r, tipY, pal::kRed.lighter(0.2), pal::kRedDark);
  draw::gloss(
      cr, [&](cairo_t* c) { draw::ellipsePath(c, cx - 8, headY - 18, 22, 12); }, headY - r, headY,
      0.5);
  circlePath(cr, cx, headY, r * 0.62);
  draw::fillPreserve(cr, pal::kCream);
  stroke(cr, pal::kRedDark, 3);
  iconPuzzlePiece(cr, cx - 3, headY + 1, r * 1.0, pal::kYellowDark);
  iconPuzzlePiece(cr, cx - 3, headY - 1, r * 1.0, pal::kYellow);
}

void drawTouchScreen(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  roundedRectPath(cr, 8, 8, w - 16, h - 16, (h - 16) / 2);
  fill(cr, pal::kInk.withAlpha(0.55));
  roundedRectPath(cr, 8, 8, w - 16, h - 16, (h - 16) / 2);
  stroke(cr, Rgba{1, 1, 1, 0.6}, 3);
  Caption c = buttonCaption(ctx.fonts, 40, purpleTone());
  c.letterSpacing = 3;
  double tw = caption(cr, c, ctx.line(0), w / 2, h / 2, w - 120);
  for (double side : {-1.0, 1.0}) {
    draw::starPath(cr, w / 2 + side * (tw / 2 + 26), h / 2, 13, 4, 4, 0.2);
    fill(cr, pal::kYellow);
  }
}

void drawSettingButton(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double cx = canvas.width() / 2.0, r = cx - 6, cy = r + 3;
  Tone tone = purpleTone();
  candyCircle(canvas, cx, cy, r, tone);
  Face f = candyCircleFace(cx, cy, r);
  withDepth(
      cr, tone.rim, 3, [&](const Rgba& c) { iconGear(cr, f.cx(), f.cy(), f.w * 0.78, c); },
      pal::kWhite);
}

// Card of the difficulty popup: a travel ticket. Positions are those the popup places its
// thumbnail (left), labels (right) and buttons (bottom row) at.
void drawDifficultyCard(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  const double shadow = 14, ch = h - shadow, r = 34;
  const double tear = 244;  // the perforation between the ticket and its stub
  // Inset from the picture's sides so the soft shadow is not cut off.
  const double m = 6;
  auto card = [&](cairo_t* c) { roundedRectPath(c, m, 2, w - 2 * m, ch - 2, r); };
  draw::dropShadow(canvas, card, 0, 7, shadow, Rgba::hex(0x2a1d38, 0.45));
  card(cr);
  fill(cr, pal::kInk);
  roundedRectPath(cr, m + 4, 6, w - 2 * m - 8, ch - 10, r - 4);
  fillVertical(cr, 0, ch, pal::kCream, pal::kParchment);

  // Blue header band across the top with the card's heading.
  cairo_save(cr);
  roundedRectPath(cr, m + 4, 6, w - 2 * m - 8, ch - 10, r - 4);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, 52);
  fill(cr, pal::kBlueDark);
  cairo_rectangle(cr, 0, 0, w, 47);
  fillVertical(cr, 0, 47, pal::kBlue.lighter(0.2), pal::kBlue);
  // The stub below the perforation, a shade darker.
  cairo_rectangle(cr, 0, tear, w, ch - tear);
  fill(cr, pal::kParchment.darker(0.05));
  cairo_restore(cr);
  Caption head = buttonCaption(ctx.fonts, 26, blueTone());
  head.letterSpacing = 3;
  caption(cr, head, ctx.line(0), w / 2 + 30, 26, w - 200);
  iconAirplane(cr, 60, 26, 32, 90, pal::kWhite);
  iconAirplane(cr, w - 60, 26, 32, 90, pal::kWhite);

  // Perforation.
  cairo_set_dash(cr, std::array<double, 2>{10, 9}.data(), 2, 0);
  cairo_move_to(cr, 26, tear);
  cairo_line_to(cr, w - 26, tear);
  stroke(cr, pal::kParchment.darker(0.25), 4);
  cairo_set_dash(cr, nullptr, 0, 0);

  // Punched half-circles at both ends of the perforation, rimmed in ink like the card.
  for (double x : {m, w - m}) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circlePath(cr, x, tear, 15);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, m, 0, w - 2 * m, ch);
    cairo_clip(cr);
    circlePath(cr, x, tear, 17);
    stroke(cr, pal::kInk, 4);
    cairo_restore(cr);
  }

  // Photo slot behind the thumbnail (the thumbnail covers x 64..232, y 63..231).
  roundedRectPath(cr, 56, 56, 184, 184, 12);
  fill(cr, pal::kParchment.darker(0.12));

  // A flight route above the labels: from here to a pin, dashed.
  const double ry = 112;
  cairo_set_dash(cr, std::array<double, 2>{12, 10}.data(), 2, 0);
  cairo_move_to(cr, 290, ry);
  cairo_curve_to(cr, 360, ry - 34, 450, ry - 34, 520, ry);
  stroke(cr, pal::kBlue.withAlpha(0.7), 5);
  cairo_set_dash(cr, nullptr, 0, 0);
  circlePath(cr, 272, ry, 11);
  draw::fillPreserve(cr, pal::kBlue);
  stroke(cr, pal::kInk, 3);
  iconAirplane(cr, 405, ry - 26, 30, 90, pal::kOrange);
  circlePath(cr, 538, ry, 11);
  draw::fillPreserve(cr, pal::kRed);
  stroke(cr, pal::kInk, 3);
  // Underlines for the subtitle and the name (the labels sit on them).
  for (double ly : {196.0, 230.0}) {
    cairo_move_to(cr, 250, ly);
    cairo_line_to(cr, 560, ly);
    stroke(cr, pal::kParchment.darker(0.15), 2);
  }
}

void drawDifficultyButton(Canvas& canvas, const UiContext& ctx, const Tone& tone, int stars) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  candyRect(canvas, 0, 0, w, h, tone, 24);
  Face f = candyRectFace(0, 0, w, h, 24);
  Caption c = buttonCaption(ctx.fonts, 30, tone);
  caption(cr, c, ctx.line(0), f.cx(), f.y + f.h * 0.4, f.w - 14);
  const double s = 15, gap = 17;
  double x0 = f.cx() - gap * (stars - 1) / 2.0;
  for (int i = 0; i < stars; ++i) {
    double x = x0 + gap * i, y = f.y + f.h * 0.82;
    draw::starPath(cr, x, y + 1.5, s / 2, s * 0.24, 5, 0.3);
    fill(cr, tone.rim.darker(0.3));
    draw::starPath(cr, x, y, s / 2, s * 0.24, 5, 0.3);
    fill(cr, pal::kYellow);
  }
}

// The tab that peeks out above the unlock card. Only its top ~55 points show above the card;
// the rest of the picture lies behind the card and stays empty.
void drawViewAdsBottom(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  const double tw = 280, th = 100, tx = (w - tw) / 2, ty = 4;
  auto tab = [&](cairo_t* c) { roundedRectPath(c, tx, ty, tw, th, 26); };
  draw::dropShadow(canvas, tab, 0, 3, 8, Rgba::hex(0x2a1d38, 0.3));
  tab(cr);
  fill(cr, pal::kInk);
  roundedRectPath(cr, tx + 4, ty + 4, tw - 8, th, 22);
  fillVertical(cr, ty, ty + th, pal::kRed.lighter(0.15), pal::kRedDark);
  draw::gloss(cr, tab, ty, ty + 26, 0.35);
  const double cy = ty + 30;
  iconPadlock(cr, tx + 50, cy, 44, pal::kYellow, pal::kCloudShade, pal::kInk);
  Caption c = buttonCaption(ctx.fonts, 30, redTone());
  c.letterSpacing = 3;
  caption(cr, c, ctx.line(0), tx + tw / 2 + 22, cy, tw - 110);
}

void drawViewAdsCover(Canvas& canvas, const UiContext& ctx) {
  const double w = canvas.width(), h = canvas.height();
  // The ribbon sits low in its picture: the top of the picture overlaps the name line of
  // the card, which must stay readable.
  const double tail = 34, top = 22, rh = (h - top - 18) / 1.24;
  ribbon(canvas, tail + 4, top, w - 2 * tail - 8, rh, tail, orangeTone());
  Caption c = buttonCaption(ctx.fonts, 26, orangeTone());
  c.letterSpacing = 1.5;
  caption(canvas.cr(), c, ctx.line(0), w / 2, top + rh / 2, w - 2 * tail - 40);
}

void drawViewAdsButton(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  Tone tone = greenTone();
  candyRect(canvas, 0, 0, w, h, tone, 30);
  // Top row: a video symbol and the word, together centred.
  Caption c = buttonCaption(ctx.fonts, 32, tone);
  c.letterSpacing = 2;
  const double rowY = 36;
  draw::TextStyle probe;
  probe.font = c.font;
  probe.size = c.size;
  probe.letterSpacing = c.letterSpacing;
  double tw = draw::measureText(probe, ctx.line(0)).width;
  const double icon = 40, gap = 10;
  double left = w / 2 - (icon + gap + tw) / 2;
  withDepth(
      cr, tone.rim.darker(0.3), 3,
      [&](const Rgba& col) { iconVideo(cr, left + icon / 2, rowY, icon, col); }, pal::kWhite);
  c.align = draw::Align::Left;
  caption(cr, c, ctx.line(0), left + icon + gap, rowY, 0);
  // Counter pill: the game writes the watched count at x 108 and the needed count at x 168.
  const double py = 84, ph = 38;
  roundedRectPath(cr, 62, py - ph / 2, 156, ph, ph / 2);
  fill(cr, pal::kInk.withAlpha(0.75));
  // The slash between the two numbers, drawn rather than typed: the 8-bit face's slash is a
  // staircase that turns to noise at this size.
  cairo_move_to(cr, 131, py + 11);
  cairo_line_to(cr, 145, py - 11);
  stroke(cr, pal::kWhite, 4);
}

void drawVideoBadge(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  roundedRectPath(cr, 2, 2, w - 4, h - 6, 10);
  fill(cr, pal::kInk);
  roundedRectPath(cr, 5, 5, w - 10, h - 12, 8);
  fillVertical(cr, 5, h - 7, pal::kRed.lighter(0.2), pal::kRedDark);
  iconPlay(cr, w / 2 + 1, h / 2 - 1, h * 0.52, pal::kWhite);
}

void drawAirplane(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double c = canvas.width() / 2.0;
  const double s = canvas.width() * 0.78;
  iconAirplane(cr, c + 1, c + 3, s, 45, Rgba::hex(0x2a1d38, 0.35), Rgba::hex(0x2a1d38, 0.35), 3);
  iconAirplane(cr, c, c, s, 45, pal::kWhite, pal::kInk, 3);
}

void drawMarkerStars(Canvas& canvas, int earned) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  roundedRectPath(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
  fill(cr, pal::kInk);
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  fill(cr, pal::kInkSoft);
  for (int i = 0; i < 3; ++i) {
    double x = w / 2 + (i - 1) * 21.0, y = h / 2;
    if (i < earned) {
      goldStar(canvas, x, y, 20);
    } else {
      draw::starPath(cr, x, y + 1, 9, 4.5, 5, 0.3);
      fill(cr, pal::kInk.withAlpha(0.7));
    }
  }
}

void drawMoreGames(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  Tone tone = orangeTone();
  candyRect(canvas, 0, 0, w, h, tone, (h - 12) / 2);
  Face f = candyRectFace(0, 0, w, h, (h - 12) / 2);
  // A 2×2 grid of little tiles: "more games".
  const double s = 13, gx = f.x + 30, gy = f.cy();
  for (int i = 0; i < 4; ++i) {
    double x = gx + (i % 2 ? 3 : -s - 3) + 0, y = gy + (i / 2 ? 3 : -s - 3);
    roundedRectPath(cr, x, y + 2, s, s, 4);
    fill(cr, tone.rim.darker(0.3));
    roundedRectPath(cr, x, y, s, s, 4);
    fill(cr, pal::kWhite);
  }
  Caption c = buttonCaption(ctx.fonts, 30, tone);
  c.letterSpacing = 2;
  caption(cr, c, ctx.line(0), f.cx() + 18, f.cy(), f.w - 80);
}

void drawCreditsTitle(Canvas& canvas, const UiContext& ctx) {
  const double w = canvas.width();
  brandEmblem(canvas, 86, 70, 120);
  CandyWord word;
  word.font = ctx.fonts.sabo;
  word.size = 84;
  word.colors = {pal::kWhite};
  word.outline = 8;
  word.spacing = 4;
  word.shadow = 5;
  candyWord(canvas, word, ctx.line(0), w / 2 + 66, 72);
  const double rw = 300, rh = 44, ry = 108;
  ribbon(canvas, w / 2 - rw / 2 + 40, ry, rw, rh, 32, orangeTone());
  Caption c = buttonCaption(ctx.fonts, 26, orangeTone());
  c.letterSpacing = 4;
  caption(canvas.cr(), c, ctx.line(1), w / 2 + 40, ry + rh / 2, rw - 40);
}

}  // namespace

void addMainDrawers(UiDrawerTable& t) {
  t["images/main/main_title.png"] = drawTitle;
  t["images/main/main_title_marker.png"] = drawTitleMarker;
  t["images/main/main_touch_screen.png"] = drawTouchScreen;
  t["images/main/main_btn_setting.png"] = drawSettingButton;
  t["images/main/main_bg_ui_difficulty.png"] = drawDifficultyCard;
  t["images/main/main_btn_easy.png"] = [](Canvas& c, const UiContext& x) {
    drawDifficultyButton(c, x, greenTone(), 1);
  };
  t["images/main/main_btn_normal.png"] = [](Canvas& c, const UiContext& x) {
    drawDifficultyButton(c, x, orangeTone(), 2);
  };
  t["images/main/main_btn_hard.png"] = [](Canvas& c, const UiContext& x) {
    drawDifficultyButton(c, x, redTone(), 3);
  };
  t["images/main/main_ui_view_ads_bottom.png"] = drawViewAdsBottom;
  t["images/main/main_ui_view_ads_cover.png"] = drawViewAdsCover;
  t["images/main/main_btn_view_ads.png"] = drawViewAdsButton;
  t["images/main/main_ui_view_ads.png"] = drawVideoBadge;
  t["images/main/main_icon_airplane.png"] = drawAirplane;
  for (int stars = 1; stars <= 3; ++stars) {
    static const char* kNames[] = {"images/main/main_star1.png", "images/main/main_star2.png",
                                   "images/main/main_star3.png"};
    t[kNames[stars - 1]] = [stars](Canvas& c, const UiContext&) { drawMarkerStars(c, stars); };
  }
  t["images/main/main_more_games.png"] = drawMoreGames;
  t["images/main/main_title_vextrel.png"] = drawCreditsTitle;
}

}  // namespace assetgen::ui
