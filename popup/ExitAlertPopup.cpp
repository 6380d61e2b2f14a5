/*
 * Builds the exit question from a panel and two buttons and routes each answer. The exit button
 * calls the listener and does not close the popup itself, while the stay button, a tap outside and
 * the back key play the click sound and call dismissWithAction. The tap rule is installed once the
 * enter action has finished.
 */
#include "popup/ExitAlertPopup.h"

#include "app/GameConstants.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "popup/PopupResources.h"
#include "popup/TapOutsideRule.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/ui/QXButton.h"

ExitAlertPopup* ExitAlertPopup::create() { return engine::createRef<ExitAlertPopup>(); }

void ExitAlertPopup::initBackgroundView() {
  BasePopup::initBackgroundView();
  setBackgroundColor(POPUP_DIM_COLOR);
}

void ExitAlertPopup::initContentView() {
  BasePopup::initContentView();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Vec2 centre{win.width / 2.f, win.height / 2.f};

  panel_ = PopupResources::createSprite(DIR_IMAGES_EXIT + "exit_bg.png");
  panel_->setPosition(centre + engine::Vec2{0.f, 16.f});
  addContentChild(panel_, 0, -1);

  // A button that cannot be created comes back null and is not added; the code below tests for
  // that before it attaches a click listener.
  auto makeButton = [&](const std::string& file, const engine::Vec2& offset) {
    PopupResources::checkFile(file, "image");
    QXButton* button = QXButton::create(file);
    if (!button) return button;
    button->setZoomScale(BUTTON_ZOOM);
    button->setPosition(centre + offset);
    addContentChild(button, 0, -1);
    return button;
  };
  exitButton_ = makeButton(DIR_IMAGES_EXIT + "exit_btn_exit.png", engine::Vec2{-100.f, -162.f});
  if (exitButton_)
    exitButton_->setOnClickListener([this](engine::Node*) {
      QXAudioEngine::playEffect(SOUND_CLICK);
      if (!onExitAppListener_) return;
      // The listener may release this popup or replace onExitAppListener_ while it runs, so the
      // popup and a copy of the function are both held until the call returns.
      engine::RefPtr<ExitAlertPopup> keep(this);
      ExitAppListener listener = onExitAppListener_;
      listener();
    });
  stayButton_ = makeButton(DIR_IMAGES_EXIT + "exit_btn_stay.png", engine::Vec2{100.f, -162.f});
  if (stayButton_)
    stayButton_->setOnClickListener([this](engine::Node*) {
      QXAudioEngine::playEffect(SOUND_CLICK);
      dismissWithAction(nullptr);
    });
}

void ExitAlertPopup::runEnterAction(const Callback& onFinished) {
  runStandardEnterAction(onFinished);
}

void ExitAlertPopup::runExitAction(const Callback& onFinished) {
  runStandardExitAction(onFinished);
}

void ExitAlertPopup::closeWithClick() {
  QXAudioEngine::playEffect(SOUND_CLICK);
  dismissWithAction(nullptr);
}

void ExitAlertPopup::onEnterActionFinished() {
  BasePopup::onEnterActionFinished();
  TapOutsideRule::install(this, panel_, [this] { closeWithClick(); });
}

bool ExitAlertPopup::onBackKeyReleased() {
  // The base class decides first; if it declines the key, there is neither sound nor dismissal.
  if (!BasePopup::onBackKeyReleased()) return false;
  closeWithClick();
  return true;
}
