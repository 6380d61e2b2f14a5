/*
 * Steps a sprite's frame animation through simulated time and checks the picture shown, the
 * running state and the finish callback. A finite run reports once when its last loop ends;
 * stopping it, replacing its animation or looping forever gives no report. Time moves in fixed
 * steps of 0.05 s, so expected moments follow from frame delay times frame count times loops.
 */
#include <gtest/gtest.h>

#include "engine/actions/FrameAnimation.h"
#include "engine/render/SpriteFrame.h"
#include "quillox/ui/QXAnimationSprite.h"
#include "quillox/ui/QXNodeUtils.h"
#include "tests/quillox/ui/ToolkitUiFixture.h"

namespace quillox::test {
namespace {

class QXAnimationSpriteTest : public ToolkitUiTest {
 protected:
  // Three frames of 0.1 s: one run is 0.3 s.
  QXAnimationSprite* makeSprite(int loops) {
    files_ = {writeImage("a.png", 4, 4, {255, 0, 0, 255}),
              writeImage("b.png", 4, 4, {0, 255, 0, 255}),
              writeImage("c.png", 4, 4, {0, 0, 255, 255})};
    QXAnimationSprite* sprite = QXAnimationSprite::create(files_, 0.1f, loops);
    scene_->addChild(sprite);
    return sprite;
  }
  bool shows(QXAnimationSprite* sprite, std::size_t frame) const {
    return sprite->isFrameDisplayed(sprite->getAnimation()->getSpriteFrame(frame));
  }
  // Adding 0.5 rounds to the nearest step, because a float quotient such as 0.15 / 0.05 may land
  // just below 3 and would otherwise be cut to 2.
  void step(float seconds) { frames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }

  std::vector<std::string> files_;
};

TEST_F(QXAnimationSpriteTest, AFiniteRunPlaysItsLoopsThenReportsOnceWithTheSprite) {
  QXAnimationSprite* sprite = makeSprite(3);
  int finished = 0;
  engine::Node* reported = nullptr;
  sprite->runAnimation([&](engine::Node* node) {
    ++finished;
    reported = node;
  });
  EXPECT_TRUE(sprite->isRunningAnimation());
  step(0.85f);
  EXPECT_EQ(finished, 0) << "three runs take 0.9 s";
  EXPECT_TRUE(sprite->isRunningAnimation());
  // Together with the 0.85 s before, this makes 0.95 s, just past the end of the third loop.
  step(0.1f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(reported, sprite);
  EXPECT_FALSE(sprite->isRunningAnimation());
  step(1.f);
  EXPECT_EQ(finished, 1);
}

TEST_F(QXAnimationSpriteTest, ARunForeverNeverReportsAndAStopShowsTheFirstFrameWithoutReport) {
  QXAnimationSprite* forever = makeSprite(QXAnimationSprite::LOOP_FOREVER);
  int finished = 0;
  forever->runAnimation([&](engine::Node*) { ++finished; });
  // Long enough for ten runs of 0.3 s, none of which may report.
  step(3.f);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(forever->isRunningAnimation());

  QXAnimationSprite* once = makeSprite(1);
  once->runAnimation([&](engine::Node*) { ++finished; });
  // At 0.15 s the second frame, shown from 0.1 to 0.2 s, is on display, so the return to frame 0
  // below is visible.
  step(0.15f);
  EXPECT_TRUE(shows(once, 1));
  once->stopAnimation();
  EXPECT_TRUE(shows(once, 0));
  EXPECT_FALSE(once->isRunningAnimation());
  // The endless sprite keeps running in the same scene, so the count of 0 below covers both
  // sprites.
  step(1.f);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(shows(once, 0));
}

TEST_F(QXAnimationSpriteTest, PlaysAPrivateCopyAndANewAnimationEndsTheRunSilently) {
  engine::RefPtr<engine::FrameAnimation> shared = QXNodeUtils::createAnimation(
      {writeImage("a.png", 4, 4, {255, 0, 0, 255}), writeImage("b.png", 4, 4, {0, 255, 0, 255})},
      0.1f);
  // The 4 loops are set on the sprite's own copy, so one animation can serve several sprites with
  // different settings.
  QXAnimationSprite* sprite = QXAnimationSprite::create(shared.get(), 4);
  ASSERT_NE(sprite, nullptr);
  scene_->addChild(sprite);
  EXPECT_NE(sprite->getAnimation(), shared.get());
  EXPECT_EQ(shared->getLoops(), 1u) << "the caller's animation is untouched";
  EXPECT_EQ(sprite->getAnimation()->getLoops(), 4u);
  sprite->setDelayPerUnit(0.2f);
  EXPECT_FLOAT_EQ(shared->getDelayPerUnit(), 0.1f);

  int finished = 0;
  sprite->runAnimation([&](engine::Node*) { ++finished; });
  // The run would last 2 frames * 0.2 s * 4 loops = 1.6 s, so the animation is replaced midway.
  step(0.3f);
  sprite->setAnimation(shared.get(), 1);
  EXPECT_FALSE(sprite->isRunningAnimation());
  step(3.f);
  EXPECT_EQ(finished, 0);
  sprite->setSpriteFrame(1);
  EXPECT_TRUE(shows(sprite, 1));
  // The new animation has two frames, so 0 and 1 are its valid indexes.
  sprite->setSpriteFrame(7);
  EXPECT_TRUE(shows(sprite, 1)) << "an index out of range changes nothing";

  EXPECT_EQ(QXAnimationSprite::create(engine::FrameAnimation::create(), 1), nullptr)
      << "no first frame to show";
}

TEST_F(QXAnimationSpriteTest, AListenerMayRemoveTheSpriteItHears) {
  QXAnimationSprite* sprite = makeSprite(1);
  // The sprite leaves its parent while its own finish callback is still running.
  sprite->runAnimation([](engine::Node* node) { node->removeFromParent(); });
  // The run ends after 0.3 s; the remaining steps show that the scene goes on working after the
  // removal.
  step(0.5f);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace quillox::test
