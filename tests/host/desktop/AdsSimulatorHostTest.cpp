/*
 * Drives the simulated advert host through the plugin bridge, as the game would, and checks what
 * it reports and in which order. Bridge callbacks are logged in `fired_` and presenter calls in
 * `requests_`, except `resumeGame`, which goes to `fired_` so that its place among the callbacks
 * can be checked. The simulator works on its own thread, so both logs share one mutex and one
 * condition variable. A test typically starts a host with `make` or `makeWithDelay`, calls the
 * bridge, then plays the part of the screen through `onFullScreenShown`, `onVideoCompleted` and
 * `onFullScreenClosed` before reading the logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop/AdsSimulatorHost.h"

namespace host::desktop {
namespace {

using quillox::PluginBridge;
using quillox::plugin_class::ADS_MANAGER;
namespace cb = quillox::native_callback;
using Kind = AdsSimulatorHost::Kind;
using Log = std::vector<std::string>;

// Every advert callback the simulator fires, with whether it came from the test's own thread,
// and every request it makes of its presenter.
class AdsSimulatorHostTest : public testing::Test {
 protected:
  void SetUp() override {
    // The lambdas below copy the pointer and not the text, so these names must live as long as the
    // callbacks do.
    const char* plain[] = {cb::BANNER_ON_AD_LOADED,         cb::BANNER_ON_AD_OPENED,
                           cb::BANNER_ON_AD_CLOSED,         cb::INTERSTITIAL_ON_AD_LOADED,
                           cb::INTERSTITIAL_ON_AD_OPENED,   cb::INTERSTITIAL_ON_AD_CLOSED,
                           cb::REWARDED_VIDEO_ON_AD_LOADED, cb::REWARDED_VIDEO_ON_AD_OPENED,
                           cb::REWARDED_VIDEO_ON_AD_CLOSED};
    for (const char* name : plain)
      bridge.setNativeCallback(ADS_MANAGER, name, "()",
                               [this, name](const quillox::BridgeArgs&) { record(name); });
    // The error code is joined to the name: a video load that finds no advert is logged as the
    // callback's name followed by " 3".
    for (const char* name : {cb::BANNER_ON_AD_FAILED_TO_LOAD, cb::INTERSTITIAL_ON_AD_FAILED_TO_LOAD,
                             cb::REWARDED_VIDEO_ON_AD_FAILED_TO_LOAD})
      bridge.setNativeCallback(
          ADS_MANAGER, name, "(I)", [this, name](const quillox::BridgeArgs& args) {
            record(std::string(name) + " " + std::to_string(std::get<int>(args[0])));
          });
    bridge.setNativeCallback(ADS_MANAGER, cb::REWARDED_VIDEO_ON_REWARDED, "(Ljava/lang/String;I)",
                             [this](const quillox::BridgeArgs& args) {
                               record(std::string(cb::REWARDED_VIDEO_ON_REWARDED) + " " +
                                      std::get<std::string>(args[0]) + " " +
                                      std::to_string(std::get<int>(args[1])));
                             });
  }
  // The bridge is a singleton and its callbacks hold `this`, so it has to be reset before the
  // fixture goes away.
  void TearDown() override {
    host_.reset();
    bridge.reset();
  }

  // A started simulator without load delays whose first interstitial and video loads (made
  // at start) have ended; the log starts empty.
  AdsSimulatorHost& make(AdsSimulatorSettings settings) {
    // The settings come in by value, so clearing the delays leaves the caller's copy as it was.
    settings.loadDelayMin = settings.loadDelayMax = 0.0;
    AdsSimulatorHost& host = makeWithDelay(settings);
    // Each of the two first loads ends in one callback, loaded or failed, so waiting for two also
    // works with a fill rate of 0.
    waitFired(2);
    settle();
    std::lock_guard<std::mutex> lock(mutex_);
    fired_.clear();
    onCaller_ = 0;
    return host;
  }
  AdsSimulatorHost& makeWithDelay(const AdsSimulatorSettings& settings) {
    host_ = std::make_shared<AdsSimulatorHost>(settings);
    // The presenter is set before `initAd` starts the loads, so it is in place by the time an
    // advert can be shown.
    bridge.registerHost(ADS_MANAGER, host_);
    AdsSimulatorHost::Presenter presenter;
    presenter.showBanner = [this](int creative) {
      request("showBanner " + std::to_string(creative));
    };
    presenter.hideBanner = [this] { request("hideBanner"); };
    presenter.openFullScreen = [this](const AdsSimulatorHost::FullScreen& ad) {
      request(std::string("open ") +
              (ad.kind == Kind::REWARDED_VIDEO ? "video " : "interstitial ") +
              std::to_string(static_cast<int>(ad.seconds)));
    };
    presenter.resumeGame = [this] { record("resumeGame"); };
    host_->setPresenter(presenter);
    bridge.callStaticVoidMethod(ADS_MANAGER, "initAd", std::string("app"), std::string("b"),
                                std::string("i"), std::string("r"));
    return *host_;
  }
  void call(const char* method) { bridge.callStaticVoidMethod(ADS_MANAGER, method); }

  void record(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    fired_.push_back(what);
    // Counts the callbacks that ran on the thread that built the fixture, which is also the one
    // that runs the test body.
    if (onTestThread()) ++onCaller_;
    changed_.notify_all();
  }
  void request(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(what);
    changed_.notify_all();
  }
  bool onTestThread() const { return std::this_thread::get_id() == testThread_; }
  // Waits (at most 5 s) until `count` callbacks have fired; returns them.
  Log waitFired(std::size_t count) {
    // Running out of time is not a failure here: the log is returned as it stands, and the
    // caller's comparison then shows what is absent. More than `count` entries may come back.
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return fired_.size() >= count; });
    return fired_;
  }
  // Works like `waitFired`. A count of 0 is met at once, so `waitRequests(0)` merely reads the log
  // without giving a late request time to arrive.
  Log waitRequests(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return requests_.size() >= count; });
    return requests_;
  }
  Log requestsNow() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // Lets the simulator's thread run whatever is due now, then reads what fired.
  Log settle() {
    // A callback that must not come cannot be waited for, so it gets 50 ms to turn up before the
    // log is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
  }

  PluginBridge& bridge = PluginBridge::getInstance();
  // Shared with the bridge, so the host is destroyed only when both have let go of it.
  std::shared_ptr<AdsSimulatorHost> host_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Log fired_;
  Log requests_;
  int onCaller_ = 0;
  std::thread::id testThread_ = std::this_thread::get_id();
};

// Loads with these settings succeed regardless of chance. The two default lengths differ, so "open
// video 2" and "open interstitial 5" show which one was used. The load delays keep their defaults
// until the caller or `make` changes them.
AdsSimulatorSettings filled(double video = 2, double countdown = 5) {
  AdsSimulatorSettings s;
  s.fillRate = 1;
  s.failureRate = 0;
  s.videoLength = video;
  s.interstitialLength = countdown;
  s.bannerRefresh = 0;
  return s;
}

TEST_F(AdsSimulatorHostTest, StartingFetchesTheFullScreenAdvertsFromItsOwnThread) {
  AdsSimulatorSettings s = filled();
  s.loadDelayMin = s.loadDelayMax = 0;
  AdsSimulatorHost& host = makeWithDelay(s);
  Log fired = waitFired(2);
  // Either load may end first, so the log is sorted; the expected names are written in sorted
  // order.
  std::sort(fired.begin(), fired.end());
  EXPECT_EQ(fired, (Log{cb::INTERSTITIAL_ON_AD_LOADED, cb::REWARDED_VIDEO_ON_AD_LOADED}));
  EXPECT_EQ(onCaller_, 0) << "no callback runs on the caller's thread";
  EXPECT_TRUE(host.isLoaded(Kind::REWARDED_VIDEO));
  EXPECT_TRUE(bridge.callStaticBooleanMethod(ADS_MANAGER, "isRewardedVideoLoaded"));
  // Starting fetches no banner; `showBanner` brings one in later.
  EXPECT_FALSE(bridge.callStaticBooleanMethod(ADS_MANAGER, "isBannerLoaded"));
  call("loadRewardedVideo");  // loaded already: no second load
  // A second `initAd` must not start the loads again, so the log still holds two entries after
  // both calls.
  bridge.callStaticVoidMethod(ADS_MANAGER, "initAd", std::string("app"), std::string("b"),
                              std::string("i"), std::string("r"));
  EXPECT_EQ(settle().size(), 2u);
}

// One way for an interstitial load to fail, with the code it must report. `name` becomes part of
// the test's name, so it may hold only letters, digits and underscores. With `init` false the host
// never gets `initAd`.
struct FailureCase {
  const char* name;
  double fill, failure;
  bool init;
  int errorCode;
};

class AdsSimulatorFailureTest : public AdsSimulatorHostTest,
                                public testing::WithParamInterface<FailureCase> {};

TEST_P(AdsSimulatorFailureTest, FailedLoadsReportTheirErrorAndLoadNothing) {
  const FailureCase c = GetParam();
  AdsSimulatorSettings s = filled();
  s.fillRate = c.fill;
  s.failureRate = c.failure;
  if (c.init) {
    make(s);
  } else {
    // Built by hand because `makeWithDelay` would call `initAd`, and this case needs a host that
    // was never started.
    host_ = std::make_shared<AdsSimulatorHost>(s);
    bridge.registerHost(ADS_MANAGER, host_);
  }
  // For started hosts `make` has already cleared the failures of the first loads, so the single
  // entry expected here belongs to this call.
  call("loadInterstitial");
  EXPECT_EQ(waitFired(1), (Log{std::string(cb::INTERSTITIAL_ON_AD_FAILED_TO_LOAD) + " " +
                               std::to_string(c.errorCode)}));
  EXPECT_FALSE(host_->isLoaded(Kind::INTERSTITIAL));
  EXPECT_FALSE(host_->isLoading(Kind::INTERSTITIAL));
  call("showInterstitial");
  EXPECT_TRUE(waitRequests(0).empty()) << "nothing loaded, nothing shown";
}

INSTANTIATE_TEST_SUITE_P(
    Loads, AdsSimulatorFailureTest,
    testing::Values(FailureCase{"NoFill", 0, 0, true, AdsSimulatorSettings::ERROR_NO_FILL},
                    FailureCase{"NetworkError", 1, 1, true, AdsSimulatorSettings::ERROR_NETWORK},
                    FailureCase{"BeforeInit", 1, 0, false,
                                AdsSimulatorHost::ERROR_NOT_INITIALIZED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsSimulatorHostTest, AVideoWatchedToTheEndRewardsOnceBeforeItsClose) {
  // The length of 7 differs from the default of `filled`, so the request proves that the
  // configured value reaches the presenter.
  AdsSimulatorHost& host = make(filled(7));
  call("showRewardedVideo");
  EXPECT_EQ(waitRequests(1), (Log{"open video 7"}));
  EXPECT_FALSE(host.isLoaded(Kind::REWARDED_VIDEO)) << "a shown advert is used up";
  call("showRewardedVideo");
  call("showInterstitial");
  host.onVideoCompleted();  // not on screen yet: nothing
  host.onFullScreenShown();
  host.onVideoCompleted();
  // The repeated completion and the repeated close must add nothing: the log stays at opened,
  // rewarded, closed, `resumeGame` and the next load, five entries in all.
  host.onVideoCompleted();
  host.onFullScreenClosed();
  host.onFullScreenClosed();
  // The next video is fetched as soon as this one has closed.
  EXPECT_EQ(waitFired(5),
            (Log{cb::REWARDED_VIDEO_ON_AD_OPENED,
                 std::string(cb::REWARDED_VIDEO_ON_REWARDED) + " reward 1",
                 cb::REWARDED_VIDEO_ON_AD_CLOSED, "resumeGame", cb::REWARDED_VIDEO_ON_AD_LOADED}));
  EXPECT_EQ(settle().size(), 5u);
  EXPECT_EQ(waitRequests(1).size(), 1u) << "no second advert opened over the first";
  EXPECT_FALSE(host.getOpenAdvert());
}

TEST_F(AdsSimulatorHostTest, AVideoClosedEarlyGivesNothing) {
  AdsSimulatorHost& host = make(filled());
  call("showRewardedVideo");
  // Keeps the order of a real screen: the request to open comes first, then the report that the
  // advert is up.
  waitRequests(1);
  host.onFullScreenShown();
  host.onFullScreenClosed();
  host.onVideoCompleted();  // too late: it is closed
  EXPECT_EQ(waitFired(4), (Log{cb::REWARDED_VIDEO_ON_AD_OPENED, cb::REWARDED_VIDEO_ON_AD_CLOSED,
                               "resumeGame", cb::REWARDED_VIDEO_ON_AD_LOADED}));
  // One entry fewer than for a video watched to its end, since the reward is absent.
  EXPECT_EQ(settle().size(), 4u);
}

TEST_F(AdsSimulatorHostTest, AVideoAskedForBeforeItLoadedShowsWhenTheLoadEnds) {
  AdsSimulatorSettings s = filled();
  s.loadDelayMin = s.loadDelayMax = 0.2;
  AdsSimulatorHost& host = makeWithDelay(s);  // the first video is still on its way
  call("showRewardedVideo");
  EXPECT_EQ(waitRequests(1), (Log{"open video 2"}));
  EXPECT_TRUE(host.getOpenAdvert());
  // These two are the callbacks of the first loads. The test never reports the video as shown, so
  // nothing else joins them.
  EXPECT_EQ(waitFired(2).size(), 2u);
}

TEST_F(AdsSimulatorHostTest, AVideoAskedForWhoseLoadFailsReportsTheFailureAndShowsNothing) {
  AdsSimulatorSettings s = filled();
  s.fillRate = 0;
  AdsSimulatorHost& host = make(s);
  // The failed first load was cleared from the log by `make`, so the failure seen next comes from
  // a load that this call started itself.
  call("showRewardedVideo");
  EXPECT_EQ(waitFired(1), (Log{std::string(cb::REWARDED_VIDEO_ON_AD_FAILED_TO_LOAD) + " 3"}));
  EXPECT_TRUE(waitRequests(0).empty());
  EXPECT_FALSE(host.getOpenAdvert());
}

TEST_F(AdsSimulatorHostTest, InterstitialsShowWithTheirCountdownOnlyWhenLoaded) {
  // The video length is 2 and the countdown 4, so "open interstitial 4" can only come from the
  // countdown.
  AdsSimulatorHost& host = make(filled(2, 4));
  call("showInterstitial");
  EXPECT_EQ(waitRequests(1), (Log{"open interstitial 4"}));
  host.onFullScreenShown();
  host.onVideoCompleted();  // an interstitial never rewards
  host.onFullScreenClosed();
  EXPECT_EQ(waitFired(4), (Log{cb::INTERSTITIAL_ON_AD_OPENED, cb::INTERSTITIAL_ON_AD_CLOSED,
                               "resumeGame", cb::INTERSTITIAL_ON_AD_LOADED}));
}

TEST_F(AdsSimulatorHostTest, AShownAdvertComesUpAfterTheOpenDelayAndNeverOnceClosed) {
  AdsSimulatorSettings s = filled();
  s.openDelay = 0.5;
  AdsSimulatorHost& host = make(s);
  call("showInterstitial");
  EXPECT_TRUE(host.getOpenAdvert()) << "open at once: a second show is ignored";
  EXPECT_TRUE(requestsNow().empty()) << "but not on screen before its delay";
  // Ignored because the interstitial counts as open already; its video stays loaded for the second
  // half of the test.
  call("showRewardedVideo");
  EXPECT_EQ(waitRequests(1), (Log{"open interstitial 5"}));
  host.onFullScreenShown();
  host.onFullScreenClosed();
  waitFired(3);
  // Closed while still coming up (the program ending, the game sent away): it never appears.
  call("showRewardedVideo");
  // Closed without a report that it was shown, while the 0.5 s delay is still running.
  host.onFullScreenClosed();
  // Longer than the 500 ms delay, so an opening that was not called off would be in the log by
  // now. The one request found is the interstitial's.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(requestsNow().size(), 1u);
  EXPECT_FALSE(host.getOpenAdvert());
}

TEST_F(AdsSimulatorHostTest, AnInterstitialShownUnloadedDoesNothing) {
  AdsSimulatorSettings s = filled();
  s.fillRate = 0;
  make(s);
  // Unlike a video, an interstitial is not fetched on demand. With a fill rate of 0 any load would
  // end in a failure callback, so an empty log proves that none ran.
  call("showInterstitial");
  EXPECT_TRUE(settle().empty()) << "no load is started for it";
  EXPECT_TRUE(waitRequests(0).empty());
}

TEST_F(AdsSimulatorHostTest, ABannerShownBeforeItsLoadAppearsWhenLoaded) {
  AdsSimulatorHost& host = make(filled());
  // The height given here is what `getBannerHeight` must hand back once the banner is up.
  host.setBannerSize(1080.f, 150.f);
  call("showBanner");
  // Checked without waiting for the load: the banner counts as visible from the moment it is asked
  // for.
  EXPECT_TRUE(bridge.callStaticBooleanMethod(ADS_MANAGER, "isBannerVisible"));
  EXPECT_EQ(waitFired(1), (Log{cb::BANNER_ON_AD_LOADED}));
  EXPECT_EQ(waitRequests(1), (Log{"showBanner 0"}));
  EXPECT_FLOAT_EQ(bridge.callStaticFloatMethod(ADS_MANAGER, "getBannerHeight"), 150.f);
  call("hideBanner");
  EXPECT_FALSE(bridge.callStaticBooleanMethod(ADS_MANAGER, "isBannerVisible"));
  EXPECT_EQ(waitRequests(2), (Log{"showBanner 0", "hideBanner"}));
}

TEST_F(AdsSimulatorHostTest, EndingWithALoadInFlightReturnsAtOnceAndReportsNothing) {
  AdsSimulatorSettings s = filled();
  s.loadDelayMin = s.loadDelayMax = 30;
  makeWithDelay(s);
  call("loadRewardedVideo");
  EXPECT_TRUE(host_->isLoading(Kind::REWARDED_VIDEO));
  const auto start = std::chrono::steady_clock::now();
  // Both references are dropped inside the timed span, so the host's destructor is measured too.
  // One that slept out the 30 s load delay would miss the 2 s limit.
  bridge.unregisterHost(ADS_MANAGER);
  host_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(settle().empty());
}

}  // namespace
}  // namespace host::desktop
