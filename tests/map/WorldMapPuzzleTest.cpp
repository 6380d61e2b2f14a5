/*
 * Checks one puzzle's marker on the world map against the record that the User singleton keeps for
 * that puzzle. The tests write a record, build a marker or call updateStatus on one, and read the
 * outcome from its overlay, whose star, airplane, video badge and coming-soon animation are looked
 * up by tag, and from its picture. Because User is shared, the record has to be changed before the
 * marker is built or refreshed. The last test sends touches instead and counts listener calls and
 * logged events.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/ContentResourceHelper.h"
#include "engine/events/Touch.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Label.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TexturePageGroup.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "map/WorldMapPuzzle.h"
#include "tests/map/MapFixture.h"

namespace tessaroam::test {
namespace {

using Tag = WorldMapPuzzle;

// Gives an empty string for a null node, a node that is no sprite and a sprite without a texture.
// dynamic_cast passes null through, so the result of getChildByTag can go straight in.
std::string textureOf(const engine::Node* node) {
  auto* sprite = dynamic_cast<const engine::Sprite*>(node);
  return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}

std::string textOf(const engine::Node* node) {
  auto* label = dynamic_cast<const engine::Label*>(node);
  return label ? label->getString() : std::string("<none>");
}

// One row of the table: the first fields are the puzzle's type and the player's record, the later
// ones what the marker must show for them. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits or underscores.
struct MarkerCase {
  std::string name;
  PuzzleWorldMapType type;
  PuzzleDifficulty cleared;
  bool latest;
  bool unlocked;
  int watched;
  // What the marker shows.
  bool grey;
  const char* star;  // the star picture's file ending, or null for none
  // Expected for a video puzzle that is still locked. UnlockedByVideos has the same type and no
  // badge.
  bool badge;
};

// Also the fixture of the plain TEST_F tests below. They must not call GetParam, which has no
// value outside a TEST_P.
class WorldMapPuzzleStateTest : public MapTest, public testing::WithParamInterface<MarkerCase> {};

TEST_P(WorldMapPuzzleStateTest, ShowsThePlayersRecord) {
  const MarkerCase& c = GetParam();
  // A coming-soon row borrows a normal puzzle and overwrites the type on its own copy, so the
  // puzzle data needs no entry of that kind. A video row takes the costliest video puzzle, so that
  // one watched video leaves it locked.
  const bool video = c.type == PuzzleWorldMapType::VIEW_ADS;
  std::vector<PuzzleData> pool = puzzlesOf(video ? c.type : PuzzleWorldMapType::NORMAL);
  ASSERT_FALSE(pool.empty());
  PuzzleData data = video ? costliestVideoPuzzle() : pool.front();
  if (c.type == PuzzleWorldMapType::COMING_SOON) data.worldMapType = c.type;
  // The record goes in before the marker is built, since no updateStatus follows in this test.
  User::getInstance()->updatePuzzleStatus({data.puzzleId, c.unlocked, c.watched, c.cleared});
  if (c.latest) User::getInstance()->setLatestPlayPuzzle(data.puzzleId);

  WorldMapPuzzle* m = WorldMapPuzzle::create(data);
  ASSERT_NE(m, nullptr);
  scene_->addChild(m);
  EXPECT_EQ(m->getContentSize(), (engine::Size{68.f, 68.f}));
  engine::Node* overlay = m->getOverlay();
  EXPECT_EQ(m->isGrey(), c.grey);
  EXPECT_EQ(m->getStatus().clearDifficulty, c.cleared);

  // No star child and a star without a texture both come out as the empty string, which is what a
  // row with a null star expects.
  const std::string star = textureOf(overlay->getChildByTag(Tag::TAG_STAR));
  if (c.star)
    EXPECT_TRUE(star.ends_with(c.star)) << star;
  else
    EXPECT_TRUE(star.empty()) << star;

  // The airplane is there in all rows and is hidden rather than removed. The action count makes
  // sure that a hidden one does not go on animating.
  engine::Node* airplane = overlay->getChildByTag(Tag::TAG_AIRPLANE);
  ASSERT_NE(airplane, nullptr);
  EXPECT_EQ(airplane->isVisible(), c.latest);
  EXPECT_EQ(airplane->getNumberOfRunningActions(), c.latest ? 1u : 0u);

  // The counters come and go with the badge. For LockedWithOneVideo the watched label reads "1"
  // and the needed label reads the puzzle's unlockCost.
  EXPECT_EQ(overlay->getChildByTag(Tag::TAG_VIDEO_BADGE) != nullptr, c.badge);
  if (c.badge) {
    EXPECT_EQ(textOf(overlay->getChildByTag(Tag::TAG_VIDEOS_WATCHED)), std::to_string(c.watched));
    EXPECT_EQ(textOf(overlay->getChildByTag(Tag::TAG_VIDEOS_NEEDED)),
              std::to_string(data.unlockCost));
  } else {
    EXPECT_EQ(overlay->getChildByTag(Tag::TAG_VIDEOS_WATCHED), nullptr);
  }

  // A coming-soon marker has its animation in place of a picture, so getImage gives null. It is
  // not grey either, although its record is locked and uncleared.
  const bool soon = c.type == PuzzleWorldMapType::COMING_SOON;
  EXPECT_EQ(overlay->getChildByTag(Tag::TAG_COMING_SOON) != nullptr, soon);
  EXPECT_EQ(m->getImage() == nullptr, soon);
}

// EASY, NORMAL and HARD lead to main_star1, main_star2 and main_star3. LatestButNeverCleared shows
// that the airplane and the grey look are independent: the puzzle has the airplane and stays grey.
INSTANTIATE_TEST_SUITE_P(
    EveryCombination, WorldMapPuzzleStateTest,
    testing::Values(MarkerCase{"NeverCleared", PuzzleWorldMapType::NORMAL, PuzzleDifficulty::NONE,
                               false, true, 0, true, nullptr, false},
                    MarkerCase{"ClearedOnNormalAndLatest", PuzzleWorldMapType::NORMAL,
                               PuzzleDifficulty::NORMAL, true, true, 0, false, "main_star2.png",
                               false},
                    MarkerCase{"ClearedOnHard", PuzzleWorldMapType::NORMAL, PuzzleDifficulty::HARD,
                               false, true, 0, false, "main_star3.png", false},
                    MarkerCase{"LatestButNeverCleared", PuzzleWorldMapType::NORMAL,
                               PuzzleDifficulty::NONE, true, true, 0, true, nullptr, false},
                    MarkerCase{"LockedWithOneVideo", PuzzleWorldMapType::VIEW_ADS,
                               PuzzleDifficulty::NONE, false, false, 1, true, nullptr, true},
                    MarkerCase{"UnlockedByVideos", PuzzleWorldMapType::VIEW_ADS,
                               PuzzleDifficulty::NONE, false, true, 0, true, nullptr, false},
                    MarkerCase{"UnlockedClearedAndLatest", PuzzleWorldMapType::VIEW_ADS,
                               PuzzleDifficulty::EASY, true, true, 0, false, "main_star1.png",
                               false},
                    MarkerCase{"ComingSoon", PuzzleWorldMapType::COMING_SOON,
                               PuzzleDifficulty::NONE, false, false, 0, false, nullptr, false}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return info.param.name; });

// User holds a single latest puzzle, so moving the airplane changes two markers and both are
// refreshed: one to hide it, the other to show it.
TEST_F(WorldMapPuzzleStateTest, RefreshingFollowsTheRecordAndMovesTheAirplane) {
  const std::vector<PuzzleData> normal = puzzlesOf(PuzzleWorldMapType::NORMAL);
  ASSERT_GE(normal.size(), 2u);
  WorldMapPuzzle* a = WorldMapPuzzle::create(normal[0]);
  WorldMapPuzzle* b = WorldMapPuzzle::create(normal[1]);
  scene_->addChild(a);
  scene_->addChild(b);
  User::getInstance()->setLatestPlayPuzzle(normal[0].puzzleId);
  User::getInstance()->clearPuzzle(normal[0].puzzleId, PuzzleDifficulty::NORMAL);
  a->updateStatus();
  b->updateStatus();
  EXPECT_TRUE(a->getOverlay()->getChildByTag(Tag::TAG_AIRPLANE)->isVisible());
  EXPECT_FALSE(a->isGrey());
  EXPECT_TRUE(b->isGrey());
  User::getInstance()->setLatestPlayPuzzle(normal[1].puzzleId);
  a->updateStatus();
  b->updateStatus();
  EXPECT_FALSE(a->getOverlay()->getChildByTag(Tag::TAG_AIRPLANE)->isVisible());
  EXPECT_TRUE(b->getOverlay()->getChildByTag(Tag::TAG_AIRPLANE)->isVisible());
}

// With the map's pages a grey marker shows the grey copy beside its picture, drawn with the
// pictures' own program so that grey and coloured markers batch; a clear brings the picture
// back in colour.
TEST_F(WorldMapPuzzleStateTest, WithTheMapsPagesAGreyMarkerShowsItsGreyCopy) {
  // Made before the marker, so that the grey copy is there to be taken, and held to the end of the
  // test.
  const engine::RefPtr<engine::TexturePageGroup> pages = ContentResourceHelper::makeMapPages();
  ASSERT_TRUE(pages);
  const PuzzleData data = puzzlesOf(PuzzleWorldMapType::NORMAL).front();
  WorldMapPuzzle* m = WorldMapPuzzle::create(data);
  scene_->addChild(m);
  engine::Sprite* image = m->getImage();
  ASSERT_NE(image, nullptr);
  // Remembered for comparison after the clear: the same texture then means that the sprite has
  // only moved to another part of the page.
  const engine::Texture2D* page = image->getTexture();
  EXPECT_TRUE(m->isGrey());
  EXPECT_EQ(image->getTexturePath(), ContentResourceHelper::getGreyMarkerImage(data));
  ASSERT_NE(image->getGLProgramState(), nullptr);
  EXPECT_EQ(image->getGLProgramState()->getGLProgram(),
            engine::ShaderCache::getInstance()->getGLProgram(
                engine::ShaderCache::POSITION_TEXTURE_COLOR));
  // Taken while the marker is grey. The swap to the coloured picture must not resize it.
  const engine::Size size = image->getContentSize();

  // The same sprite pointer is read again after the refresh, so the marker has to change its
  // picture in place and not replace the sprite.
  User::getInstance()->clearPuzzle(data.puzzleId, PuzzleDifficulty::EASY);
  m->updateStatus();
  EXPECT_FALSE(m->isGrey());
  EXPECT_TRUE(image->getTexturePath().ends_with(
      ContentResourceHelper::getPuzzleThumbnailImage(data, PuzzleThumbnailType::WORLD_MAP)))
      << image->getTexturePath();
  EXPECT_EQ(image->getTexture(), page) << "the picture and its copy share the page";
  EXPECT_EQ(image->getContentSize(), size);
  pages->releasePages();
}

// Stops one video short of the cost first, then watches the last one. With a cost of 3 the loop
// sees "1" and "2" and the third increase unlocks; with a cost of 1 the loop does not run.
TEST_F(WorldMapPuzzleStateTest, AVideoBadgeCountsUpAndGoesForGoodWhenUnlocked) {
  const PuzzleData data = costliestVideoPuzzle();
  ASSERT_GE(data.unlockCost, 1);
  WorldMapPuzzle* m = WorldMapPuzzle::create(data);
  scene_->addChild(m);
  for (int watched = 1; watched < data.unlockCost; ++watched) {
    User::getInstance()->increasePuzzleUnlockCost(data.puzzleId);
    m->updateStatus();
    EXPECT_EQ(textOf(m->getOverlay()->getChildByTag(Tag::TAG_VIDEOS_WATCHED)),
              std::to_string(watched));
  }
  User::getInstance()->increasePuzzleUnlockCost(data.puzzleId);
  m->updateStatus();
  EXPECT_TRUE(m->isUnlocked());
  EXPECT_EQ(m->getOverlay()->getChildByTag(Tag::TAG_VIDEO_BADGE), nullptr);
  // A refresh of a marker that has already lost its badge must neither fail nor bring the counters
  // back.
  m->updateStatus();
  EXPECT_EQ(m->getOverlay()->getChildByTag(Tag::TAG_VIDEOS_NEEDED), nullptr);
}

TEST_F(WorldMapPuzzleStateTest, OnlyAFirstFingerPressesAndAComingSoonMarkerNeverOpens) {
  PuzzleData data = puzzlesOf(PuzzleWorldMapType::NORMAL).front();
  WorldMapPuzzle* m = WorldMapPuzzle::create(data);
  int opened = 0;
  m->setOnClickListener([&opened] { ++opened; });
  m->setPosition({360.f, 640.f});
  scene_->addChild(m);
  step();
  // A second finger on the marker while the first is elsewhere.
  std::intptr_t first = 10, second = 11;
  float x0 = 100.f, y0 = 100.f, x1 = 360.f, y1 = 640.f;
  view_->handleTouchesBegin(1, &first, &x0, &y0);
  view_->handleTouchesBegin(1, &second, &x1, &y1);
  EXPECT_FALSE(m->isHighlighted());
  // The second finger is lifted while the first is still down, so its whole touch, press and
  // release, is that of an extra finger and opens nothing.
  view_->handleTouchesEnd(1, &second, &x1, &y1);
  view_->handleTouchesEnd(1, &first, &x0, &y0);
  EXPECT_EQ(opened, 0);
  // The same spot does open the puzzle once a lone finger taps it, which shows that the refusal
  // above came from the finger and not from the position.
  tapDesign({360.f, 640.f});
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(events("puzzle_select"), 1u);

  data.worldMapType = PuzzleWorldMapType::COMING_SOON;
  WorldMapPuzzle* soon = WorldMapPuzzle::create(data);
  soon->setOnClickListener([&opened] { ++opened; });
  soon->setPosition({200.f, 300.f});
  scene_->addChild(soon);
  step();
  tapDesign({200.f, 300.f});
  // The listener is not called, so the count stays at 1, but the tap is still logged as a second
  // puzzle_select.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(events("puzzle_select"), 2u);
  auto* animation = dynamic_cast<engine::SkeletonAnimation*>(
      soon->getOverlay()->getChildByTag(Tag::TAG_COMING_SOON));
  ASSERT_NE(animation, nullptr);
  // Track 0 has to be playing something before its name can be read. The tap is answered with the
  // "touch" animation instead of opening the puzzle.
  ASSERT_NE(animation->getCurrent(0), nullptr);
  EXPECT_EQ(animation->getCurrent(0)->getAnimationName(), "touch");
}

}  // namespace
}  // namespace tessaroam::test
