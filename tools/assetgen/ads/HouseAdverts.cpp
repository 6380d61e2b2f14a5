/*
 * Draws the house advert pictures on fixed-size canvases and saves them as PNGs under images/ads.
 * One small set of puzzle thumbnails is loaded first and lent to both the puzzle poster and the
 * banners, while the video panorama renders its larger pictures from the art folder itself. Each
 * canvas gets the shared background first and its cards and lettering afterwards, because later
 * drawing covers earlier drawing. A failed save makes the overall result false.
 */
#include "tools/assetgen/ads/HouseAdverts.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/draw/Shapes.h"
#include "tools/assetgen/draw/Text.h"
#include "tools/assetgen/fonts/Fonts.h"

namespace assetgen {

namespace {

using draw::Canvas;
using draw::Rgba;

constexpr Rgba kNight = Rgba::hex(0x141a33);
constexpr Rgba kDusk = Rgba::hex(0x3b2a6b);
constexpr Rgba kGold = Rgba::hex(0xffd23f);
constexpr Rgba kWhite = Rgba::hex(0xffffff);
constexpr Rgba kShade = Rgba::hex(0x000000, 0.45);

// Returns at most `most` pictures, in list order. The limit counts loaded thumbnails, not puzzles
// looked at, so a puzzle whose file cannot be read is skipped and the next one takes its place.
std::vector<Canvas> thumbnails(const std::filesystem::path& root,
                               const std::vector<PuzzleRecord>& puzzles, std::size_t most) {
  std::vector<Canvas> thumbs;
  for (const auto& p : puzzles) {
    if (thumbs.size() == most) break;
    if (auto thumb = Canvas::loadPng(puzzleThumbPath(root, p.source.id, "thumb")))
      thumbs.push_back(std::move(*thumb));
  }
  return thumbs;
}

void background(Canvas& c) {
  cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
  draw::fillVertical(c.cr(), 0, c.height(), kDusk, kNight);
  // A few soft sparkles so the poster is not a flat field.
  for (int i = 0; i < 14; ++i) {
    // The wrap by fmod scatters the stars the same way on every run and keeps them inside any
    // canvas size. On a 720 wide canvas, i = 7 gives 710 and i = 8 gives 807, which wraps to 87.
    const double x = std::fmod(97.0 * i + 31, c.width());
    const double y = std::fmod(173.0 * i + 57, c.height());
    draw::starPath(c.cr(), x, y, 10 + (i % 3) * 4, 4, 4);
    draw::fill(c.cr(), Rgba::hex(0xffffff, 0.18));
  }
}

// Draws the thumbnail on a white card that reaches 8 units past it on each side. The origin moves
// to the centre first so the tilt (in radians) turns card and picture together about their middle.
void framedThumb(Canvas& c, const Canvas& thumb, double x, double y, double size, double tilt) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, x + size / 2, y + size / 2);
  cairo_rotate(cr, tilt);
  draw::roundedRectPath(cr, -size / 2 - 8, -size / 2 - 8, size + 16, size + 16, 14);
  draw::fill(cr, kWhite);
  // Back to the thumbnail's upper left corner, still in the tilted axes; drawCanvasInto adds its
  // own transform to this one.
  cairo_translate(cr, -size / 2, -size / 2);
  c.drawCanvasInto(thumb, 0, 0, size, size);
  cairo_restore(cr);
}

draw::TextStyle style(const std::filesystem::path& root, GameFont font, double size, Rgba fill) {
  draw::TextStyle s;
  s.font = loadGameFont(root, font);
  s.size = size;
  s.fill = fill;
  s.shadow = kShade;
  // The shadow drop grows with the lettering: 8 units at size 96, 2 at size 24.
  s.shadowDy = size / 12;
  return s;
}

bool puzzlesPoster(const std::filesystem::path& root, const std::vector<Canvas>& thumbs) {
  Canvas c(720, 1280);
  background(c);
  draw::drawText(c.cr(), style(root, GameFont::SaboFilled, 92, kGold), "MORE", 360, 170);
  draw::drawText(c.cr(), style(root, GameFont::SaboFilled, 92, kGold), "PUZZLES", 360, 280);
  const double size = 190;
  // Two columns by three rows. The last cell, i = 5, has col 1 and row 2, so it starts at 410, 870
  // and ends at 1060, above the button at 1130. With fewer thumbnails the remaining cells just
  // show the background.
  for (std::size_t i = 0; i < thumbs.size() && i < 6; ++i) {
    const double col = double(i % 2), row = double(i / 2);
    framedThumb(c, thumbs[i], 120 + col * 290, 390 + row * 240, size, (i % 2 ? 0.06 : -0.05));
  }
  // The radius is half the height, which makes round ends. The label's 360, 1178 is the middle of
  // this shape.
  draw::roundedRectPath(c.cr(), 160, 1130, 400, 96, 48);
  draw::fill(c.cr(), kGold);
  draw::drawText(c.cr(), style(root, GameFont::Commodore, 40, kNight), "PLAY NOW", 360, 1178);
  return c.savePng(root / "images/ads/house_puzzles.png");
}

bool moreGamesPoster(const std::filesystem::path& root) {
  Canvas c(720, 1280);
  background(c);
  // Three playful game tiles: a star, a heart and a cloud, each on its own card.
  const Rgba cards[] = {Rgba::hex(0xff6b6b), Rgba::hex(0x4ecdc4), Rgba::hex(0xffa94d)};
  // Cards start at 80, 280 and 480, which leaves 80 units free at both edges. Exactly one of the
  // three tests adds a path per round, and the shared white fill after them paints it, so a fourth
  // card would need its own shape as well as a colour.
  for (int i = 0; i < 3; ++i) {
    const double x = 80 + i * 200, y = 470;
    draw::roundedRectPath(c.cr(), x, y, 160, 160, 28);
    draw::fill(c.cr(), cards[i]);
    if (i == 0) draw::starPath(c.cr(), x + 80, y + 80, 56, 24);
    if (i == 1) draw::heartPath(c.cr(), x + 80, y + 84, 92);
    if (i == 2) draw::cloudPath(c.cr(), x + 22, y + 62, 116, 56);
    draw::fill(c.cr(), kWhite);
  }
  draw::drawText(c.cr(), style(root, GameFont::SaboFilled, 96, kGold), "MORE", 360, 220);
  draw::drawText(c.cr(), style(root, GameFont::SaboFilled, 96, kGold), "GAMES", 360, 340);
  draw::drawText(c.cr(), style(root, GameFont::Commodore, 34, kWhite), "FROM THE MAKERS OF", 360,
                 780);
  draw::drawText(c.cr(), style(root, GameFont::SaboFilled, 64, kWhite), "TESSAROAM", 360, 860);
  draw::roundedRectPath(c.cr(), 160, 1130, 400, 96, 48);
  draw::fill(c.cr(), kGold);
  draw::drawText(c.cr(), style(root, GameFont::Commodore, 40, kNight), "GET THEM", 360, 1178);
  return c.savePng(root / "images/ads/house_more_games.png");
}

bool banners(const std::filesystem::path& root, const std::vector<Canvas>& thumbs) {
  Canvas puzzles(720, 100);
  background(puzzles);
  // Three 80 unit thumbnails at 14, 106 and 198 end at 278, which leaves the rest of the strip for
  // the text centred on 500.
  for (std::size_t i = 0; i < thumbs.size() && i < 3; ++i)
    puzzles.drawCanvasInto(thumbs[i], 14 + double(i) * 92, 10, 80, 80);
  draw::drawText(puzzles.cr(), style(root, GameFont::SaboFilled, 40, kGold), "MORE PUZZLES!", 500,
                 50);
  Canvas games(720, 100);
  background(games);
  draw::starPath(games.cr(), 60, 50, 34, 15);
  draw::fill(games.cr(), kGold);
  draw::drawText(games.cr(), style(root, GameFont::SaboFilled, 40, kWhite), "MORE GAMES", 330, 50);
  draw::roundedRectPath(games.cr(), 560, 24, 140, 52, 26);
  draw::fill(games.cr(), kGold);
  draw::drawText(games.cr(), style(root, GameFont::Commodore, 24, kNight), "PLAY", 630, 50);
  // The second banner is saved only if the first one was.
  return puzzles.savePng(root / "images/ads/house_banner_puzzles.png") &&
         games.savePng(root / "images/ads/house_banner_more_games.png");
}

// Three puzzle pictures side by side: the simulated video pans across them.
bool videoPanorama(const std::filesystem::path& art, const std::filesystem::path& root,
                   const std::vector<PuzzleRecord>& puzzles, const BoardSize& board) {
  Canvas c(2160, 1280);
  background(c);
  int placed = 0;
  for (const auto& p : puzzles) {
    // Only rendered pictures count, so a puzzle that fails leaves no gap between panels. If fewer
    // than three succeed, the background stays visible on the right.
    if (placed == 3) break;
    auto picture = renderPuzzlePicture(art, p.source, board);
    if (!picture) continue;
    // The larger factor makes the picture cover its 720 by 1280 panel without distortion. A 1000
    // by 1000 picture gets max(0.72, 1.28) = 1.28, becomes 1280 wide and starts 280 left of its
    // panel.
    const double scale = std::max(720.0 / picture->width(), 1280.0 / picture->height());
    const double w = picture->width() * scale, h = picture->height() * scale;
    // The clip cuts off that overhang, which would otherwise cover the neighbouring panels; the
    // restore lifts it before the next panel and the title.
    cairo_save(c.cr());
    cairo_rectangle(c.cr(), placed * 720, 0, 720, 1280);
    cairo_clip(c.cr());
    c.drawCanvas(*picture, placed * 720 + (720 - w) / 2, (1280 - h) / 2, scale);
    cairo_restore(c.cr());
    ++placed;
  }
  draw::drawText(c.cr(), style(root, GameFont::SaboFilled, 80, kGold), "TESSAROAM", 1080, 200);
  return c.savePng(root / "images/ads/house_video.png");
}

}  // namespace

bool generateHouseAdverts(const std::filesystem::path& artRoot,
                          const std::filesystem::path& resourceRoot,
                          const std::vector<PuzzleRecord>& puzzles, const BoardSize& board) {
  const auto thumbs = thumbnails(resourceRoot, puzzles, 6);
  bool ok = puzzlesPoster(resourceRoot, thumbs);
  // The call stands before `&& ok` so that each picture is still attempted after an earlier
  // failure.
  ok = moreGamesPoster(resourceRoot) && ok;
  ok = banners(resourceRoot, thumbs) && ok;
  ok = videoPanorama(artRoot, resourceRoot, puzzles, board) && ok;
  return ok;
}

}  // namespace assetgen
