/*
 * Drives an application delegate through launch, background, foreground and end, and checks what
 * the director, the audio engine and the game's managers report afterwards. A shared fixture owns
 * the delegate, since destroying it runs the teardown under test. The usual order is to make a
 * view, launch, and then send events. Parameterized suites repeat one scenario over screen shapes
 * and over two kinds of full-screen advert, whose callbacks are fired by hand through a recording
 * host.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/NativeStart.h"
#include "app/SceneManager.h"
#include "app/SplashScene.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/GLView.h"
#include "popup/PopupManager.h"
#include "popup/ReviewHelper.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/PluginBridge.h"
#include "quillox/plugins/ads/AdsHelper.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {
namespace {

namespace cb = quillox::native_callback;

// Holds the launched delegate and the names of the events heard. Tests call launch() themselves,
// after makeView() when the frame size matters, because a launch without a view makes its own.
class AppDelegateTest : public AppTest {
 protected:
  void TearDown() override {
    // The delegate ends before the base fixture is taken down. Resetting an empty pointer does
    // nothing, so a test may end its delegate earlier.
    delegate_.reset();
    // The observer is static and can hold references to a finished test's locals, so it must be
    // emptied before another test ends a delegate.
    AppDelegate::setTeardownObserver({});
    AppTest::TearDown();
  }
  AppDelegate& launch() {
    delegate_ = std::make_unique<AppDelegate>();
    delegate_->initGLContextAttrs();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_TRUE(delegate_->applicationDidFinishLaunching());
    return *delegate_;
  }
  // Counts the application events that reach the game's listeners.
  void listen() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Names are kept in order of arrival so that tests can compare the whole sequence. The
    // listeners hold this, so they must not fire once the fixture is gone.
    for (const char* name :
         {QXDirector::EVENT_ENTER_BACKGROUND, QXDirector::EVENT_ENTER_FOREGROUND})
      dispatcher->addCustomEventListener(
          name, [this](engine::EventCustom* e) { heard_.push_back(e->getEventName()); });
  }

  std::unique_ptr<AppDelegate> delegate_;
  std::vector<std::string> heard_;
};

TEST_F(AppDelegateTest, AsksForTheDrawingSurfaceTheGameNeeds) {
  AppDelegate app;
  app.initGLContextAttrs();
  // The attributes are read back through a static call, so this test needs neither a view nor a
  // launch.
  const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
  EXPECT_EQ(attrs.redBits, 8);
  EXPECT_EQ(attrs.greenBits, 8);
  EXPECT_EQ(attrs.blueBits, 8);
  EXPECT_EQ(attrs.alphaBits, 8);
  EXPECT_EQ(attrs.depthBits, 24);
  EXPECT_EQ(attrs.stencilBits, 8);
  EXPECT_EQ(attrs.multisamplingCount, 0);
}

TEST_F(AppDelegateTest, LaunchStartsTheServicesAndTheSplash) {
  makeView();
  launch();
  auto* director = engine::Director::getInstance();
  EXPECT_FLOAT_EQ(static_cast<float>(director->getAnimationInterval()), 1.f / 60.f);
  EXPECT_FALSE(director->isDisplayStats());
  EXPECT_EQ(QXDirector::getRunCount(), 1);
  EXPECT_EQ(SceneManager::getSceneType(), SceneType::SPLASH);
  // The review invitation's waiting days, and the popups the manager makes on request.
  EXPECT_EQ(ReviewHelper::getInstance()->getFirstLockedDay(), 1);
  EXPECT_EQ(ReviewHelper::getInstance()->getLockedDay(), 1);
  EXPECT_TRUE(PopupManager::isPopupKindRegistered(PopupType::CREDIT));
  // The scene type is already set right after launch, but the director's running scene is looked
  // at only after a step.
  step();
  EXPECT_NE(dynamic_cast<SplashScene*>(director->getRunningScene()), nullptr);
}

TEST_F(AppDelegateTest, LaunchWithoutAWindowMakesAView) {
  launch();
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getViewName(), "Tessaroam");
  // The extra parentheses stop the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(view->getDesignResolutionSize(), (engine::Size{720.f, 1280.f}));
}

// One case: the frame size, then the design size and policy expected for it.
struct Screen {
  float width, height;
  engine::Size design;
  engine::ResolutionPolicy policy;
};

class AppDelegateScreenTest : public AppDelegateTest, public testing::WithParamInterface<Screen> {};

TEST_P(AppDelegateScreenTest, ChoosesTheDesignByTheScreensShape) {
  const Screen screen = GetParam();
  makeView(screen.width, screen.height);
  launch();
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  EXPECT_EQ(view->getResolutionPolicy(), screen.policy);
  // Half a unit of tolerance leaves room for rounding in a side that is scaled from the frame.
  EXPECT_NEAR(view->getDesignResolutionSize().width, screen.design.width, 0.5f);
  EXPECT_NEAR(view->getDesignResolutionSize().height, screen.design.height, 0.5f);
}

// Under FIXED_WIDTH the width stays 720 and the height follows the frame: 720 × 2340 / 1080 =
// 1560, and 720 × 1080 / 1920 = 405. The EXACT_FIT frames have a long-over-short ratio of 1.33 and
// expect 960 by 1280 whichever side is longer. 900 by 1400 gives 1.556, the middle of 1.333 and
// 1.778.
INSTANTIATE_TEST_SUITE_P(
    Screens, AppDelegateScreenTest,
    testing::Values(Screen{1080.f, 1920.f, {720.f, 1280.f}, engine::ResolutionPolicy::FIXED_WIDTH},
                    Screen{1080.f, 2340.f, {720.f, 1560.f}, engine::ResolutionPolicy::FIXED_WIDTH},
                    Screen{1536.f, 2048.f, {960.f, 1280.f}, engine::ResolutionPolicy::EXACT_FIT},
                    // Landscape frames are judged by the same long-over-short ratio.
                    Screen{2048.f, 1536.f, {960.f, 1280.f}, engine::ResolutionPolicy::EXACT_FIT},
                    Screen{1920.f, 1080.f, {720.f, 405.f}, engine::ResolutionPolicy::FIXED_WIDTH},
                    // Exactly half-way between the shapes: the phone design.
                    Screen{900.f, 1400.f, {720.f, 1120.f}, engine::ResolutionPolicy::FIXED_WIDTH}));

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndForegroundRestartsIt) {
  makeView();
  launch();
  // Listening starts after launch, so the comparison at the end covers just the two calls below
  // and also fails if either event is sent twice.
  listen();
  auto* director = engine::Director::getInstance();
  delegate_->applicationDidEnterBackground();
  EXPECT_FALSE(director->isAnimating());
  EXPECT_TRUE(QXAudioEngine::getInstance()->isPaused());
  delegate_->applicationWillEnterForeground();
  EXPECT_TRUE(director->isAnimating());
  EXPECT_FALSE(QXAudioEngine::getInstance()->isPaused());
  EXPECT_EQ(heard_, (std::vector<std::string>{QXDirector::EVENT_ENTER_BACKGROUND,
                                              QXDirector::EVENT_ENTER_FOREGROUND}));
}

// The callback names one kind of advert fires when it covers the screen and when it goes away.
struct OpenAdvert {
  const char* opened;
  const char* closed;
};

class AppDelegateAdvertTest : public AppDelegateTest,
                              public testing::WithParamInterface<OpenAdvert> {};

TEST_P(AppDelegateAdvertTest, ForegroundWaitsWhileAFullScreenAdvertIsOpen) {
  // The platform's advert side, as a recording host that fires the advert's callbacks.
  auto ads = RecordingPluginHost::install(quillox::plugin_class::ADS_MANAGER);
  // No packaged configuration here: the adverts are started as the configuration would.
  AdsHelper::getInstance()->init(AdsConfig{});
  makeView();
  launch();
  listen();
  auto* director = engine::Director::getInstance();
  delegate_->applicationDidEnterBackground();
  ASSERT_TRUE(ads->fire(GetParam().opened));
  EXPECT_TRUE(delegate_->isFullScreenAdOpen());

  // Foreground is reported while the advert is still up: the loop and the audio must stay stopped,
  // and the listeners must not hear of it.
  delegate_->applicationWillEnterForeground();
  EXPECT_FALSE(director->isAnimating());
  EXPECT_TRUE(QXAudioEngine::getInstance()->isPaused());
  EXPECT_EQ(heard_, std::vector<std::string>{QXDirector::EVENT_ENTER_BACKGROUND});

  ASSERT_TRUE(ads->fire(GetParam().closed));
  // After the advert has closed, it is this second foreground call that is expected to restart the
  // loop, resume the audio and send the event.
  delegate_->applicationWillEnterForeground();
  EXPECT_TRUE(director->isAnimating());
  EXPECT_FALSE(QXAudioEngine::getInstance()->isPaused());
  EXPECT_EQ(heard_.back(), QXDirector::EVENT_ENTER_FOREGROUND);
}

INSTANTIATE_TEST_SUITE_P(
    Adverts, AppDelegateAdvertTest,
    testing::Values(OpenAdvert{cb::INTERSTITIAL_ON_AD_OPENED, cb::INTERSTITIAL_ON_AD_CLOSED},
                    OpenAdvert{cb::REWARDED_VIDEO_ON_AD_OPENED, cb::REWARDED_VIDEO_ON_AD_CLOSED}));

TEST_F(AppDelegateTest, ABannerDoesNotHoldTheForeground) {
  auto ads = RecordingPluginHost::install(quillox::plugin_class::ADS_MANAGER);
  AdsHelper::getInstance()->init(AdsConfig{});
  makeView();
  launch();
  // An open banner never covers the game.
  EXPECT_TRUE(ads->fire(cb::BANNER_ON_AD_OPENED));
  // The helper reports an open advert for a banner too, so this flag alone cannot be what holds
  // the foreground back.
  EXPECT_TRUE(AdsHelper::getInstance()->isAdOpened());
  delegate_->applicationDidEnterBackground();
  delegate_->applicationWillEnterForeground();
  EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}

TEST_F(AppDelegateTest, TheEndTakesTheSingletonsDownInOrderAndTheServicesLast) {
  makeView();
  launch();
  step();
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  std::vector<std::string> steps;
  std::size_t listenersBeforeServices = 0;
  AppDelegate::setTeardownObserver([&](const std::string& step) {
    steps.push_back(step);
    // Sampling at this step puts the count ahead of the AdsHelper, PluginManager and QXDirector
    // entries, so the difference at the end shows how many listeners go during the closing steps.
    if (step == "ConsentManager") listenersBeforeServices = dispatcher->getListenerCount();
  });
  // The delegate is ended here and not left to TearDown, because the observer writes to locals of
  // this test.
  delegate_.reset();
  // Comparing the whole list fixes the order as well as the names, so a manager added to the
  // teardown has to be entered here at its place.
  EXPECT_EQ(steps,
            (std::vector<std::string>{
                "ContentManager", "GiftManager", "GameConfiguration", "User", "PatchManager",
                "SceneManager", "PopupManager", "ReviewHelper", "Database", "ContentResourceHelper",
                "ConsentManager", "AdsHelper", "PluginManager", "QXDirector"}));
  // Up to the last step the services still listened; then their three listeners went.
  EXPECT_EQ(dispatcher->getListenerCount(), listenersBeforeServices - 3);
}

TEST_F(AppDelegateTest, StartingTwiceLeavesOneDelegate) {
  AppDelegate* first = nativeStart();
  makeView();
  first->applicationDidFinishLaunching();
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  // The second delegate is not launched in this test, so a drop from this count comes from the
  // first one's end.
  const std::size_t withServices = dispatcher->getListenerCount();

  // This call ends the first delegate, so first must not be used from here on.
  AppDelegate* second = nativeStart();
  EXPECT_EQ(getApplicationDelegate(), second);
  EXPECT_EQ(engine::Application::getInstance(), second);
  // The first delegate's end ran: the services it started stopped listening.
  EXPECT_EQ(dispatcher->getListenerCount(), withServices - 3);
  // nativeStart hands out a plain pointer that the test does not delete; this call is what ends
  // the second delegate and clears both lookups.
  releaseApplicationDelegate();
  EXPECT_EQ(getApplicationDelegate(), nullptr);
  EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

}  // namespace
}  // namespace tessaroam::test
