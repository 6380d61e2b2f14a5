/*
 * Builds the pause panel with two sound switches and three buttons, and passes the button taps to
 * listeners set from outside. PopupManager creates the popup through the kind registered here; the
 * owner then sets its listeners, which are read only when a button is tapped. Sound settings are
 * changed directly in the audio engine. Once the entrance has ended, two touch areas are added
 * under the content: one closes the popup on a tap outside, the other swallows taps on the panel.
 * The panel's area copies its place from background_, so the content has to be built first.
 */
#include "game/PausePopup.h"

#include "app/GameConstants.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "popup/PopupManager.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/ui/QXButton.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/ui/QXToggleButton.h"

namespace {
constexpr float BUTTON_ZOOM = -0.05f;
// Both blockers lie under the content view (z-order 1), so its buttons stay pressable; the
// panel's, added later, lies above the outside one.
constexpr int OUTSIDE_BLOCKER_Z_ORDER = 0;
constexpr int PANEL_BLOCKER_Z_ORDER = 0;
}  // namespace

// Has to run before the pause popup is asked for by its type. Repeated calls are harmless, because
// a kind that is already registered is left alone.
void PausePopup::registerKind() {
  if (PopupManager::isPopupKindRegistered(PopupType::PAUSE)) return;
  PopupManager::registerPopupKind(PopupType::PAUSE, [] { return PausePopup::create(); });
}

PausePopup* PausePopup::create() { return engine::createRef<PausePopup>(); }

bool PausePopup::init() { return BasePopup::init(); }

void PausePopup::onEnter() { BasePopup::onEnter(); }

void PausePopup::initBackgroundView() {
  BasePopup::initBackgroundView();
  setBackgroundColor(POPUP_DIM_COLOR);
}

// Places everything relative to the middle of the screen: in a window 720 by 1280, the panel is
// centred at (360, 674) and the retry button at (230, 578).
void PausePopup::initContentView() {
  BasePopup::initContentView();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const float W = win.width, H = win.height;

  background_ = engine::Sprite::create(DIR_IMAGES_PAUSE + "pause_bg.png");
  background_->setAnchorPoint({0.5f, 0.5f});
  background_->setPosition(W / 2.f, H / 2.f + 34.f);
  addContentChild(background_, 0, -1);

  auto* effects = QXToggleButton::create(DIR_IMAGES_COMMON + "common_btn_effect_off.png",
                                         DIR_IMAGES_COMMON + "common_btn_effect_on.png");
  effects->setZoomScale(BUTTON_ZOOM);
  effects->setAnchorPoint({0.5f, 0.5f});
  effects->setPosition({W / 2.f - 164.f, H / 2.f + 88.f});
  effects->setName("effects");
  // Selected means audible, the opposite of the engine's mute flag, so the value is negated both
  // here and when the switch is turned. The images are passed in the order off, on.
  effects->setSelected(!QXAudioEngine::getInstance()->isEffectMute());
  effects->setOnSelectedListener([](bool selected) {
    // The click first, so that switching effects off is still heard.
    QXAudioEngine::playEffect(SOUND_CLICK);
    QXAudioEngine::getInstance()->setEffectMute(!selected);
    return false;
  });
  addContentChild(effects, 0, -1);

  auto* music = QXToggleButton::create(DIR_IMAGES_COMMON + "common_btn_bgm_off.png",
                                       DIR_IMAGES_COMMON + "common_btn_bgm_on.png");
  music->setZoomScale(BUTTON_ZOOM);
  music->setAnchorPoint({0.5f, 0.5f});
  music->setPosition({W / 2.f, H / 2.f + 88.f});
  music->setName("music");
  music->setSelected(!QXAudioEngine::getInstance()->isBGMMute());
  music->setOnSelectedListener([](bool selected) {
    // Effects have a mute flag of their own, so this click is heard whichever way the music is
    // switched.
    QXAudioEngine::playEffect(SOUND_CLICK);
    QXAudioEngine::getInstance()->setBGMMute(!selected);
    return false;
  });
  addContentChild(music, 0, -1);

  // Names the listener by pointer to member rather than by value. The listeners are still empty
  // when the buttons are built, as the owner sets them later; a copy taken now would stay empty.
  struct ButtonPlace {
    const char* image;
    const char* name;
    engine::Vec2 position;
    Listener PausePopup::*listener;
  };
  const ButtonPlace buttons[] = {
      {"pause_btn_tutorial.png",
       "howtoplay",
       {W / 2.f + 164.f, H / 2.f + 88.f},
       &PausePopup::onClickHowToPlayListener_},
      {"pause_btn_retry.png",
       "retry",
       {W / 2.f - 130.f, H / 2.f - 62.f},
       &PausePopup::onClickRetryListener_},
      {"pause_btn_map.png",
       "map",
       {W / 2.f + 130.f, H / 2.f - 62.f},
       &PausePopup::onClickMapListener_},
  };
  for (const ButtonPlace& place : buttons) {
    auto* button = QXButton::create(DIR_IMAGES_PAUSE + place.image);
    button->setZoomScale(BUTTON_ZOOM);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(place.position);
    button->setName(place.name);
    // Copied out of the table because the table is local and gone by the time a button is tapped.
    // The member pointer is applied to this popup only then, which finds the listener set by that
    // time.
    Listener PausePopup::*member = place.listener;
    button->setOnClickListener([this, member](engine::Node*) { onButton(this->*member); });
    addContentChild(button, 0, -1);
  }
}

// Common path of the three buttons; with no listener set, a tap only makes the click sound. The
// listeners may dismiss the popup, so it holds a reference to itself until the call is over.
void PausePopup::onButton(const Listener& listener) {
  engine::RefPtr<PausePopup> keepAlive(this);
  QXAudioEngine::playEffect(SOUND_CLICK);
  if (listener) {
    // The argument refers to a field of this popup. Calling a copy keeps the running function
    // intact even if the field is replaced or cleared during the call.
    Listener call = listener;
    call();
  }
}

void PausePopup::runEnterAction(const Callback& onFinished) { runStandardEnterAction(onFinished); }

void PausePopup::runExitAction(const Callback& onFinished) { runStandardExitAction(onFinished); }

// Adding the touch areas only after the entrance means that a tap during the animation cannot
// start the exit before the popup has fully opened.
void PausePopup::onEnterActionFinished() {
  BasePopup::onEnterActionFinished();
  engine::ui::Widget* outside = QXNodeUtils::createTouchNode();
  outside->setName("outside");
  outside->setClickCallback([this](engine::Ref*) {
    QXAudioEngine::playEffect(SOUND_CLICK);
    dismissWithAction(nullptr);
  });
  addChild(outside, OUTSIDE_BLOCKER_Z_ORDER);
  // The panel takes its own taps, so that a tap between the buttons does not close it.
  engine::ui::Widget* panel = engine::ui::Widget::create();
  panel->setTouchEnabled(true);
  // Anchor, position and size are taken from the background image, so the area follows if that
  // image is moved or replaced.
  panel->setAnchorPoint(background_->getAnchorPoint());
  panel->setPosition(background_->getPosition());
  panel->setContentSize(background_->getContentSize());
  addChild(panel, PANEL_BLOCKER_Z_ORDER);
}

// If the base class declines the key, false is passed on and the popup stays open without a sound.
// Otherwise the key acts like a tap outside the panel and counts as used.
bool PausePopup::onBackKeyReleased() {
  if (!BasePopup::onBackKeyReleased()) return false;
  QXAudioEngine::playEffect(SOUND_CLICK);
  dismissWithAction(nullptr);
  return true;
}
