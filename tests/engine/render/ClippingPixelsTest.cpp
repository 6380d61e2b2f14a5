/*
 * Renders small scenes that are clipped by stencils or scissor rectangles and probes single pixels
 * of the frame they give. Each test builds nodes under the fixture's scene, renders once and
 * compares points on both sides of every clip edge it cares about. The stencil tests hand a node
 * to ClippingNode and put a plain colour layer inside, so a probe shows either the layer or the
 * clear colour. The scissor test drives the renderer directly, from nodes whose place among their
 * siblings decides when a rectangle is pushed or popped.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// The tutorial's spotlight: a dark layer over a white background, clipped by an inverted
// stencil. A round sprite with alpha threshold 0 cuts a round hole; a rectangle a square one.
struct SpotlightCase {
  const char* name;
  bool inverted;
  // With 0 the transparent texels of the sprite stay out of the stencil; with 1 the test is off
  // and the whole quad counts.
  float alphaThreshold;
  // Pixels relative to the disc's centre (radius 40) and what they show.
  struct Probe {
    // The quad reaches 40 to each side, so (36, 36) is inside it but about 50.9 from the centre,
    // outside the disc. This probe tells a round hole from a square one.
    float dx, dy;
    bool dark;
  };
  std::vector<Probe> probes;
};

void PrintTo(const SpotlightCase& c, std::ostream* os) { *os << c.name; }

class Spotlight : public GLFixture, public testing::WithParamInterface<SpotlightCase> {};

TEST_P(Spotlight, TheStencilDecidesWhereTheLayerShows) {
  const SpotlightCase& c = GetParam();
  // An 80×80 image with an opaque disc and transparent corners.
  std::vector<std::uint8_t> pixels(80 * 80 * 4, 0);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      // Measured from the texel's centre, hence the half: column 0 gives dx = -39.5 and column 79
      // gives 39.5, which keeps the disc symmetric.
      const float dx = x + 0.5f - 40.f, dy = y + 0.5f - 40.f;
      if (dx * dx + dy * dy <= 40.f * 40.f)
        for (int k = 0; k < 4; ++k) pixels[(y * 80 + x) * 4 + k] = 255;
    }
  RefPtr<Texture2D> disc(Texture2D::createWithData(pixels.data(), 80, 80));

  Node* stencil = Node::create();
  stencil->setContentSize(winSize());
  Sprite* circle = Sprite::createWithTexture(disc.get());
  circle->setPosition(160.f, 240.f);
  stencil->addChild(circle);
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setInverted(c.inverted);
  clip->setAlphaThreshold(c.alphaThreshold);
  clip->addChild(LayerColor::create(Color4B{0, 0, 0, 204}));
  scene()->addChild(clip);

  const Image frame = render(Color4F::WHITE);
  // Black with alpha 204 over white leaves 255 * (1 - 204 / 255) = 51 in each colour channel. The
  // comparison allows 3 steps for rounding in the blend.
  const Color4B dark{51, 51, 51, 255}, light{255, 255, 255, 255};
  for (const auto& p : c.probes) {
    const Color4B seen = at(frame, 160.f + p.dx, 240.f + p.dy);
    EXPECT_TRUE(near(seen, p.dark ? dark : light, 3))
        << "at (" << p.dx << ", " << p.dy << "): " << str(seen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Spotlight,
    testing::Values(
        // Inverted, alpha-tested: the disc is a hole, its transparent corners stay dark.
        SpotlightCase{"inverted_round_hole",
                      true,
                      0.f,
                      {{0, 0, false},
                       {30, 0, false},
                       {36, 36, true},
                       {-36, -36, true},
                       {100, 0, true},
                       {0, -150, true}}},
        // Inverted without alpha test: the whole quad is the hole.
        SpotlightCase{"inverted_square_hole",
                      true,
                      1.f,
                      {{0, 0, false}, {36, 36, false}, {-36, -36, false}, {100, 0, true}}},
        // Not inverted: the layer shows only inside the disc.
        SpotlightCase{"plain_round_window",
                      false,
                      0.f,
                      {{0, 0, true}, {30, 0, true}, {36, 36, false}, {100, 0, false}}}),
    [](const testing::TestParamInfo<SpotlightCase>& info) { return info.param.name; });

TEST_F(GLFixture, EveryStencilShapeCutsItsOwnHole) {
  // As in the tutorial's later steps: several shapes in one stencil, a sprite and a rectangle.
  Node* stencil = Node::create();
  auto* rect = DrawNode::create();
  rect->drawSolidRect({20, 20}, {60, 60}, Color4F::WHITE);
  stencil->addChild(rect);
  auto square = solidTexture(20, 20, Color4B::WHITE);
  Sprite* sprite = Sprite::createWithTexture(square.get());
  sprite->setPosition(200.f, 300.f);
  stencil->addChild(sprite);
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setInverted(true);
  clip->setAlphaThreshold(0.f);
  clip->addChild(LayerColor::create(Color4B{0, 0, 0, 255}));
  scene()->addChild(clip);
  const Image frame = render(Color4F::WHITE);
  // The first two probes are the middles of the rectangle and of the sprite. The third is far from
  // both, and x = 215 is 5 beyond the sprite, which spans 190 to 210.
  EXPECT_TRUE(near(at(frame, 40, 40), Color4B::WHITE, 2));
  EXPECT_TRUE(near(at(frame, 200, 300), Color4B::WHITE, 2));
  EXPECT_TRUE(near(at(frame, 100, 100), Color4B::BLACK, 2));
  EXPECT_TRUE(near(at(frame, 215, 300), Color4B::BLACK, 2));
}

// The stencils overlap in the square from 100 to 200. Besides a point inside it, the probes take
// one in the outer stencil alone, (50, 50), and two in the inner alone; (150, 250) fails by its y
// only.
TEST_F(GLFixture, NestedClipsShowOnlyTheIntersection) {
  auto stencilRect = [](float x0, float y0, float x1, float y1) {
    auto* s = DrawNode::create();
    s->drawSolidRect({x0, y0}, {x1, y1}, Color4F::WHITE);
    return s;
  };
  ClippingNode* outer = ClippingNode::create(stencilRect(0, 0, 200, 200));
  ClippingNode* inner = ClippingNode::create(stencilRect(100, 100, 300, 300));
  inner->addChild(LayerColor::create(Color4B::RED));
  outer->addChild(inner);
  scene()->addChild(outer);
  const Image frame = render();
  EXPECT_TRUE(near(at(frame, 150, 150), Color4B::RED, 2));
  EXPECT_TRUE(near(at(frame, 50, 50), Color4B::BLACK, 2));
  EXPECT_TRUE(near(at(frame, 250, 250), Color4B::BLACK, 2));
  EXPECT_TRUE(near(at(frame, 150, 250), Color4B::BLACK, 2));
}

TEST_F(GLFixture, NestedScissorsDrawOnlyInTheirIntersection) {
  // Changes the scissor stack from within the scene's traversal, so the change applies to the
  // siblings drawn after it.
  struct ScissorNode : Node {
    Rect rect;
    bool push = true;
    void draw(Renderer* r, const AffineTransform&, std::uint32_t) override {
      if (push)
        r->pushScissor(rect);
      else
        r->popScissor();
    }
  };
  auto add = [&](Rect rect, bool push) {
    auto* n = new ScissorNode();
    n->init();
    n->rect = rect;
    n->push = push;
    scene()->addChild(n);
    // Gives up the reference from new; the scene's own reference keeps the node alive from here
    // on.
    n->release();
  };
  add({0, 0, 200, 200}, true);
  // Spans x 100 to 300 and y 50 to 150, so together with the first rectangle it leaves x 100 to
  // 200 and y 50 to 150.
  add({100, 50, 200, 100}, true);
  scene()->addChild(LayerColor::create(Color4B::GREEN));
  // A pop ignores its rectangle. There must be one for each push, or the corner layer below would
  // still be cut off.
  add({}, false);
  add({}, false);
  // After both pops the whole frame is drawable again.
  auto* corner = LayerColor::create(Color4B::BLUE, 20, 20);
  corner->setPosition(300, 460);
  scene()->addChild(corner);
  const Image frame = render();
  EXPECT_TRUE(near(at(frame, 150, 100), Color4B::GREEN, 2));
  EXPECT_TRUE(near(at(frame, 50, 100), Color4B::BLACK, 2));
  EXPECT_TRUE(near(at(frame, 250, 100), Color4B::BLACK, 2));
  // Inside the first rectangle but above the second, which ends at y = 150.
  EXPECT_TRUE(near(at(frame, 150, 175), Color4B::BLACK, 2));
  EXPECT_TRUE(near(at(frame, 310, 470), Color4B::BLUE, 2));
}

}  // namespace
}  // namespace engine::test
