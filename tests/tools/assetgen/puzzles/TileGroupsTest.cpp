#include <gtest/gtest.h>

#include "tools/assetgen/puzzles/TileGroups.h"

namespace assetgen {
namespace {

using draw::Pixels;

Pixels flat(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  Pixels p;
  p.width = w;
  p.height = h;
  for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, a});
  return p;
}

Pixels withPixel(Pixels p, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  uint8_t* px = p.rgba.data() + (size_t(y) * p.width + x) * 4;
  px[0] = r;
  px[1] = g;
  px[2] = b;
  px[3] = a;
  return p;
}

struct AlikeCase {
  const char* what;
  Pixels a;
  Pixels b;
  bool alike;
};
void PrintTo(const AlikeCase& c, std::ostream* os) { *os << c.what; }

class TileLookAlikeTest : public testing::TestWithParam<AlikeCase> {};

TEST_P(TileLookAlikeTest, ComparesWithinTheTolerance) {
  const auto& c = GetParam();
  EXPECT_EQ(tilesLookAlike(c.a, c.b, TileTolerance{}), c.alike) << c.what;
  EXPECT_EQ(tilesLookAlike(c.b, c.a, TileTolerance{}), c.alike) << c.what << " (swapped)";
}

const Pixels kSky = flat(20, 20, 140, 200, 250);

INSTANTIATE_TEST_SUITE_P(
    Cases, TileLookAlikeTest,
    testing::Values(
        AlikeCase{"identical", kSky, kSky, true},
        AlikeCase{"a level or two of gradient", kSky, flat(20, 20, 141, 202, 249), true},
        // One bird-sized dot is a real detail, however small its share of the tile.
        AlikeCase{"one clearly different pixel", kSky, withPixel(kSky, 5, 5, 40, 40, 40), false},
        AlikeCase{"a whole tile slightly off beyond the mean", kSky, flat(20, 20, 145, 205, 255),
                  false},
        AlikeCase{"different sizes", kSky, flat(20, 21, 140, 200, 250), false},
        // Colour under full transparency is invisible and must not split a group.
        AlikeCase{"transparent pixels with other colours", flat(4, 4, 10, 10, 10, 0),
                  flat(4, 4, 200, 30, 90, 0), true},
        AlikeCase{"transparent against opaque", flat(4, 4, 10, 10, 10, 0),
                  flat(4, 4, 10, 10, 10, 255), false}));

TEST(TileGroupsTest, GroupsIdenticalTilesAndLeavesTheRestAlone) {
  const Pixels sky = flat(8, 8, 140, 200, 250), sea = flat(8, 8, 0, 132, 217);
  const Pixels boat = withPixel(sea, 3, 3, 255, 0, 0);
  // Tiles 1..6: sky, sea, sky, boat, sea, sky.
  auto groups = computeTileGroups({sky, sea, sky, boat, sea, sky});
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0], (std::vector<int>{1, 3, 6}));
  EXPECT_EQ(groups[1], (std::vector<int>{2, 5}));
}

TEST(TileGroupsTest, NoGroupWhenEveryTileDiffers) {
  EXPECT_TRUE(
      computeTileGroups({flat(4, 4, 0, 0, 0), flat(4, 4, 50, 0, 0), flat(4, 4, 0, 50, 0)}).empty());
}

TEST(TileGroupsTest, ANearMatchChainNeverJoinsTilesThatDifferVisibly) {
  // a ≈ b and b ≈ c within the tolerance, but a and c differ by twice as much: a chain of small
  // steps (a gentle gradient) must not make a and c interchangeable.
  TileTolerance tolerance{6, 6.0};
  const Pixels a = flat(4, 4, 100, 100, 100), b = flat(4, 4, 105, 105, 105),
               c = flat(4, 4, 110, 110, 110);
  ASSERT_TRUE(tilesLookAlike(a, b, tolerance));
  ASSERT_TRUE(tilesLookAlike(b, c, tolerance));
  ASSERT_FALSE(tilesLookAlike(a, c, tolerance));
  auto groups = computeTileGroups({a, b, c}, tolerance);
  for (const auto& g : groups) {
    bool hasA = std::count(g.begin(), g.end(), 1) > 0;
    bool hasC = std::count(g.begin(), g.end(), 3) > 0;
    EXPECT_FALSE(hasA && hasC);
  }
}

}  // namespace
}  // namespace assetgen
