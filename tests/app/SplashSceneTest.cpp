#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "app/GameConstants.h"
#include "app/LogoView.h"
#include "app/SceneManager.h"
#include "app/SplashScene.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "map/MainScene.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {
namespace {

class SplashSceneTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    makePhoneView();
    SceneManager::getInstance()->replace(SceneType::SPLASH);
    splash_ = dynamic_cast<SplashScene*>(SceneManager::getScene());
    ASSERT_NE(splash_, nullptr);
    step();  // the splash takes the screen; its time starts with the next frame
  }
  void TearDown() override {
    splash_ = nullptr;
    AppTest::TearDown();
  }
  // Held, so that the splash can still be asked after it handed over.
  engine::RefPtr<SplashScene> splash_;
};

TEST_F(SplashSceneTest, LoadsEverythingBeforeItShows) {
  EXPECT_TRUE(splash_->isLoginCompleted());
  EXPECT_FALSE(splash_->isLaunchImageFinished());
  EXPECT_FALSE(splash_->isMainSceneRequested());
  EXPECT_TRUE(splash_->isLogoMode());
}

TEST_F(SplashSceneTest, AsksForTheMainSceneAtTheFirstCheckOnceTheLogoIsDone) {
  // 3.5 s of frames at 1/60 s: the logo finishes on the 210th, which is also a check (every
  // third frame), so the main scene is asked for then and takes over in that same frame.
  step(209);
  EXPECT_FALSE(splash_->isLaunchImageFinished());
  EXPECT_EQ(SceneManager::getSceneType(), SceneType::SPLASH);
  step(1);
  EXPECT_TRUE(splash_->isLaunchImageFinished());
  EXPECT_TRUE(splash_->isMainSceneRequested());
  EXPECT_EQ(SceneManager::getSceneType(), SceneType::MAIN);
  EXPECT_NE(dynamic_cast<MainScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(SplashSceneTest, AFinishedLogoWaitsForTheNextCheck) {
  // The logo reporting between two checks: the request comes with the following check.
  step(100);
  splash_->launchImageFinished();
  step(1);  // frame 101: no check (checks fall on every third frame)
  EXPECT_FALSE(splash_->isMainSceneRequested());
  step(1);  // frame 102
  EXPECT_TRUE(splash_->isMainSceneRequested());
}

TEST_F(SplashSceneTest, AsksForTheMainSceneOnlyOnce) {
  step(30);  // past the guard of the splash's own replace
  splash_->launchImageFinished();
  step(3);
  ASSERT_TRUE(splash_->isMainSceneRequested());
  engine::Scene* main = SceneManager::getScene();
  // Past the guard of that replace too, so that a second request would be taken.
  step(7);
  splash_->replaceMainScene();
  EXPECT_EQ(SceneManager::getScene(), main);
}

TEST_F(SplashSceneTest, ReportsItsScreenOnceATenthOfASecondIn) {
  step(5);
  EXPECT_EQ(screensReported("splash"), 0u);
  step(1);
  EXPECT_EQ(screensReported("splash"), 1u);
  auto call = analytics_->getCalls("setCurrentScreen").front();
  EXPECT_EQ(std::get<std::string>(call.args[1]), "");
  step(300);
  EXPECT_EQ(screensReported("splash"), 1u);
  EXPECT_EQ(screensReported("main"), 1u);
}

TEST_F(SplashSceneTest, TappingTheSplashReachesNothingBehindTheLogo) {
  int reached = 0;
  auto* behind = engine::EventListenerTouchOneByOne::create();
  behind->onTouchBegan = [&](engine::Touch*, engine::Event*) {
    ++reached;
    return true;
  };
  // After every node of the scene: only what no node took arrives here.
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(behind,
                                                                                           1);
  for (const engine::Vec2& p :
       {engine::Vec2{360.f, 640.f}, engine::Vec2{1.f, 1.f}, engine::Vec2{719.f, 1279.f}})
    tapDesign(p);
  EXPECT_EQ(reached, 0);
}

TEST_F(SplashSceneTest, WithoutTheLogoFileTheWhiteScreenLastsJustAsLong) {
  ASSERT_NE(splash_->getLogoView(), nullptr);
  EXPECT_FALSE(splash_->getLogoView()->getAnimation()->isLoaded());
  step(210);
  EXPECT_TRUE(splash_->isMainSceneRequested());
}

class LongLogoSplashTest : public SplashSceneTest {
 protected:
  std::string resourceDir() const override {
    return std::string(TESSAROAM_TEST_FIXTURES) + "/fixtures/long_logo";
  }
};

TEST_F(LongLogoSplashTest, ALongerAnimationIsCutOff) {
  engine::RefPtr<engine::SkeletonAnimation> logo = splash_->getLogoView()->getAnimation();
  ASSERT_TRUE(logo->isLoaded());
  step(209);
  engine::TrackEntry* entry = logo->getCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->getAnimationName(), "run");
  EXPECT_EQ(entry->getCompletedCount(), 0);
  EXPECT_LT(entry->getTrackTime(), 6.f);
  step(1);
  // The splash hands over in the middle of the 6 s: the logo stops where it is.
  EXPECT_TRUE(splash_->isMainSceneRequested());
  EXPECT_FALSE(logo->isRunning());
}

// The two map pictures the main scene opens on, as real files: they decode on the texture
// loader's thread while the logo plays.
class SplashMapPicturesTest : public AppTest {
 protected:
  SplashMapPicturesTest() : resources_(TestEnvironment::makeTempDir("splash-map")) {
    const std::uint8_t pixels[8 * 8 * 4] = {200, 120, 40, 255};
    engine::Image image;
    image.initWithRawData(pixels, 8, 8, false);
    std::filesystem::create_directories(resources_ / DIR_CONTENT_WORLD_MAP);
    for (const char* name : {"main_map.png", "main_map_wave.png"})
      image.saveToFile((resources_ / (DIR_CONTENT_WORLD_MAP + name)).string());
  }
  std::string resourceDir() const override { return resources_.string() + "/"; }
  void SetUp() override {
    AppTest::SetUp();
    makePhoneView();
    SceneManager::getInstance()->replace(SceneType::SPLASH);
    splash_ = dynamic_cast<SplashScene*>(SceneManager::getScene());
    ASSERT_NE(splash_, nullptr);
  }
  void TearDown() override {
    splash_ = nullptr;
    engine::TextureCache::destroyInstance();
    AppTest::TearDown();
  }
  static bool cached(const std::string& name) {
    return engine::TextureCache::getInstance()->getTextureForKey(DIR_CONTENT_WORLD_MAP + name);
  }
  // Drops the loader's pending decodes unreported, as a device too slow to finish them would
  // look to the splash.
  static void loseTheDecodes() { engine::TextureCache::destroyInstance(); }

  std::filesystem::path resources_;
  engine::RefPtr<SplashScene> splash_;
};

TEST_F(SplashMapPicturesTest, TheMainSceneFindsTheMapPicturesDecodedWhileTheLogoPlayed) {
  // The decodes are only delivered on the main thread, so nothing is in yet.
  EXPECT_FALSE(splash_->isMapPicturesLoaded());
  EXPECT_FALSE(cached("main_map.png"));
  step();  // the splash takes the screen; its time starts with the next frame
  // Real time passes for the loader; the game's clock stands still meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!splash_->isMapPicturesLoaded() && std::chrono::steady_clock::now() < deadline) {
    engine::Director::getInstance()->getMainThreadQueue().runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(splash_->isMapPicturesLoaded());
  EXPECT_TRUE(cached("main_map.png"));
  EXPECT_TRUE(cached("main_map_wave.png"));
  step(209);
  EXPECT_FALSE(splash_->isMainSceneRequested());
  step(1);
  EXPECT_TRUE(splash_->isMainSceneRequested());
}

TEST_F(SplashMapPicturesTest, PicturesStillMissingAtTheHandOverAreDecodedByTheMapItself) {
  loseTheDecodes();
  step(1 + 209);
  EXPECT_FALSE(splash_->isMainSceneRequested());
  step(1);  // the hand-over keeps its time
  ASSERT_TRUE(splash_->isMainSceneRequested());
  EXPECT_FALSE(splash_->isMapPicturesLoaded());
  step();
  EXPECT_NE(dynamic_cast<MainScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
  // Not a blank map: the main scene decoded both pictures on its own.
  EXPECT_TRUE(cached("main_map.png"));
  EXPECT_TRUE(cached("main_map_wave.png"));
}

}  // namespace
}  // namespace tessaroam::test
