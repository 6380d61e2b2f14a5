/*
 * Measures puzzle pictures and their tiles, and turns figures beyond the limits of a QualityBar
 * into readable problem lines. measurePicture works on one puzzle at a time; checkQuality then
 * compares the outlines of all puzzles with one another, so it needs the figures of the whole set.
 * Tile and outline measures read only the colour bytes, while the blank-region search reads only
 * alpha. Twin tiles are counted and described but produce no problem line.
 */
#include "tools/assetgen/puzzles/PuzzleQuality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {

// Outline cells are this many picture pixels square: coarse enough that a recolour's shading
// moves no outline into another cell, fine enough that distinct scenes differ.
constexpr int kOutlineCell = 5;
// The strongest this share of colour changes count as outlines, so that a dark night version
// and a bright day version of one drawing keep the same number of outline cells...
constexpr double kOutlineShare = 0.12;
// ...but never a change this small (0-255 per channel), so a plain picture has no outlines.
constexpr int kOutlineMinStep = 24;
// A pixel this opaque or more was painted.
constexpr int kPaintedAlpha = 250;

// The weights sum to 1, so the result stays within 0 to 255.
double luminance(const uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

// Tiles with different amounts of data, or with none, get 255, the greatest possible difference.
// Otherwise the mean runs over three colour channels per pixel: 8 bytes are 2 pixels and divide
// the total by 6.
double meanChannelDifference(const draw::Pixels& a, const draw::Pixels& b) {
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 255;
  uint64_t total = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) total += uint64_t(std::abs(int(a.rgba[i + c]) - b.rgba[i + c]));
  }
  return double(total) / double(a.rgba.size() / 4 * 3);
}

}  // namespace

int OutlineMap::count() const { return int(std::count(edge.begin(), edge.end(), uint8_t(1))); }

double luminanceStdDev(const draw::Pixels& tile) {
  const size_t n = size_t(tile.width) * size_t(tile.height);
  if (n == 0) return 0;
  double sum = 0, sumSq = 0;
  for (size_t i = 0; i < n; ++i) {
    double l = luminance(tile.rgba.data() + i * 4);
    sum += l;
    sumSq += l * l;
  }
  double mean = sum / double(n);
  // The variance is the mean square minus the squared mean: half the pixels at 100 and half at 120
  // give 12200 - 12100 = 100, so a deviation of 10. On a flat tile rounding can push this just
  // below zero; without the clamp the root would be NaN, which compares false with the flatness
  // limit, and the tile would not count as flat.
  return std::sqrt(std::max(0.0, sumSq / double(n) - mean * mean));
}

// Flood fill over the four direct neighbours, so regions that touch only at a corner count
// separately. Its own stack replaces recursion, which a large blank area would make very deep.
int largestUnpaintedRegion(const draw::Pixels& painted) {
  const int w = painted.width, h = painted.height;
  std::vector<uint8_t> seen(size_t(w) * size_t(h), 0);
  // Antialiased rims around a hole are half covered; they belong to it.
  auto white = [&](int x, int y) { return painted.at(x, y)[3] < kPaintedAlpha; };
  int largest = 0;
  std::vector<int> stack;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t i = size_t(y) * w + x;
      if (seen[i] || !white(x, y)) continue;
      int size = 0;
      seen[i] = 1;
      stack.assign(1, int(i));
      while (!stack.empty()) {
        int j = stack.back();
        stack.pop_back();
        ++size;
        int cx = j % w, cy = j / w;
        const int nx[4] = {cx - 1, cx + 1, cx, cx};
        const int ny[4] = {cy, cy, cy - 1, cy + 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
          size_t m = size_t(ny[k]) * w + nx[k];
          if (seen[m] || !white(nx[k], ny[k])) continue;
          // Marked when pushed, not when popped; otherwise several neighbours could push the same
          // pixel and it would be counted more than once.
          seen[m] = 1;
          stack.push_back(int(m));
        }
      }
      largest = std::max(largest, size);
    }
  }
  return largest;
}

OutlineMap outlineOf(const draw::Pixels& picture) {
  OutlineMap map;
  // Pixels beyond the last full cell are dropped: a width of 403 gives 80 cells, covering 400
  // pixels. A picture under three cells either way has no inner cell, so its map returns with
  // `edge` empty, which outlineOverlap treats as no match.
  map.width = picture.width / kOutlineCell;
  map.height = picture.height / kOutlineCell;
  if (map.width < 3 || map.height < 3) return map;
  // Cell averages per channel.
  std::vector<double> cells(size_t(map.width) * map.height * 3, 0);
  for (int y = 0; y < map.height * kOutlineCell; ++y) {
    for (int x = 0; x < map.width * kOutlineCell; ++x) {
      const uint8_t* p = picture.at(x, y);
      double* c = &cells[(size_t(y / kOutlineCell) * map.width + x / kOutlineCell) * 3];
      for (int k = 0; k < 3; ++k) c[k] += p[k];
    }
  }
  for (double& c : cells) c /= kOutlineCell * kOutlineCell;
  auto at = [&](int x, int y, int k) { return cells[(size_t(y) * map.width + x) * 3 + k]; };
  // The colour step across each cell: the largest central difference of any channel.
  std::vector<double> step(size_t(map.width) * map.height, 0);
  // Border cells lack a neighbour on one side, so their step stays 0 and they are never outlines.
  for (int y = 1; y + 1 < map.height; ++y) {
    for (int x = 1; x + 1 < map.width; ++x) {
      double s = 0;
      for (int k = 0; k < 3; ++k) {
        // The horizontal and vertical changes are added within a channel, then the strongest
        // channel wins. An edge between two colours of equal brightness therefore still shows.
        s = std::max(s, std::abs(at(x + 1, y, k) - at(x - 1, y, k)) +
                            std::abs(at(x, y + 1, k) - at(x, y - 1, k)));
      }
      step[size_t(y) * map.width + x] = s;
    }
  }
  std::vector<double> sorted = step;
  // With 1000 cells the rank is about 880, so roughly the top 120 pass. Only the value at that
  // rank matters, so nth_element does without a full sort; it reorders a copy because `step` must
  // keep its cell order.
  const size_t rank = size_t(double(sorted.size()) * (1 - kOutlineShare));
  std::nth_element(sorted.begin(), sorted.begin() + long(rank), sorted.end());
  // A value of 90 at the rank is used as it is, while 10 is raised to 24. Ties with the threshold
  // pass too, so more than the share can be marked.
  const double threshold = std::max(double(kOutlineMinStep), sorted[rank]);
  map.edge.resize(step.size());
  for (size_t i = 0; i < step.size(); ++i) map.edge[i] = step[i] >= threshold ? 1 : 0;
  return map;
}

// Divides by the smaller outline count, so a sparse drawing contained in a busy one still scores
// high: 40 shared cells of 100 and 50 give 40 / 50 = 0.8. Maps of different size, or without
// outlines, give 0.
double outlineOverlap(const OutlineMap& a, const OutlineMap& b) {
  if (a.width != b.width || a.height != b.height || a.edge.empty()) return 0;
  int both = 0;
  for (size_t i = 0; i < a.edge.size(); ++i) both += a.edge[i] & b.edge[i];
  const int fewer = std::min(a.count(), b.count());
  return fewer > 0 ? double(both) / fewer : 0;
}

PictureFigures measurePicture(const draw::Pixels& painted, const draw::Pixels& shipped,
                              const std::vector<draw::Pixels>& tiles, const QualityBar& bar) {
  PictureFigures f;
  f.tiles = int(tiles.size());
  for (const auto& t : tiles) {
    if (luminanceStdDev(t) < bar.flatStdDev) ++f.flatTiles;
  }
  std::vector<bool> twin(tiles.size(), false);
  for (size_t i = 0; i < tiles.size(); ++i) {
    for (size_t j = i + 1; j < tiles.size(); ++j) {
      // A pair can add nothing once both tiles are marked, which saves a pixel comparison. Tiles
      // are counted, not pairs: three tiles that all match give 3.
      if (twin[i] && twin[j]) continue;
      if (meanChannelDifference(tiles[i], tiles[j]) < kTwinMeanDiff) twin[i] = twin[j] = true;
    }
  }
  f.twinTiles = int(std::count(twin.begin(), twin.end(), true));
  f.largestBlankRegion = largestUnpaintedRegion(painted);
  f.outline = outlineOf(shipped);
  return f;
}

std::vector<std::string> checkQuality(std::vector<PuzzleQuality>& puzzles, const QualityBar& bar) {
  for (size_t i = 0; i < puzzles.size(); ++i) {
    for (size_t j = i + 1; j < puzzles.size(); ++j) {
      double o = outlineOverlap(puzzles[i].figures.outline, puzzles[j].figures.outline);
      // The overlap is the same both ways, so it is computed once and offered to both puzzles. The
      // empty-name test lets the first comparison record a partner even at overlap 0.
      for (auto [self, other] : {std::pair{i, j}, std::pair{j, i}}) {
        if (o > puzzles[self].worstOverlap || puzzles[self].worstOverlapWith.empty()) {
          puzzles[self].worstOverlap = o;
          puzzles[self].worstOverlapWith = puzzles[other].id;
        }
      }
    }
  }
  std::vector<std::string> problems;
  char line[256];
  for (size_t i = 0; i < puzzles.size(); ++i) {
    const auto& q = puzzles[i];
    const auto& f = q.figures;
    if (f.flatShare() > bar.maxFlatShare) {
      std::snprintf(line, sizeof line, "%s: %.1f %% flat tiles, %d of %d (at most %.0f %%)",
                    q.id.c_str(), f.flatShare() * 100, f.flatTiles, f.tiles,
                    bar.maxFlatShare * 100);
      problems.push_back(line);
    }
    // The limit itself already fails here, unlike the two share limits, so the message gives one
    // pixel less as the most allowed.
    if (f.largestBlankRegion >= bar.minBlankRegion) {
      std::snprintf(line, sizeof line, "%s: an unpainted white region of %d pixels (at most %d)",
                    q.id.c_str(), f.largestBlankRegion, bar.minBlankRegion - 1);
      problems.push_back(line);
    }
    // Each matching pair once, under the earlier puzzle.
    for (size_t j = i + 1; j < puzzles.size(); ++j) {
      // Computed again because the first pass kept only each puzzle's worst match, while every
      // pair over the limit is reported.
      double o = outlineOverlap(q.figures.outline, puzzles[j].figures.outline);
      if (o > bar.maxOutlineOverlap) {
        std::snprintf(line, sizeof line, "%s: its outlines match %s's (overlap %.2f, at most %.2f)",
                      q.id.c_str(), puzzles[j].id.c_str(), o, bar.maxOutlineOverlap);
        problems.push_back(line);
      }
    }
  }
  return problems;
}

// Call after checkQuality, which fills in the worst overlap and its partner. Text beyond 127
// characters is cut off.
std::string describeQuality(const PuzzleQuality& q) {
  char text[128];
  std::snprintf(text, sizeof text, "flat %.0f%% twin %.0f%% outline %.2f %s",
                q.figures.flatShare() * 100, q.figures.twinShare() * 100, q.worstOverlap,
                q.worstOverlapWith.c_str());
  return text;
}

}  // namespace assetgen
