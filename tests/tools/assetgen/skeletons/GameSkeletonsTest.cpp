/*
 * Loads the generated skeleton animations through the engine's own parsers and checks the poses a
 * player would see. built() generates and parses a skeleton once per path, posed() sets a fresh
 * skeleton to a moment of an animation, and the tests then inspect its slots and bones or the
 * quads made from it. A shared parameterised test covers files, atlas regions and durations; the
 * others cover what a particular animation promises, such as a loop without a jump. Poses are
 * computed without opening a window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/support/TestEnvironment.h"
#include "tools/assetgen/fonts/Fonts.h"
#include "tools/assetgen/skeletons/SkeletonSet.h"

namespace assetgen::skel {
namespace {

// The five animations, built once: they are pure functions of the fonts.
struct Built {
  // Holds the generated files next to what the engine parsed from them. A test must check that
  // data and atlas are set before using them, and error holds the messages of both parsers.
  SkeletonFiles files;
  std::shared_ptr<engine::SkeletonData> data;
  std::unique_ptr<engine::Atlas> atlas;
  std::string error;
};

ui::UiFonts installedFonts() {
  // Function statics are initialised once and in this order, so the folder exists before the fonts
  // are installed into it. Later calls only load the fonts again.
  static const std::filesystem::path root = tessaroam::test::TestEnvironment::makeTempDir("skel");
  static const bool installed = installFonts(root, TESSAROAM_ART_DIR);
  EXPECT_TRUE(installed);
  return {loadGameFont(root, GameFont::Mania), loadGameFont(root, GameFont::Commodore),
          loadGameFont(root, GameFont::SaboFilled)};
}

const Built& built(const std::string& jsonPath) {
  // Tests keep the returned reference while other paths may still be added. That works because
  // inserting into a std::map does not move its existing elements.
  static std::map<std::string, Built> cache;
  auto it = cache.find(jsonPath);
  if (it != cache.end()) return it->second;
  Built b;
  // A path that matches none of these branches leaves the files empty, which the comparison of
  // jsonPath in the shared test catches. A new skeleton therefore needs a branch here as well as a
  // test case.
  if (jsonPath == "images/splash/vextrel_logo.json") b.files = buildLogoSkeleton(installedFonts());
  if (jsonPath == "images/game/get_powder.json") b.files = buildConfettiSkeleton();
  if (jsonPath == "content/world_map/wave.json") b.files = buildWaveSkeleton();
  if (jsonPath == "content/world_map/cloud.json") b.files = buildCloudSkeleton();
  if (jsonPath == "content/world_map/coming_soon.json") b.files = buildComingSoonSkeleton();
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  if (jsonPath.rfind("images/main/main_character_", 0) == 0) {
    // The characters are generated together, so the whole set is built and the one with the
    // requested path is kept.
    for (SkeletonFiles& files : buildCreditCharacterSkeletons(installedFonts()))
      if (files.jsonPath == jsonPath) b.files = std::move(files);
  }
  b.data = engine::SkeletonJson::parse(b.files.json, 1.f, &b.error);
  std::string atlasError;
  b.atlas = engine::Atlas::parse(b.files.atlas, &atlasError);
  // Appended rather than assigned, so a message from the skeleton parser isn't lost.
  b.error += atlasError;
  return cache.emplace(jsonPath, std::move(b)).first->second;
}

// Poses a fresh skeleton at `time` of the animation.
engine::Skeleton posed(const Built& b, const std::string& animation, float time) {
  // The order matters: the setup pose gives every bone and slot a starting value, the animation
  // changes those it has timelines for, and the world transforms are then worked out from the
  // result. Without the last step, world positions and quads would not show the pose. The
  // animation must exist, because the result of the lookup is used unchecked.
  engine::Skeleton sk(b.data);
  sk.setToSetupPose();
  b.data->findAnimation(animation)->apply(sk, time);
  sk.updateWorldTransform();
  return sk;
}

// One file with the animations the game needs from it. The limits on duration are shared by all
// its listed animations, so they must be wide enough for the shortest and the longest.
struct SkeletonCase {
  const char* jsonPath;
  std::vector<const char*> animations;
  float minDuration, maxDuration;  // of every listed animation
};

void PrintTo(const SkeletonCase& c, std::ostream* os) { *os << c.jsonPath; }

class GameSkeletonTest : public testing::TestWithParam<SkeletonCase> {};

// Works from the outside in: the right file was built, both parsers accepted it, the named
// animations exist with sensible lengths, and the atlas agrees with the skeleton and the page
// images.
TEST_P(GameSkeletonTest, LoadsThroughTheEngineWithEveryRegionInItsAtlas) {
  const SkeletonCase& c = GetParam();
  const Built& b = built(c.jsonPath);
  ASSERT_EQ(b.files.jsonPath, c.jsonPath);
  ASSERT_TRUE(b.data && b.atlas) << b.error;
  for (const char* name : c.animations) {
    const engine::Animation* anim = b.data->findAnimation(name);
    ASSERT_NE(anim, nullptr) << name;
    EXPECT_GE(anim->duration, c.minDuration) << name;
    EXPECT_LE(anim->duration, c.maxDuration) << name;
  }
  // A region missing from the atlas loads without complaint and draws nothing: catch it here.
  for (const auto& [key, attachment] : b.data->getDefaultSkin()->attachments) {
    EXPECT_NE(b.atlas->findRegion(attachment.region), nullptr)
        << attachment.name << " needs region " << attachment.region;
  }
  // Pages written with the skeleton match what the atlas says about them.
  for (const auto& [file, image] : b.files.pages) {
    // Tracks whether the atlas names this image at all; without it, a page missing from the atlas
    // would skip both size checks and pass.
    bool listed = false;
    for (const auto& page : b.atlas->getPages()) {
      if (page.file != file) continue;
      listed = true;
      EXPECT_EQ(page.width, image.width());
      EXPECT_EQ(page.height, image.height());
    }
    EXPECT_TRUE(listed) << file;
  }
  // The loop above looks only at pages written with the skeleton. Comparing the totals also
  // catches an atlas page that is neither written here nor declared as existing.
  EXPECT_EQ(b.files.pages.size() + b.files.existingPages.size(), b.atlas->getPages().size());
}

INSTANTIATE_TEST_SUITE_P(
    Resources, GameSkeletonTest,
    testing::Values(
        SkeletonCase{"images/splash/vextrel_logo.json", {"run"}, 2.5f, 3.5f},
        SkeletonCase{"images/game/get_powder.json", {"run"}, 1.5f, 4.f},
        SkeletonCase{"content/world_map/wave.json", {"run"}, 1.f, 4.f},
        SkeletonCase{"content/world_map/cloud.json", {"cloud1", "cloud2", "cloud3"}, 2.f, 10.f},
        SkeletonCase{"content/world_map/coming_soon.json", {"idle", "touch"}, 0.3f, 3.f},
        SkeletonCase{"images/main/main_character_01.json", {"idle"}, 1.5f, 4.f},
        SkeletonCase{"images/main/main_character_02.json", {"idle"}, 1.5f, 4.f},
        SkeletonCase{"images/main/main_character_03.json", {"idle"}, 1.5f, 4.f},
        SkeletonCase{"images/main/main_character_04.json", {"idle"}, 1.5f, 4.f},
        SkeletonCase{"images/main/main_character_05.json", {"idle"}, 1.5f, 4.f}),
    [](const auto& info) {
      // Test names can't contain slashes or dots, so the folder and the five characters of ".json"
      // are cut off: "images/main/main_character_01.json" becomes "main_character_01".
      std::string n = info.param.jsonPath;
      n = n.substr(n.rfind('/') + 1);
      return n.substr(0, n.size() - 5);
    });

// The credits' characters loop "idle" in a 150-point cell of the popup's rows (about 170
// points apart): every pose stays near that cell, something moves, and the loop's two ends
// are one pose, so the loop has no seam. Their pages come at both densities with one layout.
float gap(const engine::Vertex& a, const engine::Vertex& b) {
  // Distance between two corners, used below to tell how far a part has moved between poses.
  return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(CreditCharacterSkeletonTest, EachLoopsWithoutASeamInItsCellAndHasItsDensePage) {
  for (int n = 1; n <= 5; ++n) {
    const std::string path = "images/main/main_character_0" + std::to_string(n) + ".json";
    SCOPED_TRACE(path);
    const Built& b = built(path);
    ASSERT_TRUE(b.data && b.atlas) << b.error;
    const float loop = b.data->findAnimation("idle")->duration;
    // Poses a new skeleton for each time, so no sample carries anything over from the one before.
    auto quadsAt = [&](float t) {
      engine::Skeleton sk = posed(b, "idle", t);
      std::vector<engine::SkeletonQuad> quads;
      engine::buildSkeletonQuads(sk, *b.atlas, engine::Color4F::WHITE, quads);
      return quads;
    };
    const auto start = quadsAt(0.f), end = quadsAt(loop);
    // One quad per slot is needed for the comparisons below, which pair quads by index: a skipped
    // slot would shift all the later ones and compare different parts.
    ASSERT_EQ(start.size(), b.data->slots.size()) << "every part draws";
    ASSERT_EQ(end.size(), start.size());
    float moved = 0.f;
    // Takes 25 samples, including both ends of the loop. Comparing the ends alone would miss a
    // part that swings out of the cell halfway through.
    for (int step = 0; step <= 24; ++step) {
      const auto quads = quadsAt(loop * float(step) / 24.f);
      const engine::Rect box = engine::boundsOfSkeletonQuads(quads);
      // The limit of 85 either side is half the 170-point spacing of the rows, so neighbours don't
      // overlap even though a pose may leave its 150-point cell by 10 points.
      EXPECT_GE(box.getMinX(), -85.f);
      EXPECT_LE(box.getMaxX(), 85.f);
      EXPECT_GE(box.getMinY(), -85.f);
      EXPECT_LE(box.getMaxY(), 85.f);
      for (size_t i = 0; i < quads.size(); ++i)
        moved = std::max(moved, gap(quads[i].quad.tl, start[i].quad.tl));
    }
    // Without this, an animation that doesn't move would pass the seam check below.
    EXPECT_GT(moved, 2.f) << "the idle moves something";
    for (size_t i = 0; i < start.size(); ++i)
      EXPECT_LT(gap(end[i].quad.tl, start[i].quad.tl), 0.05f) << i;

    ASSERT_EQ(b.files.pages.size(), 1u);
    ASSERT_EQ(b.files.densePages.size(), 1u);
    // Both densities share a file name and a layout size, so one atlas serves both; only the scale
    // differs.
    EXPECT_EQ(b.files.densePages[0].first, b.files.pages[0].first);
    const draw::Canvas& plain = b.files.pages[0].second;
    const draw::Canvas& dense = b.files.densePages[0].second;
    EXPECT_EQ(dense.width(), plain.width());
    EXPECT_EQ(dense.height(), plain.height());
    EXPECT_EQ(dense.scale(), 2.0);
  }
}

// The splash plays "run" once and holds its last pose until the main scene comes: that pose
// must be the whole logo, opaque, and it must fit a phone screen.
TEST(LogoSkeletonTest, LastPoseShowsTheWholeLogoInsideThePhoneScreen) {
  const Built& b = built("images/splash/vextrel_logo.json");
  ASSERT_TRUE(b.data && b.atlas) << b.error;
  const float end = b.data->findAnimation("run")->duration;
  // Posed at exactly the animation's duration, the moment that stays on screen.
  engine::Skeleton sk = posed(b, "run", end);
  for (size_t i = 0; i < sk.getSlots().size(); ++i) {
    const std::string& name = b.data->slots[i].name;
    if (name == "ring") {
      EXPECT_FLOAT_EQ(sk.getSlots()[i].color.a, 0.f) << "the flash ring is gone";
    } else {
      EXPECT_FLOAT_EQ(sk.getSlots()[i].color.a, 1.f) << name;
    }
  }
  for (size_t i = 0; i < sk.getBones().size(); ++i) {
    const std::string& name = b.data->bones[i].name;
    // Only the letters are checked for landing; other bones may end away from their setup values.
    if (name.rfind("letter", 0) != 0) continue;
    // The skeleton's bones are in the same order as those in its data, so index i gives the
    // current and the setup value of one bone.
    EXPECT_NEAR(sk.getBones()[i].y, b.data->bones[i].y, 0.01) << name << " landed";
    EXPECT_NEAR(sk.getBones()[i].scaleX, 1.f, 0.01) << name;
  }
  std::vector<engine::SkeletonQuad> quads;
  engine::buildSkeletonQuads(sk, *b.atlas, engine::Color4F::WHITE, quads);
  engine::Rect box = engine::boundsOfSkeletonQuads(quads);
  // The origin is the centre of the logo's space, so the limits allow 680 by 1200 points.
  EXPECT_GE(box.getMinX(), -340.f);
  EXPECT_LE(box.getMaxX(), 340.f);
  EXPECT_GE(box.getMinY(), -600.f);
  EXPECT_LE(box.getMaxY(), 600.f);
  // A slot with zero alpha gives no quad, which is why the count is one less than the number of
  // slots.
  EXPECT_EQ(quads.size(), sk.getSlots().size() - 1);  // everything but the ring draws
}

TEST(LogoSkeletonTest, StartsEmptySoTheWhiteScreenComesFirst) {
  const Built& b = built("images/splash/vextrel_logo.json");
  ASSERT_TRUE(b.data && b.atlas) << b.error;
  // Slots exist at time 0 as well, so an empty list of quads means that none of them is visible
  // yet.
  engine::Skeleton sk = posed(b, "run", 0.f);
  std::vector<engine::SkeletonQuad> quads;
  engine::buildSkeletonQuads(sk, *b.atlas, engine::Color4F::WHITE, quads);
  EXPECT_TRUE(quads.empty());
}

// The confetti loops: a piece still showing when the loop wraps would jump back to the centre.
TEST(ConfettiSkeletonTest, EveryPieceIsHiddenAtTheLoopSeamAndFliesInBetween) {
  const Built& b = built("images/game/get_powder.json");
  ASSERT_TRUE(b.data && b.atlas) << b.error;
  const float loop = b.data->findAnimation("run")->duration;
  // Both ends are checked, as a piece hidden at the start could still be showing when the loop
  // wraps.
  for (float t : {0.f, loop}) {
    engine::Skeleton sk = posed(b, "run", t);
    for (const auto& slot : sk.getSlots()) EXPECT_FLOAT_EQ(slot.color.a, 0.f) << "t " << t;
  }
  // A quarter of the way in, every piece must be fully visible and most must still be high up.
  engine::Skeleton mid = posed(b, "run", loop * 0.25f);
  int visible = 0, above = 0;
  for (size_t i = 0; i < mid.getSlots().size(); ++i) {
    if (mid.getSlots()[i].color.a < 0.99f) continue;
    ++visible;
    // Goes from the slot to the bone that carries it, because position belongs to bones and colour
    // to slots. World y grows upwards, so above 50 means clearly over the centre.
    if (mid.getBones()[size_t(mid.getSlots()[i].bone)].getWorldPosition().y > 50.f) ++above;
  }
  EXPECT_EQ(visible, int(mid.getSlots().size()));
  // Asks for more than half: of 30 visible pieces, at least 16 must be above.
  EXPECT_GT(above, visible / 2) << "a burst goes up first";
  EXPECT_GE(mid.getSlots().size(), 30u);
}

// The marker plays "touch" on track 0 while "idle" runs on track 1; a later track overrides an
// earlier one on shared bones and slots, so the two must not share any.
TEST(ComingSoonSkeletonTest, TouchAndIdleMoveDifferentBonesAndSlots) {
  const Built& b = built("content/world_map/coming_soon.json");
  ASSERT_TRUE(b.data && b.atlas) << b.error;
  // Collects what an animation has timelines for. The prefixes keep a bone and a slot of the same
  // name apart, while colour and attachment changes share the slot prefix, so one animation
  // tinting a slot and the other swapping its image counts as a clash.
  auto parts = [&](const char* name) {
    std::set<std::string> used;
    const engine::Animation* a = b.data->findAnimation(name);
    for (const auto& t : a->boneTimelines) used.insert("bone:" + b.data->bones[t.bone].name);
    for (const auto& t : a->colorTimelines) used.insert("slot:" + b.data->slots[t.slot].name);
    for (const auto& t : a->attachmentTimelines) {
      used.insert("slot:" + b.data->slots[t.slot].name);
    }
    return used;
  };
  const auto touch = parts("touch"), idle = parts("idle");
  // If either set were empty, the check for shared parts would pass without comparing anything.
  EXPECT_FALSE(touch.empty());
  EXPECT_FALSE(idle.empty());
  for (const auto& p : touch) EXPECT_EQ(idle.count(p), 0u) << p;
}

TEST(CloudSkeletonTest, EachAnimationShowsItsOwnShape) {
  const Built& b = built("content/world_map/cloud.json");
  ASSERT_TRUE(b.data && b.atlas) << b.error;
  const int body = b.data->findSlot("body");
  // The lookup gives an index, and a negative one would turn into a huge value in the cast below.
  ASSERT_GE(body, 0);
  for (const char* name : {"cloud1", "cloud2", "cloud3"}) {
    // Half a second lies inside all three animations, which the shared test requires to last at
    // least 2 seconds.
    engine::Skeleton sk = posed(b, name, 0.5f);
    // Each animation must put the attachment of its own name into the one body slot; if it left
    // the slot alone, the setup attachment would show for all three.
    EXPECT_EQ(sk.getSlots()[size_t(body)].attachmentName, name);
  }
}

}  // namespace
}  // namespace assetgen::skel
