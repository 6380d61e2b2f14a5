/*
 * Checks a node rendered into a RenderTexture and shown as a sprite in the same frame, and a fade
 * that covers the old scene with a colour and then uncovers the new one. Both tests capture the
 * frame and probe single pixels, counted from the bottom left in design points.
 */
#include <gtest/gtest.h>

#include "engine/render/LayerColor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TransitionFade.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

TEST_F(GLFixture, ARenderTextureShowsWhatWasDrawnIntoItUpright) {
  RenderTexture* rt = RenderTexture::create(64, 64);
  ASSERT_NE(rt, nullptr);
  // Bottom half green, top half red.
  Node* picture = Node::create();
  picture->addChild(LayerColor::create(Color4B::GREEN, 64, 32));
  auto* top = LayerColor::create(Color4B::RED, 64, 32);
  top->setPosition(0, 32);
  picture->addChild(top);

  renderer_->beginFrame(winSize(), Color4F::BLACK);
  rt->renderNode(picture, renderer_.get());
  rt->setPosition(100, 100);
  scene()->addChild(rt);
  scene()->visit(renderer_.get(), AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
  renderer_->endFrame();
  Image frame;
  ASSERT_TRUE(renderer_->captureFrame(frame));
  // The sprite reaches from (100, 100) to (164, 164) with the seam at y 132, so 110 reads the
  // lower half and 155 the upper; an upside-down texture would swap the colours.
  EXPECT_TRUE(near(at(frame, 130, 110), Color4B::GREEN, 2)) << str(at(frame, 130, 110));
  EXPECT_TRUE(near(at(frame, 130, 155), Color4B::RED, 2)) << str(at(frame, 130, 155));
  // Nothing of it leaked into the frame outside the sprite.
  EXPECT_TRUE(near(at(frame, 30, 30), Color4B::BLACK, 0));
}

class TransitionFadeTest : public GLFixture {
 protected:
  static Scene* coloured(const Color4B& color) {
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(color));
    return s;
  }
  Color4B step(float dt) {
    Director::getInstance()->stepFrame(dt);
    Image frame;
    EXPECT_TRUE(renderer_->captureFrame(frame));
    return at(frame, 160, 240);
  }
};

TEST_F(TransitionFadeTest, FadesThroughTheColourToTheNewScene) {
  Director* director = Director::getInstance();
  director->setRenderer(renderer_.get());
  director->runWithScene(coloured(Color4B::BLUE));
  EXPECT_TRUE(near(step(0.f), Color4B::BLUE, 2));

  Scene* next = coloured(Color4B::GREEN);
  director->replaceScene(TransitionFade::create(1.f, next, Color3B::WHITE));
  step(0.f);  // the transition takes over
  // A quarter of the one-second fade is half of the way to white: red climbs from 0 to about 128
  // while the blue scene's own channel stays at 255.
  const Color4B quarter = step(0.25f);
  EXPECT_NEAR(quarter.r, 128, 20) << str(quarter);
  EXPECT_NEAR(quarter.b, 255, 2) << str(quarter);
  const Color4B half = step(0.25f);
  EXPECT_TRUE(near(half, Color4B::WHITE, 8)) << str(half);
  const Color4B threeQuarters = step(0.25f);
  EXPECT_NEAR(threeQuarters.g, 255, 2) << str(threeQuarters);
  EXPECT_NEAR(threeQuarters.r, 128, 20) << str(threeQuarters);
  EXPECT_EQ(threeQuarters.b, threeQuarters.r);
  // 0.75 + 0.3 runs past the full second; the step after it gives the switch to the new scene a
  // frame to happen.
  step(0.3f);
  step(0.f);
  EXPECT_EQ(director->getRunningScene(), next);
  EXPECT_TRUE(near(step(0.f), Color4B::GREEN, 2));
  director->setRenderer(nullptr);
}

}  // namespace
}  // namespace engine::test
