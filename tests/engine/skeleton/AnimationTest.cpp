/*
 * Poses a small two-bone skeleton at chosen times and checks how keyed values combine with the
 * setup pose. The fixture parses one JSON document per test. Its pose helper then builds a fresh
 * skeleton, applies the named animation and only then updates world transforms, because world
 * values derive from the local ones the animation has just written. Bone results come back as a
 * reference, while slots are read from the fixture's skeleton. Curve shapes are checked
 * separately, without a skeleton.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

// A parent turned 90° with a child whose translate, rotate and scale are keyed, and a slot with
// colour and attachment keys.
constexpr const char* kPose = R"({
  "bones":[{"name":"parent","x":100,"rotation":90},
           {"name":"child","parent":"parent","x":10,"rotation":5,"scaleX":2}],
  "slots":[{"name":"s","bone":"child","attachment":"open"}],
  "skins":{"default":{"s":{"open":{"width":1,"height":1},"shut":{"width":1,"height":1}}}},
  "animations":{
    "move":{"bones":{"child":{
        "translate":[{"time":1,"x":0,"y":0},{"time":3,"x":20,"y":-8}],
        "rotate":[{"time":0,"angle":0,"curve":"stepped"},{"time":2,"angle":40}],
        "scale":[{"time":0,"x":1,"y":1},{"time":2,"x":3,"y":0.5}]}},
      "slots":{"s":{
        "color":[{"time":0,"color":[255,255,255,255]},{"time":2,"color":[0,51,255,0]}],
        "attachment":[{"time":0.5,"name":"shut"},{"time":1.5,"name":null},{"time":2,"name":"open"}]}}},
    "eased":{"bones":{"child":{"translate":[{"time":0,"x":0,"curve":[0.5,0,0.5,1]},{"time":1,"x":10}]}}}
  }})";

class AnimationPose : public testing::Test {
 protected:
  void SetUp() override {
    data = SkeletonJson::parse(kPose, 1.f);
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use data
    // without a null check.
    ASSERT_TRUE(data);
  }
  const Bone& poseAt(const char* animation, float time) {
    // Starting from a new skeleton keeps one pose from leaking into the next. It also destroys the
    // previous one, so a Bone or Slot reference from an earlier call must not be used after this.
    skeleton = std::make_unique<Skeleton>(data);
    data->findAnimation(animation)->apply(*skeleton, time);
    skeleton->updateWorldTransform();
    return skeleton->getBones()[1];
  }
  std::shared_ptr<SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
};

TEST_F(AnimationPose, WorldTransformBetweenKeysInterpolatesThem) {
  // Halfway between the translate keys (t = 1 and 3): local offset (10, -4) on top of the setup
  // x = 10, so the child sits at local (20, -4) of a parent turned 90° at (100, 0).
  const Bone& child = poseAt("move", 2.f);
  EXPECT_NEAR(child.x, 20.f, 1e-5f);
  EXPECT_NEAR(child.y, -4.f, 1e-5f);
  EXPECT_NEAR(child.getWorldPosition().x, 104.f, 1e-4f);
  EXPECT_NEAR(child.getWorldPosition().y, 20.f, 1e-4f);

  // A quarter of the way from t = 1 to t = 3, the offset is (5, -2), which added to the setup x =
  // 10 gives (15, -2).
  const Bone& quarter = poseAt("move", 1.5f);
  EXPECT_NEAR(quarter.x, 15.f, 1e-5f);
  EXPECT_NEAR(quarter.y, -2.f, 1e-5f);
  // Scale keys multiply the setup scale: halfway from 1 to 3 (and 1 to 0.5) at t = 1.
  const Bone& scaled = poseAt("move", 1.f);
  EXPECT_NEAR(scaled.scaleX, 2.f * 2.f, 1e-5f);
  EXPECT_NEAR(scaled.scaleY, 0.75f, 1e-5f);
}

TEST_F(AnimationPose, HoldsTheFirstKeyBeforeAndTheLastKeyAfter) {
  EXPECT_NEAR(poseAt("move", 0.f).x, 10.f, 1e-5f);
  EXPECT_NEAR(poseAt("move", 0.99f).x, 10.f, 1e-5f);
  EXPECT_NEAR(poseAt("move", 3.f).x, 30.f, 1e-5f);
  EXPECT_NEAR(poseAt("move", 50.f).x, 30.f, 1e-5f);
}

TEST_F(AnimationPose, SteppedKeysHoldUntilTheNextKey) {
  // Rotation keys add to the setup rotation of 5°.
  EXPECT_FLOAT_EQ(poseAt("move", 0.f).rotation, 5.f);
  // Interpolation would already give almost 45 here. The stepped curve belongs to the key that
  // opens the segment, so the jump comes exactly at t = 2.
  EXPECT_FLOAT_EQ(poseAt("move", 1.999f).rotation, 5.f);
  EXPECT_FLOAT_EQ(poseAt("move", 2.f).rotation, 45.f);
  EXPECT_NEAR(poseAt("move", 2.f).getWorldRotation(), 135.f, 1e-3f);
}

TEST_F(AnimationPose, BezierKeysEaseTheSegment) {
  EXPECT_NEAR(poseAt("eased", 0.5f).x, 15.f, 1e-4f);  // symmetric curve: halfway at half time
  // The bounds are the linear values: 10 + 10 × 0.2 = 12 here and 10 + 10 × 0.8 = 18 below.
  EXPECT_LT(poseAt("eased", 0.2f).x, 12.f);           // slow start
  EXPECT_GT(poseAt("eased", 0.8f).x, 18.f);           // slow end
}

TEST_F(AnimationPose, SlotColourAndAttachmentFollowTheirKeys) {
  poseAt("move", 1.f);
  const Slot& slot = skeleton->getSlots()[0];
  EXPECT_NEAR(slot.color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(slot.color.g, 0.6f, 1e-5f);
  EXPECT_NEAR(slot.color.a, 0.5f, 1e-5f);
  EXPECT_EQ(slot.attachmentName, "shut");
  ASSERT_NE(slot.attachment, nullptr);

  struct Case {
    float time;
    const char* name;
  };
  // Before the first key at 0.5 the slot already shows that key's "shut", not the setup's "open".
  // The null key at 1.5 empties both the name and the attachment pointer.
  for (Case c : {Case{0.f, "shut"}, Case{0.49f, "shut"}, Case{1.5f, ""}, Case{1.9f, ""},
                 Case{2.f, "open"}, Case{9.f, "open"}}) {
    poseAt("move", c.time);
    EXPECT_EQ(skeleton->getSlots()[0].attachmentName, c.name) << "at " << c.time;
    EXPECT_EQ(skeleton->getSlots()[0].attachment == nullptr, *c.name == 0) << "at " << c.time;
  }
}

TEST(Curve, BezierMatchesKnownShapes) {
  // With control points on the diagonal at thirds, the curve is the identity. The second curve has
  // both control heights at 2, so at t = 0.5 it reaches 1.625: results above 1 are not clamped,
  // yet it still ends on 1.
  Curve line{Curve::Kind::Bezier, 1.f / 3, 1.f / 3, 2.f / 3, 2.f / 3};
  Curve overshoot{Curve::Kind::Bezier, 0.f, 2.f, 1.f, 2.f};
  for (float t : {0.f, 0.1f, 0.3f, 0.5f, 0.77f, 1.f}) {
    EXPECT_NEAR(line.apply(t), t, 1e-5f) << t;
  }
  EXPECT_GT(overshoot.apply(0.5f), 1.f);
  EXPECT_FLOAT_EQ(overshoot.apply(1.f), 1.f);
  EXPECT_FLOAT_EQ(Curve{Curve::Kind::Stepped}.apply(0.999f), 0.f);
  EXPECT_FLOAT_EQ(Curve{}.apply(0.25f), 0.25f);
}

}  // namespace
}  // namespace engine
