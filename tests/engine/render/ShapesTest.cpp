/*
 * Draws sliced sprites, DrawNode shapes and a gradient layer, and probes captured pixels inside
 * and outside the places where a shape should end. Points count from the bottom left. Expected
 * colours follow from the block a slice came from, or from line width, radius and opacity, with a
 * tolerance of a few steps for rounding.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// A 30 × 30 image of nine 10 × 10 blocks, each its own colour, to see where every slice goes.
RefPtr<Texture2D> nineBlocks() {
  // Nine different colours let a probe tell which slice reached it. The first row is the top of
  // the image, while at() counts y upwards, so red shows at the high y.
  const Color4B colors[3][3] = {{Color4B::RED, Color4B::GREEN, Color4B::BLUE},
                                {Color4B::YELLOW, Color4B::WHITE, Color4B::MAGENTA},
                                {Color4B{0, 255, 255, 255}, Color4B::GRAY, Color4B::ORANGE}};
  std::vector<std::uint8_t> pixels(30 * 30 * 4);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const Color4B c = colors[y / 10][x / 10];  // rows from the top
      std::uint8_t* p = &pixels[(y * 30 + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
  RefPtr<Texture2D> t(Texture2D::createWithData(pixels.data(), 30, 30));
  // Without filtering, block borders stay sharp when stretched; blending there would disturb the
  // probes near a slice's edge.
  t->setAliasTexParameters();
  return t;
}

TEST_F(GLFixture, SlicedSpriteKeepsItsCornersAndStretchesTheRest) {
  auto texture = nineBlocks();
  auto* frame = Scale9Sprite::create();
  frame->setTexture(texture.get());
  frame->setCapInsets({10, 10, 10, 10});
  frame->setContentSize({200, 100});
  frame->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  frame->setPosition(50, 100);
  scene()->addChild(frame);
  EXPECT_EQ(frame->getQuadCount(), 0u);  // built when drawn
  const Image image = render();
  EXPECT_EQ(frame->getQuadCount(), 9u);
  // Corners at their own 10 points: top-left red, bottom-right orange.
  EXPECT_TRUE(near(at(image, 55, 195), Color4B::RED, 2));
  EXPECT_TRUE(near(at(image, 244, 105), Color4B::ORANGE, 2));
  EXPECT_TRUE(near(at(image, 65, 195), Color4B::GREEN, 2));  // top edge starts after 10
  // The centre fills the middle, the edges their bands.
  EXPECT_TRUE(near(at(image, 150, 150), Color4B::WHITE, 2));
  EXPECT_TRUE(near(at(image, 150, 195), Color4B::GREEN, 2));
  EXPECT_TRUE(near(at(image, 55, 150), Color4B::YELLOW, 2));
  EXPECT_TRUE(near(at(image, 245, 150), Color4B::MAGENTA, 2));

  // Simple rendering stretches the whole image instead: the red corner grows.
  frame->setScale9Enabled(false);
  const Image simple = render();
  EXPECT_EQ(frame->getQuadCount(), 1u);
  // One third of 200 × 100 is about 67 × 33. The probe lies 50 from the left and 20 below the top,
  // so it is inside the stretched red block; sliced, it would be white.
  EXPECT_TRUE(near(at(simple, 100, 180), Color4B::RED, 2));
}

TEST_F(GLFixture, SlicedSpriteSmallerThanItsCornersShrinksThem) {
  auto texture = nineBlocks();
  auto* frame = Scale9Sprite::create();
  frame->setTexture(texture.get());
  frame->setCapInsets({10, 10, 10, 10});
  // The insets ask for 10 + 10 in a width of 10, so each corner is cut to 5 and the edges and
  // centre, left with no area, give no quads: 4 and not 9.
  frame->setContentSize({10, 10});
  frame->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  frame->setPosition(100, 100);
  scene()->addChild(frame);
  const Image image = render();
  // Four 5-point corners, no centre.
  EXPECT_TRUE(near(at(image, 102, 107), Color4B::RED, 2));
  EXPECT_TRUE(near(at(image, 107, 102), Color4B::ORANGE, 2));
  EXPECT_EQ(frame->getQuadCount(), 4u);
}

TEST_F(GLFixture, OutlinedRectHasItsLineWidthAndAnEmptyMiddle) {
  auto* node = DrawNode::create();
  // A width of 6 is spread evenly about the path, 3 to each side: the left line covers x 47 to 53,
  // so 47.5 is inside and 44 and 56 are outside.
  node->drawRect({50, 50}, {150, 150}, Color4F::GREEN, 6.f);
  scene()->addChild(node);
  const Image image = render();
  EXPECT_TRUE(near(at(image, 50, 100), Color4B::GREEN, 2));     // on the line
  EXPECT_TRUE(near(at(image, 47.5f, 100), Color4B::GREEN, 2));  // half the width outside
  EXPECT_TRUE(near(at(image, 44, 100), Color4B::BLACK, 2));
  EXPECT_TRUE(near(at(image, 56, 100), Color4B::BLACK, 2));
  EXPECT_TRUE(near(at(image, 100, 100), Color4B::BLACK, 2));
  EXPECT_TRUE(near(at(image, 150, 150), Color4B::GREEN, 2));  // the corner is closed
}

TEST_F(GLFixture, DrawNodeShapesLandWhereTheyAreAsked) {
  auto* node = DrawNode::create();
  node->drawSolidCircle({100, 300}, 30, 0, 48, Color4F::RED);
  node->drawCircle({250, 300}, 30, 0, 48, false, Color4F::BLUE, 4.f);
  node->drawLine({20, 100}, {300, 100}, Color4F::WHITE, 8.f);
  node->drawSegment({20, 50}, {100, 50}, 5.f, Color4F::YELLOW);
  const Vec2 triangle[3] = {{200, 150}, {300, 150}, {250, 220}};
  node->drawPolygon(triangle, 3, Color4F::GREEN, 0.f, Color4F::BLACK);
  scene()->addChild(node);
  const Image image = render();
  EXPECT_TRUE(near(at(image, 100, 300), Color4B::RED, 2));
  EXPECT_TRUE(near(at(image, 100, 335), Color4B::BLACK, 2));
  EXPECT_TRUE(near(at(image, 280, 300), Color4B::BLUE, 2));
  EXPECT_TRUE(near(at(image, 250, 300), Color4B::BLACK, 2));  // outline only
  // Width 8 means 4 to each side of y 100: 103 is on the line, 106 is past it.
  EXPECT_TRUE(near(at(image, 150, 103), Color4B::WHITE, 2));
  EXPECT_TRUE(near(at(image, 150, 106), Color4B::BLACK, 2));
  EXPECT_TRUE(near(at(image, 18, 50), Color4B::YELLOW, 2));  // round end beyond the point
  EXPECT_TRUE(near(at(image, 250, 170), Color4B::GREEN, 2));
  // Inside the triangle's bounding box but outside its left side, which at y 210 has reached x
  // 243.
  EXPECT_TRUE(near(at(image, 210, 210), Color4B::BLACK, 2));
}

TEST_F(GLFixture, DrawNodeColoursAreTintedByTheNodesOpacity) {
  auto* node = DrawNode::create();
  node->drawSolidRect({0, 0}, {100, 100}, Color4F{1.f, 1.f, 1.f, 0.5f});
  node->setOpacity(128);
  scene()->addChild(node);
  // 0.5 from the shape times 128 / 255 from the node is about 0.25, so white over black gives 64.
  EXPECT_TRUE(near(at(render(), 50, 50), {64, 64, 64, 255}, 3));
  node->clear();
  EXPECT_TRUE(near(at(render(), 50, 50), Color4B::BLACK, 0));
}

TEST_F(GLFixture, GradientLayerRunsFromStartToEnd) {
  auto* layer = LayerGradient::create(Color4B::RED, Color4B::BLUE);
  scene()->addChild(layer);
  const Image image = render();
  // Default direction: start colour at the top.
  const Color4B top = at(image, 160, 478), bottom = at(image, 160, 1), middle = at(image, 160, 240);
  EXPECT_GT(top.r, 240);
  EXPECT_LT(top.b, 15);
  EXPECT_GT(bottom.b, 240);
  EXPECT_LT(bottom.r, 15);
  // Halfway down, both ends weigh the same, so red and blue each come to about 128.
  EXPECT_NEAR(middle.r, 128, 4);
  EXPECT_NEAR(middle.b, 128, 4);
}

}  // namespace
}  // namespace engine::test
