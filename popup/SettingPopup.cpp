/*
 * Lays out a panel, two sound toggles and a link button, and closes itself with a click sound. The
 * toggles read their first state from the audio engine and write each change straight back, so the
 * popup keeps no copy of the settings. A tap outside the panel and the back key both end in
 * closeWithClick; the tap works only after the enter action has finished, when the blockers are
 * installed.
 */
#include "popup/SettingPopup.h"

#include "app/GameConstants.h"
#include "data/GameConfiguration.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Sprite.h"
#include "popup/PopupResources.h"
#include "popup/TapOutsideRule.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/ui/QXButton.h"
#include "quillox/ui/QXToggleButton.h"

namespace {

QXToggleButton* createToggle(const std::string& off, const std::string& on, bool selected,
                             const engine::Vec2& position,
                             QXToggleButton::OnSelectedListener listener) {
  PopupResources::checkFile(off, "image");
  PopupResources::checkFile(on, "image");
  QXToggleButton* toggle = QXToggleButton::create(off, on, "");
  // The caller may get null here; addContentChild ignores it, and the matching getter then returns
  // null.
  if (!toggle) return nullptr;
  toggle->setPressedActionEnabled(true);
  toggle->setZoomScale(SettingPopup::BUTTON_ZOOM);
  toggle->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  toggle->setPosition(position);
  // The state is set before the listener is attached, so showing the stored setting cannot play a
  // click or write the mute flag.
  toggle->setSelected(selected);
  toggle->setOnSelectedListener(std::move(listener));
  return toggle;
}

}  // namespace

SettingPopup* SettingPopup::create() { return engine::createRef<SettingPopup>(); }

void SettingPopup::initBackgroundView() {
  BasePopup::initBackgroundView();
  setBackgroundColor(POPUP_DIM_COLOR);
}

void SettingPopup::initContentView() {
  BasePopup::initContentView();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // All positions are offsets from the middle of the window. In a window of 640 by 960 it is (320,
  // 480), so the panel sits at (320, 502), the effect toggle at (156, 464), the music toggle at
  // (320, 464) and the brand button at (320, 318).
  const engine::Vec2 centre{win.width / 2.f, win.height / 2.f};

  panel_ = PopupResources::createSprite(DIR_IMAGES_SETTING + "setting_bg.png");
  panel_->setPosition(centre + engine::Vec2{0.f, 22.f});
  addContentChild(panel_, 0, -1);

  QXAudioEngine* audio = QXAudioEngine::getInstance();
  // The click sounds before the mute changes, so switching effects off is still heard.
  effectToggle_ =
      createToggle(DIR_IMAGES_COMMON + "common_btn_effect_off.png",
                   DIR_IMAGES_COMMON + "common_btn_effect_on.png", !audio->isEffectMute(),
                   centre + engine::Vec2{-164.f, -16.f}, [](bool selected) {
                     QXAudioEngine::playEffect(SOUND_CLICK);
                     // Selected means audible, the reverse of the mute flag: a muted engine starts
                     // the toggle unselected, and selecting it passes false here.
                     QXAudioEngine::getInstance()->setEffectMute(!selected);
                     return false;
                   });
  addContentChild(effectToggle_, 0, -1);
  musicToggle_ = createToggle(DIR_IMAGES_COMMON + "common_btn_bgm_off.png",
                              DIR_IMAGES_COMMON + "common_btn_bgm_on.png", !audio->isBGMMute(),
                              centre + engine::Vec2{0.f, -16.f}, [](bool selected) {
                                QXAudioEngine::playEffect(SOUND_CLICK);
                                QXAudioEngine::getInstance()->setBGMMute(!selected);
                                return false;
                              });
  addContentChild(musicToggle_, 0, -1);

  const std::string brandImage = DIR_IMAGES_SETTING + "setting_btn_vextrel.png";
  PopupResources::checkFile(brandImage, "image");
  brandButton_ = QXButton::create(brandImage);
  if (brandButton_) {
    brandButton_->setZoomScale(BUTTON_ZOOM);
    brandButton_->setPosition(centre + engine::Vec2{0.f, -162.f});
    brandButton_->setOnClickListener([](engine::Node*) {
      QXAnalytics::logEvent(ANALYTICS_EVENT_MORE_GAMES, {});
      // The address is looked up at the moment of the click, not when the popup is built.
      engine::PlatformServices::get().openURL(GameConfiguration::getInstance()->getMoreGamesUrl());
    });
    addContentChild(brandButton_, 0, -1);
  }
}

void SettingPopup::runEnterAction(const Callback& onFinished) {
  runStandardEnterAction(onFinished);
}

void SettingPopup::runExitAction(const Callback& onFinished) { runStandardExitAction(onFinished); }

void SettingPopup::closeWithClick() {
  QXAudioEngine::playEffect(SOUND_CLICK);
  dismissWithAction(nullptr);
}

void SettingPopup::onEnterActionFinished() {
  BasePopup::onEnterActionFinished();
  // Installed this late because the rule copies the panel's position and size once; a panel moved
  // afterwards would no longer match its blocker.
  TapOutsideRule::install(this, panel_, [this] { closeWithClick(); });
}

bool SettingPopup::onBackKeyReleased() {
  // The base class decides first: when it refuses the key, nothing closes and the caller gets
  // false.
  if (!BasePopup::onBackKeyReleased()) return false;
  closeWithClick();
  return true;
}
