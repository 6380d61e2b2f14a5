/*
 * Runs a small skeleton through the helpers that play an animation once, loop it, or clear it, and
 * checks the track, the pose and the node's place in the scene. SetUp writes the skeleton files
 * and the tests hand over the path in json_ or a node loaded from it. Time moves on through
 * frames, at 60 a second, so the frame counts are chosen to fall just before or after an
 * animation's end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/skeleton/SkeletonAnimation.h"
#include "quillox/ui/QXSpineHelper.h"
#include "tests/quillox/ui/ToolkitUiFixture.h"

namespace quillox::test {
namespace {

// A bone that turns 90° over one second ("turn") and moves over half a second ("slide").
constexpr const char* kJson = R"({
  "bones":[{"name":"root"},{"name":"arm","parent":"root"}],
  "slots":[], "skins":{"default":{}},
  "animations":{
    "turn":{"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":90}]}}},
    "slide":{"bones":{"arm":{"translate":[{"time":0,"x":0},{"time":0.5,"x":40}]}}}}})";

class QXSpineHelperTest : public ToolkitUiTest {
 protected:
  void SetUp() override {
    // Must come first: it creates dir_, into which the files below are written.
    ToolkitUiTest::SetUp();
    json_ = (dir_ / "arm.json").string();
    std::ofstream(json_) << kJson;
    // The skeleton has no slots, so it draws nothing and its atlas can be empty.
    std::ofstream(dir_ / "arm.atlas") << "";
  }
  std::string json_;
};

TEST_F(QXSpineHelperTest, PlaysOnceAtTheWindowCentreCallsBackAndRemovesTheNodeWhenAsked) {
  int completed = 0;
  engine::SkeletonAnimation* node = QXSpineHelper::runAnimation(
      [&](engine::Node* n) {
        ++completed;
        // The node must still be in the scene during the callback, so removal has to come after
        // it.
        EXPECT_TRUE(n->getParent() != nullptr);
      },
      json_, "turn", true);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getPosition(), (engine::Vec2{360.f, 640.f}));
  EXPECT_EQ(node->getAnchorPoint(), engine::Vec2::ZERO);
  ASSERT_NE(node->getCurrent(0), nullptr);
  EXPECT_FALSE(node->getCurrent(0)->getLoop());
  scene_->addChild(node);
  // 57 frames are 0.95 s of the one-second turn; the 5 that follow bring it to about 1.03 s, past
  // the end.
  frames(57);
  EXPECT_EQ(completed, 0);
  frames(5);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(node->isVisible()) << "hidden at once";
  EXPECT_EQ(node->getCurrent(0), nullptr) << "its tracks cleared";
  EXPECT_EQ(scene_->getChildrenCount(), 1u) << "removed only 0.1 s later";
  // 7 frames are about 0.12 s, enough for the 0.1 s delay. The callback count stays 1, so the
  // removal does not report again.
  frames(7);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_EQ(completed, 1);
}

TEST_F(QXSpineHelperTest, KeepsTheNodeWithoutRemovalAndClearsToAFirstPose) {
  engine::RefPtr<engine::SkeletonAnimation> node =
      engine::SkeletonAnimation::createWithJsonFile(json_);
  scene_->addChild(node.get());
  int completed = 0;
  EXPECT_NE(
      QXSpineHelper::runAnimation([&](engine::Node*) { ++completed; }, node.get(), "slide", false),
      nullptr);
  // 40 frames are about 0.67 s, beyond the half second of the slide.
  frames(40);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getParent(), scene_);
  // An unknown animation gives null even though the node itself exists, so callers can tell that
  // nothing was started.
  EXPECT_EQ(QXSpineHelper::runAnimation({}, node.get(), "no such", false), nullptr);

  QXSpineHelper::runAnimation({}, node.get(), "turn", false);
  frames(20);
  // The turn is a third of a second in; naming another animation replaces it and starts that one
  // at time 0.
  QXSpineHelper::clearAnimation(node.get(), "slide");
  ASSERT_NE(node->getCurrent(0), nullptr);
  EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "slide");
  EXPECT_EQ(node->getCurrent(0)->getTrackTime(), 0.f) << "the first pose, at once";
  // An empty name leaves no track at all.
  QXSpineHelper::clearAnimation(node.get(), "");
  EXPECT_EQ(node->getCurrent(0), nullptr);
  QXSpineHelper::clearAnimation(nullptr, "slide");
}

TEST_F(QXSpineHelperTest, LoopsForEverFromTheMomentAskedFor) {
  engine::SkeletonAnimation* node = QXSpineHelper::loopAnimation(json_, "turn", 0.25f);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getAnchorPoint(), engine::Vec2::ZERO);
  EXPECT_EQ(node->getParent(), nullptr) << "the caller places it";
  engine::TrackEntry* entry = node->getCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->getLoop());
  EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.25f);
  const auto& arm = node->getSkeleton().getBones()[1];
  // The turn is linear, so 0.25 s of 90° is 22.5°. No frame has run yet, so the helper itself must
  // apply the pose.
  EXPECT_NEAR(arm.rotation, 22.5f, 0.01f) << "already posed at that moment";
  scene_->addChild(node);
  frames(90);  // 1.75 s on: the second lap, three quarters in
  EXPECT_EQ(node->getCurrent(0), entry);
  // 0.25 s + 90 frames = 1.75 s, less one full lap of 1 s. The tolerance is a little over one
  // frame.
  EXPECT_NEAR(node->getCurrent(0)->getAnimationTime(), 0.75f, 0.02f);

  // An unknown animation or file still gives a node to place, which shows nothing.
  engine::SkeletonAnimation* unknown = QXSpineHelper::loopAnimation(json_, "no such");
  // Unlike a single run, a loop that cannot start does not return null, so the caller checks the
  // track or isLoaded to find out.
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->getCurrent(0), nullptr);
  engine::SkeletonAnimation* missing =
      QXSpineHelper::loopAnimation((dir_ / "none.json").string(), "turn");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->isLoaded());
}

}  // namespace
}  // namespace quillox::test
