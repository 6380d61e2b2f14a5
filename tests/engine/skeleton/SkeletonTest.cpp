/*
 * Builds skeletons from small JSON documents and checks what Skeleton derives from them at run
 * time. The hierarchy tests set bone values, call updateWorldTransform and then read world
 * positions and rotations, which depend on that call. The attachment test switches skins and names
 * on one skeleton, so its steps build on each other and their order matters. The last test runs
 * the same operations on null data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

// Writes the values into JSON text and parses it at scale 1, so the numbers arrive unscaled. The
// one parentScale goes to both axes, and std::to_string keeps six decimals, which is enough for
// the cases here.
std::shared_ptr<SkeletonData> twoBones(float parentX, float parentRotation, float parentScale,
                                       float childX, float childY, float childRotation) {
  std::string json = R"({"bones":[{"name":"parent","x":)" + std::to_string(parentX) +
                     R"(,"rotation":)" + std::to_string(parentRotation) + R"(,"scaleX":)" +
                     std::to_string(parentScale) + R"(,"scaleY":)" + std::to_string(parentScale) +
                     R"(},{"name":"child","parent":"parent","x":)" + std::to_string(childX) +
                     R"(,"y":)" + std::to_string(childY) + R"(,"rotation":)" +
                     std::to_string(childRotation) + "}]}";
  return SkeletonJson::parse(json, 1.f);
}

struct Hierarchy {
  float parentX, parentRotation, parentScale, childX, childY, childRotation;
  Vec2 childWorld;
  float childWorldRotation;
};
void PrintTo(const Hierarchy& c, std::ostream* os) {
  *os << "parent x " << c.parentX << " rotation " << c.parentRotation << " scale " << c.parentScale
      << ", child at (" << c.childX << ", " << c.childY << ") rotation " << c.childRotation;
}

class SkeletonHierarchy : public testing::TestWithParam<Hierarchy> {};

TEST_P(SkeletonHierarchy, ChildFollowsItsParent) {
  const Hierarchy& c = GetParam();
  Skeleton skeleton(
      twoBones(c.parentX, c.parentRotation, c.parentScale, c.childX, c.childY, c.childRotation));
  ASSERT_EQ(skeleton.getBones().size(), 2u);
  // Computes the world values from the local ones; the getters below read its result.
  skeleton.updateWorldTransform();
  const Bone& child = skeleton.getBones()[1];
  EXPECT_NEAR(child.getWorldPosition().x, c.childWorld.x, 1e-4f);
  EXPECT_NEAR(child.getWorldPosition().y, c.childWorld.y, 1e-4f);
  // Compare directions, not raw angles: 180 and -180 are the same turn.
  float difference = std::remainder(child.getWorldRotation() - c.childWorldRotation, 360.f);
  EXPECT_NEAR(difference, 0.f, 1e-3f);
}

// The child lands at parent position + rotation × (scale × offset). With parent x 1 and scale 2,
// offset (3, 1) gives (1 + 6, 2) = (7, 2). With scale 2 and 180°, offset (3, 0) becomes (6, 0) and
// turns to (-6, 0).
INSTANTIATE_TEST_SUITE_P(
    Skeleton, SkeletonHierarchy,
    testing::Values(
        // An unrotated parent only offsets the child.
        Hierarchy{10, 0, 1, 5, 2, 0, {15, 2}, 0},
        // Counter-clockwise: the child's +x points up the screen under a 90° parent.
        Hierarchy{10, 90, 1, 5, 0, 0, {10, 5}, 90}, Hierarchy{0, 90, 1, 5, 0, 30, {0, 5}, 120},
        Hierarchy{0, -90, 1, 0, 4, 0, {4, 0}, -90},
        // Parent scale stretches the child's offset.
        Hierarchy{1, 0, 2, 3, 1, 0, {7, 2}, 0}, Hierarchy{0, 180, 2, 3, 0, 0, {-6, 0}, 180}));

TEST(Skeleton, GrandchildComposesEveryAncestor) {
  auto data = SkeletonJson::parse(R"({"bones":[
      {"name":"a","rotation":90},
      {"name":"b","parent":"a","x":10,"rotation":90},
      {"name":"c","parent":"b","x":10}]})",
                                  1.f);
  Skeleton skeleton(data);
  // b lands at (0, 10) with a world rotation of 90 + 90 = 180, so c's offset of 10 points left and
  // ends at (-10, 10).
  skeleton.updateWorldTransform();
  // a turns b's offset upwards, a + b turn c's offset to the left.
  EXPECT_NEAR(skeleton.getBones()[2].getWorldPosition().x, -10.f, 1e-4f);
  EXPECT_NEAR(skeleton.getBones()[2].getWorldPosition().y, 10.f, 1e-4f);
}

// "red" replaces "hat", adds "cap" and has no "face", so one skin covers an override, an extra
// name and a fallback. Entries without a "region" use their own name as the region.
constexpr const char* kSkins = R"({
  "bones":[{"name":"b"}],
  "slots":[{"name":"hat","bone":"b","attachment":"hat"},{"name":"face","bone":"b","attachment":"face"}],
  "skins":{
    "default":{"hat":{"hat":{"width":1,"height":1}},"face":{"face":{"width":2,"height":2}}},
    "red":{"hat":{"hat":{"region":"red_hat","width":3,"height":3},
                  "cap":{"width":4,"height":4}}}}})";

TEST(Skeleton, AttachmentsResolveInTheActiveSkinThenDefault) {
  Skeleton skeleton(SkeletonJson::parse(kSkins, 1.f));
  ASSERT_EQ(skeleton.getSlots().size(), 2u);
  EXPECT_EQ(skeleton.getSlots()[0].attachment->region, "hat");

  ASSERT_TRUE(skeleton.setSkin("red"));
  EXPECT_EQ(skeleton.getSlots()[0].attachment->region, "red_hat");  // re-resolved at once
  EXPECT_EQ(skeleton.getSlots()[1].attachment->region, "face");     // fallback
  // An unknown skin is refused and the current one stays active, as the unchanged "red_hat" shows.
  EXPECT_FALSE(skeleton.setSkin("blue"));
  EXPECT_EQ(skeleton.getSlots()[0].attachment->region, "red_hat");

  EXPECT_TRUE(skeleton.setAttachment(0, "cap"));
  EXPECT_EQ(skeleton.getSlots()[0].attachment->width, 4.f);
  EXPECT_TRUE(skeleton.setAttachment(0, ""));
  EXPECT_EQ(skeleton.getSlots()[0].attachment, nullptr);
  EXPECT_FALSE(skeleton.setAttachment(5, "cap"));

  skeleton.setSkin("default");
  // "cap" only exists in "red": the slot keeps the name but shows nothing.
  EXPECT_FALSE(skeleton.setAttachment(0, "cap"));
  EXPECT_EQ(skeleton.getSlots()[0].attachment, nullptr);

  // Brings back the slot's setup name "hat", which resolves in the skin active now, "default", and
  // not in "red".
  skeleton.setSlotsToSetupPose();
  EXPECT_EQ(skeleton.getSlots()[0].attachment->region, "hat");
}

// Without data there are no bones or slots, so lookups and setters report failure and the pose
// calls have nothing to work on.
TEST(Skeleton, NullDataIsAnEmptySkeleton) {
  Skeleton skeleton(nullptr);
  skeleton.setToSetupPose();
  skeleton.updateWorldTransform();
  EXPECT_TRUE(skeleton.getBones().empty());
  EXPECT_TRUE(skeleton.getSlots().empty());
  EXPECT_EQ(skeleton.findBone("b"), -1);
  EXPECT_FALSE(skeleton.setSkin("default"));
  EXPECT_FALSE(skeleton.setAttachment(0, "x"));
}

}  // namespace
}  // namespace engine
