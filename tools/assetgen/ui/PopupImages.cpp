// The pause, settings, exit and update-coming-soon popups: their panels and buttons. Each
// panel leaves empty places exactly where its popup puts the buttons.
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

constexpr double kBand = 76;

// Pause panel: the switch row sits at y 156, the retry and map buttons at y 306.
void drawPausePanel(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  Face in = popupPanel(canvas, 0, 0, canvas.width(), canvas.height(), purpleTone(), kBand,
                       ctx.fonts, ctx.line(0));
  // The divider runs between the two rows and is inset 40 from each side of the returned face, so
  // it follows the panel's width.
  cairo_move_to(cr, in.x + 40, 244);
  cairo_line_to(cr, in.x + in.w - 40, 244);
  stroke(cr, pal::kParchment.darker(0.15), 3);
}

void drawHowToPlay(Canvas& canvas, const UiContext& ctx) {
  // Only the width sets the circle: a 100 wide picture gives r 42 and cy 46, so the circle spans y
  // 4 to 88 and the height must leave room for it.
  const double cx = canvas.width() / 2.0, r = cx - 8, cy = r + 4;
  Tone tone = greenTone();
  candyCircle(canvas, cx, cy, r, tone);
  Face f = candyCircleFace(cx, cy, r);
  Caption c = buttonCaption(ctx.fonts, f.h * 0.74, tone);
  // The question mark is a literal, so this picture reads no text line.
  caption(canvas.cr(), c, "?", f.cx(), f.cy() + 2, 0);
}

// Adapts iconMap to the icon parameter of wordButton, which passes a single colour: the second
// colour is fixed here and the size grows by a tenth, so 40 becomes 44.
void mapIcon(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
  iconMap(cr, cx, cy, s * 1.1, c, pal::kInkSoft);
}

// Settings panel: switches at (116, 298) and (280, 298), the brand button at y 444.
void drawSettingPanel(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  Face in = popupPanel(canvas, 0, 0, w, canvas.height(), blueTone(), kBand, ctx.fonts, ctx.line(0));
  // Name tags above the two switches.
  Caption tag = plainCaption(ctx.fonts.sabo, 22, pal::kWhite);
  tag.letterSpacing = 2;
  const double tagY = 206;
  for (int i = 0; i < 2; ++i) {
    // Gives 116 and 280, the switch centres; move these together with the switches. Each tag is
    // 124 wide, and the 108 caption limit leaves 8 at either end.
    double x = 116 + i * 164;
    roundedRectPath(cr, x - 62, tagY - 17, 124, 34, 17);
    fill(cr, pal::kInkSoft);
    caption(cr, tag, ctx.line(1 + size_t(i)), x, tagY, 108);
  }
  // A few floating notes in the open space under the title.
  draw::Random rng(0x5E7);
  for (int i = 0; i < 6; ++i) {
    // Dividing by 5, not 6, puts the first and last of the six notes exactly 40 inside the face's
    // edges.
    double x = in.x + 40 + i * (in.w - 80) / 5.0;
    // The height is drawn from rng before the size below; swapping the two draws would change the
    // picture.
    double y = 128 + rng.range(-14, 14);
    iconNote(cr, x, y, rng.range(26, 34), pal::kBlue.withAlpha(0.22));
  }
  // The third place of the row: a little cloud listening to music (a picture, not a button).
  const double mx = 444, my = 300;
  // Until the matching restore, coordinates are relative to the cloud's centre, which lets the
  // face and headphones mirror with side = -1 and 1.
  cairo_save(cr);
  cairo_translate(cr, mx, my);
  auto cloud = [&](cairo_t* c) { draw::cloudPath(c, -58, 34, 116, 76); };
  cloud(cr);
  draw::stroke(cr, pal::kInk, 7);
  // The path is traced again because stroking used it up. Filling second hides the inner half of
  // the 7 wide line, leaving a 3.5 rim outside.
  cloud(cr);
  fillVertical(cr, -40, 34, pal::kWhite, pal::kCloudShade);
  // Face.
  for (double side : {-1.0, 1.0}) {
    cairo_new_sub_path(cr);
    // With y pointing down, pi to 2 pi passes over the top, giving a closed, happy eye; the
    // mouth's arc below passes through the bottom, giving a smile.
    cairo_arc(cr, side * 16, 4, 6, 3.14159265, 2 * 3.14159265);
    stroke(cr, pal::kInk, 3.5);
    ellipsePath(cr, side * 30, 14, 7, 4);
    fill(cr, pal::kPink.withAlpha(0.6));
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 14, 8, 0.2, 3.14159265 - 0.2);
  stroke(cr, pal::kInk, 3.5);
  // Headphones over the top.
  cairo_new_sub_path(cr);
  // The band stops 0.12 pi short of horizontal at both ends, near x ±46.5, y -12.4. The ear cups,
  // centred at x ±48 with their tops at -12, are drawn later to cover those ends.
  cairo_arc(cr, 0, 6, 50, 3.14159265 * 1.12, 3.14159265 * 1.88);
  stroke(cr, pal::kInk, 11);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 6, 50, 3.14159265 * 1.12, 3.14159265 * 1.88);
  stroke(cr, pal::kRed, 6);
  for (double side : {-1.0, 1.0}) {
    roundedRectPath(cr, side * 48 - 11, -12, 22, 36, 9);
    fillPreserve(cr, pal::kRed);
    stroke(cr, pal::kInk, 3.5);
  }
  // The last note uses panel coordinates again, so the shift has to end first.
  cairo_restore(cr);
  iconNote(cr, mx + 54, my - 58, 30, pal::kPurple);
}

// The brand button: emblem, then "MORE GAMES" over "by Vextrel".
void drawBrandButton(Canvas& canvas, const UiContext& ctx, const Tone& tone) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  candyRect(canvas, 0, 0, w, h, tone, 30);
  Face f = candyRectFace(0, 0, w, h, 30);
  const double emblem = f.h * 1.02;
  brandEmblem(canvas, f.x + 14 + emblem / 2, f.cy(), emblem);
  // The text column starts 10 after the emblem and ends 14 before the face's right edge. A face
  // 400 wide and 80 high has an 81.6 emblem and leaves 280.4 for text; the face must be wider than
  // the emblem plus 38.
  const double tx = f.x + 24 + emblem, tw = f.x + f.w - 14 - tx;
  Caption top = buttonCaption(ctx.fonts, f.h * 0.42, tone);
  top.letterSpacing = 1.5;
  caption(cr, top, ctx.line(0), tx + tw / 2, f.y + f.h * 0.36, tw);
  Caption by = plainCaption(ctx.fonts.mania, f.h * 0.32, pal::kWhite);
  by.outline = tone.rim.darker(0.2);
  by.outlineWidth = 2.5;
  caption(cr, by, ctx.line(1), tx + tw / 2, f.y + f.h * 0.78, tw);
}

// Exit panel: words in the middle, the exit and stay buttons at y 418.
void drawExitPanel(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  popupPanel(canvas, 0, 0, w, canvas.height(), redTone(), kBand, ctx.fonts, ctx.line(0));
  caption(cr, plainCaption(ctx.fonts.mania, 44, pal::kInk), ctx.line(1), w / 2, 150, w - 80);
  Caption rest = plainCaption(ctx.fonts.mania, 32, pal::kInkSoft);
  caption(cr, rest, ctx.line(2), w / 2, 214, w - 80);
  caption(cr, rest, ctx.line(3), w / 2, 256, w - 80);
  // A suitcase ready by the door.
  const double sx = w / 2, sy = 322;
  // The handle spans y 282 to 304 and comes before the body, whose top at 298 covers its lower
  // edge.
  roundedRectPath(cr, sx - 20, sy - 40, 40, 22, 8);
  stroke(cr, pal::kInk, 6);
  roundedRectPath(cr, sx - 20, sy - 40, 40, 22, 8);
  stroke(cr, pal::kWoodDark, 3);
  roundedRectPath(cr, sx - 50, sy - 24, 100, 60, 12);
  fillPreserve(cr, pal::kOrange);
  stroke(cr, pal::kInk, 4);
  for (double dx : {-26.0, 26.0}) {
    cairo_rectangle(cr, sx + dx - 5, sy - 24, 10, 60);
    fill(cr, pal::kOrangeDark);
  }
  circlePath(cr, sx + 8, sy + 4, 11);
  fill(cr, pal::kBlue);
  draw::starPath(cr, sx - 10, sy + 10, 9, 4, 5, 0.3);
  fill(cr, pal::kYellow);
}

// Update-coming-soon panel: an island being built, with a crane lifting a puzzle piece.
void drawUpdatePanel(Canvas& canvas, const UiContext& ctx) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  Face in =
      popupPanel(canvas, 0, 0, w, canvas.height(), orangeTone(), kBand, ctx.fonts, ctx.line(0));
  // The scene, in a rounded window.
  const double sx = in.x + 30, sy = in.y + 24, sw = in.w - 60, sh = 300;
  // The clip lets the scene's shapes overrun the rounded window; the sea rectangle, for one, is as
  // tall as the whole window but starts 186 down.
  cairo_save(cr);
  roundedRectPath(cr, sx, sy, sw, sh, 26);
  cairo_clip(cr);
  cairo_rectangle(cr, sx, sy, sw, sh);
  fillVertical(cr, sy, sy + sh * 0.62, pal::kSkyDayHigh, pal::kSkyDay);
  cairo_rectangle(cr, sx, sy + sh * 0.62, sw, sh);
  fillVertical(cr, sy + sh * 0.62, sy + sh, pal::kSeaLight, pal::kSea);
  draw::cloudPath(cr, sx + 30, sy + 80, 110, 50);
  fill(cr, Rgba{1, 1, 1, 0.9});
  draw::cloudPath(cr, sx + sw - 150, sy + 60, 90, 40);
  fill(cr, Rgba{1, 1, 1, 0.8});
  const double gx = sx + sw / 2, gy = sy + sh * 0.7;
  // The island is stacked from back to front: shallow water, sand, then grass, each smaller than
  // the one before.
  ellipsePath(cr, gx, gy + 8, 170, 40);
  fill(cr, pal::kShallow);
  ellipsePath(cr, gx, gy, 150, 34);
  fillPreserve(cr, pal::kSand);
  stroke(cr, pal::kInk, 4);
  ellipsePath(cr, gx - 20, gy - 8, 100, 20);
  fill(cr, pal::kGrass);
  // Palm tree on the left.
  cairo_move_to(cr, gx - 100, gy - 4);
  cairo_curve_to(cr, gx - 104, gy - 50, gx - 92, gy - 80, gx - 80, gy - 110);
  stroke(cr, pal::kInk, 12);
  cairo_move_to(cr, gx - 100, gy - 4);
  // The same curve is repeated with a thinner line, leaving 2.5 of ink on each side of the trunk;
  // both copies must change together.
  cairo_curve_to(cr, gx - 104, gy - 50, gx - 92, gy - 80, gx - 80, gy - 110);
  stroke(cr, pal::kWood, 7);
  for (double a : {-2.6, -1.9, -1.2, -0.5, 0.2}) {
    cairo_save(cr);
    cairo_translate(cr, gx - 80, gy - 110);
    cairo_rotate(cr, a);
    // Each leaf reaches from -2 to 62 along its rotated axis, so all of them overlap at the
    // trunk's top.
    ellipsePath(cr, 30, 0, 32, 10);
    // Cairo keeps the current path across a restore, so the leaf stays rotated while the fill and
    // stroke run in the scene's own coordinates.
    cairo_restore(cr);
    fillPreserve(cr, pal::kForest);
    stroke(cr, pal::kInk, 3);
  }
  // The crane: a yellow lattice mast and jib, a hook carrying a puzzle piece.
  const double mx = gx + 60, top = sy + 60;
  cairo_rectangle(cr, mx - 10, top, 20, gy - top);
  fillPreserve(cr, pal::kYellow);
  stroke(cr, pal::kInk, 4);
  // Braces drop 18 and repeat every 22, leaving gaps of 4. The mast is 150 high here, which makes
  // seven of them.
  for (double y = top + 6; y < gy - 10; y += 22) {
    cairo_move_to(cr, mx - 10, y);
    cairo_line_to(cr, mx + 10, y + 18);
    stroke(cr, pal::kYellowDark, 3);
  }
  cairo_rectangle(cr, mx - 130, top, 170, 16);
  fillPreserve(cr, pal::kYellow);
  stroke(cr, pal::kInk, 4);
  // The hook hangs 20 in from the jib's left end, which lies at mx - 130.
  const double hx = mx - 110;
  cairo_move_to(cr, hx, top + 16);
  cairo_line_to(cr, hx, top + 80);
  stroke(cr, pal::kInk, 3);
  // A larger ink copy set 2 lower acts as the outline, heavier underneath.
  iconPuzzlePiece(cr, hx, top + 112, 60, pal::kInk);
  iconPuzzlePiece(cr, hx, top + 110, 54, pal::kRed);
  // The clip must end before the frame is stroked, or the outer half of its 5 wide line would be
  // cut away.
  cairo_restore(cr);
  roundedRectPath(cr, sx, sy, sw, sh, 26);
  stroke(cr, pal::kInk, 5);
  // The words under the scene.
  Caption c = plainCaption(ctx.fonts.mania, 36, pal::kInk);
  caption(cr, c, ctx.line(1), w / 2, sy + sh + 48, sw);
  caption(cr, c, ctx.line(2), w / 2, sy + sh + 94, sw);
}

}  // namespace

// Functions that already take a canvas and a context are stored directly; lambdas supply the tone,
// word or icon for the shared ones. Assigning to a path already in the table replaces its drawer.
void addPopupDrawers(UiDrawerTable& t) {
  t["images/pause/pause_bg.png"] = drawPausePanel;
  t["images/pause/pause_btn_tutorial.png"] = drawHowToPlay;
  t["images/pause/pause_btn_retry.png"] = [](Canvas& c, const UiContext& x) {
    wordButton(c, x.fonts, orangeTone(), x.line(0), iconRetry);
  };
  t["images/pause/pause_btn_map.png"] = [](Canvas& c, const UiContext& x) {
    wordButton(c, x.fonts, blueTone(), x.line(0), mapIcon);
  };
  t["images/setting/setting_bg.png"] = drawSettingPanel;
  t["images/setting/setting_btn_vextrel.png"] = [](Canvas& c, const UiContext& x) {
    drawBrandButton(c, x, purpleTone());
  };
  // Shares its layout with the entry above and differs only in tone, so a change in
  // drawBrandButton affects both pictures.
  t["images/setting/scratch_setting_btn_vextrel.png"] = [](Canvas& c, const UiContext& x) {
    drawBrandButton(c, x, orangeTone());
  };
  t["images/exit/exit_bg.png"] = drawExitPanel;
  t["images/exit/exit_btn_exit.png"] = [](Canvas& c, const UiContext& x) {
    wordButton(c, x.fonts, redTone(), x.line(0));
  };
  t["images/exit/exit_btn_stay.png"] = [](Canvas& c, const UiContext& x) {
    wordButton(c, x.fonts, greenTone(), x.line(0));
  };
  t["images/update/scratch_update_bg.png"] = drawUpdatePanel;
}

}  // namespace assetgen::ui
