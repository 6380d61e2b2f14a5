/*
 * Puts a dimmed background and a message with moving dots on the scene until it is dismissed. The
 * views are hidden in init, and show reveals them at once or after uiDelay_, so a short wait need
 * not flash on screen. showing_ is true from show until a dismissal is asked for or the bar leaves
 * the scene.
 */
#include "popup/CommonLoadingBar.h"

#include "app/GameConstants.h"
#include "app/SceneManager.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/ui/Layout.h"
#include "popup/PopupManager.h"
#include "popup/PopupResources.h"

CommonLoadingBar* CommonLoadingBar::create() { return engine::createRef<CommonLoadingBar>(); }

bool CommonLoadingBar::init() {
  if (!BasePopup::init()) return false;
  setViewsVisible(false);
  return true;
}

void CommonLoadingBar::initBackgroundView() {
  BasePopup::initBackgroundView();
  setBackgroundColor(POPUP_DIM_COLOR);
}

void CommonLoadingBar::initContentView() {
  BasePopup::initContentView();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  label_ = PopupResources::createLabel(message_, FONT_COMMODORE, FONT_SIZE);
  label_->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
  label_->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  label_->setPosition(engine::Vec2{win.width / 2.f, win.height / 2.f});
  getContentView()->addChild(label_);
  // message_ is read again at each step, so a changed text appears with the next one.
  schedule([this](float) { stepDots(); }, DOT_INTERVAL, DOT_SCHEDULER_KEY);
}

// Draws first, then advances: the message is followed by 0, 1, 2, 3 and again 0 dots. dotCount_
// must not become negative, as the cast would turn it into a huge length.
void CommonLoadingBar::stepDots() {
  if (label_) label_->setString(message_ + std::string(static_cast<std::size_t>(dotCount_), '.'));
  dotCount_ = dotCount_ < 3 ? dotCount_ + 1 : 0;
}

void CommonLoadingBar::setViewsVisible(bool visible) {
  if (getBackgroundView()) getBackgroundView()->setVisible(visible);
  if (getContentView()) getContentView()->setVisible(visible);
}

void CommonLoadingBar::onEnter() {
  BasePopup::onEnter();
  runEnterAction(0.f, nullptr);
}

void CommonLoadingBar::onExit() {
  // Also covers a bar that leaves with its parent, without dismissWithDelay.
  showing_ = false;
  BasePopup::onExit();
}

// Ignores the requested duration: at zero the base finishes the action within the call.
void CommonLoadingBar::runEnterAction(float, const Callback& onFinished) {
  BasePopup::runEnterAction(0.f, onFinished);
}

void CommonLoadingBar::runExitAction(float, const Callback& onFinished) {
  BasePopup::runExitAction(0.f, onFinished);
}

CommonLoadingBar* CommonLoadingBar::show(engine::Node* parent, int zOrder) {
  // Already on a node: the new parent and z-order are ignored.
  if (getParent()) return this;
  engine::Node* target = parent ? parent : SceneManager::getScene();
  if (!target) {
    // Never shown, it would stay registered and count as an open popup for good.
    PopupManager::getInstance()->removePopup(this);
    // The manager's reference may have been the last, so the caller gets null rather than this.
    return nullptr;
  }
  showing_ = true;
  target->addChild(this, zOrder);
  if (uiDelay_ == 0.f) {
    setViewsVisible(true);
  } else {
    // With a delay of 0.5, work dismissed after 0.3 s never shows the dim.
    scheduleOnce([this](float) { setViewsVisible(true); }, uiDelay_, SHOW_DELAY_KEY);
  }
  return this;
}

CommonLoadingBar* CommonLoadingBar::show(int zOrder) { return show(nullptr, zOrder); }

CommonLoadingBar* CommonLoadingBar::dismissWithDelay(float delay) {
  // Only the first dismissal counts; a later one cannot change its delay.
  if (!showing_) return this;
  showing_ = false;
  // A dismissal before the show delay has passed must not let the dim appear afterwards.
  unschedule(SHOW_DELAY_KEY);
  if (delay == 0.f) {
    // The caller may still hold the returned pointer: keep the bar until the frame ends.
    retain();
    autorelease();
    dismiss();
    return this;
  }
  // The views vanish now, while the node stays on the scene until the delay has passed.
  setViewsVisible(false);
  scheduleOnce([this](float) { dismiss(); }, delay, DISMISS_DELAY_KEY);
  return this;
}

void CommonLoadingBar::addDumpInfo(engine::ValueMap& info) const {
  BasePopup::addDumpInfo(info);
  // Turns false when dismissal is requested, even if the bar remains for its delay.
  info["showing"] = engine::Value(showing_);
}
