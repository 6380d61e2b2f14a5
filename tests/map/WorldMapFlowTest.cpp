/*
 * Drives the world map from taps to closed puzzles, checking what appears in the scene after a set
 * number of frames. The base fixture finds popups and views among the scene's children and wraps
 * the tap, choose and leave steps, which the tests chain in that order after making the map. Two
 * derived fixtures add a movable clock with review settings, and a recording ads host that plays
 * the platform's part. State shared through singletons such as the user, the review helper and the
 * ads helper has to be prepared before the map or card that reads it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/SceneManager.h"
#include "engine/render/Label.h"
#include "game/JigsawPuzzleView.h"
#include "map/DifficultySelectPopup.h"
#include "map/ReviewMoment.h"
#include "map/ViewAdsPopup.h"
#include "popup/PopupManager.h"
#include "popup/ReviewHelper.h"
#include "popup/ReviewPopup.h"
#include "quillox/plugins/ads/AdsHelper.h"
#include "quillox/ui/QXButton.h"
#include "quillox/utils/QXSystemUtils.h"
#include "tests/map/MapFixture.h"

namespace tessaroam::test {
namespace {

namespace cb = quillox::native_callback;

class WorldMapFlowTest : public MapTest {
 protected:
  // Searches only the scene's direct children and returns the first that casts to T, or null. The
  // cast accepts derived types, so asking for DifficultySelectPopup also finds a ViewAdsPopup.
  template <typename T>
  T* find() const {
    for (engine::Node* child : scene_->getChildren())
      if (auto* node = dynamic_cast<T*>(child)) return node;
    return nullptr;
  }
  // Taps the marker where it is on screen, then lets the focus and the card's entry finish.
  void open(WorldMapPuzzle* m) {
    tapDesign(centreOf(m));
    step(30);
  }
  // Chooses a difficulty on the card and lets the view grow.
  JigsawPuzzleView* choose(DifficultySelectPopup* card, int index) {
    // The index is used unchecked, so it must be within the card's button list. The result is null
    // when no view opened, which callers have to assert.
    tapDesign(centreOf(card->getDifficultyButtons()[static_cast<std::size_t>(index)]));
    step(20);
    return find<JigsawPuzzleView>();
  }
  // Leaves the view as its pause popup's map button does.
  void leave(JigsawPuzzleView* view, bool cleared) {
    // The extra reference keeps the view alive until removeFromParent() has returned, whatever the
    // listener releases.
    engine::RefPtr<JigsawPuzzleView> keep(view);
    view->getOnCloseListener()(cleared);
    view->removeFromParent();
    step();
  }
};

TEST_F(WorldMapFlowTest, EveryPuzzleHasItsMarkerAtItsPlace) {
  makeMap();
  const std::vector<PuzzleData> puzzles = Database::getPuzzles();
  // Equal counts together with the lookup by id below rule out surplus markers, as long as the ids
  // are unique.
  ASSERT_EQ(map_->getPuzzles().size(), puzzles.size());
  for (const PuzzleData& p : puzzles) {
    WorldMapPuzzle* m = marker(p.puzzleId);
    ASSERT_NE(m, nullptr) << p.puzzleId;
    EXPECT_EQ(m->getPosition(), p.worldMapPosition);
    EXPECT_EQ(m->getParent(), map_->getContentLayer());
  }
}

TEST_F(WorldMapFlowTest, MarkersOffTheScreenAreHidden) {
  makeMap();
  // The automatic pan would otherwise move the map during the step and change which markers are on
  // screen.
  map_->stopAllActions();
  const engine::Rect screen{engine::Vec2::ZERO, engine::Size{720.f, 1280.f}};
  // These are the two ends of the map's scale range, so both the widest and the closest view are
  // covered.
  for (float scale : {0.79f, 3.16f}) {
    map_->setScale(scale);
    map_->moveMap({360.f, 640.f});
    step();
    int shown = 0;
    for (WorldMapPuzzle* m : map_->getPuzzles()) {
      // The step has already updated visibility, so each flag is compared with the marker's box at
      // the position now in force.
      EXPECT_EQ(m->isVisible(), screen.intersectsRect(m->getBoundingBoxInWorld(scale)));
      shown += m->isVisible() ? 1 : 0;
    }
    if (scale > 3.f)
      EXPECT_LT(shown, static_cast<int>(map_->getPuzzles().size()) / 2);
    else
      EXPECT_GT(shown, 0);
  }
}

TEST_F(WorldMapFlowTest, AFreshInstallShowsVideoPuzzlesAsComingSoonUntilAViewCloses) {
  const std::vector<PuzzleData> videos = puzzlesOf(PuzzleWorldMapType::VIEW_ADS);
  // Guards the later front() call and keeps the loops over the videos from passing without
  // checking anything.
  ASSERT_FALSE(videos.empty());
  makeMap();
  ASSERT_EQ(map_->getFakeComingSoonPuzzles().size(), videos.size());
  for (const PuzzleData& v : videos) {
    WorldMapPuzzle* m = marker(v.puzzleId);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getData().worldMapType, PuzzleWorldMapType::COMING_SOON);
  }
  // A coming-soon stand-in never opens.
  WorldMapPuzzle* fake = marker(videos.front().puzzleId);
  // A tap lands at a screen position, so the marker must be on screen first; otherwise the missing
  // card would prove nothing.
  bringToCentre(fake);
  open(fake);
  EXPECT_EQ(find<DifficultySelectPopup>(), nullptr);

  // Any puzzle played and left: the real markers take their places.
  WorldMapPuzzle* normal = marker(puzzlesOf(PuzzleWorldMapType::NORMAL).front().puzzleId);
  bringToCentre(normal);
  open(normal);
  auto* card = find<DifficultySelectPopup>();
  ASSERT_NE(card, nullptr);
  JigsawPuzzleView* view = choose(card, 0);
  ASSERT_NE(view, nullptr);
  // Leaving without a clear is enough to bring in the real markers. It is also what logs the
  // single give-up event expected below.
  leave(view, false);
  EXPECT_TRUE(map_->getFakeComingSoonPuzzles().empty());
  for (const PuzzleData& v : videos) {
    WorldMapPuzzle* m = marker(v.puzzleId);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getData().worldMapType, PuzzleWorldMapType::VIEW_ADS);
    EXPECT_EQ(m->getPosition(), v.worldMapPosition);
  }
  EXPECT_EQ(map_->getPuzzles().size(), Database::getPuzzles().size());
  EXPECT_EQ(events("puzzle_give_up"), 1u);
}

TEST_F(WorldMapFlowTest, ATapZoomsOntoTheMarkerOpensTheCardAndGrowsTheView) {
  const PuzzleData data = puzzlesOf(PuzzleWorldMapType::NORMAL).front();
  makeMap();
  int opened = 0, closed = 0;
  map_->setOnPuzzleOpenedListener([&opened] { ++opened; });
  map_->setOnPuzzleClosedListener([&closed] { ++closed; });
  WorldMapPuzzle* m = marker(data.puzzleId);
  bringToCentre(m);
  // Off centre, so that the focus has somewhere to move.
  map_->setPosition(map_->getPosition() + engine::Vec2{60.f, -40.f});
  // Lets a frame run with the shifted map before the marker's screen position is read for the tap.
  step();
  tapDesign(centreOf(m));
  EXPECT_TRUE(QXDirector::getInstance()->isScreenTouchLocked());
  // Sixteen frames are about 0.27 s, by which time the focus must have finished and given touches
  // back.
  step(16);
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
  EXPECT_NEAR(map_->getScale(), WorldMap::FOCUS_SCALE, 0.001f);
  const engine::Vec2 at = centreOf(m);
  // Works out where the map would go to centre the marker from its present place, and expects that
  // to be where it already is. With the marker at (360, 640) the correction is zero. If a map edge
  // stopped it at x = 300, the extra 60 points asked for are clamped away again.
  const engine::Vec2 wanted =
      map_->getValidMapPosition(map_->getPosition() + engine::Vec2{360.f, 640.f} - at);
  EXPECT_NEAR(map_->getPosition().x, wanted.x, 0.5f);
  EXPECT_NEAR(map_->getPosition().y, wanted.y, 0.5f);

  auto* card = find<DifficultySelectPopup>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getLocalZOrder(), 1000);
  EXPECT_EQ(card->getData().puzzleId, data.puzzleId);
  // Needed because find() would have returned a ViewAdsPopup just as readily.
  EXPECT_EQ(dynamic_cast<ViewAdsPopup*>(card), nullptr);

  // Tapped directly instead of through choose(), whose 20 frames would run past the start of the
  // growth that is measured next.
  tapDesign(centreOf(card->getDifficultyButtons()[1]));
  EXPECT_EQ(opened, 1);
  auto* view = find<JigsawPuzzleView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getLocalZOrder(), 1000);
  // It starts as the card's thumbnail box ...
  EXPECT_NEAR(view->getScaleX() * view->getContentSize().width, 144.f, 0.5f);
  EXPECT_NEAR(view->getPosition().x, 360.f - 152.f, 0.5f);
  EXPECT_NEAR(view->getPosition().y, 640.f + 88.f, 0.5f);
  // ... and fills the window 0.2 s later, with the card gone.
  step(14);
  EXPECT_FLOAT_EQ(view->getScale(), 1.f);
  EXPECT_EQ(view->getPosition(), (engine::Vec2{360.f, 640.f}));
  EXPECT_EQ(find<DifficultySelectPopup>(), nullptr);
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());

  // The clear has to be recorded before the view closes, since the marker is checked for its
  // colour straight afterwards.
  User::getInstance()->clearPuzzle(data.puzzleId, PuzzleDifficulty::NORMAL);
  leave(view, true);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(m->isGrey());
  EXPECT_EQ(events("puzzle_give_up"), 0u);
}

TEST_F(WorldMapFlowTest, AZoomedInMapKeepsItsScaleWhenFocusing) {
  makeMap();
  WorldMapPuzzle* m = marker(puzzlesOf(PuzzleWorldMapType::NORMAL).front().puzzleId);
  map_->stopAllActions();
  // Unlike the previous test, which ends at FOCUS_SCALE, a tap from this scale may only move the
  // map.
  map_->setScale(2.5f);
  bringToCentre(m);
  tapDesign(centreOf(m));
  step(20);
  EXPECT_FLOAT_EQ(map_->getScale(), 2.5f);
}

TEST_F(WorldMapFlowTest, TwoMarkersTappedInOneFrameOpenOneCard) {
  // With a puzzle already played this is no fresh install, so video puzzles keep their own type.
  User::getInstance()->setLatestPlayPuzzle("played");
  makeMap();
  const std::vector<PuzzleData> normal = puzzlesOf(PuzzleWorldMapType::NORMAL);
  map_->stopAllActions();
  map_->setScale(0.79f);
  // Visibility is refreshed by a frame, and the search below relies on it.
  step();
  WorldMapPuzzle* a = nullptr;
  WorldMapPuzzle* b = nullptr;
  // The conditional assignment fills a with the first match and b with the second, then the loop
  // ends. A non-null b therefore implies a non-null a.
  for (WorldMapPuzzle* m : map_->getPuzzles()) {
    if (!m->isVisible() || m->getData().worldMapType != PuzzleWorldMapType::NORMAL) continue;
    (a ? b : a) = m;
    if (b) break;
  }
  ASSERT_NE(b, nullptr);
  tapDesign(centreOf(a));
  // No frame runs between the two taps, so the second arrives before the first one's focus has
  // advanced.
  tapDesign(centreOf(b));
  step(30);
  // Counted through the manager because find() stops at the first card and could not reveal a
  // second.
  EXPECT_EQ(PopupManager::getPopupCount(PopupType::DIFFICULTY_SELECT), 1);
}

TEST_F(WorldMapFlowTest, TheCardClosesOnATapBesideItOrTheBackKeyButNotOnItself) {
  makeMap();
  WorldMapPuzzle* m = marker(puzzlesOf(PuzzleWorldMapType::NORMAL).front().puzzleId);
  bringToCentre(m);
  open(m);
  auto* card = find<DifficultySelectPopup>();
  ASSERT_NE(card, nullptr);
  tapDesign({360.f, 640.f + 45.f + 100.f});  // on the card, above the buttons
  step(10);
  EXPECT_NE(card->getParent(), nullptr);
  tapDesign({360.f, 100.f});              // beside it
  EXPECT_NE(card->getParent(), nullptr);  // the 0.1 s exit first
  step(10);
  EXPECT_EQ(find<DifficultySelectPopup>(), nullptr);

  open(m);
  // The first card has left the scene, so the pointer must be fetched again.
  card = find<DifficultySelectPopup>();
  ASSERT_NE(card, nullptr);
  view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
  view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
  step(10);
  EXPECT_EQ(find<DifficultySelectPopup>(), nullptr);
}

// ---- the review invitation ---------------------------------------------------------------

struct ReviewCase {
  // Becomes the test's name suffix, so it may hold only letters and digits and must be unique in
  // the list.
  const char* name;
  bool cleared;
  int daysAfterFirstStart;
  bool invited;
};

// The map in the scene the scene manager runs, where the invitation is shown, with the review
// days the start-up sets.
class ReviewMomentTest : public WorldMapFlowTest, public testing::WithParamInterface<ReviewCase> {
 protected:
  // Points scene_ at the scene manager's running scene, so that find() searches where the
  // invitation is added.
  void SetUp() override {
    WorldMapFlowTest::SetUp();
    SceneManager::getInstance()->replace(SceneType::SPLASH, [] { return engine::Scene::create(); });
    step();
    scene_ = SceneManager::getScene();
    ReviewHelper::getInstance()->setFirstLockedDay(1);
    ReviewHelper::getInstance()->setLockedDay(1);
  }
  void TearDown() override {
    // Drops the review days set above so that they do not carry over into other tests.
    ReviewHelper::destroyInstance();
    WorldMapFlowTest::TearDown();
  }
  // Freezes the wall clock a whole number of days after the first start: 2 days add 172800 s. The
  // time is captured by value because the source outlives this call, and stepping frames does not
  // advance it.
  static void moveClock(int days) {
    const std::int64_t later = QXDirector::getFirstRunTime() + std::int64_t{days} * 86400;
    QXSystemUtils::setTimeSource([later] {
      return std::optional<QXSystemUtils::TimeValue>({later, 0});
    });
  }
};

TEST_P(ReviewMomentTest, TheMapComingBackFromAClearedPuzzleInvitesAReviewOnTheDaysThatAllowIt) {
  const ReviewCase& c = GetParam();
  ASSERT_EQ(SceneManager::getScene(), scene_);
  moveClock(c.daysAfterFirstStart);
  makeMap();
  WorldMapPuzzle* m = marker(puzzlesOf(PuzzleWorldMapType::NORMAL).front().puzzleId);
  bringToCentre(m);
  open(m);
  auto* card = find<DifficultySelectPopup>();
  ASSERT_NE(card, nullptr);
  JigsawPuzzleView* view = choose(card, 0);
  ASSERT_NE(view, nullptr);
  step(10);
  EXPECT_EQ(find<ReviewPopup>(), nullptr) << "nothing is offered while the puzzle is played";

  leave(view, c.cleared);
  EXPECT_EQ(find<ReviewPopup>(), nullptr) << "the view goes first";
  // When an invitation is due, touches are locked from the moment the view closes, so nothing else
  // can be opened during the delay.
  EXPECT_EQ(QXDirector::getInstance()->isScreenTouchLocked(), c.invited);
  // Converts the delay from seconds to frames at 60 per second, with two spare frames for
  // rounding.
  step(static_cast<int>(ReviewMoment::DELAY * 60.f) + 2);
  auto* popup = find<ReviewPopup>();
  EXPECT_EQ(popup != nullptr, c.invited);
  EXPECT_EQ(events("review_popup"), c.invited ? 1u : 0u);
  EXPECT_EQ(ReviewHelper::getLastReviewAlertTime() > 0, c.invited);
  // The cases without an invitation end here; the rest needs a popup to dismiss.
  if (!popup) return;
  EXPECT_EQ(popup->getLocalZOrder(), ReviewPopup::Z_ORDER);
  step(30);
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
  popup->dismiss();
  step();

  // Shown today: the next clear of the day asks nothing.
  open(m);
  card = find<DifficultySelectPopup>();
  ASSERT_NE(card, nullptr);
  view = choose(card, 0);
  ASSERT_NE(view, nullptr);
  step(10);
  leave(view, true);
  step(static_cast<int>(ReviewMoment::DELAY * 60.f) + 2);
  // The count covers the whole test, so 1 means the second clear added nothing.
  EXPECT_EQ(events("review_popup"), 1u);
}

// With both review days set to 1, a clear one day after the first start is still too early and one
// after two days is invited. The second case differs from the first only in the missing clear.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewMomentTest,
    testing::Values(ReviewCase{"ClearedOnADueDay", true, 2, true},
                    ReviewCase{"LeftUnfinishedOnADueDay", false, 2, false},
                    ReviewCase{"ClearedOnTheDayAfterTheFirstStart", true, 1, false},
                    ReviewCase{"ClearedOnTheFirstDay", true, 0, false}),
    [](const testing::TestParamInfo<ReviewCase>& info) { return std::string(info.param.name); });

// ---- unlocking by videos -------------------------------------------------------------------

class ViewAdsFlowTest : public WorldMapFlowTest {
 protected:
  void SetUp() override {
    WorldMapFlowTest::SetUp();
    ads_ = RecordingPluginHost::install(quillox::plugin_class::ADS_MANAGER);
    AdsConfig config;
    config.appId = "app";
    AdsHelper::getInstance()->init(config);
    // Not a fresh install: video puzzles show as themselves.
    User::getInstance()->setLatestPlayPuzzle("played");
    // The highest cost gives the counting test the most intermediate steps to check.
    data_ = costliestVideoPuzzle();
    ASSERT_GE(data_.unlockCost, 1);
  }
  void TearDown() override {
    AdsHelper::destroyInstance();
    WorldMapFlowTest::TearDown();
  }
  // The platform plays a video to its end (or closes it early).
  void watch(bool toTheEnd) {
    // The order matters: the reward comes between opening and closing, and a close without it
    // stands for a video abandoned early.
    ads_->fire(cb::REWARDED_VIDEO_ON_AD_OPENED);
    if (toTheEnd) ads_->fire(cb::REWARDED_VIDEO_ON_REWARDED, {std::string("unlock"), 1});
    ads_->fire(cb::REWARDED_VIDEO_ON_AD_CLOSED);
    step(20);
  }
  // A missing label yields a text that fails the comparison instead of a null dereference.
  std::string text(engine::Label* label) const { return label ? label->getString() : "<gone>"; }

  std::shared_ptr<RecordingPluginHost> ads_;
  PuzzleData data_;
};

TEST_F(ViewAdsFlowTest, VideosCountOneByOneThenTheDifficultiesAppear) {
  makeMap();
  WorldMapPuzzle* m = marker(data_.puzzleId);
  bringToCentre(m);
  open(m);
  auto* card = find<ViewAdsPopup>();
  ASSERT_NE(card, nullptr);
  for (engine::Node* button : card->getDifficultyButtons()) EXPECT_FALSE(button->isVisible());
  EXPECT_EQ(text(card->getWatchedLabel()), "0");
  EXPECT_EQ(text(card->getCostLabel()), std::to_string(data_.unlockCost));

  // No video ready: the button is grey and a tap does nothing.
  EXPECT_TRUE(card->isAdsButtonGrey());
  tapDesign(centreOf(card->getAdsButton()));
  EXPECT_EQ(ads_->countCalls("showRewardedVideo"), 0u);
  EXPECT_NE(card->getParent(), nullptr) << "a tap on the panel does not close the card";

  // One finishes loading: coloured within 0.1 s.
  ads_->setAnswer("isRewardedVideoLoaded", true);
  // Seven frames are about 0.117 s, just past the 0.1 s allowed.
  step(7);
  EXPECT_FALSE(card->isAdsButtonGrey());

  // A video closed early counts nothing.
  tapDesign(centreOf(card->getAdsButton()));
  EXPECT_EQ(ads_->countCalls("showRewardedVideo"), 1u);
  EXPECT_TRUE(QXDirector::getInstance()->isScreenTouchLocked());
  watch(false);
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
  EXPECT_EQ(text(card->getWatchedLabel()), "0");

  for (int watched = 1; watched <= data_.unlockCost; ++watched) {
    tapDesign(centreOf(card->getAdsButton()));
    watch(true);
    // The last video unlocks the puzzle, so the count is compared only before it. With a cost of
    // 3, passes 1 and 2 check the label and the marker, and pass 3 goes on to the unlock checks.
    if (watched < data_.unlockCost) {
      EXPECT_EQ(text(card->getWatchedLabel()), std::to_string(watched));
      // In the status, unlockCost counts the videos watched; in the puzzle's data it is the number
      // required.
      EXPECT_EQ(m->getStatus().unlockCost, watched) << "the marker follows each video";
    }
  }
  EXPECT_TRUE(m->isUnlocked());
  EXPECT_EQ(m->getOverlay()->getChildByTag(WorldMapPuzzle::TAG_VIDEO_BADGE), nullptr);
  step(60);  // 0.5 s, then the panel slides away in 0.4 s
  for (engine::Node* button : card->getDifficultyButtons()) EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(card->getAdsButton(), nullptr);
  // The video closed early is logged too, hence the extra one: a cost of 3 gives 4 events.
  EXPECT_EQ(events("puzzle_view_ads"), static_cast<std::size_t>(data_.unlockCost) + 1u);

  // From then on it is the difficulty card.
  JigsawPuzzleView* view = choose(card, 0);
  EXPECT_NE(view, nullptr);
}

TEST_F(ViewAdsFlowTest, VideosWatchedSurviveARestart) {
  // With a cost of 1 the single video would unlock the puzzle, leaving no partial progress to
  // restore.
  if (data_.unlockCost < 2) GTEST_SKIP() << "no video puzzle needs two videos";
  makeMap();
  WorldMapPuzzle* m = marker(data_.puzzleId);
  bringToCentre(m);
  open(m);
  auto* card = find<ViewAdsPopup>();
  ASSERT_NE(card, nullptr);
  ads_->setAnswer("isRewardedVideoLoaded", true);
  step(7);
  tapDesign(centreOf(card->getAdsButton()));
  watch(true);
  // The progress comes back from the store as a new start reads it.
  User::destroyInstance();
  User::getInstance()->init();
  EXPECT_EQ(User::getInstance()->getPuzzleStatus(data_.puzzleId).unlockCost, 1);
  EXPECT_FALSE(User::getInstance()->isPuzzleUnlocked(data_.puzzleId));
  // A new marker is made because it has to take its progress from the reloaded user, not from what
  // the old one held.
  WorldMapPuzzle* again = WorldMapPuzzle::create(data_);
  EXPECT_EQ(again->getStatus().unlockCost, 1);
}

}  // namespace
}  // namespace tessaroam::test
