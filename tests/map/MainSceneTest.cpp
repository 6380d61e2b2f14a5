#include <gtest/gtest.h>

#include "app/SceneManager.h"
#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/core/Director.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Widget.h"
#include "map/MainScene.h"
#include "map/UpdateComingSoonPopup.h"
#include "map/WorldMap.h"
#include "popup/BasePopup.h"
#include "popup/PopupManager.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/ConsentManager.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {
namespace {

using engine::Vec2;

class MainSceneTest : public AppTest {
 protected:
  std::string resourceDir() const override { return TESSAROAM_RESOURCE_DIR; }

  // Configuration and database are filled before any scene exists, because the map is built from
  // them. The consent host is replaced by a recorder, so "show" calls can be counted and their
  // arguments read.
  void SetUp() override {
    AppTest::SetUp();
    makePhoneView();
    QXDirector::init();
    GameConfiguration::getInstance()->parse(R"({"world_map_width":2048,"world_map_height":2048})");
    Database::getInstance()->init();
    consent_ = RecordingPluginHost::install(quillox::plugin_class::CONSENT_FORM);
  }

  // Through the scene manager, as the game does: the scene fades in from black. Without
  // `finish` the test sees it entered but still fading.
  void start(bool finish = true) {
    // The factory stores the new scene in scene_ before handing it over, which is how the tests
    // get at it. The check below relies on replace() having called the factory by the time it
    // returns.
    SceneManager::getInstance()->replace(SceneType::MAIN, [this] {
      scene_ = MainScene::create();
      return scene_;
    });
    ASSERT_NE(scene_, nullptr);
    step(2);
    // Turns the fade time into whole frames and adds 2, so that rounding cannot leave the
    // transition unfinished.
    if (finish) step(static_cast<int>(SceneManager::FADE_SECONDS * 60.f) + 2);
  }

  engine::Node* child(int tag) const { return scene_->getChildByTag(tag); }
  // Counts logged events whose first argument is the name "credit". std::get throws if that
  // argument is not a string.
  std::size_t creditsLogged() const {
    std::size_t n = 0;
    for (const auto& call : analytics_->getCalls("logEvent"))
      if (!call.args.empty() && std::get<std::string>(call.args[0]) == "credit") ++n;
    return n;
  }

  // Compares only the end of the path, so the folder in front of "sounds/" does not matter. It
  // searches the whole recorded history: true means the sound was started at some point, not that
  // it is still playing. A NullAudioPlayer must be the installed player.
  bool played(const std::string& operation, const std::string& path) const {
    auto* audio = dynamic_cast<engine::NullAudioPlayer*>(engine::AudioPlayer::getInstance());
    for (const auto& call : audio->getCalls())
      if (call.operation == operation && call.path.ends_with(path)) return true;
    return false;
  }

  // A plain pointer that start() sets; it is null until then.
  MainScene* scene_ = nullptr;
  std::shared_ptr<RecordingPluginHost> consent_;
};

// Notes the URLs it is asked to open and reports success, so no browser starts. The language is
// fixed to "en", which keeps texts independent of the machine.
class RecordingPlatform : public engine::PlatformServices {
 public:
  bool openURL(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  void showMessageBox(const std::string&, const std::string&) override {}
  std::string getCurrentLanguageCode() const override { return "en"; }
  std::string getPlatformName() const override { return "test"; }
  std::vector<std::string> urls;
};

TEST_F(MainSceneTest, TheIntroLastsUntilTheFirstTouchOfTheMap) {
  ConsentManager::setPrivacyPolicyChecked(true);
  start();
  ASSERT_NE(scene_->getWorldMap(), nullptr);
  EXPECT_EQ(scene_->getWorldMap()->getParent(), scene_);
  ASSERT_NE(child(MainScene::TAG_TITLE), nullptr);
  ASSERT_NE(child(MainScene::TAG_PROMPT), nullptr);
  engine::Node* setting = child(MainScene::TAG_SETTING);
  ASSERT_NE(setting, nullptr);
  EXPECT_FALSE(setting->isVisible());
  const Vec2 home = setting->getPosition();
  // The button's resting place is (666, 1226), 54 units in from the top right corner. It is noted
  // while the button is still hidden and compared again after the drop.
  EXPECT_EQ(home, (Vec2{720.f - 54.f, 1280.f - 54.f}));

  // The prompt blinks once a second after half a second.
  step(30);
  // Counts the visible frames within one second. An even blink gives about 30 of 60; the wide
  // limits only rule out a prompt that stays on or stays off.
  int shown = 0;
  for (int i = 0; i < 60; ++i) {
    step();
    shown += child(MainScene::TAG_PROMPT)->isVisible() ? 1 : 0;
  }
  EXPECT_GT(shown, 10);
  EXPECT_LT(shown, 50);

  // A drag on the sea, away from the title.
  tapDesign({360.f, 200.f});
  EXPECT_FALSE(scene_->isFirstMapScroll());
  EXPECT_EQ(child(MainScene::TAG_PROMPT), nullptr);
  EXPECT_TRUE(setting->isVisible());
  // The button is visible at once but starts above the top edge at 1280, from where it drops in.
  EXPECT_GT(setting->getPosition().y, 1280.f);
  // Together that is 0.3 s, or 18 frames, so 20 frames cover it.
  step(20);  // the title leaves in 0.2 s, the button drops in 0.1 s after 0.2 s
  EXPECT_EQ(child(MainScene::TAG_TITLE), nullptr);
  EXPECT_EQ(setting->getPosition(), home);

  // Later touches change nothing here.
  tapDesign({360.f, 200.f});
  step(20);
  EXPECT_EQ(setting->getPosition(), home);
  EXPECT_TRUE(setting->isVisible());
}

TEST_F(MainSceneTest, TheTitlesMarkerOpensTheCreditsOnlyWhileTheTitleIsShown) {
  ConsentManager::setPrivacyPolicyChecked(true);
  start();
  auto* area = dynamic_cast<engine::ui::Widget*>(
      child(MainScene::TAG_TITLE)->getChildByTag(MainScene::TAG_CREDIT_AREA));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->getContentSize(), (engine::Size{100.f, 150.f}));
  // (50, 75) is the middle of the 100 × 150 area, expected at (286, 1040) in the window. The point
  // is kept because the area goes away with the title, and the last tap needs the same spot.
  const Vec2 centre = area->convertToWorldSpace({50.f, 75.f});
  EXPECT_NEAR(centre.x, 360.f - 74.f, 0.01f);
  EXPECT_NEAR(centre.y, 1280.f - 240.f, 0.01f);
  tapDesign(centre);
  EXPECT_EQ(creditsLogged(), 1u);
  // The area took the tap: the map did not hear it, so the intro goes on.
  EXPECT_TRUE(scene_->isFirstMapScroll());

  tapDesign({360.f, 200.f});
  step(20);
  tapDesign(centre);
  // The same spot now belongs to the map, so the count stays at 1.
  EXPECT_EQ(creditsLogged(), 1u);
}

TEST_F(MainSceneTest, TheFirstStartShowsTheNoticeAndLocksTouchesUntilThen) {
  // The notice has not been marked as confirmed here, unlike in the other tests. Stopping before
  // the fade ends makes the touch lock visible.
  start(false);
  // Entered, but its transition has not finished: nothing can be touched.
  EXPECT_TRUE(QXDirector::getInstance()->isScreenTouchLocked());
  EXPECT_TRUE(consent_->getCalls("show").empty());
  step(40);
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
  const auto shows = consent_->getCalls("show");
  // Exactly one call is required before its arguments are indexed: title, message and policy
  // address, in that order.
  ASSERT_EQ(shows.size(), 1u);
  ASSERT_EQ(shows[0].args.size(), 3u);
  EXPECT_EQ(std::get<std::string>(shows[0].args[0]), "Important");
  EXPECT_EQ(std::get<std::string>(shows[0].args[1]), MainScene::CONSENT_MESSAGE);
  EXPECT_EQ(std::get<std::string>(shows[0].args[2]), MainScene::PRIVACY_POLICY_URL);
}

TEST_F(MainSceneTest, AConfirmedNoticeIsNotShownAgain) {
  ConsentManager::setPrivacyPolicyChecked(true);
  start(false);
  // Even in the middle of the fade there is no lock once the notice has been confirmed.
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
  step(40);
  EXPECT_TRUE(consent_->getCalls("show").empty());
}

TEST_F(MainSceneTest, TheSettingsButtonHidesWhileAPuzzleIsOpen) {
  ConsentManager::setPrivacyPolicyChecked(true);
  start();
  // Ends the intro first, because the settings button is hidden until then and the checks below
  // would prove nothing.
  tapDesign({360.f, 200.f});
  step(20);
  engine::Node* setting = child(MainScene::TAG_SETTING);
  // The first pair of parentheses fetches the listener and the second calls it, so no puzzle has
  // to be opened.
  scene_->getWorldMap()->getOnPuzzleOpenedListener()();
  EXPECT_FALSE(setting->isVisible());
  scene_->getWorldMap()->getOnPuzzleClosedListener()();
  EXPECT_TRUE(setting->isVisible());
}

TEST_F(MainSceneTest, TheMainMusicPlaysOnceTheSceneIsShown) {
  ConsentManager::setPrivacyPolicyChecked(true);
  start(false);
  // Two frames into the fade the music must still be silent; 40 frames later the transition is
  // over and it has begun.
  EXPECT_FALSE(played("play loop", "sounds/bgm_01.mp3"));
  step(40);
  EXPECT_TRUE(played("play loop", "sounds/bgm_01.mp3"));
}

TEST_F(MainSceneTest, TheBackKeyAsksWhetherToLeaveOnlyWithNoPopupOpen) {
  ConsentManager::setPrivacyPolicyChecked(true);
  // A stand-in for the exit question, whatever the popups' own table holds.
  PopupManager::registerPopupKind(PopupType::EXIT_APP, [] { return BasePopup::create(); });
  start();
  // True means the scene handled the key, here by opening the exit question. The second press
  // returns false and leaves the popup count at 1.
  EXPECT_TRUE(scene_->onBackKeyReleased());
  EXPECT_EQ(PopupManager::getPopupCount(), 1);
  EXPECT_TRUE(played("play", "sounds/effect_01.mp3"));
  // With a popup open the key is the popup's.
  EXPECT_FALSE(scene_->onBackKeyReleased());
  EXPECT_EQ(PopupManager::getPopupCount(), 1);
  // The table of popup kinds is shared, so the entry made here is taken out again for later tests.
  PopupManager::registerPopupKind(PopupType::EXIT_APP, nullptr);
}

TEST_F(MainSceneTest, TheUpdatePopupDimsPulsesAndOpensTheMoreGamesPage) {
  ConsentManager::setPrivacyPolicyChecked(true);
  // Parsed before start(), with the map size repeated alongside the link that the button is to
  // open.
  GameConfiguration::getInstance()->parse(
      R"({"world_map_width":2048,"world_map_height":2048,)"
      R"("android":{"more_games":"https://games.example/more"}})");
  RecordingPlatform platform;
  // Only the address is passed, so platform has to outlive its installation.
  engine::PlatformServices::install(&platform);
  start();
  auto* popup =
      dynamic_cast<UpdateComingSoonPopup*>(PopupManager::show(PopupType::UPDATE_COMING_SOON, -1));
  ASSERT_NE(popup, nullptr);
  step();
  EXPECT_EQ(popup->getParent(), scene_);
  EXPECT_TRUE(played("play loop", "sounds/bgm_03.mp3"));
  auto* button = popup->getChildByTag(UpdateComingSoonPopup::TAG_MORE_GAMES);
  ASSERT_NE(button, nullptr);
  EXPECT_FLOAT_EQ(button->getScale(), 1.f);
  // 30 frames bring the button to the top of its first pulse. A steady rise of 0.1 over 24 frames
  // is about 0.004 a frame, so the tolerance of 0.01 allows for being two frames off.
  step(6 + 24);  // 0.1 s, then 0.4 s up to 1.1
  EXPECT_NEAR(button->getScale(), 1.1f, 0.01f);

  // A node's position is relative to its parent, so the parent converts it. The expected point is
  // (360, 329), which is 311 below the middle of the window.
  const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
  EXPECT_NEAR(at.x, 360.f, 0.01f);
  EXPECT_NEAR(at.y, 640.f - 311.f, 0.01f);
  tapDesign(at);
  ASSERT_EQ(platform.urls.size(), 1u);
  EXPECT_EQ(platform.urls[0], "https://games.example/more");
  std::size_t logged = 0;
  for (const auto& call : analytics_->getCalls("logEvent"))
    if (std::get<std::string>(call.args[0]) == "more_games") ++logged;
  // One tap must open the page once and log it once.
  EXPECT_EQ(logged, 1u);
  engine::PlatformServices::install(nullptr);
}

}  // namespace
}  // namespace tessaroam::test
