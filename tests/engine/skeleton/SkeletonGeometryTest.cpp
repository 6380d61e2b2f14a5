#include <gtest/gtest.h>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

// Slots back to front: "board" (a 20 x 10 image on a bone turned 90° at (100, 50)), "cut" (a
// trimmed region), "turned" (a region stored rotated), "ghost" (region missing from the atlas),
// "faded" (alpha 0).
constexpr const char* kJson = R"({
  "bones":[{"name":"root"},{"name":"arm","parent":"root","x":100,"y":50,"rotation":90}],
  "slots":[{"name":"board","bone":"arm","attachment":"board","color":[255,128,0,128]},
           {"name":"cut","bone":"root","attachment":"cut"},
           {"name":"turned","bone":"root","attachment":"turned"},
           {"name":"ghost","bone":"root","attachment":"ghost"},
           {"name":"faded","bone":"root","attachment":"board","color":[255,255,255,0]}],
  "skins":{"default":{
    "board":{"board":{"x":5,"width":20,"height":10}},
    "cut":{"cut":{"width":32,"height":32}},
    "turned":{"turned":{"width":20,"height":10}},
    "ghost":{"ghost":{"width":1,"height":1}},
    "faded":{"board":{"width":1,"height":1}}}}})";

constexpr const char* kAtlas =
    "page a.png 64 64\n"
    "region board 0 0 20 10\n"
    "region turned 20 0 20 10 rotate\n"
    "page b.png 16 16\n"
    // 8 x 4 pixels cut from a 16 x 16 picture, 2 from its left and 6 from its top.
    "region cut 0 0 8 4 trim 2 6 16 16\n";

class SkeletonGeometry : public testing::Test {
 protected:
  void SetUp() override {
    skeleton = std::make_unique<Skeleton>(SkeletonJson::parse(kJson, 1.f));
    atlas = Atlas::parse(kAtlas);
    ASSERT_TRUE(atlas);
    skeleton->updateWorldTransform();
  }
  std::vector<SkeletonQuad> build(const Color4F& tint = Color4F::WHITE) {
    std::vector<SkeletonQuad> quads;
    buildSkeletonQuads(*skeleton, *atlas, tint, quads);
    return quads;
  }
  static void expectAt(const Vertex& v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
  }
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<Atlas> atlas;
};

TEST_F(SkeletonGeometry, QuadsFollowBonesInDrawOrder) {
  std::vector<SkeletonQuad> quads = build();
  // The missing region and the transparent slot draw nothing.
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].page, 0);
  EXPECT_EQ(quads[1].page, 1);
  EXPECT_EQ(quads[2].page, 0);
  // 20 x 10 centred on (5, 0) of a bone at (100, 50) turned 90° counter-clockwise: the image's
  // width runs up the screen.
  const Quad& board = quads[0].quad;
  expectAt(board.bl, 105.f, 45.f);
  expectAt(board.br, 105.f, 65.f);
  expectAt(board.tr, 95.f, 65.f);
  expectAt(board.tl, 95.f, 45.f);
  EXPECT_FLOAT_EQ(board.bl.u, 0.f);
  EXPECT_FLOAT_EQ(board.bl.v, 10 / 64.f);
  EXPECT_FLOAT_EQ(board.tr.u, 20 / 64.f);
  EXPECT_FLOAT_EQ(board.tr.v, 0.f);

  Rect bounds = boundsOfSkeletonQuads(quads);
  EXPECT_NEAR(bounds.getMaxX(), 105.f, 1e-4f);
  EXPECT_NEAR(bounds.getMaxY(), 65.f, 1e-4f);
  EXPECT_EQ(boundsOfSkeletonQuads({}), Rect::ZERO);
}

TEST_F(SkeletonGeometry, TrimmedRegionKeepsItsPlaceInTheOriginalPicture) {
  // The attachment is the 32 x 32 original centred on the origin, so one picture pixel is 2
  // units: the stored part spans x 4 .. 20 and y 12 .. 20 below the top edge at 16.
  std::vector<SkeletonQuad> quads = build();
  const Quad& cut = quads[1].quad;
  expectAt(cut.bl, -16.f + 4.f, 16.f - 20.f);
  expectAt(cut.tr, -16.f + 20.f, 16.f - 12.f);
}

TEST_F(SkeletonGeometry, RotatedRegionIsTurnedBack) {
  // Stored turned clockwise on 10 x 20 page pixels at (20, 0): the picture's bottom-left corner
  // is the page area's top-left.
  std::vector<SkeletonQuad> quads = build();
  const Quad& turned = quads[2].quad;
  EXPECT_FLOAT_EQ(turned.bl.u, 20 / 64.f);
  EXPECT_FLOAT_EQ(turned.bl.v, 0.f);
  EXPECT_FLOAT_EQ(turned.tr.u, 30 / 64.f);
  EXPECT_FLOAT_EQ(turned.tr.v, 20 / 64.f);
  // Its geometry is the picture's own 20 x 10, not the page footprint.
  expectAt(turned.bl, -10.f, -5.f);
  expectAt(turned.tr, 10.f, 5.f);
}

TEST_F(SkeletonGeometry, ColoursAreSlotTimesTintPremultiplied) {
  Color4B board = build()[0].quad.bl.color;
  EXPECT_EQ(board, premultiplied(Color4B{255, 128, 0, 128}));
  Color4B tinted = build(Color4F{1.f, 0.5f, 1.f, 0.5f})[0].quad.tl.color;
  EXPECT_EQ(tinted.a, 64);
  EXPECT_EQ(tinted.r, 64);  // 255 × 0.25 alpha, premultiplied
  EXPECT_EQ(tinted.g, 16);  // 128 × 0.5 tint × 0.25 alpha
  EXPECT_TRUE(build(Color4F{1.f, 1.f, 1.f, 0.f}).empty());
}

}  // namespace
}  // namespace engine
