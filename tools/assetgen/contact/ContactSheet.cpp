/*
 * Lays the images of a resource tree out on one tall PNG for checking by eye. Pictures are first
 * collected into named sections: puzzles rebuilt from tiles, the composed map, then the files
 * found on disk. A measuring pass over the sections fixes the sheet's height, and a drawing pass
 * walks the same sections with a running y. Both passes must use the same sizes and rounding, or
 * entries would run off the sheet or leave a gap at its end.
 */
#include "tools/assetgen/contact/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/draw/Shapes.h"
#include "tools/assetgen/draw/Text.h"
#include "tools/assetgen/util/Log.h"

namespace assetgen {

namespace {

using draw::Canvas;
using draw::Rgba;

// The cell sizes set the sheet's width: 16 + 8 * (230 + 16) = 1984 pixels, of which a wide entry
// fills 1952.
constexpr int kCell = 230;
constexpr int kLabel = 34;
constexpr int kColumns = 8;
constexpr int kMargin = 16;
constexpr int kHeader = 54;
constexpr const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kHeaderFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Entry {
  std::string label;
  Canvas image;
  bool wide = false;  // takes a whole row, shown large
};

// Matches the marker anywhere in the file name, so any other picture with "_tile_" in its name is
// left out of the folder sections too.
bool isTile(const std::filesystem::path& p) {
  return p.filename().string().find("_tile_") != std::string::npos;
}

// The picture of a puzzle put back together from its tile files.
std::optional<Canvas> assemble(const std::filesystem::path& root, const SheetPuzzle& p) {
  // A size of zero or less is refused here, which guarantees that tiles[0] exists further down.
  if (p.rows <= 0 || p.columns <= 0) return std::nullopt;
  std::vector<Canvas> tiles;
  for (int n = 1; n <= p.rows * p.columns; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "_tile_%03d.png", n);
    auto tile = Canvas::loadPng(root / "content/puzzle" / p.id / (p.id + name));
    // One unreadable tile drops the whole picture, and the puzzle then gets no reassembled entry.
    if (!tile) return std::nullopt;
    tiles.push_back(std::move(*tile));
  }
  // The first tile sets the grid step for all the others; tiles are drawn at their own size, not
  // stretched to it.
  const int tw = tiles[0].width(), th = tiles[0].height();
  Canvas out(tw * p.rows, th * p.columns);
  cairo_t* cr = out.cr();
  const Rgba tints[] = {palette::kRed,    palette::kYellow, palette::kGreen, palette::kPurple,
                        palette::kOrange, palette::kTeal,   palette::kPink,  palette::kBlue};
  std::map<int, int> groupOf;
  for (size_t g = 0; g < p.tileGroups.size(); ++g) {
    // emplace keeps an existing entry, so a tile listed in two groups takes the tint of the first.
    for (int n : p.tileGroups[g]) groupOf.emplace(n, int(g));
  }
  for (int n = 1; n <= p.rows * p.columns; ++n) {
    // Tiles are numbered from 1, left to right and then down, and `rows` is the number of cells
    // across. With rows = 4, tile 6 lands at x = 1, y = 1.
    int x = (n - 1) % p.rows, y = (n - 1) / p.rows;
    out.drawCanvas(tiles[size_t(n - 1)], x * tw, y * th);
    if (auto it = groupOf.find(n); it != groupOf.end()) {
      cairo_rectangle(cr, x * tw, y * th, tw, th);
      // The tint is translucent and goes over the tile, so the picture stays visible. Colours
      // repeat after the eighth group.
      draw::fill(cr, tints[size_t(it->second) % std::size(tints)].withAlpha(0.35));
    }
  }
  // Starting at 1 draws inner borders only; each line takes one pixel from the tile on either
  // side.
  for (int i = 1; i < p.rows; ++i) {
    cairo_rectangle(cr, i * tw - 1, 0, 2, out.height());
    draw::fill(cr, Rgba{0, 0, 0, 0.8});
  }
  for (int i = 1; i < p.columns; ++i) {
    cairo_rectangle(cr, 0, i * th - 1, out.width(), 2);
    draw::fill(cr, Rgba{0, 0, 0, 0.8});
  }
  return out;
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  // The clip trims squares that overhang when the area is not a multiple of the square size. It
  // also uses up the path, so the squares below start from an empty one.
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  draw::setColor(cr, Rgba::hex(0xe9e6ef));
  cairo_paint(cr);
  draw::setColor(cr, Rgba::hex(0xd3cfdc));
  const int s = 10;
  for (int j = 0; j * s < h; ++j) {
    // Odd rows start one square further right, and a step of two leaves the light colour between
    // the dark squares. All squares form one path and are filled once.
    for (int i = (j % 2); i * s < w; i += 2) cairo_rectangle(cr, x + i * s, y + j * s, s, s);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

// The map as the game stacks it, at the pictures' own resolution (half the map's points).
std::optional<Canvas> composeMap(const std::filesystem::path& root,
                                 const std::vector<SheetPuzzle>& puzzles) {
  const auto dir = root / "content/world_map";
  auto sea = Canvas::loadPng(dir / "main_map_wave.png");
  auto island = Canvas::loadPng(dir / "main_map.png");
  if (!sea || !island) return std::nullopt;
  Canvas out(island->width(), island->height());
  out.clear(palette::kSea);
  out.drawCanvas(*sea, 0, 0);
  out.drawCanvas(*island, 0, 0);
  cairo_t* cr = out.cr();
  const double scale = 2;  // map points per picture pixel
  for (const auto& p : puzzles) {
    // Marker places count upwards from the bottom, pixels downwards from the top. On an island
    // picture 1000 pixels high, y = 300 becomes (2000 - 300) / 2 = 850.
    double cx = p.x / scale, cy = (island->height() * scale - p.y) / scale;
    // A marker is a 60-point picture in a 2-point white and 2-point black frame.
    cairo_rectangle(cr, cx - 17, cy - 17, 34, 34);
    draw::fill(cr, Rgba{0, 0, 0, 1});
    cairo_rectangle(cr, cx - 16, cy - 16, 32, 32);
    draw::fill(cr, Rgba{1, 1, 1, 1});
    if (auto thumb = Canvas::loadPng(root / "content/puzzle" / p.id / (p.id + "_world_map.png"))) {
      out.drawCanvasInto(*thumb, cx - 15, cy - 15, 30, 30);
    }
  }
  return out;
}

}  // namespace

bool writeContactSheet(const std::filesystem::path& root, const std::filesystem::path& output,
                       const std::vector<SheetPuzzle>& puzzles) {
  std::error_code ec;
  // Sections by folder, in path order.
  std::map<std::string, std::vector<Entry>> sections;
  std::set<std::string> assembledFolders;
  for (const auto& p : puzzles) {
    if (auto picture = assemble(root, p)) {
      // The section name begins with the folder's own name, so the map's ordering puts it directly
      // after that folder's files.
      sections["content/puzzle (tiles reassembled, groups tinted)"].push_back(
          {p.id + " " + std::to_string(p.rows) + "x" + std::to_string(p.columns) +
               (p.figures.empty() ? "" : " " + p.figures),
           std::move(*picture)});
    }
  }
  if (auto map = composeMap(root, puzzles)) {
    sections["content/world_map (composed, markers at their places)"].push_back(
        {"sea + main_map_wave + main_map + markers", std::move(*map), true});
  }
  std::vector<std::filesystem::path> files;
  // Passing ec makes a failure of the walk itself end the loop instead of throwing, and the sheet
  // then shows the files found so far.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file() && it->path().extension() == ".png" && !isTile(it->path())) {
      files.push_back(it->path());
    }
  }
  // Directory order is unspecified; sorting keeps the sheet the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    auto image = Canvas::loadPng(f);
    if (!image) {
      failure("contact sheet: cannot read %s", f.c_str());
      // An unreadable image is reported and left out, but does not make the whole sheet fail.
      continue;
    }
    std::filesystem::path rel = std::filesystem::relative(f, root, ec);
    std::string folder = rel.parent_path().string();
    // Puzzle folders collapse into one section so the sheet stays compact.
    if (folder.rfind("content/puzzle/", 0) == 0) folder = "content/puzzle";
    char size[32];
    std::snprintf(size, sizeof size, " %dx%d", image->width(), image->height());
    sections[folder].push_back({rel.filename().string() + size, std::move(*image)});
  }

  const int width = kMargin + kColumns * (kCell + kMargin);
  const int wideSide = width - 2 * kMargin;
  int height = kMargin;
  for (const auto& [name, entries] : sections) {
    size_t small = 0;
    for (const auto& e : entries) {
      if (e.wide) {
        // Wide entries keep their proportions at full width: 1000 by 500 becomes 1952 by 976. The
        // max avoids a division by zero.
        height += wideSide * e.image.height() / std::max(1, e.image.width()) + kLabel + kMargin;
      } else {
        ++small;
      }
    }
    // Rounds up to full rows: 8 small images need one row, 9 need two, and none need zero.
    int rows = int((small + kColumns - 1) / kColumns);
    height += kHeader + rows * (kCell + kLabel + kMargin);
  }
  Canvas sheet(width, height);
  cairo_t* cr = sheet.cr();
  sheet.clear(Rgba::hex(0xfbf8f2));
  draw::TextStyle label{draw::Font::load(kLabelFont), 15, palette::kInk};
  draw::TextStyle header{draw::Font::load(kHeaderFont), 26, palette::kInk};
  header.align = draw::Align::Left;
  if (!label.font || !header.font) {
    failure("contact sheet: DejaVu fonts missing (scripts/setup-deps installs them)");
    return false;
  }
  int y = kMargin;
  size_t count = 0;
  for (const auto& [name, entries] : sections) {
    draw::drawText(cr, header, name, kMargin, y + kHeader / 2.0);
    y += kHeader;
    size_t placed = 0;
    for (const auto& e : entries) {
      if (!e.wide) continue;
      // The same integer formula as in the measuring pass, so both truncate alike.
      int h = wideSide * e.image.height() / std::max(1, e.image.width());
      sheet.drawCanvasInto(e.image, kMargin, y, wideSide, h);
      draw::drawText(cr, label, e.label, width / 2.0, y + h + kLabel / 2.0);
      y += h + kLabel + kMargin;
      ++count;
    }
    for (const auto& e : entries) {
      if (e.wide) continue;
      size_t i = placed++;
      int col = int(i % kColumns);
      // y moves down only when a further row begins, so after the loop it still points at the last
      // row, which the step below the loop then adds. Nine images move y once here and once there,
      // matching the two rows measured.
      if (i > 0 && col == 0) y += kCell + kLabel + kMargin;
      double x0 = kMargin + col * (kCell + kMargin);
      checkerboard(cr, x0, y, kCell, kCell);
      // Small images are shown at up to twice their size so their details can be judged.
      double scale =
          std::min({double(kCell) / e.image.width(), double(kCell) / e.image.height(), 2.0});
      double w = e.image.width() * scale, h = e.image.height() * scale;
      sheet.drawCanvas(e.image, x0 + (kCell - w) / 2, y + (kCell - h) / 2, scale);
      // Works on a copy, so fitting one long label does not change the text size of the next.
      draw::TextStyle l = label;
      l.size = draw::fitTextSize(l, e.label, kCell);
      draw::drawText(cr, l, e.label, x0 + kCell / 2.0, y + kCell + kLabel / 2.0);
      ++count;
    }
    if (placed > 0) y += kCell + kLabel + kMargin;
  }
  if (!sheet.savePng(output)) {
    failure("contact sheet: cannot write %s", output.c_str());
    return false;
  }
  progress("contact sheet: %zu images in %s", count, output.c_str());
  return true;
}

}  // namespace assetgen
