/*
 * Sets up the scene around the world map and runs its intro. init puts the map in first and the
 * title, prompt and hidden settings button after it; the map then reports presses and puzzle
 * openings and closings through listeners, and the scene answers by playing the intro out once and
 * by hiding or showing the settings button. Nodes are found again by tag rather than kept in
 * fields, so a missing picture just leaves its step out. While the privacy notice is unchecked,
 * onEnter locks the screen and onEnterTransitionDidFinish unlocks it before showing the form.
 */
#include "map/MainScene.h"

#include "app/BannerView.h"
#include "app/GameConstants.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "game/JigsawPuzzleView.h"
#include "game/PuzzleLauncher.h"
#include "gift/GiftManager.h"
#include "map/ReviewMoment.h"
#include "map/UpdateComingSoonPopup.h"
#include "map/WorldMap.h"
#include "popup/BasePopup.h"
#include "popup/ExitAlertPopup.h"
#include "popup/PopupListener.h"
#include "popup/PopupManager.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/ConsentForm.h"
#include "quillox/plugins/ConsentManager.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/ui/QXButton.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/ui/QXUIInfo.h"
#include "quillox/utils/QXSystemUtils.h"

using engine::Vec2;

#ifndef TESSAROAM_PRIVACY_POLICY_URL
#define TESSAROAM_PRIVACY_POLICY_URL "https://www.vextrel.example/privacy_policy"
#endif

const std::string MainScene::PRIVACY_POLICY_URL = TESSAROAM_PRIVACY_POLICY_URL;

namespace {

// Offsets from the window's centre line and top edge, so the title keeps its distance from the top
// on taller windows: 1280 high puts its centre at y = 900.
constexpr float TITLE_OFFSET_X = 16.f;
constexpr float TITLE_FROM_TOP = 380.f;
// Where the title's marker stands on the screen: the credits open from there.
constexpr float CREDIT_OFFSET_X = -74.f;
constexpr float CREDIT_FROM_TOP = 240.f;
constexpr engine::Size CREDIT_AREA{100.f, 150.f};
constexpr float MARKER_BOB = 8.f;
// The marker jumps rather than glides and rests this long at both heights, so one bob takes 1.4 s.
constexpr float MARKER_BOB_PAUSE = 0.7f;
constexpr float PROMPT_Y = 320.f;
constexpr float PROMPT_BLINK_DELAY = 0.5f;
constexpr float SETTING_MARGIN = 54.f;
constexpr float BUTTON_ZOOM = -0.05f;
constexpr float TITLE_LEAVE_DURATION = 0.2f;
// Equal to the title's leaving time, so the button starts to drop as the title is gone and is home
// 0.3 s after the press.
constexpr float SETTING_DROP_DELAY = 0.2f;
constexpr float SETTING_DROP_DURATION = 0.1f;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

}  // namespace

MainScene* MainScene::create() { return engine::createRef<MainScene>(); }

// Stores a factory for the kind; the popup itself is built when the manager asks for it. init
// calls this before anything of the scene can ask.
void MainScene::registerPopupKinds() {
  PopupManager::registerPopupKind(PopupType::UPDATE_COMING_SOON,
                                  [] { return UpdateComingSoonPopup::create(); });
}

bool MainScene::init() {
  if (!BaseScene::init()) return false;
  registerPopupKinds();
  QXAnalytics::setCurrentScreen(ANALYTICS_SCREEN_MAIN, "");
  initWorldMap();
  initMenu();
  initPopupListener();
  // A puzzle asked for on the command line opens over the map at once.
  if (PuzzleLauncher::openRequested(this, [this](bool cleared) {
        // This puzzle does not go through the map, which otherwise asks for the review itself, so
        // both closing steps are done here.
        onMapPuzzleClosed();
        ReviewMoment::onPuzzleClosed(cleared);
      }))
    onMapPuzzleOpened();
  return true;
}

void MainScene::initWorldMap() {
  worldMap_ = WorldMap::create();
  // Without a map the banner is left out too, while the scene still comes up; the gift gate
  // therefore checks worldMap_ for null.
  if (!worldMap_) return;
  worldMap_->setOnScrollBeginListener([this] { onMapScrollBegin(); });
  worldMap_->setOnScrollEndListener([this] { onMapScrollEnd(); });
  worldMap_->setOnPuzzleOpenedListener([this] { onMapPuzzleOpened(); });
  worldMap_->setOnPuzzleClosedListener([this] { onMapPuzzleClosed(); });
  addChild(worldMap_, 0);
  if (BannerView* banner = BannerView::create()) addChild(banner, BannerView::Z_ORDER);
}

void MainScene::initMenu() {
  const engine::Size win = winSize();

  if (auto* title = engine::Sprite::create(DIR_IMAGES_MAIN + "main_title.png")) {
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition({win.width / 2.f + TITLE_OFFSET_X, win.height - TITLE_FROM_TOP});
    addChild(title, 0, TAG_TITLE);
    // The title must already be placed and added, as the conversion reads its transform. The spot
    // lies 90 left of the title's centre and 140 above it (-74 - 16 and 380 - 240), whatever the
    // window size.
    const Vec2 spot = title->convertToNodeSpace(
        {win.width / 2.f + CREDIT_OFFSET_X, win.height - CREDIT_FROM_TOP});

    if (auto* marker = engine::Sprite::create(DIR_IMAGES_MAIN + "main_title_marker.png")) {
      marker->setAnchorPoint({0.5f, 0.5f});
      marker->setPosition(spot);
      marker->runAction(engine::RepeatForever::create(engine::Sequence::create(
          engine::DelayTime::create(MARKER_BOB_PAUSE),
          engine::Place::create(spot + Vec2{0.f, MARKER_BOB}),
          engine::DelayTime::create(MARKER_BOB_PAUSE), engine::Place::create(spot))));
      title->addChild(marker, -1);
    }

    // Separate from the marker, so the touch area stays still while the picture bobs. Being a
    // child of the title, it goes when the title goes.
    engine::ui::Widget* area = QXNodeUtils::createTouchNode();
    area->setContentSize(CREDIT_AREA);
    area->setAnchorPoint({0.5f, 0.5f});
    area->setPosition(spot);
    area->setTag(TAG_CREDIT_AREA);
    area->setClickCallback(
        [this](engine::Ref* sender) { onClick(static_cast<engine::Node*>(sender)); });
    title->addChild(area);
  }

  const QXUIInfo settingInfo(TAG_SETTING, {0.5f, 0.5f},
                             {win.width - SETTING_MARGIN, win.height - SETTING_MARGIN},
                             DIR_IMAGES_MAIN + "main_btn_setting.png");
  if (auto* setting = QXButton::create(settingInfo.file, engine::Size::ZERO)) {
    setting->setZoomScale(BUTTON_ZOOM);
    settingInfo.apply(setting);
    addChild(setting);
    setting->setOnClickListener([this](engine::Node* sender) { onClick(sender); });
    setting->setVisible(false);
  }

  if (auto* prompt = engine::Sprite::create(DIR_IMAGES_MAIN + "main_touch_screen.png")) {
    prompt->setAnchorPoint({0.5f, 0.5f});
    prompt->setPosition({win.width / 2.f, PROMPT_Y});
    addChild(prompt, 0, TAG_PROMPT);
    // An endless action cannot be a step of a Sequence, so a callback starts the blinking as an
    // action of its own. The action lives on the prompt, so the raw pointer goes with it.
    prompt->runAction(engine::Sequence::create(
        engine::DelayTime::create(PROMPT_BLINK_DELAY), engine::CallFunc::create([prompt] {
          prompt->runAction(engine::RepeatForever::create(engine::Blink::create(1.f, 1)));
        })));
  }
}

void MainScene::initPopupListener() {
  // Registered so that the scene's cleanup has something of its own to remove; the scene does
  // not react to popup events.
  auto* listener = PopupListener::create([](engine::Node*, PopupEventType) {});
  listener->setTarget(this);
  PopupManager::getInstance()->addListener(this, listener);
}

void MainScene::onEnter() {
  BaseScene::onEnter();
  // Nothing may be touched before the privacy notice is up.
  if (!ConsentManager::isPrivacyPolicyChecked())
    QXDirector::getInstance()->setScreenTouchLocked(true);
}

void MainScene::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  // Gift balloons may fly over the map from now on; an earned boost has no effect here yet.
  GiftManager::setEnabled(GiftType::BOOST, true);
  GiftManager::setCheckEnabled(true);
  GiftListener* gifts = GiftListener::create();
  gifts->setTarget(this);
  gifts->onGiftRewarded = [](const GiftRewardItem&) {};
  GiftManager::addListener(gifts);
  // No balloon over a puzzle being played.
  GiftManager::setCheckGate(this, [this] {
    if (worldMap_ && worldMap_->isPuzzleViewOpen()) return false;
    // A puzzle opened straight from the command line is the scene's own child.
    for (engine::Node* child : getChildren())
      if (dynamic_cast<JigsawPuzzleView*>(child)) return false;
    return true;
  });
  QXAudioEngine::playBGM(SOUND_BGM_MAIN, true);
  if (!ConsentManager::isPrivacyPolicyChecked()) {
    // Released before the form appears, as the form itself has to take touches.
    QXDirector::getInstance()->setScreenTouchLocked(false);
    ConsentForm::create()
        ->setTitle(CONSENT_TITLE)
        ->setMessage(CONSENT_MESSAGE)
        ->setPolicyUrl(PRIVACY_POLICY_URL)
        ->show();
  }
}

// Returns true when the key was spent on the exit question; a refusal by the base class or an open
// popup gives false.
bool MainScene::onBackKeyReleased() {
  if (!BaseScene::onBackKeyReleased()) return false;
  // An open popup handles the key itself.
  if (PopupManager::getPopupCount() > 0) return false;
  QXAudioEngine::playEffect(SOUND_CLICK);
  if (auto* question = dynamic_cast<ExitAlertPopup*>(PopupManager::show(PopupType::EXIT_APP, -1)))
    question->setOnExitAppListener([] { QXSystemUtils::exitApp(); });
  return true;
}

void MainScene::onClick(engine::Node* sender) {
  QXAudioEngine::playEffect(SOUND_CLICK);
  if (!sender) return;
  switch (sender->getTag()) {
    case TAG_CREDIT_AREA:
      QXAnalytics::logEvent(ANALYTICS_EVENT_CREDIT, {});
      if (BasePopup* credit = PopupManager::show(PopupType::CREDIT, -1)) {
        credit->setLocalZOrder(CREDIT_POPUP_Z_ORDER);
        credit->setOnDismissListener([](engine::Node*) {});
      }
      break;
    case TAG_SETTING:
      PopupManager::show(PopupType::SETTING, -1);
      break;
    default:
      break;
  }
}

// Clearing the flag first makes the intro a one-time step, however many presses the map reports.
void MainScene::onMapScrollBegin() {
  if (!isFirstMapScroll_) return;
  isFirstMapScroll_ = false;
  const engine::Size win = winSize();

  if (engine::Node* title = getChildByTag(TAG_TITLE)) {
    const float height = title->getContentSize().height;
    // The title is anchored at its centre, so half its height above the window's top edge puts it
    // just out of sight: 300 high in a 1280 window ends at y = 1430. Its marker and credits area
    // are removed with it.
    title->runAction(engine::Sequence::create(
        engine::MoveTo::create(TITLE_LEAVE_DURATION,
                               Vec2{win.width / 2.f, win.height + height / 2.f}),
        engine::RemoveSelf::create()));
  }
  removeChildByTag(TAG_PROMPT);
  if (engine::Node* setting = getChildByTag(TAG_SETTING)) {
    // Read before the button is moved above the window: it is the place the drop ends at.
    const Vec2 home = setting->getPosition();
    setting->setVisible(true);
    setting->setPosition({home.x, win.height + setting->getContentSize().height / 2.f});
    setting->runAction(
        engine::Sequence::create(engine::DelayTime::create(SETTING_DROP_DELAY),
                                 engine::MoveTo::create(SETTING_DROP_DURATION, home)));
  }
}

void MainScene::onMapPuzzleOpened() {
  if (engine::Node* setting = getChildByTag(TAG_SETTING)) setting->setVisible(false);
}

void MainScene::onMapPuzzleClosed() {
  if (engine::Node* setting = getChildByTag(TAG_SETTING)) setting->setVisible(true);
}

void MainScene::addDumpInfo(engine::ValueMap& info) const {
  BaseScene::addDumpInfo(info);
  info["intro"] = engine::Value(isFirstMapScroll_);
}
