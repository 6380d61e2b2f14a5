#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/CoverageMap.h"
#include "engine/render/Image.h"

namespace engine::test {
namespace {

using Cell = CoverageMap::Cell;

// 12 × 12 texels in cells of 4: a 3 × 3 map. The cells are written as a picture, one character
// a cell, rows from the top: '.' empty, 'o' opaque, '+' partial.
constexpr int kSide = 12;
constexpr int kCell = 4;

struct TexelCase {
  const char* name;
  std::uint8_t background;  // alpha of every texel
  int x, y;                 // the one texel of another alpha
  std::uint8_t alpha;
  const char* expected;  // 9 characters
};

void PrintTo(const TexelCase& c, std::ostream* os) { *os << c.name; }

std::string describe(const CoverageMap& map) {
  std::string out;
  for (int row = 0; row < map.getRows(); ++row)
    for (int column = 0; column < map.getColumns(); ++column) {
      const Cell cell = map.at(column, row);
      out += cell == Cell::EMPTY ? '.' : (cell == Cell::OPAQUE ? 'o' : '+');
    }
  return out;
}

class OneTexel : public testing::TestWithParam<TexelCase> {};

TEST_P(OneTexel, MarksEveryCellWhoseTexelsOrMarginHoldIt) {
  const TexelCase& c = GetParam();
  std::vector<std::uint8_t> rgba(kSide * kSide * 4, 0);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i + 3] = c.background;
  rgba[(static_cast<std::size_t>(c.y) * kSide + static_cast<std::size_t>(c.x)) * 4 + 3] = c.alpha;
  const CoverageMap map = CoverageMap::build(rgba.data(), kSide, kSide, kCell, true);
  ASSERT_EQ(map.getColumns(), 3);
  ASSERT_EQ(map.getRows(), 3);
  EXPECT_EQ(describe(map), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneTexel,
    testing::Values(TexelCase{"inside_the_middle_cell", 0, 5, 6, 255, "....+...."},
                    // The first and last texels of a cell are the margin of the cell beside them.
                    TexelCase{"first_column_of_the_middle_cell", 0, 4, 5, 255, "...++...."},
                    TexelCase{"last_column_of_the_middle_cell", 0, 7, 5, 255, "....++..."},
                    TexelCase{"last_row_of_the_top_cell", 0, 5, 3, 1, ".+..+...."},
                    TexelCase{"a_corner_touches_four_cells", 0, 8, 8, 255, "....++.++"},
                    TexelCase{"at_the_picture_edge_no_margin_beyond", 0, 0, 0, 255, "+........"},
                    TexelCase{"all_opaque", 255, 0, 0, 255, "ooooooooo"},
                    TexelCase{"a_translucent_texel_in_the_margin", 255, 4, 4, 254, "++o++oooo"}),
    [](const testing::TestParamInfo<TexelCase>& info) { return info.param.name; });

TEST(CoverageMap, CoversAPartialLastCellAndSkipsSmallPictures) {
  // 10 texels: cells of 4, 4 and 2; only the last texel is drawn.
  std::vector<std::uint8_t> rgba(10 * 4 * 4, 0);
  rgba[(3 * 10 + 9) * 4 + 3] = 255;
  const CoverageMap map = CoverageMap::build(rgba.data(), 10, 4, kCell, true);
  ASSERT_EQ(map.getColumns(), 3);
  ASSERT_EQ(map.getRows(), 1);
  EXPECT_EQ(describe(map), "..+");

  const std::vector<std::uint8_t> below(
      static_cast<std::size_t>(CoverageMap::MIN_SIDE - 1) * CoverageMap::MIN_SIDE * 4, 0);
  EXPECT_TRUE(
      CoverageMap::build(below.data(), CoverageMap::MIN_SIDE - 1, CoverageMap::MIN_SIDE).isEmpty());
  EXPECT_FALSE(CoverageMap::build(below.data(), CoverageMap::MIN_SIDE, CoverageMap::MIN_SIDE - 1,
                                  kCell, true)
                   .isEmpty());
}

TEST(CoverageMap, ComesWithTheDecodedPixelsOfALargePicture) {
  const int side = CoverageMap::MIN_SIDE;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, 0);
  rgba[3] = 255;  // the top-left texel
  Image image;
  ASSERT_TRUE(image.initWithRawData(rgba.data(), side, side, false));
  const CoverageMap& map = image.getCoverage();
  ASSERT_FALSE(map.isEmpty());
  EXPECT_EQ(map.getCellSize(), CoverageMap::CELL_SIZE);
  EXPECT_EQ(map.at(0, 0), Cell::PARTIAL);
  EXPECT_EQ(map.at(1, 0), Cell::EMPTY);
  EXPECT_EQ(map.at(map.getColumns() - 1, map.getRows() - 1), Cell::EMPTY);

  // Pixels changed through the image's own buffer no longer match a map.
  image.getData()[7] = 255;
  EXPECT_TRUE(image.getCoverage().isEmpty());
}

}  // namespace
}  // namespace engine::test
