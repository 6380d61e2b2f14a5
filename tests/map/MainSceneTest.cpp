#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "engine/core/Director.h"
#include "engine/render/TransitionFade.h"
#include "engine/ui/Widget.h"
#include "map/MainScene.h"
#include "map/WorldMap.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/ConsentManager.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {
namespace {

using engine::Vec2;

class MainSceneTest : public AppTest {
 protected:
  std::string resourceDir() const override { return TESSAROAM_RESOURCE_DIR; }

  void SetUp() override {
    AppTest::SetUp();
    makePhoneView();
    QXDirector::init();
    GameConfiguration::getInstance()->parse(R"({"world_map_width":2048,"world_map_height":2048})");
    Database::getInstance()->init();
    consent_ = RecordingPluginHost::install(quillox::plugin_class::CONSENT_FORM);
  }

  // With a transition of `transition` seconds in front of the scene, as the scene manager runs it.
  void start(float transition = 0.f) {
    scene_ = MainScene::create();
    ASSERT_NE(scene_, nullptr);
    engine::Scene* first = scene_;
    if (transition > 0.f) first = engine::TransitionFade::create(transition, scene_);
    engine::Director::getInstance()->runWithScene(first);
    step();
  }

  engine::Node* child(int tag) const { return scene_->getChildByTag(tag); }
  std::size_t creditsLogged() const {
    std::size_t n = 0;
    for (const auto& call : analytics_->getCalls("logEvent"))
      if (!call.args.empty() && std::get<std::string>(call.args[0]) == "credit") ++n;
    return n;
  }

  MainScene* scene_ = nullptr;
  std::shared_ptr<RecordingPluginHost> consent_;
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
  EXPECT_EQ(home, (Vec2{720.f - 54.f, 1280.f - 54.f}));

  // The prompt blinks once a second after half a second.
  step(30);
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
  EXPECT_GT(setting->getPosition().y, 1280.f);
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
  EXPECT_EQ(creditsLogged(), 1u);
}

TEST_F(MainSceneTest, TheFirstStartShowsTheNoticeAndLocksTouchesUntilThen) {
  start(0.5f);
  // Entered, but its transition has not finished: nothing can be touched.
  EXPECT_TRUE(QXDirector::getInstance()->isScreenTouchLocked());
  EXPECT_TRUE(consent_->getCalls("show").empty());
  step(40);
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
  const auto shows = consent_->getCalls("show");
  ASSERT_EQ(shows.size(), 1u);
  ASSERT_EQ(shows[0].args.size(), 3u);
  EXPECT_EQ(std::get<std::string>(shows[0].args[0]), "Important");
  EXPECT_EQ(std::get<std::string>(shows[0].args[1]), MainScene::CONSENT_MESSAGE);
  EXPECT_EQ(std::get<std::string>(shows[0].args[2]), MainScene::PRIVACY_POLICY_URL);
}

TEST_F(MainSceneTest, AConfirmedNoticeIsNotShownAgain) {
  ConsentManager::setPrivacyPolicyChecked(true);
  start(0.5f);
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
  step(40);
  EXPECT_TRUE(consent_->getCalls("show").empty());
}

TEST_F(MainSceneTest, TheSettingsButtonHidesWhileAPuzzleIsOpen) {
  ConsentManager::setPrivacyPolicyChecked(true);
  start();
  tapDesign({360.f, 200.f});
  step(20);
  engine::Node* setting = child(MainScene::TAG_SETTING);
  scene_->getWorldMap()->getOnPuzzleOpenedListener()();
  EXPECT_FALSE(setting->isVisible());
  scene_->getWorldMap()->getOnPuzzleClosedListener()();
  EXPECT_TRUE(setting->isVisible());
}

}  // namespace
}  // namespace tessaroam::test
