#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameConstants.h"
#include "data/GameConfiguration.h"
#include "data/User.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "popup/CommonPopups.h"
#include "popup/ExitAlertPopup.h"
#include "popup/ReviewHelper.h"
#include "popup/ReviewPopup.h"
#include "popup/SettingPopup.h"
#include "popup/TapOutsideRule.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/ui/QXButton.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/ui/QXToggleButton.h"
#include "tests/popup/PopupFixture.h"

namespace tessaroam::test {
namespace {

// Keeps a requested link in urls and reports success instead of opening it, so a test can compare
// the whole list and notice a second request.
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

// Sets up what the popups reach beyond themselves: the creators used for showing by type, the
// platform object and a configuration with the two links that the tests expect.
class CommonPopupsTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    registerCommonPopups();
    engine::PlatformServices::install(&platform_);
    GameConfiguration::getInstance()->parse(
        R"({"android":{"store":"https://store.example/game","more_games":"https://more.example/"}})");
  }
  void TearDown() override {
    // The installed pointer refers to a member of this fixture, so it is withdrawn before the
    // fixture is destroyed.
    engine::PlatformServices::install(nullptr);
    ReviewHelper::destroyInstance();
    PopupTest::TearDown();
  }

  // Shows a popup and waits past its enter action. The result is null when the popup made for the
  // type is of another class.
  template <typename T>
  T* showIdle(PopupType type) {
    auto* popup = dynamic_cast<T*>(PopupManager::show(type, -1));
    wait(0.3f);
    return popup;
  }
  // A tap at the centre of a node, wherever it is on screen.
  void tapNode(engine::Node* node) {
    // The box is taken in world coordinates, so it also holds for a button nested deep inside a
    // panel.
    const engine::Rect box = QXNodeUtils::getBoundingBoxInWorld(node);
    tapDesign({box.getMidX(), box.getMidY()});
  }
  static const std::vector<engine::NullAudioPlayer::Call>& audioCalls() {
    // Works only with the null player installed; with another one the cast gives null.
    return dynamic_cast<engine::NullAudioPlayer*>(engine::AudioPlayer::getInstance())->getCalls();
  }
  // How many clicks were played at full volume.
  static int audibleClicks() {
    // A muted click may still reach the player with volume 0, so the volume is checked along with
    // the operation and the sound file.
    int n = 0;
    for (const auto& call : audioCalls())
      if (call.operation == "play" && call.path.ends_with(SOUND_CLICK) && call.value > 0.f) ++n;
    return n;
  }

  RecordingPlatform platform_;
};

// ---- settings ------------------------------------------------------------------------------

struct ToggleCase {
  // Member pointers let one test body serve both switches: toggle finds the button, isMute asks
  // the audio engine, and key is where the choice is stored.
  const char* name;
  QXToggleButton* (SettingPopup::*toggle)() const;
  bool (QXAudioEngine::*isMute)() const;
  const char* key;
};

class SettingToggleTest : public CommonPopupsTest,
                          public testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingToggleTest, SwitchingOffClicksFirstAndSticksAcrossARestart) {
  const ToggleCase& c = GetParam();
  auto* popup = showIdle<SettingPopup>(PopupType::SETTING);
  ASSERT_NE(popup, nullptr);
  QXToggleButton* toggle = (popup->*c.toggle)();
  // Selected means that the sound is on, the reverse of the mute flag that is checked below.
  EXPECT_TRUE(toggle->isSelected());
  tapNode(toggle);
  EXPECT_FALSE(toggle->isSelected());
  EXPECT_TRUE((QXAudioEngine::getInstance()->*c.isMute)());
  // The click went out before the mute, so even muting effects is heard.
  EXPECT_EQ(audibleClicks(), 1);
  EXPECT_EQ(popup->getParent(), scene());

  // A restart: the store and the audio wrapper come back from the file.
  QXAudioEngine::destroyInstance();
  engine::KeyValueStore::setInstancePath((dir_ / "data" / "settings.sqlite").string());
  // Read straight from the store, before the audio engine starts, so the saved value is proved
  // apart from the engine's use of it.
  EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBoolForKey(c.key));
  QXAudioEngine::getInstance()->init();
  EXPECT_TRUE((QXAudioEngine::getInstance()->*c.isMute)());
  auto* again = SettingPopup::create();
  // A newly created popup takes the state of its switch from the restored mute flag.
  EXPECT_FALSE(((again->*c.toggle)())->isSelected());

  // And back on.
  popup = showIdle<SettingPopup>(PopupType::SETTING);
  tapNode((popup->*c.toggle)());
  EXPECT_FALSE((QXAudioEngine::getInstance()->*c.isMute)());
}

INSTANTIATE_TEST_SUITE_P(
    Toggles, SettingToggleTest,
    testing::Values(ToggleCase{"Effects", &SettingPopup::getEffectToggle,
                               &QXAudioEngine::isEffectMute, QXAudioEngine::KEY_EFFECT_MUTE},
                    ToggleCase{"Music", &SettingPopup::getMusicToggle, &QXAudioEngine::isBGMMute,
                               QXAudioEngine::KEY_BGM_MUTE}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

TEST_F(CommonPopupsTest, TheBrandButtonOpensTheMoreGamesPageSilently) {
  auto* popup = showIdle<SettingPopup>(PopupType::SETTING);
  tapNode(popup->getBrandButton());
  EXPECT_EQ(platform_.urls, (std::vector<std::string>{"https://more.example/"}));
  EXPECT_EQ(audibleClicks(), 0);
  // Other events may have been logged too, so only those with this name are counted.
  std::size_t logged = 0;
  for (const auto& call : analytics_->getCalls("logEvent"))
    if (std::get<std::string>(call.args[0]) == "more_games") ++logged;
  EXPECT_EQ(logged, 1u);
}

// ---- the tap-outside rule and the back key of the settings and exit popups ----------------

class ClosingPopupTest : public CommonPopupsTest, public testing::WithParamInterface<PopupType> {
 protected:
  // The two classes have no shared getPanel, so the cast decides. Anything that is not a
  // SettingPopup is taken to be an ExitAlertPopup; a third type in the suite needs a branch of its
  // own.
  engine::Sprite* panelOf(BasePopup* popup) {
    if (auto* setting = dynamic_cast<SettingPopup*>(popup)) return setting->getPanel();
    return static_cast<ExitAlertPopup*>(popup)->getPanel();
  }
};

TEST_P(ClosingPopupTest, ATapOnThePanelStaysATapOutsideClosesWithAClick) {
  // The reference lets the test ask for the parent after the popup has been removed.
  engine::RefPtr<BasePopup> popup(PopupManager::show(GetParam(), -1));
  wait(0.1f);
  // Not yet during the enter action.
  EXPECT_EQ(popup->getChildByTag(TapOutsideRule::CLOSE_BLOCKER_TAG), nullptr);
  wait(0.2f);
  // The child that catches outside taps appears when the enter action is over: it is absent at 0.1
  // s and there at 0.3 s.
  ASSERT_NE(popup->getChildByTag(TapOutsideRule::CLOSE_BLOCKER_TAG), nullptr);

  const engine::Rect panel = QXNodeUtils::getBoundingBoxInWorld(panelOf(popup.get()));
  // Near the panel's top edge, clear of its buttons.
  tapDesign({panel.getMidX(), panel.getMaxY() - 20.f});
  wait(0.3f);
  EXPECT_EQ(popup->getParent(), scene());
  EXPECT_EQ(audibleClicks(), 0);

  // Ten units beyond the panel's lower left corner. The click and the start of the exit follow at
  // once, with no wait.
  tapDesign({panel.getMinX() - 10.f, panel.getMinY() - 10.f});
  EXPECT_EQ(audibleClicks(), 1);
  EXPECT_TRUE(popup->isRunningExitAction());
  wait(0.3f);
  EXPECT_EQ(popup->getParent(), nullptr);
  // The outside tap closes the popup but must not also reach the scene below.
  EXPECT_EQ(tapsBelow_, 0);
}

TEST_P(ClosingPopupTest, TheBackKeyClosesItOnceAndThePlayerStays) {
  engine::RefPtr<BasePopup> popup(PopupManager::show(GetParam(), -1));
  wait(0.3f);
  back();
  wait(0.1f);
  // A second press during the exit action changes nothing.
  back();
  wait(0.3f);
  EXPECT_EQ(popup->getParent(), nullptr);
  // Two presses give two clicks, although there is just one closing.
  EXPECT_EQ(audibleClicks(), 2);
  // The key must stop at the popup and not go on to end the application, which matters most for
  // the exit question.
  EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
}

// The type's own name is used for the test, so a failure tells which popup it was.
INSTANTIATE_TEST_SUITE_P(SettingAndExit, ClosingPopupTest,
                         testing::Values(PopupType::SETTING, PopupType::EXIT_APP),
                         [](const testing::TestParamInfo<PopupType>& info) {
                           return std::string(getPopupTypeName(info.param));
                         });

// ---- exit ----------------------------------------------------------------------------------

TEST_F(CommonPopupsTest, ExitAsksTheListenerAndStayCloses) {
  auto* popup = showIdle<ExitAlertPopup>(PopupType::EXIT_APP);
  ASSERT_NE(popup, nullptr);
  // Without a listener the question stays.
  tapNode(popup->getExitButton());
  wait(0.3f);
  EXPECT_EQ(popup->getParent(), scene());
  int exits = 0;
  popup->setOnExitAppListener([&] { ++exits; });
  tapNode(popup->getExitButton());
  // The exit button only calls the listener, and the popup is still there for the tap on the stay
  // button.
  EXPECT_EQ(exits, 1);
  tapNode(popup->getStayButton());
  wait(0.3f);
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
  // One click for each of the three taps: exit without a listener, exit with one, and stay. The
  // exit count of 1 shows that staying does not call the listener.
  EXPECT_EQ(audibleClicks(), 3);
  EXPECT_EQ(exits, 1);
}

// ---- review ----------------------------------------------------------------------------------

TEST_F(CommonPopupsTest, TheReviewFlowShowsTheInvitationAndGoLeadsToTheStoreOnce) {
  ReviewHelper::getInstance()->setFirstLockedDay(0);
  ReviewHelper::getInstance()->setLockedDay(1);
  // The delay of 0.5 s is bracketed below: no popup at 0.4 s, and one in its enter action at 0.6
  // s.
  EXPECT_TRUE(User::getInstance()->checkReview(0.5f));
  // Touches are locked while the invitation waits.
  EXPECT_TRUE(touchLocked());
  wait(0.4f);
  EXPECT_FALSE(PopupManager::exists(PopupType::REVIEW));
  wait(0.2f);
  auto* popup = static_cast<ReviewPopup*>(PopupManager::getPopup(PopupType::REVIEW));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getLocalZOrder(), ReviewPopup::Z_ORDER);
  EXPECT_TRUE(popup->isRunningEnterAction());
  // The time is already noted while the popup is entering, so the showing counts even if the
  // player does not answer it.
  EXPECT_GT(ReviewHelper::getLastReviewAlertTime(), 0);
  wait(0.3f);

  // The button marks the review as written, opens the store link once and closes the popup.
  tapNode(popup->getGoButton());
  EXPECT_TRUE(ReviewHelper::isReviewWrite());
  EXPECT_EQ(platform_.urls, (std::vector<std::string>{"https://store.example/game"}));
  wait(0.3f);
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
  // Shown today, and written: never again.
  EXPECT_FALSE(User::getInstance()->checkReview(0.f));
}

TEST_F(CommonPopupsTest, TheReviewTextFitsItsPanel) {
  ReviewPopup* popup = ReviewPopup::create();
  engine::Label* text = popup->getText();
  // Lays the text out now, since no frame is drawn here and the size and line count are read next.
  text->updateContent();
  const engine::Size panel = popup->getPanel()->getContentSize();
  // A panel of zero width would make the comparison below meaningless, so the test stops here in
  // that case.
  ASSERT_GT(panel.width, 0.f);
  EXPECT_LT(text->getTextSize().width, panel.width);
  EXPECT_EQ(text->getStringNumLines(), 3);
}

}  // namespace
}  // namespace tessaroam::test
