/*
 * Drives the gift flow from balloon to popup to rewarded video to reward, with the advert host
 * replaced by a recorder whose callbacks the tests fire by hand. A periodic check puts a balloon
 * up when gifts are enabled, the check is on, a video is loaded and no popup is open. A tap swaps
 * the balloon for the popup, its button asks for the video, and the reward reaches the listener a
 * short while after the video closes. The last test flies balloons directly, without the manager.
 */
#include <gtest/gtest.h>

#include "gift/GiftBox.h"
#include "gift/GiftManager.h"
#include "gift/GiftPopup.h"
#include "popup/PopupManager.h"
#include "quillox/plugins/ads/AdsHelper.h"
#include "quillox/ui/QXButton.h"
#include "tests/popup/PopupFixture.h"

namespace tessaroam::test {
namespace {

namespace cb = quillox::native_callback;

// The gift manager started over a plain scene, with a recording advert host that has a video
// loaded, and a listener that counts the rewards.
class GiftManagerTest : public PopupTest {
 protected:
  // The recording host and its answer are in place before AdsHelper and GiftManager start, so
  // neither begins with another host.
  void SetUp() override {
    PopupTest::SetUp();
    ads_ = RecordingPluginHost::install(quillox::plugin_class::ADS_MANAGER);
    ads_->setAnswer("isRewardedVideoLoaded", true);
    AdsHelper::getInstance()->init(AdsConfig{});
    GiftManager::getInstance()->init();
    listener_ = GiftListener::create();
    listener_->onGiftRewarded = [this](const GiftRewardItem& item) { rewards_.push_back(item); };
    listener_->onClickBox = [this](GiftType) { ++clicks_; };
    GiftManager::addListener(listener_);
    GiftManager::addListener(listener_);  // listed once
  }
  // Takes things down in the reverse order of SetUp: the manager first, then the adverts it relies
  // on, then the base fixture.
  void TearDown() override {
    GiftManager::destroyInstance();
    AdsHelper::destroyInstance();
    PopupTest::TearDown();
  }
  GiftManager::Gift* boost() { return GiftManager::getGift(GiftType::BOOST); }
  // A static_cast keeps null as null, so this can also be used to check that no gift popup is
  // open.
  GiftPopup* popup() { return static_cast<GiftPopup*>(PopupManager::getPopup(PopupType::GIFT)); }
  // Both switches are needed: the first allows this gift, the second lets the periodic check put
  // its balloon up.
  void enable() {
    GiftManager::setEnabled(GiftType::BOOST, true);
    GiftManager::setCheckEnabled(true);
  }
  // The video's whole life, as the platform reports it.
  void playVideo(bool toTheEnd) {
    // The order matters: opened, then the reward if the video was watched, then closed. Leaving
    // out the middle one is a video closed early.
    ads_->fire(cb::REWARDED_VIDEO_ON_AD_OPENED);
    if (toTheEnd) ads_->fire(cb::REWARDED_VIDEO_ON_REWARDED, {std::string("reward"), 1});
    ads_->fire(cb::REWARDED_VIDEO_ON_AD_CLOSED);
    step();
  }
  // Counts over the whole test so far, so an expected number includes earlier presses.
  std::size_t events(const std::string& name) const {
    std::size_t n = 0;
    for (const auto& call : analytics_->getCalls("logEvent"))
      if (std::get<std::string>(call.args[0]) == name) ++n;
    return n;
  }

  std::shared_ptr<RecordingPluginHost> ads_;
  engine::RefPtr<GiftListener> listener_;
  std::vector<GiftRewardItem> rewards_;
  int clicks_ = 0;
};

TEST_F(GiftManagerTest, ThePeriodicCheckPutsUpOneBalloonOnlyWhileEnabledAndAVideoIsReady) {
  step(60);
  EXPECT_EQ(boost()->box, nullptr) << "gifts start disabled";
  enable();
  ads_->setAnswer("isRewardedVideoLoaded", false);
  step(60);
  EXPECT_EQ(boost()->box, nullptr) << "no video, no balloon";
  ads_->setAnswer("isRewardedVideoLoaded", true);
  // 31 frames, just over half a second, are enough for the periodic check to come round.
  step(31);
  ASSERT_NE(boost()->box, nullptr);
  // Putting a balloon up turns its own check off, so the check cannot add a second.
  EXPECT_FALSE(boost()->checkEnabled);
  EXPECT_FALSE(GiftManager::addGiftBox(GiftType::BOOST)) << "one balloon at a time";
  EXPECT_EQ(boost()->box->getParent(), scene());
  EXPECT_EQ(boost()->box->getLocalZOrder(), GiftManager::BOX_Z_ORDER);
}

TEST_F(GiftManagerTest, ARewardedVideoAnywhereTakesTheBalloonDownAndHoldsTheCheck) {
  enable();
  step(31);
  ASSERT_NE(boost()->box, nullptr);
  // Fired with no gift popup involved: a rewarded video started from elsewhere has the same
  // effect.
  ads_->fire(cb::REWARDED_VIDEO_ON_AD_OPENED);
  step();
  EXPECT_EQ(boost()->box, nullptr);
  EXPECT_FALSE(boost()->checkEnabled);
  step(120);
  EXPECT_EQ(boost()->box, nullptr) << "none while the video plays";
  ads_->fire(cb::REWARDED_VIDEO_ON_AD_CLOSED);
  step();
  EXPECT_TRUE(boost()->checkEnabled);
  step(31);
  EXPECT_NE(boost()->box, nullptr);
}

TEST_F(GiftManagerTest, NoBalloonFliesOverAnOpenPopup) {
  enable();
  step(31);
  ASSERT_NE(boost()->box, nullptr);
  engine::RefPtr<SlidePopup> card(SlidePopup::create());
  scene()->addChild(card, PopupManager::DEFAULT_Z_ORDER);
  // No frame is stepped in between, so adding the popup to the scene must itself remove the
  // balloon.
  EXPECT_EQ(boost()->box, nullptr) << "taken down as the popup comes, not at the next check";
  card->runEnterAction(nullptr);
  step(120);
  EXPECT_EQ(boost()->box, nullptr) << "none while it is open";
  EXPECT_TRUE(boost()->checkEnabled) << "only held off, not switched off";
  // One made and never shown stays registered, but covers nothing.
  engine::RefPtr<SlidePopup> unshown(SlidePopup::create());
  card->dismissWithAction(nullptr);
  step(31);
  EXPECT_NE(boost()->box, nullptr) << "back once the screen is clear";
}

TEST_F(GiftManagerTest, ASceneChangeRemovesTheBalloonAndDisablesGifts) {
  enable();
  step(31);
  ASSERT_NE(boost()->box, nullptr);
  SceneManager::getInstance()->replace(SceneType::MAIN, [] { return PlainScene::create(); });
  EXPECT_EQ(boost()->box, nullptr);
  // A scene change goes further than a video or a popup: the gift itself is disabled, so no later
  // check brings a balloon until it is enabled again.
  EXPECT_FALSE(boost()->enabled);
  step(120);
  EXPECT_EQ(boost()->box, nullptr);
}

TEST_F(GiftManagerTest, ATappedBalloonOpensThePopupAndTheWatchedVideoRewardsEveryListenerOnce) {
  enable();
  step(31);
  GiftBox* box = boost()->box;
  ASSERT_NE(box, nullptr);
  // Calls the listener directly, so the test does not depend on where the balloon has flown.
  box->getOnClickListener()(box);
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(events("item_box_click"), 1u);
  EXPECT_EQ(boost()->box, nullptr);
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->getGiftRewardItem(), (GiftRewardItem{GiftType::BOOST, 200, {}}));
  step(30);

  popup()->getGetButton()->getOnClickListener()(popup()->getGetButton());
  EXPECT_EQ(ads_->countCalls("showRewardedVideo"), 1u);
  EXPECT_FALSE(popup()->getGetButton()->isTouchEnabled()) << "one press only";
  playVideo(true);
  EXPECT_EQ(popup(), nullptr) << "the popup went when the video opened";
  step(20);  // 0.33 s: the reward waits 0.4 s after the close
  EXPECT_TRUE(rewards_.empty());
  // With the frame inside playVideo, 31 frames have now passed since the close, about 0.52 s,
  // which is beyond the 0.4 s wait.
  step(10);
  ASSERT_EQ(rewards_.size(), 1u);
  EXPECT_EQ(rewards_[0].amount, 200);
  EXPECT_EQ(events("item_use"), 1u);
  // Two more seconds would bring out a second reward. The listener was added twice in SetUp, so a
  // double entry would have shown in the counts as well.
  step(120);
  EXPECT_EQ(rewards_.size(), 1u) << "once";
}

TEST_F(GiftManagerTest, AVideoClosedEarlyRewardsNothingAndAFailedLoadReleasesTheBar) {
  GiftManager::showPopup(GiftType::BOOST);
  step(30);
  ASSERT_NE(popup(), nullptr);
  // The pointer is used again after the failed load, which works because the popup stays open
  // then.
  QXButton* button = popup()->getGetButton();
  button->getOnClickListener()(button);
  step(10);
  ASSERT_TRUE(PopupManager::exists(PopupType::LOADING_BAR)) << "the bar waits for the video";
  ads_->fire(cb::REWARDED_VIDEO_ON_AD_FAILED_TO_LOAD, {3});
  step(5);
  EXPECT_FALSE(PopupManager::exists(PopupType::LOADING_BAR)) << "the bar is released";
  ASSERT_NE(popup(), nullptr) << "the popup stays, saying there is no video";
  // A failed load gives the button back, so the player can press it again, as the second half
  // does.
  EXPECT_TRUE(button->isTouchEnabled());
  EXPECT_EQ(events("debug_continue_rewarded_ad"), 1u);

  button->getOnClickListener()(button);
  playVideo(false);
  // One second is well past the 0.4 s reward delay, so an empty list means no reward, not a late
  // one.
  step(60);
  EXPECT_TRUE(rewards_.empty());
  EXPECT_EQ(events("item_use"), 0u);
}

TEST_F(GiftManagerTest, ClosingThePopupHoldsTheCheckFor2Point5SecondsAndASecondCloseRestartsIt) {
  GiftManager::showPopup(GiftType::BOOST);
  step(30);
  popup()->dismissWithAction(nullptr);
  step(30);
  EXPECT_FALSE(boost()->checkEnabled);
  // A second popup closed within the 2.5 s: the first wait is cancelled, a new one starts.
  GiftManager::showPopup(GiftType::BOOST);
  step(30);
  popup()->dismissWithAction(nullptr);
  // The first close is now 60 + 150 = 210 frames old, 3.5 s, but the second only 150 frames, 2.5
  // s.
  step(150);  // the first wait would have ended by now
  EXPECT_FALSE(boost()->checkEnabled) << "the second close started the wait again";
  step(20);
  // At 170 frames, about 2.83 s, the second wait is over. Nothing here calls enable(), so it is
  // the end of the wait that turns the check on.
  EXPECT_TRUE(boost()->checkEnabled);
}

TEST_F(GiftManagerTest, TheBalloonFliesWithinItsBandAndEndsEachSegmentAtItsHeight) {
  // The starting height varies within a band, so twenty flights are tried instead of one.
  for (int flight = 0; flight < 20; ++flight) {
    GiftBox* box = GiftBox::create(GiftType::BOOST);
    ASSERT_NE(box, nullptr);
    scene()->addChild(box);
    // Starts the flight before the height is read, so y is the level it must return to.
    box->move(0.f);
    const float y = box->getPosition().y;
    // On the 1280-point screen the band runs from about 448 to 832.
    EXPECT_GE(y, std::floor(0.35f * 1280.f));
    EXPECT_LE(y, std::floor(0.65f * 1280.f));
    float lowest = y, highest = y;
    // Follows the flight for 960 frames, 16 s, looking at the height after every fourth one.
    for (int i = 0; i < 16 * 60; i += 4) {
      step(4);
      lowest = std::min(lowest, box->getPosition().y);
      highest = std::max(highest, box->getPosition().y);
    }
    // A cubic Bézier stays within its control points' hull.
    EXPECT_GE(lowest, 0.25f * 1280.f - 0.5f);
    // The upper limit is 960 + 110 + 0.5 = 1070.5, the last half point being tolerance; the lower
    // one is 320 - 0.5 = 319.5.
    EXPECT_LE(highest, 0.75f * 1280.f + 110.f + 0.5f);
    EXPECT_NEAR(box->getPosition().y, y, 0.5f) << "the flight ends at its height";
    box->removeFromParent();
  }
}

}  // namespace
}  // namespace tessaroam::test
