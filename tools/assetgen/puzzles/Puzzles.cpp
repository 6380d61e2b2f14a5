/*
 * Turns puzzle sources into PNG tiles and thumbnails in a plain and a dense resource tree. Each
 * puzzle is painted, flattened onto white, cut into cells, saved, and then measured from the same
 * tiles that were saved. buildPuzzles runs this for many puzzles at once; they share no folder and
 * no record, which holds only while ids are unique. Folders of unknown puzzles are swept once all
 * workers are done.
 */
#include "tools/assetgen/puzzles/Puzzles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <set>

#include "tools/assetgen/puzzles/TileGroups.h"
#include "tools/assetgen/puzzles/scenes/Scenes.h"
#include "tools/assetgen/util/Files.h"
#include "tools/assetgen/util/Log.h"
#include "tools/assetgen/util/Parallel.h"

namespace assetgen {

namespace {

// Scales `src` uniformly so it covers w × h and crops the middle, at `density`.
draw::Canvas cover(const draw::Canvas& src, int w, int h, double density) {
  // The larger ratio makes both sides reach the target. A 400x300 source for a 480x600 board has
  // ratios 1.2 and 2, so it grows to 800x600 and loses 160 on the left and on the right.
  double scale = std::max(double(w) / src.width(), double(h) / src.height());
  int sw = std::max(w, int(std::lround(src.width() * scale)));
  int sh = std::max(h, int(std::lround(src.height() * scale)));
  // A source that already fits in size and density is only cropped, which spares it a resampling
  // that would soften it.
  if (sw == src.width() && sh == src.height() && src.scale() == density)
    return src.crop((sw - w) / 2, (sh - h) / 2, w, h);
  draw::Canvas scaled = src.resized(sw, sh, density);
  return scaled.crop((sw - w) / 2, (sh - h) / 2, w, h);
}

// Pictures are opaque: anything left transparent by a drawing or an imported file with
// alpha would show the board's background through a piece.
draw::Canvas flattened(const draw::Canvas& src) {
  draw::Canvas out(src.width(), src.height(), src.scale());
  out.clear(draw::Rgba{1, 1, 1, 1});
  out.drawCanvas(src, 0, 0);
  return out;
}

// Removes what the folder holds besides the files just written (an older version's leftovers).
void keepOnly(const std::filesystem::path& folder, const std::set<std::filesystem::path>& written) {
  // Paths are compared as spelled, so `written` must be built from the same root as `folder`;
  // otherwise nothing matches and the new files go too. A folder that cannot be opened gives an
  // empty loop.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!written.count(entry.path())) std::filesystem::remove_all(entry.path(), ec);
  }
}

// Without a picture it returns early, leaving the record and the puzzle's old files untouched. A
// failed write only turns the result false: the remaining files and the record are still
// completed.
bool buildOne(const std::filesystem::path& artRoot, const std::filesystem::path& root,
              const PuzzleSource& p, const BoardSize& board, PuzzleRecord& record) {
  // Painted once, densely; the plain picture is its 2×2 average, so both sets show the same.
  auto paintedDense = paintPuzzlePicture(artRoot, p, board, kDenseScale);
  if (!paintedDense) {
    failure("puzzle %s: cannot make its picture", p.id.c_str());
    return false;
  }
  const draw::Canvas dense = flattened(*paintedDense);
  const draw::Canvas picture = dense.atScale(1);
  const std::filesystem::path denseRoot = denseResourceRoot(root);
  std::set<std::filesystem::path> written;
  bool ok = true;
  // writeFile stands left of && so that it runs even after an earlier failure. The path is noted
  // either way, which keeps keepOnly from deleting an older file of that name.
  auto save = [&](const draw::Pixels& pixels, const std::filesystem::path& path) {
    ok = writeFile(path, draw::encodePng(pixels)) && ok;
    written.insert(path);
  };
  // Relies on the whole-cell rule of validatePuzzleSources; a remainder would be missing from the
  // right or bottom tiles.
  const int cw = board.width / p.rows, ch = board.height / p.columns;
  std::vector<draw::Pixels> tiles;
  tiles.reserve(size_t(p.rows * p.columns));
  for (int n = 1; n <= p.rows * p.columns; ++n) {
    // Tiles are numbered from 1, line by line from the top left. With 4 cells across, tile 6 has x
    // = 5 % 4 = 1 and y = 5 / 4 = 1.
    const int x = (n - 1) % p.rows, y = (n - 1) / p.rows;
    tiles.push_back(picture.crop(x * cw, y * ch, cw, ch).pixels());
    save(tiles.back(), puzzleTilePath(root, p.id, n));
    save(dense.crop(x * cw, y * ch, cw, ch).pixels(), puzzleTilePath(denseRoot, p.id, n));
  }
  // The thumbnails show the middle square of the picture: the game stretches them onto square
  // frames, and a crop keeps the picture's proportions.
  const int side = std::min(board.width, board.height);
  for (const draw::Canvas* source : {&picture, &dense}) {
    const auto& base = source == &dense ? denseRoot : root;
    // On a 480x600 board the side is 480 and the crop starts 60 down.
    draw::Canvas square =
        source->crop((board.width - side) / 2, (board.height - side) / 2, side, side);
    save(square.resized(kThumbSize, kThumbSize).pixels(), puzzleThumbPath(base, p.id, "thumb"));
    save(square.resized(kWorldMapThumbSize, kWorldMapThumbSize).pixels(),
         puzzleThumbPath(base, p.id, "world_map"));
  }
  keepOnly(root / "content/puzzle" / p.id, written);
  keepOnly(denseRoot / "content/puzzle" / p.id, written);
  record.source = p;
  record.tileGroups = computeTileGroups(tiles);
  // Takes the unflattened painting as well, since holes are plain white in `picture`.
  record.figures = measurePicture(paintedDense->atScale(1).pixels(), picture.pixels(), tiles);
  return ok;
}

}  // namespace

std::filesystem::path puzzleThumbPath(const std::filesystem::path& root, const std::string& id,
                                      const std::string& suffix) {
  return root / "content/puzzle" / id / (id + "_" + suffix + ".png");
}

std::filesystem::path puzzleTilePath(const std::filesystem::path& root, const std::string& id,
                                     int tileNumber) {
  char name[32];
  // Tile 6 of "p07" becomes p07_tile_006.png.
  std::snprintf(name, sizeof name, "_tile_%03d.png", tileNumber);
  return root / "content/puzzle" / id / (id + name);
}

std::optional<draw::Canvas> renderPuzzlePicture(const std::filesystem::path& artRoot,
                                                const PuzzleSource& p, const BoardSize& board) {
  // Painted directly at 1×, while the build averages a denser painting, so fine edges can differ
  // slightly from the saved tiles.
  auto painted = paintPuzzlePicture(artRoot, p, board, 1);
  if (!painted) return std::nullopt;
  return flattened(*painted);
}

std::optional<draw::Canvas> paintPuzzlePicture(const std::filesystem::path& artRoot,
                                               const PuzzleSource& p, const BoardSize& board,
                                               double scale) {
  if (!p.picture.file.empty()) {
    auto image = draw::Canvas::loadPng(artRoot / p.picture.file);
    if (!image) return std::nullopt;
    return cover(*image, board.width, board.height, scale);
  }
  scenes::SceneParams params;
  params.seed = p.picture.seed;
  // An unknown time of day or scene name ends in no picture instead of a default one.
  if (!scenes::parseTimeOfDay(p.picture.time, params.time)) return std::nullopt;
  draw::Canvas scene(scenes::kSceneWidth, scenes::kSceneHeight, scale);
  if (!scenes::drawScene(p.picture.scene, scene, params)) return std::nullopt;
  return cover(scene, board.width, board.height, scale);
}

bool buildPuzzles(const std::filesystem::path& artRoot, const std::filesystem::path& root,
                  const std::vector<PuzzleSource>& puzzles, const BoardSize& board,
                  std::vector<PuzzleRecord>& records) {
  // Sized before the workers start: each fills its own slot, so nothing is reallocated under them
  // and the order follows the sources.
  records.assign(puzzles.size(), {});
  std::atomic<bool> ok{true};
  std::atomic<size_t> done{0};
  parallelFor(puzzles.size(), [&](size_t i) {
    if (!buildOne(artRoot, root, puzzles[i], board, records[i])) ok = false;
    // The incremented value is kept, because reading `done` again could show another worker's
    // count.
    size_t n = ++done;
    const auto& r = records[i];
    size_t grouped = 0;
    for (const auto& g : r.tileGroups) grouped += g.size();
    progress("puzzle %zu/%zu %s %dx%d: %zu tile groups (%zu tiles)", n, puzzles.size(),
             puzzles[i].id.c_str(), puzzles[i].rows, puzzles[i].columns, r.tileGroups.size(),
             grouped);
  });
  // Folders of puzzles that were removed from the sources.
  std::set<std::string> ids;
  // Ids come from the sources and not from the results, so a puzzle that failed to build keeps its
  // folder. An empty list clears every puzzle folder.
  for (const auto& p : puzzles) ids.insert(p.id);
  std::error_code ec;
  for (const auto& base : {root, denseResourceRoot(root)}) {
    for (const auto& entry : std::filesystem::directory_iterator(base / "content/puzzle", ec)) {
      if (!ids.count(entry.path().filename().string())) {
        std::filesystem::remove_all(entry.path(), ec);
      }
    }
  }
  return ok;
}

}  // namespace assetgen
