/*
 * Checks the text atlas format from both sides: a document that must parse, with the pages,
 * regions and corner coordinates it yields, and a table of malformed ones that must be refused.
 * Parsing is all or nothing, giving either an atlas or null with an error message. Region lines
 * belong to the page line above them, and region names are looked up across the whole atlas.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/Atlas.h"

namespace engine {
namespace {

// Mixes CRLF and LF endings, a comment, a blank line, indentation and a tab separator, so the
// accepting tests also cover the tokenizer's tolerance. Positions and sizes here are repeated as
// numbers in the tests below.
constexpr const char* kAtlas =
    "# two pages\r\n"
    "page one.png 128 64\r\n"
    "\r\n"
    "region plain 8 4 16 32\r\n"
    "  region\tturned 32 0 20 10 rotate\n"
    "region cut 60 0 10 6 trim 2 3 16 12\n"
    "page two.png 32 32\n"
    "region both 0 0 8 4 trim 1 1 10 6 rotate\n";

TEST(Atlas, ReadsPagesAndRegions) {
  std::string error;
  auto atlas = Atlas::parse(kAtlas, &error);
  ASSERT_TRUE(atlas) << error;
  ASSERT_EQ(atlas->getPages().size(), 2u);
  EXPECT_EQ(atlas->getPages()[0].file, "one.png");
  EXPECT_EQ(atlas->getPages()[0].width, 128);
  EXPECT_EQ(atlas->getPages()[1].height, 32);
  ASSERT_EQ(atlas->getRegions().size(), 4u);

  const AtlasRegion* plain = atlas->findRegion("plain");
  ASSERT_NE(plain, nullptr);
  // A region stores its page as an index into getPages(), counted from 0 in file order.
  EXPECT_EQ(plain->page, 0);
  EXPECT_EQ(plain->x, 8);
  EXPECT_EQ(plain->y, 4);
  EXPECT_FALSE(plain->rotated);
  // Untrimmed regions are their own original.
  EXPECT_EQ(plain->originalWidth, 16);
  EXPECT_EQ(plain->originalHeight, 32);

  const AtlasRegion* cut = atlas->findRegion("cut");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->offsetX, 2);
  EXPECT_EQ(cut->offsetY, 3);
  EXPECT_EQ(cut->originalWidth, 16);
  EXPECT_EQ(cut->originalHeight, 12);

  const AtlasRegion* both = atlas->findRegion("both");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->page, 1);
  EXPECT_TRUE(both->rotated);
  // The original size describes the upright picture, so the rotate option does not swap it: 10
  // stays the width.
  EXPECT_EQ(both->originalWidth, 10);
  EXPECT_EQ(atlas->findRegion("nothing"), nullptr);

  // The page footprint of a turned region swaps its sides: 1 x 3 turned fits a 4 x 2 page.
  EXPECT_TRUE(Atlas::parse("page p.png 4 2\nregion a 0 0 1 3 rotate\n"));
}

TEST(Atlas, CornerUVsFollowThePageLayout) {
  auto atlas = Atlas::parse(kAtlas);
  ASSERT_TRUE(atlas);
  const AtlasPage& page = atlas->getPages()[0];
  Vec2 uv[4];
  // Bottom-left, bottom-right, top-right, top-left of the picture; v grows downwards.
  atlas->findRegion("plain")->getUVs(page, uv);
  // The bottom edge is y + height = 4 + 32 = 36 and the right edge is x + width = 8 + 16 = 24.
  // Both page sides are powers of two, so these quotients are exact in float.
  EXPECT_EQ(uv[0], Vec2(8 / 128.f, 36 / 64.f));
  EXPECT_EQ(uv[1], Vec2(24 / 128.f, 36 / 64.f));
  EXPECT_EQ(uv[2], Vec2(24 / 128.f, 4 / 64.f));
  EXPECT_EQ(uv[3], Vec2(8 / 128.f, 4 / 64.f));

  // A 20 x 10 picture stored turned clockwise covers 10 x 20 page pixels. Its top-left corner
  // went to the top-right of that area, its bottom-left to the top-left.
  atlas->findRegion("turned")->getUVs(page, uv);
  float u0 = 32 / 128.f, u1 = 42 / 128.f, v0 = 0.f, v1 = 20 / 64.f;
  EXPECT_EQ(uv[0], Vec2(u0, v0));
  EXPECT_EQ(uv[1], Vec2(u0, v1));
  EXPECT_EQ(uv[2], Vec2(u1, v1));
  EXPECT_EQ(uv[3], Vec2(u1, v0));
}

// The label also becomes the test name suffix, so it has to be unique and made of characters
// GoogleTest accepts in names.
struct BadAtlas {
  const char* label;
  const char* text;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the label for a failing
// parameter instead of the struct's raw contents.
void PrintTo(const BadAtlas& c, std::ostream* os) { *os << c.label; }

class AtlasRejects : public testing::TestWithParam<BadAtlas> {};

TEST_P(AtlasRejects, TheWholeAtlas) {
  std::string error;
  EXPECT_EQ(Atlas::parse(GetParam().text, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Several cases sit just past a limit. RegionOffPage ends at 2 + 3 = 5 on a page 4 wide, and
// TrimOutside needs 1 + 2 = 3 of an original 2 wide. RotatedOffPage would fit upright, but turned
// it is 3 high on a page of height 2. RegionTwiceAcrossPages shows that a new page does not open a
// new name space.
INSTANTIATE_TEST_SUITE_P(
    Atlas, AtlasRejects,
    testing::Values(BadAtlas{"Empty", ""}, BadAtlas{"OnlyComments", "# nothing\n\n"},
                    BadAtlas{"RegionBeforePage", "region a 0 0 1 1\npage p.png 4 4\n"},
                    BadAtlas{"UnknownStatement", "page p.png 4 4\nsprite a 0 0 1 1\n"},
                    BadAtlas{"PageMissingSize", "page p.png 4\n"},
                    BadAtlas{"PageExtraToken", "page p.png 4 4 rgba\n"},
                    BadAtlas{"PageZeroWidth", "page p.png 0 4\n"},
                    BadAtlas{"PageNegative", "page p.png -4 4\n"},
                    BadAtlas{"RegionMissingHeight", "page p.png 4 4\nregion a 0 0 1\n"},
                    BadAtlas{"RegionFraction", "page p.png 4 4\nregion a 0 0 1.5 1\n"},
                    BadAtlas{"RegionSigned", "page p.png 4 4\nregion a +0 0 1 1\n"},
                    BadAtlas{"RegionHex", "page p.png 4 4\nregion a 0x1 0 1 1\n"},
                    BadAtlas{"RegionOverflow", "page p.png 4 4\nregion a 99999999999 0 1 1\n"},
                    BadAtlas{"RegionZeroSize", "page p.png 4 4\nregion a 0 0 0 1\n"},
                    BadAtlas{"RegionOffPage", "page p.png 4 4\nregion a 2 0 3 1\n"},
                    BadAtlas{"RotatedOffPage", "page p.png 4 2\nregion a 0 0 3 1 rotate\n"},
                    BadAtlas{"RegionTwice", "page p.png 4 4\nregion a 0 0 1 1\nregion a 1 1 1 1\n"},
                    BadAtlas{
                        "RegionTwiceAcrossPages",
                        "page p.png 4 4\nregion a 0 0 1 1\npage q.png 4 4\nregion a 0 0 1 1\n"},
                    BadAtlas{"UnknownOption", "page p.png 4 4\nregion a 0 0 1 1 flip\n"},
                    BadAtlas{"RotateTwice", "page p.png 4 4\nregion a 0 0 1 1 rotate rotate\n"},
                    BadAtlas{"TrimShort", "page p.png 4 4\nregion a 0 0 1 1 trim 0 0 2\n"},
                    BadAtlas{"TrimOutside", "page p.png 4 4\nregion a 0 0 2 2 trim 1 0 2 2\n"}),
    [](const testing::TestParamInfo<BadAtlas>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine
