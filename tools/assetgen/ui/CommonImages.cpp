// images/common: the backdrop of the puzzle view and the credits, the banner strip and the
// two sound switches shared by the pause and settings popups.
#include <cmath>

#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/draw/Random.h"
#include "tools/assetgen/ui/UiDrawers.h"

namespace assetgen::ui {

namespace pal = assetgen::palette;

namespace {

void drawCover(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  cairo_rectangle(cr, 0, 0, w, h);
  draw::fillPattern(cr, draw::linearGradient(0, 0, 0, h,
                                             {{0, pal::kSkyDayHigh},
                                              {0.55, pal::kBlue},
                                              {1, pal::kBlueDark.mix(pal::kPurpleDark, 0.35)}}));
  // A soft light from the top centre, where the boarding pass sits.
  cairo_rectangle(cr, 0, 0, w, h);
  draw::fillPattern(cr, draw::radialGradient(w / 2, 0, 0, h * 0.7,
                                             {{0, Rgba{1, 1, 1, 0.28}}, {1, Rgba{1, 1, 1, 0}}}));
  // Faint puzzle pieces on a tilted lattice: texture that never competes with the board.
  draw::Random rng(0xC0FE);
  // The tilted, centred coordinates apply to the lattice only; without the matching restore the
  // sparkles would be placed in them too.
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, -0.26);
  const double step = 118;
  // Rows and columns count from the canvas centre, so the lattice reaches 1062 units up and down
  // and 708 to each side before tilting. A much larger canvas would show bare corners.
  for (int row = -9; row <= 9; ++row) {
    for (int col = -6; col <= 6; ++col) {
      // Odd rows shift by half a step, 59 units. The remainder is -1 for negative odd rows, which
      // still counts as true, so the pattern holds above the centre.
      double x = col * step + (row % 2 ? step / 2 : 0);
      double y = row * step;
      double size = 54 + rng.range(-6, 8);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, (rng.between(0, 3)) * 1.5707963);
      iconPuzzlePiece(cr, 0, 0, size, Rgba{1, 1, 1, rng.range(0.05, 0.09)});
      cairo_restore(cr);
    }
  }
  cairo_restore(cr);
  // Small sparkles of light scattered over the sky.
  for (int i = 0; i < 40; ++i) {
    // The sparkles continue the lattice's random sequence, so adding a piece or another random
    // draw above moves all of them.
    double x = rng.range(0, w), y = rng.range(0, h);
    draw::circlePath(cr, x, y, rng.range(2, 5));
    draw::fill(cr, Rgba{1, 1, 1, rng.range(0.12, 0.3)});
  }
}

void drawBanner(Canvas& canvas, const UiContext&) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  cairo_rectangle(cr, 0, 0, w, h);
  draw::fillVertical(cr, 0, h, pal::kPurpleDark, pal::kInk);
  // Diagonal candy stripes, very faint.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  // Each stripe leans right by the full height on its way up, so the first one starts at -h to
  // reach the top-left corner. A step of 36 with stripes 16 wide leaves gaps of 20.
  for (double x = -h; x < w + h; x += 36) {
    std::vector<draw::Point> band{{x, h}, {x + 16, h}, {x + 16 + h, 0}, {x + h, 0}};
    draw::polygonPath(cr, band);
    draw::fill(cr, Rgba{1, 1, 1, 0.05});
  }
  cairo_restore(cr);
  // The two edge lines come after the stripes so that they cover them: 5 units of yellow, then 3
  // of the darker shade directly below.
  cairo_rectangle(cr, 0, 0, w, 5);
  draw::fill(cr, pal::kYellow);
  cairo_rectangle(cr, 0, 5, w, 3);
  draw::fill(cr, pal::kYellowDark);
}

enum class Sound { Music, Effect };

void drawSoundToggle(Canvas& canvas, Sound sound, bool on) {
  cairo_t* cr = canvas.cr();
  const double cx = canvas.width() / 2.0, r = canvas.width() / 2.0 - 8;
  // The centre follows from the radius, not the canvas height: a width of 100 gives a radius of 42
  // centred at (50, 46), 4 units from the top, with any spare height below.
  const double cy = r + 4;
  Tone tone = on ? (sound == Sound::Music ? blueTone() : orangeTone()) : greyTone();
  candyCircle(canvas, cx, cy, r, tone);
  Face f = candyCircleFace(cx, cy, r);
  double s = f.w * 0.72;
  // The colour is a parameter because withDepth takes the icon as a callback and supplies the
  // colour itself.
  auto icon = [&](const Rgba& c) {
    if (sound == Sound::Music) {
      iconNote(cr, f.cx(), f.cy(), s, c);
    } else {
      // Only the speaker icon is told the state; the note shows it through colour and the slash
      // alone.
      iconSpeaker(cr, f.cx(), f.cy(), s, c, on);
    }
  };
  withDepth(cr, tone.rim.withAlpha(0.8), 4, icon, on ? pal::kWhite : pal::kCream);
  // The slash is drawn last so that it lies over the icon.
  if (!on) iconSlash(cr, f.cx(), f.cy(), f.w * 0.8, pal::kRed, pal::kWhite);
}

}  // namespace

void addCommonDrawers(UiDrawerTable& t) {
  t["images/common/common_bg_cover.png"] = drawCover;
  t["images/common/common_banner_bg.png"] = drawBanner;
  // Table entries receive only a canvas and a context, so each small lambda fixes the sound and
  // the state for its own picture.
  t["images/common/common_btn_bgm_on.png"] = [](Canvas& c, const UiContext&) {
    drawSoundToggle(c, Sound::Music, true);
  };
  t["images/common/common_btn_bgm_off.png"] = [](Canvas& c, const UiContext&) {
    drawSoundToggle(c, Sound::Music, false);
  };
  t["images/common/common_btn_effect_on.png"] = [](Canvas& c, const UiContext&) {
    drawSoundToggle(c, Sound::Effect, true);
  };
  t["images/common/common_btn_effect_off.png"] = [](Canvas& c, const UiContext&) {
    drawSoundToggle(c, Sound::Effect, false);
  };
}

}  // namespace assetgen::ui
