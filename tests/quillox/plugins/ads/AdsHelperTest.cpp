/*
 * Follows advert calls in both directions between the AdsHelper singleton and a recording platform
 * host. Outgoing requests are checked by counting the recorded calls, and incoming callbacks are
 * simulated with fire, at times from a second thread. A callback updates the helper's own opened
 * state at once, while the game's listener hears of it when the main-thread queue runs. Most cases
 * need initHelper first, because without it there is no dispatcher and callbacks are refused.
 */
#include <gtest/gtest.h>

#include <thread>

#include "quillox/plugins/ads/AdsHelper.h"
#include "tests/quillox/plugins/ads/AdsTestFixture.h"

namespace quillox::test {
namespace {

using Log = std::vector<std::string>;

class AdsHelperTest : public AdsTest {
 protected:
  Log log_;
};

TEST_F(AdsHelperTest, InitStartsThePlatformOnceWithTheConfiguredUnits) {
  AdsConfig config;
  config.appId = "app";
  config.bannerUnitId = "b";
  config.interstitialUnitId = "i";
  config.rewardedVideoUnitId = "r";
  AdsHelper* ads = AdsHelper::getInstance();
  ads->init(config);
  config.appId = "second";
  // A second init is ignored as a whole: there is no further platform call, and the first
  // configuration is kept.
  ads->init(config);
  auto calls = host_->getCalls("initAd");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].signature,
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  EXPECT_EQ(calls[0].args,
            (BridgeArgs{std::string("app"), std::string("b"), std::string("i"), std::string("r")}));
  EXPECT_EQ(ads->getConfig().appId, "app");
  ASSERT_NE(ads->getEventDispatcher(), nullptr);
  EXPECT_EQ(ads->getInterstitial().type, AdType::INTERSTITIAL);
  // The helper keeps a listener of its own for each advert, separate from the one a game passes to
  // a show call.
  EXPECT_NE(dynamic_cast<RewardedVideoAdListener*>(ads->getRewardedVideo().listener.get()),
            nullptr);
}

TEST_F(AdsHelperTest, UninitializedHelperRegistersNothingButStillAsksToShow) {
  auto* listener = recordingListener(AdListener::create(AdType::BANNER), &log_, "l");
  // Without a dispatcher the listener is not registered anywhere, yet the request still goes out
  // to the platform.
  AdsHelper::showInterstitial(listener);
  EXPECT_EQ(host_->countCalls("showInterstitial"), 1u);
  EXPECT_EQ(AdsHelper::getInstance()->getEventDispatcher(), nullptr);
  EXPECT_FALSE(host_->fire(cb::INTERSTITIAL_ON_AD_OPENED)) << "nobody takes the callbacks";
  EXPECT_EQ(runMainThread(), 0u);
  EXPECT_TRUE(log_.empty());
}

TEST_F(AdsHelperTest, ShowRegistersUnderTheAdvertsTypeAndInactiveAdvertsDoNothing) {
  AdsHelper* ads = initHelper();
  auto* listener = AdListener::create(AdType::BANNER);
  AdsHelper::showInterstitial(listener);
  // The listener was created as a banner listener; showing it retypes it, as otherwise
  // interstitial events would not match it.
  EXPECT_EQ(listener->getType(), AdType::INTERSTITIAL);
  EXPECT_TRUE(ads->getEventDispatcher()->hasListener(listener));
  EXPECT_EQ(host_->countCalls("showInterstitial"), 1u);

  // An inactive advert blocks the show, the load and the registration of the listener alike.
  ads->setActiveRewardedVideo(false);
  auto* video = RewardedVideoAdListener::create();
  AdsHelper::showRewardedVideo(video);
  ads->loadRewardedVideo();
  EXPECT_FALSE(ads->getEventDispatcher()->hasListener(video));
  EXPECT_EQ(host_->countCalls("showRewardedVideo"), 0u);
  EXPECT_EQ(host_->countCalls("loadRewardedVideo"), 0u);
  AdsHelper::hideBanner();
  EXPECT_EQ(host_->countCalls("hideBanner"), 1u);
}

TEST_F(AdsHelperTest, AnswersArePassedOnAndAWrongTypeReadsAsEmpty) {
  host_->setAnswer("isRewardedVideoLoaded", true);
  host_->setAnswer("getBannerHeight", 100.f);
  // The value is not converted: although 1 would be true in C++, the mismatched type makes the
  // answer read as false.
  host_->setAnswer("isBannerLoaded", 1);  // an int where a bool is due
  EXPECT_TRUE(AdsHelper::isRewardedVideoLoaded());
  EXPECT_FLOAT_EQ(AdsHelper::getBannerHeight(), 100.f);
  EXPECT_FALSE(AdsHelper::isBannerLoaded());
  EXPECT_EQ(host_->getCalls("getBannerHeight")[0].signature, "()F");
}

// The whole path of a rewarded video: callbacks fired from the platform's own thread, the
// opened flags set there, the game's listener called on the main thread in order.
TEST_F(AdsHelperTest, PlatformThreadCallbacksReachGameListenersOnTheMainThread) {
  AdsHelper* ads = initHelper();
  auto* video = RewardedVideoAdListener::create();
  recordingListener(video, &log_, "v");
  AdsHelper::showRewardedVideo(video);

  std::thread platform([this] { host_->fire(cb::REWARDED_VIDEO_ON_AD_OPENED); });
  platform.join();
  // The opened flags change on the platform's thread, inside the callback, so they are already
  // true here while the log is still empty.
  EXPECT_TRUE(ads->isAdOpened());
  EXPECT_TRUE(ads->getRewardedVideo().listener->isOpened());
  EXPECT_TRUE(ads->isFullScreenAdOpened());
  EXPECT_TRUE(log_.empty());
  runMainThread();
  EXPECT_EQ(log_, (Log{"v:opened"}));

  platform = std::thread([this] {
    host_->fire(cb::REWARDED_VIDEO_ON_REWARDED, {std::string("boost"), 200});
    host_->fire(cb::REWARDED_VIDEO_ON_AD_CLOSED);
  });
  platform.join();
  // The flags are cleared before the listener hears of the close, so game code asking now gets the
  // new state.
  EXPECT_FALSE(ads->isAdOpened());
  EXPECT_FALSE(ads->isFullScreenAdOpened());
  runMainThread();
  EXPECT_EQ(log_, (Log{"v:opened", "v:rewarded boost 200", "v:closed rewarded"}));
  // The listener was not marked forever, so the close ended its registration.
  EXPECT_FALSE(ads->getEventDispatcher()->hasListener(video));
}

TEST_F(AdsHelperTest, AVideoClosedEarlyLeavesTheListenerUnrewarded) {
  initHelper();
  auto* video = RewardedVideoAdListener::create();
  recordingListener(video, &log_, "v");
  AdsHelper::showRewardedVideo(video);
  host_->fire(cb::REWARDED_VIDEO_ON_AD_OPENED);
  // No reward callback came before this close, so isRewarded is still false when the close handler
  // runs.
  host_->fire(cb::REWARDED_VIDEO_ON_AD_CLOSED);
  runMainThread();
  EXPECT_EQ(log_, (Log{"v:opened", "v:closed unrewarded"}));
}

TEST_F(AdsHelperTest, FailedLoadReachesTheListenerWithTheErrorCodeAndEndsIt) {
  AdsHelper* ads = initHelper();
  auto* video = RewardedVideoAdListener::create();
  recordingListener(video, &log_, "v");
  AdsHelper::showRewardedVideo(video);
  // A callback lacking its int argument is refused and queues nothing, which is why the log below
  // holds a single failure.
  EXPECT_FALSE(host_->fire(cb::REWARDED_VIDEO_ON_AD_FAILED_TO_LOAD)) << "the code is required";
  EXPECT_TRUE(host_->fire(cb::REWARDED_VIDEO_ON_AD_FAILED_TO_LOAD, {3}));
  runMainThread();
  EXPECT_EQ(log_, (Log{"v:failed 3"}));
  EXPECT_FALSE(ads->getEventDispatcher()->hasListener(video));
}

TEST_F(AdsHelperTest, AutoLoadChecksEveryIntervalForWhatIsMissing) {
  host_->setAnswer("isBannerLoaded", true);
  AdsHelper* ads = initHelper(2.f);
  EXPECT_FLOAT_EQ(ads->getAutoLoadInterval(), 2.f);
  frames(119);  // 1.98 s
  EXPECT_EQ(host_->countCalls("loadInterstitial"), 0u);
  // This is the 120th frame: 120 / 60 = 2 s, so the first check falls due.
  frames(1);
  EXPECT_EQ(host_->countCalls("loadBanner"), 0u) << "a loaded banner is not loaded again";
  EXPECT_EQ(host_->countCalls("loadInterstitial"), 1u);
  // No answer was set for isRewardedVideoLoaded, so it reads as false and the video counts as
  // missing.
  EXPECT_EQ(host_->countCalls("loadRewardedVideo"), 1u);

  // An open interstitial is not reloaded under the player.
  host_->fire(cb::INTERSTITIAL_ON_AD_OPENED);
  frames(120);
  EXPECT_EQ(host_->countCalls("loadInterstitial"), 1u);
  // The video still reads as not loaded, so the second check, at 4 s, asks for it again.
  EXPECT_EQ(host_->countCalls("loadRewardedVideo"), 2u);

  // Setting the same interval again does not restart or double the schedule; 0 stops it.
  ads->setAutoLoad(2.f);
  // If a second schedule ran beside the first, this interval would bring the count to 4 instead of
  // 3.
  frames(120);
  EXPECT_EQ(host_->countCalls("loadRewardedVideo"), 3u);
  ads->setAutoLoad(0.f);
  // These 4 s span two former intervals, so a schedule still running would show up in the count.
  frames(240);
  EXPECT_EQ(host_->countCalls("loadRewardedVideo"), 3u);
}

TEST_F(AdsHelperTest, DestroyWaitsForACallbackInFlightAndTheRestFindNobody) {
  initHelper();
  // Both are atomic because the platform thread and the test thread use them at the same time.
  std::atomic<bool> stop{false};
  std::atomic<int> handled{0};
  std::thread platform([&] {
    while (!stop)
      if (host_->fire(cb::BANNER_ON_AD_LOADED)) ++handled;
  });
  while (handled < 10) std::this_thread::yield();
  // The wait above made sure that callbacks were being handled, so the teardown competes with a
  // thread that keeps firing.
  AdsHelper::destroyInstance();
  // A call may have been handled before the teardown finished and yet be added to the counter
  // after this read, hence the allowance of one below.
  const int afterDestroy = handled;
  // Gives the other thread time to fire into the bridge after the teardown, so that wrongly
  // accepted calls would be counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  stop = true;
  platform.join();
  EXPECT_LE(handled - afterDestroy, 1) << "at most the call already past the bridge";
  runMainThread();  // the queued events find no dispatcher
}

}  // namespace
}  // namespace quillox::test
