#include "engine/render/CoverageMap.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

// The alpha of a run of texels folded two ways: any alpha above 0, and every alpha at 255.
struct AlphaFold {
  std::uint8_t any = 0;
  std::uint8_t all = 255;
};

AlphaFold foldRow(const std::uint8_t* rgba, int from, int to) {
  std::uint8_t any = 0, all = 255;
  for (const std::uint8_t *p = rgba + static_cast<std::ptrdiff_t>(from) * 4 + 3,
                          *end = rgba + static_cast<std::ptrdiff_t>(to) * 4 + 3;
       p < end; p += 4) {
    any |= *p;
    all &= *p;
  }
  return {any, all};
}

}  // namespace

CoverageMap CoverageMap::build(const std::uint8_t* rgba, int width, int height, int cellSize,
                               bool anySize) {
  CoverageMap map;
  if (!rgba || width <= 0 || height <= 0 || cellSize < 1) return map;
  if (!anySize && (width < MIN_SIDE || height < MIN_SIDE)) return map;
  map.cellSize_ = cellSize;
  map.width_ = width;
  map.height_ = height;
  map.columns_ = (width + cellSize - 1) / cellSize;
  map.rows_ = (height + cellSize - 1) / cellSize;
  const auto columns = static_cast<std::size_t>(map.columns_);

  // First every texel row folded per cell column (with the column's margin), then the rows of
  // each cell (with its margin): each texel is read about once.
  std::vector<AlphaFold> rowFolds(columns * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row =
        rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    AlphaFold* out = &rowFolds[static_cast<std::size_t>(y) * columns];
    for (int cx = 0; cx < map.columns_; ++cx)
      out[cx] =
          foldRow(row, std::max(0, cx * cellSize - 1), std::min(width, (cx + 1) * cellSize + 1));
  }

  map.cells_.resize(columns * static_cast<std::size_t>(map.rows_));
  for (int cy = 0; cy < map.rows_; ++cy) {
    const int y0 = std::max(0, cy * cellSize - 1);
    const int y1 = std::min(height, (cy + 1) * cellSize + 1);
    for (int cx = 0; cx < map.columns_; ++cx) {
      std::uint8_t any = 0, all = 255;
      for (int y = y0; y < y1; ++y) {
        const AlphaFold& fold = rowFolds[static_cast<std::size_t>(y) * columns + cx];
        any |= fold.any;
        all &= fold.all;
      }
      map.cells_[static_cast<std::size_t>(cy) * columns + cx] =
          any == 0 ? Cell::EMPTY : (all == 255 ? Cell::OPAQUE : Cell::PARTIAL);
    }
  }
  return map;
}

}  // namespace engine
