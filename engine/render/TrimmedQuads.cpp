#include "engine/render/TrimmedQuads.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/CoverageMap.h"

namespace engine {

namespace {

// A run of drawn cells along one row of the region's cells, or a rectangle of such runs.
struct Span {
  int from = 0;
  int to = 0;  // exclusive
  bool opaque = false;
  int firstRow = 0;
};

// The fractions (0 to 1) of the region's extent along one texel axis where its cells begin.
// `count` cells from `firstCell`; the ends are exactly 0 and 1.
void cellEdges(float start, float extent, int firstCell, int count, int cellSize,
               std::vector<float>& edges) {
  edges.resize(static_cast<std::size_t>(count) + 1);
  edges.front() = 0.f;
  for (int k = 1; k < count; ++k)
    edges[static_cast<std::size_t>(k)] =
        (static_cast<float>((firstCell + k) * cellSize) - start) / extent;
  edges.back() = 1.f;
}

}  // namespace

void TrimmedQuads::clear() {
  source_.reset();
  quads_.clear();
  opaqueCount_ = 0;
  active_ = false;
}

bool TrimmedQuads::cut(const std::shared_ptr<const CoverageMap>& map, const Region& region) {
  clear();
  source_ = map;
  if (!map || map->isEmpty() || region.texelScale <= 0.f) return false;
  const float shownW = region.rect.size.width, shownH = region.rect.size.height;
  if (!(shownW > 0.f) || !(shownH > 0.f)) return false;

  // The region in texels as stored: axis a runs along u (texel x), axis b along v (texel y).
  const float s = region.texelScale;
  const float a0 = region.rect.origin.x * s, b0 = region.rect.origin.y * s;
  const float aExtent = (region.rotated ? shownH : shownW) * s;
  const float bExtent = (region.rotated ? shownW : shownH) * s;
  const int cell = map->getCellSize();
  const int firstColumn = static_cast<int>(std::floor(a0 / static_cast<float>(cell)));
  const int firstRow = static_cast<int>(std::floor(b0 / static_cast<float>(cell)));
  const int columns =
      static_cast<int>(std::ceil((a0 + aExtent) / static_cast<float>(cell))) - firstColumn;
  const int rows =
      static_cast<int>(std::ceil((b0 + bExtent) / static_cast<float>(cell))) - firstRow;
  if (columns < MIN_CELLS || rows < MIN_CELLS) return false;
  active_ = true;

  std::vector<float> edgesA, edgesB;
  cellEdges(a0, aExtent, firstColumn, columns, cell, edgesA);
  cellEdges(b0, bExtent, firstRow, rows, cell, edgesB);

  // How the sprite's own axes run over the stored region (as Sprite::regionTexCoords turns
  // and flips it): x along a (or b when rotated), y against b (or along a when rotated).
  const bool xAlongB = region.rotated;
  const bool xReversed = region.flippedX;
  const bool yReversed = region.rotated ? region.flippedY : !region.flippedY;
  const float texelsWide = region.textureSize.width * s;
  const float texelsHigh = region.textureSize.height * s;

  std::vector<Quad> opaque, partial;
  const auto emit = [&](const Span& span, int endRow) {
    const float aLo = edgesA[static_cast<std::size_t>(span.from)];
    const float aHi = edgesA[static_cast<std::size_t>(span.to)];
    const float bLo = edgesB[static_cast<std::size_t>(span.firstRow)];
    const float bHi = edgesB[static_cast<std::size_t>(endRow)];
    const float xLo = xAlongB ? bLo : aLo, xHi = xAlongB ? bHi : aHi;
    const float yLo = xAlongB ? aLo : bLo, yHi = xAlongB ? aHi : bHi;
    // One corner: its side on each of the sprite's axes (false = the low side).
    const auto corner = [&](bool right, bool top) {
      const float tx = right != xReversed ? xHi : xLo;
      const float ty = top != yReversed ? yHi : yLo;
      const float fa = xAlongB ? ty : tx, fb = xAlongB ? tx : ty;
      Vertex v;
      v.x = (xReversed ? 1.f - tx : tx) * shownW;
      v.y = (yReversed ? 1.f - ty : ty) * shownH;
      v.u = (a0 + fa * aExtent) / texelsWide;
      v.v = (b0 + fb * bExtent) / texelsHigh;
      return v;
    };
    Quad q;
    q.bl = corner(false, false);
    q.br = corner(true, false);
    q.tl = corner(false, true);
    q.tr = corner(true, true);
    (span.opaque ? opaque : partial).push_back(q);
  };

  // Runs of each row; a run that repeats the one above it exactly extends its rectangle.
  std::vector<Span> open, runs;
  for (int row = 0; row <= rows; ++row) {
    runs.clear();
    for (int k = 0; row < rows && k < columns;) {
      const CoverageMap::Cell c = map->at(firstColumn + k, firstRow + row);
      if (c == CoverageMap::Cell::EMPTY) {
        ++k;
        continue;
      }
      Span run{k, k + 1, c == CoverageMap::Cell::OPAQUE, row};
      while (run.to < columns) {
        const CoverageMap::Cell next = map->at(firstColumn + run.to, firstRow + row);
        if (next == CoverageMap::Cell::EMPTY || (next == CoverageMap::Cell::OPAQUE) != run.opaque)
          break;
        ++run.to;
      }
      runs.push_back(run);
      k = run.to;
    }
    // Both lists are ordered and disjoint: match them in one pass.
    std::size_t r = 0;
    for (const Span& span : open) {
      while (r < runs.size() && runs[r].from < span.from) ++r;
      if (r < runs.size() && runs[r].from == span.from && runs[r].to == span.to &&
          runs[r].opaque == span.opaque) {
        runs[r].firstRow = span.firstRow;
      } else {
        emit(span, row);
      }
    }
    open.swap(runs);
  }

  quads_ = std::move(opaque);
  opaqueCount_ = quads_.size();
  quads_.insert(quads_.end(), partial.begin(), partial.end());
  return true;
}

}  // namespace engine
