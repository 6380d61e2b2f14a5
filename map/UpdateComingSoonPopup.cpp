/*
 * Builds the dimmed announcement out of a panel and a pulsing button, both placed from the
 * window's centre. The base class has to initialise first, and either picture may be missing
 * without init failing. Entering starts the music; a tap logs an event and opens the address held
 * by the configuration.
 */
#include "map/UpdateComingSoonPopup.h"

#include "app/GameConstants.h"
#include "data/GameConfiguration.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Sprite.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/ui/QXButton.h"

using engine::Vec2;

UpdateComingSoonPopup* UpdateComingSoonPopup::create() {
  return engine::createRef<UpdateComingSoonPopup>();
}

bool UpdateComingSoonPopup::init() {
  if (!BasePopup::init()) return false;
  setBackgroundColor(POPUP_DIM_COLOR);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const Vec2 centre{win.width / 2.f, win.height / 2.f};

  if (auto* panel = engine::Sprite::create(DIR_IMAGES_UPDATE + "scratch_update_bg.png")) {
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(centre + Vec2{0.f, PANEL_OFFSET_Y});
    addChild(panel);
  }
  if (auto* button = QXButton::create(DIR_IMAGES_SETTING + "scratch_setting_btn_vextrel.png",
                                      engine::Size::ZERO)) {
    // No press feedback: the button pulses by itself.
    button->setZoomScale(0.f);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(centre + Vec2{0.f, BUTTON_OFFSET_Y});
    button->setTag(TAG_MORE_GAMES);
    button->setOnClickListener([this](engine::Node*) { onMoreGames(); });
    addChild(button);
    // The endless pulse cannot be a step of a Sequence, so a callback starts it as an action of
    // its own after the delay. One pulse takes 0.4 s up to 1.1 and 0.4 s back, 0.8 s in all.
    button->runAction(engine::Sequence::create(
        engine::DelayTime::create(PULSE_DELAY), engine::CallFunc::create([button] {
          button->runAction(engine::RepeatForever::create(
              engine::Sequence::create(engine::ScaleTo::create(PULSE_HALF, PULSE_SCALE),
                                       engine::ScaleTo::create(PULSE_HALF, 1.f))));
        })));
  }
  return true;
}

void UpdateComingSoonPopup::onEnter() {
  BasePopup::onEnter();
  // Started on entering rather than in init, so a popup that is built but not shown leaves the
  // current music alone.
  QXAudioEngine::playBGM(SOUND_BGM_GAME, true);
}

void UpdateComingSoonPopup::onMoreGames() {
  QXAnalytics::logEvent(ANALYTICS_EVENT_MORE_GAMES, {});
  engine::PlatformServices::get().openURL(GameConfiguration::getInstance()->getMoreGamesUrl());
}
