/*
 * Runs TransitionFadeOut frame by frame and checks the opacity of its colour layer, the visibility
 * of both scenes and the scene the director is running. The fixture starts an outgoing scene and
 * prepares an incoming one; a test creates the transition, hands it to replaceScene and steps a
 * counted number of frames. The outgoing scene must already be running when the transition is
 * created, as create refuses the running scene as its target.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/render/LayerColor.h"
#include "quillox/base/TransitionFadeOut.h"

namespace quillox::test {
namespace {

// At this step 0.25 s is 15 frames and 0.5 s is 30; the frame counts in the tests follow from
// that.
constexpr float kFrame = 1.f / 60.f;

class TransitionFadeOutTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Director::destroyInstance();
    engine::PoolManager::getInstance().currentPool()->clear();
    director_ = engine::Director::getInstance();
    view_ = engine::GLView::create("fade", engine::Size{720.f, 1280.f});
    view_->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::EXACT_FIT);
    director_->setOpenGLView(view_);
    outgoing_ = engine::Scene::create();
    director_->runWithScene(outgoing_);
    director_->stepFrame(0.f);
    incoming_ = engine::Scene::create();
  }
  // The references are dropped before the director is destroyed, so that the fixture does not keep
  // scenes or view alive beyond it.
  void TearDown() override {
    view_ = nullptr;
    outgoing_ = nullptr;
    incoming_ = nullptr;
    engine::Director::destroyInstance();
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) director_->stepFrame(kFrame);
  }
  // Finds the colour layer by its type among the transition's direct children, and returns null if
  // there is none.
  engine::LayerColor* colourLayer(engine::Scene* transition) const {
    for (engine::Node* child : transition->getChildren())
      if (auto* layer = dynamic_cast<engine::LayerColor*>(child)) return layer;
    return nullptr;
  }

  engine::Director* director_ = nullptr;
  engine::RefPtr<engine::GLView> view_;
  engine::RefPtr<engine::Scene> outgoing_;
  engine::RefPtr<engine::Scene> incoming_;
};

TEST_F(TransitionFadeOutTest, FadesIntoTheColourHoldsItAndCutsToTheNewScene) {
  auto* transition = TransitionFadeOut::create(0.5f, 0.25f, incoming_, engine::Color3B::RED);
  ASSERT_NE(transition, nullptr);
  // The colour starts with alpha 0, so the first frame of the transition still shows the old scene
  // unchanged.
  EXPECT_EQ(transition->getColor(), (engine::Color4B{255, 0, 0, 0}));
  director_->replaceScene(transition);
  step(1);  // the transition takes the screen
  ASSERT_EQ(director_->getRunningScene(), transition);
  engine::LayerColor* layer = colourLayer(transition);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getOpacity(), 0);
  EXPECT_FALSE(incoming_->isVisible());

  // 15 of 30 frames give half of 255, about 127; the tolerance of 3 allows for rounding and for
  // how the first frame is counted.
  step(15);  // half the fade
  EXPECT_NEAR(layer->getOpacity(), 127, 3);
  EXPECT_TRUE(outgoing_->isVisible());

  // 15 frames complete the 30 of the fade, and 14 of the 15 hold frames follow, so one more frame
  // ends the hold.
  step(15 + 14);  // the fade is done, the hold almost
  EXPECT_EQ(layer->getOpacity(), 255);
  EXPECT_FALSE(incoming_->isVisible());
  EXPECT_TRUE(outgoing_->isVisible());
  EXPECT_EQ(director_->getRunningScene(), transition);

  step(1);  // the hold ends: the scenes swap under the colour
  EXPECT_TRUE(incoming_->isVisible());
  EXPECT_FALSE(outgoing_->isVisible());
  step(1);  // and the director takes the new scene
  EXPECT_EQ(director_->getRunningScene(), incoming_.get());
  EXPECT_TRUE(incoming_->isRunning());
  EXPECT_FALSE(outgoing_->isRunning());
}

TEST_F(TransitionFadeOutTest, WithoutDelayCutsAsSoonAsTheColourIsFull) {
  auto* transition = TransitionFadeOut::create(0.25f, incoming_, engine::Color3B::BLACK);
  ASSERT_NE(transition, nullptr);
  EXPECT_EQ(transition->getDelay(), 0.f);
  director_->replaceScene(transition);
  // One frame for the transition to take the screen and 15 for the 0.25 s fade. With no hold, the
  // swap comes in the same frame in which the colour is full.
  step(1 + 15);
  EXPECT_TRUE(incoming_->isVisible());
  step(1);
  EXPECT_EQ(director_->getRunningScene(), incoming_.get());
}

TEST_F(TransitionFadeOutTest, NeedsAnIncomingSceneOtherThanTheRunningOne) {
  EXPECT_EQ(TransitionFadeOut::create(0.3f, nullptr, engine::Color3B::BLACK), nullptr);
  // outgoing_ is the running scene, and a transition from a scene to itself is refused with null.
  EXPECT_EQ(TransitionFadeOut::create(0.3f, outgoing_, engine::Color3B::BLACK), nullptr);
}

}  // namespace
}  // namespace quillox::test
