#include "tools/assetgen/icon/AppIcon.h"

#include <algorithm>
#include <string>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/draw/Shapes.h"
#include "tools/assetgen/util/Log.h"

namespace assetgen {

namespace {

using draw::Rgba;

constexpr Rgba kSeaTop = Rgba::hex(0x47b3ea);
constexpr Rgba kSeaBottom = Rgba::hex(0x1f6fb8);
constexpr Rgba kPiece = Rgba::hex(0xffc93c);
constexpr Rgba kPieceShade = Rgba::hex(0xf08f1c);
constexpr Rgba kInk = Rgba::hex(0x3a2414);
constexpr Rgba kStar = Rgba::hex(0xffffff);

// The piece in a 1 × 1 box: a square body with a knob on its top and on its right side, as
// separate sub-shapes (painted one over another they read as one silhouette).
void pieceParts(cairo_t* cr, double s) {
  const double body = 0.46 * s, x = 0.22 * s, y = 0.32 * s, knob = 0.1 * s;
  draw::roundedRectPath(cr, x, y, body, body, 0.06 * s);
  draw::circlePath(cr, x + body / 2, y - knob * 0.55, knob);
  draw::circlePath(cr, x + body + knob * 0.55, y + body / 2, knob);
}

draw::Canvas drawIcon(int size) {
  draw::Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  const double s = size;
  const double inset = s * 0.04;
  // The tile: sea blue, a lighter shallow at the bottom left.
  draw::roundedRectPath(cr, inset, inset, s - 2 * inset, s - 2 * inset, s * 0.2);
  draw::fillVertical(cr, inset, s - inset, kSeaTop, kSeaBottom);
  cairo_save(cr);
  draw::roundedRectPath(cr, inset, inset, s - 2 * inset, s - 2 * inset, s * 0.2);
  cairo_clip(cr);
  draw::ellipsePath(cr, s * 0.12, s * 0.98, s * 0.42, s * 0.2);
  draw::fill(cr, Rgba::hex(0x7fd3f2, 0.55));
  cairo_restore(cr);
  // The piece: its outline first (wide strokes of every part), then the parts filled over it.
  // The outline thins on small sizes so the yellow still reads.
  const double outline = std::max(1.0, s * 0.035);
  pieceParts(cr, s);
  draw::stroke(cr, kInk, 2 * outline);
  pieceParts(cr, s);
  draw::fill(cr, kPieceShade);
  cairo_save(cr);
  cairo_translate(cr, -s * 0.012, -s * 0.02);
  pieceParts(cr, s);
  draw::fill(cr, kPiece);
  cairo_restore(cr);
  // The star a finished picture earns, once the size leaves room for it.
  if (size >= 24) {
    draw::starPath(cr, 0.45 * s, 0.55 * s, 0.15 * s, 0.065 * s, 5, 0.2);
    draw::fillPreserve(cr, kStar);
    draw::stroke(cr, kPieceShade.darker(0.2), std::max(0.75, s * 0.012));
  }
  return canvas;
}

}  // namespace

std::filesystem::path appIconPath(const std::filesystem::path& resourceRoot, int size) {
  const std::string box = std::to_string(size) + "x" + std::to_string(size);
  return resourceRoot / "icons/hicolor" / box / "apps/tessaroam.png";
}

bool generateAppIcons(const std::filesystem::path& resourceRoot) {
  bool ok = true;
  for (int size : kAppIconSizes) {
    if (!drawIcon(size).savePng(appIconPath(resourceRoot, size))) {
      failure("cannot write the %dx%d program icon", size);
      ok = false;
    }
  }
  return ok;
}

}  // namespace assetgen
