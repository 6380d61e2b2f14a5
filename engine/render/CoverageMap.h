#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Which square cells of a large picture hold no visible texel at all, and which hold only
// opaque ones, so that a sprite can leave the empty cells out of what it fills and draw the
// opaque ones without blending.
//
// Each cell is judged with a margin of one texel on every side (clamped at the picture's
// edges): linear filtering reads the neighbours of a texel, so a pixel drawn inside a cell can
// take colour from the first texel of the next one. A cell is EMPTY only when it and its margin
// have alpha 0 everywhere, OPAQUE only when they have alpha 255 everywhere.
//
// A plain value: built with the decoded pixels (on the loader thread) and kept by the texture.
class CoverageMap {
 public:
  enum class Cell : std::uint8_t { EMPTY, PARTIAL, OPAQUE };

  // Texels on a side of a cell. On the world map's two 1024² pictures, cells of 16 leave out
  // 54 % and 46 % of them (32: 52 % and 36 %) and cut them into 96 and 258 quads (32: 48 and
  // 27): a tenth of a screen less to fill each frame for a few hundred cached quads.
  static constexpr int CELL_SIZE = 16;
  // Pictures smaller than this on either side get no map: there is little to leave out of
  // them, and a sprite of a few cells would spend more on its extra quads than it saves.
  static constexpr int MIN_SIDE = 256;

  CoverageMap() = default;

  // The map of premultiplied RGBA8 pixels (rows from the top); empty for pictures below
  // MIN_SIDE on either side (unless `anySize`) or for a cell size below 1.
  static CoverageMap build(const std::uint8_t* rgba, int width, int height,
                           int cellSize = CELL_SIZE, bool anySize = false);

  bool isEmpty() const { return cells_.empty(); }
  int getCellSize() const { return cellSize_; }
  int getColumns() const { return columns_; }
  int getRows() const { return rows_; }
  // The picture's size in texels.
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  // Column from the left, row from the top; PARTIAL outside the map (nothing is left out there).
  Cell at(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return Cell::PARTIAL;
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
  }

 private:
  int cellSize_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace engine
