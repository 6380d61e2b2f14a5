/*
 * Plays frame animations on a sprite and reads the frame on show from its texture rectangle, so
 * the pixels' content does not matter. The sprite starts on cell 3, which the shared three-frame
 * animation does not use, so a restored original can be told from a played frame. Frames last 1/60
 * s, and checks are placed away from the moments when the picture changes, so float rounding
 * cannot decide a result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/core/CoreFixture.h"

namespace engine {
namespace {

// A strip of four 10 × 10 cells; a sprite's cell tells which frame it shows.
class FrameAnimationTest : public test::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    std::vector<std::uint8_t> pixels(40 * 10 * 4, 255);
    strip_ = Texture2D::createWithData(pixels.data(), 40, 10);
    sprite_ = Sprite::createWithTexture(strip_, Rect{30, 0, 10, 10});
    scene_->addChild(sprite_);
  }
  void TearDown() override {
    // The fixture's own reference has to go too, or the strip would still be alive when the base
    // class counts.
    strip_ = nullptr;
    TextureCache::destroyInstance();
    // The sprites' shared program states, before the count of what is left.
    ShaderCache::destroyInstance();
    DirectorTest::TearDown();
  }

  // Frames 0, 1, 2 of the strip lasting 1, 2 and 1 units of 0.1 s: 0.4 s a loop.
  FrameAnimation* animation(unsigned int loops) {
    // The pool may free the result at the end of a frame, so a test that uses it again after
    // stepping must hold it in a RefPtr.
    FrameAnimation* a = FrameAnimation::create();
    a->addSpriteFrame(SpriteFrame::createWithTexture(strip_, Rect{0, 0, 10, 10}), 1.f);
    a->addSpriteFrame(SpriteFrame::createWithTexture(strip_, Rect{10, 0, 10, 10}), 2.f);
    a->addSpriteFrame(SpriteFrame::createWithTexture(strip_, Rect{20, 0, 10, 10}), 1.f);
    a->setDelayPerUnit(0.1f);
    a->setLoops(loops);
    return a;
  }

  // Cells are 10 wide, so origins 0, 10, 20 and 30 give 0 to 3.
  int shown() const { return static_cast<int>(sprite_->getTextureRect().origin.x / 10.f); }

  RefPtr<Texture2D> strip_;
  Sprite* sprite_ = nullptr;
};

TEST_F(FrameAnimationTest, DurationIsUnitsTimesDelayTimesLoops) {
  FrameAnimation* a = animation(3);
  EXPECT_FLOAT_EQ(a->getTotalDelayUnits(), 4.f);
  EXPECT_FLOAT_EQ(a->getDuration(), 0.4f);
  // The animation's own duration covers one loop, (1 + 2 + 1) × 0.1 s; Animate multiplies it by
  // the three loops.
  EXPECT_FLOAT_EQ(Animate::create(a)->getDuration(), 1.2f);
  // Zero loops is raised to one, so it does not stand for endless play; RepeatForever does that.
  a->setLoops(0);
  EXPECT_EQ(a->getLoops(), 1u);
}

TEST_F(FrameAnimationTest, ShowsEachFrameForItsShareOfEveryLoop) {
  Animate* animate = Animate::create(animation(2));
  sprite_->runAction(animate);
  EXPECT_EQ(shown(), 0) << "the first frame at once";
  // (frames since the start, frame shown): 0.05 s steps through both loops.
  const std::pair<int, int> expected[] = {{3, 0},  {9, 1},  {15, 1}, {21, 2},
                                          {27, 0}, {33, 1}, {45, 2}};
  int at = 0;
  for (const auto& [frame, index] : expected) {
    // The table counts from the start, so only the difference is stepped: from 9 to 15 is six
    // frames. Frame 27 is 0.45 s, which is 0.05 s into the second loop and so back on cell 0.
    frames(frame - at);
    at = frame;
    EXPECT_EQ(shown(), index) << "after " << frame << " frames";
  }
  frames(3);  // 0.8 s: the end
  EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(shown(), 2) << "the last frame stays";
}

TEST_F(FrameAnimationTest, RestoresTheOriginalFrameAtTheEndAndWhenStopped) {
  RefPtr<FrameAnimation> a = animation(1);  // outlives the frames' pool drains
  a->setRestoreOriginalFrame(true);
  sprite_->runAction(Animate::create(a));
  frames(9);
  EXPECT_EQ(shown(), 1);
  // Frame 29 in all, past the end at 24.
  frames(20);
  EXPECT_EQ(shown(), 3) << "back to the cell it had";
  sprite_->runAction(Animate::create(a));
  frames(9);
  // Stopped on cell 1 in mid-play, the action must put the original back here as well, not only
  // when it runs out.
  sprite_->stopAllActions();
  EXPECT_EQ(shown(), 3);
}

TEST_F(FrameAnimationTest, ReverseRunsTheFramesBackwards) {
  sprite_->runAction(Animate::create(animation(1))->reverse());
  EXPECT_EQ(shown(), 2);
  // Cell 2 holds for six frames and cell 1 for the next twelve, so frame 9 falls in the middle of
  // cell 1.
  frames(9);
  EXPECT_EQ(shown(), 1);
  frames(12);
  EXPECT_EQ(shown(), 0);
}

TEST_F(FrameAnimationTest, RepeatedForeverItKeepsCycling) {
  sprite_->runAction(RepeatForever::create(Animate::create(animation(1))));
  frames(120 + 9);  // five loops and 0.15 s
  EXPECT_EQ(shown(), 1);
  frames(12);
  EXPECT_EQ(shown(), 2);
}

TEST_F(FrameAnimationTest, ClonesPlayIndependently) {
  RefPtr<Animate> original = Animate::create(animation(1));
  Sprite* other = Sprite::createWithTexture(strip_, Rect{30, 0, 10, 10});
  scene_->addChild(other);
  sprite_->runAction(original);
  // Brings the original to its last cell before it is cloned; the clone must begin at cell 0 and
  // not take over that progress.
  frames(21);
  other->runAction(original->clone());
  frames(1);
  EXPECT_EQ(shown(), 2);
  EXPECT_FLOAT_EQ(other->getTextureRect().origin.x, 0.f);
}

TEST_F(FrameAnimationTest, OnANodeThatIsNotASpriteItDoesNothingAndEnds) {
  Node* node = Node::create();
  scene_->addChild(node);
  node->runAction(Animate::create(animation(1)));
  // More than the 24 frames of the animation: even with nothing to show, the action has to finish
  // and leave the node.
  frames(30);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimationTest, RefusesAnimationsWithoutFrames) {
  EXPECT_EQ(Animate::create(nullptr), nullptr);
  FrameAnimation* empty = FrameAnimation::create();
  // A null frame is dropped, not stored, so the count stays 0 and Animate refuses the animation
  // just as it refuses a null one.
  empty->addSpriteFrame(nullptr);
  EXPECT_FALSE(empty->addSpriteFrameWithFile("no/such/frame.png"));
  EXPECT_EQ(empty->getFrameCount(), 0u);
  EXPECT_EQ(Animate::create(empty), nullptr);
}

TEST_F(FrameAnimationTest, BuildsFromAListOfFrames) {
  Vector<SpriteFrame*> list;
  for (int i = 0; i < 4; ++i)
    list.pushBack(SpriteFrame::createWithTexture(strip_, Rect{10.f * i, 0, 10, 10}));
  FrameAnimation* a = FrameAnimation::createWithSpriteFrames(list, 0.05f, 2);
  EXPECT_EQ(a->getFrameCount(), 4u);
  EXPECT_FLOAT_EQ(a->getDuration(), 0.2f);
  sprite_->runAction(Animate::create(a));
  // A loop is 12 frames at three per cell, so frame 16 is four into the second loop, on cell 1.
  frames(16);  // 0.2667 s: second loop, 0.0667 s in
  EXPECT_EQ(shown(), 1);
}

}  // namespace
}  // namespace engine
