/*
 * Carries a popup from registration through its enter and exit actions to its removal, reporting
 * each stage as an event. The running flags say which action is under way, dismissPending_ holds a
 * dismissal until the enter action ends, and leaving_ lets the way out start only once. A
 * zero-length action ends inside the call that starts it; a longer one ends when its owner calls
 * the matching finished method. Listeners and callbacks may release the popup, so methods that
 * call them hold a reference to it until they return.
 */
#include "popup/BasePopup.h"

#include "app/BaseScene.h"
#include "app/SceneManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/Layout.h"
#include "popup/PopupManager.h"

namespace {
constexpr const char* PENDING_DISMISS_KEY = "BasePopup PendingDismiss";
}  // namespace

BasePopup* BasePopup::create() { return engine::createRef<BasePopup>(); }

// Only makes sure of the manager; registration happens in init, so a popup that was constructed
// but not initialised is unknown to it.
BasePopup::BasePopup(PopupType type) : type_(type) { PopupManager::getInstance(); }

BasePopup::~BasePopup() {
  // Only reachable for a popup that is no longer registered (the manager's reference keeps a
  // registered one alive), so this changes nothing unless the manager is being torn down.
  if (PopupManager* manager = PopupManager::peekInstance()) manager->removePopup(this);
}

bool BasePopup::init() {
  if (!QXBasePopup::init()) return false;
  // Comes after the base init, so a popup that failed to initialise is never registered.
  PopupManager::getInstance()->addPopup(this);
  return true;
}

void BasePopup::onEnter() {
  QXBasePopup::onEnter();
  // Cleared before the event goes out, so a listener can already dismiss the popup on ENTER.
  leaving_ = false;
  onPopupEvent(PopupEventType::ENTER);
}

void BasePopup::onExit() {
  // removePopup drops the manager's reference, which may be the last one; without this the lines
  // after it would run on a destroyed popup.
  engine::RefPtr<BasePopup> keep(this);
  onPopupEvent(PopupEventType::EXIT);
  if (PopupManager* manager = PopupManager::peekInstance()) manager->removePopup(this);
  getEventDispatcher()->removeEventListenersForTarget(this, false);
  QXBasePopup::onExit();
}

void BasePopup::cleanup() {
  removeListeners(this);
  QXBasePopup::cleanup();
}

void BasePopup::onPopupEvent(PopupEventType event) {
  engine::RefPtr<BasePopup> keep(this);
  if (PopupManager* manager = PopupManager::peekInstance()) manager->dispatchEvent(this, event);
  if (onPopupEventListener_) {
    // Runs a copy, because the listener may replace or clear itself through the setter, which
    // would destroy the function while it executes.
    PopupEventListener listener = onPopupEventListener_;
    listener(this, event);
  }
}

void BasePopup::setBackgroundColor(const engine::Color4B& color) {
  engine::ui::Layout* view = getBackgroundView();
  if (!view) return;
  view->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
  // Color3B has no alpha, so the opacity has to be set separately.
  view->setBackGroundColor(engine::Color3B{color.r, color.g, color.b});
  view->setBackGroundColorOpacity(color.a);
}

bool BasePopup::onBackKeyReleased() {
  if (SceneManager::onBackKeyReleased()) return false;
  if (PopupManager::getFrontPopup() != this) return false;
  // In the background the key must not start anything that cannot run.
  if (!engine::Director::getInstance()->isAnimating()) return true;
  if (runningEnterAction_ || runningExitAction_) return true;
  if (onBackKeyReleasedListener_) {
    // The listener may dismiss this popup or replace itself, hence the reference and the copy.
    engine::RefPtr<BasePopup> keep(this);
    BackKeyListener listener = onBackKeyReleasedListener_;
    listener(this);
  }
  return true;
}

void BasePopup::dismissNow(const Callback& onFinished) {
  engine::RefPtr<BasePopup> keep(this);
  // Runs before dismiss, so the callback still finds the popup in place.
  if (onFinished) onFinished();
  dismiss();
}

// Leaves at once, waits, or runs the exit action, depending on the state. If asked 0.1 s into a
// 0.25 s enter action, the request is stored and the exit starts one frame after that action ends.
// A second request during the wait replaces the stored callback, so only the last one is called.
void BasePopup::dismissWithAction(const Callback& onFinished) {
  if (leaving_) return;
  if (ignoreDismissAction_ || !isRunning()) {
    // Off the scene no action would ever run, so the way out is immediate.
    leaving_ = true;
    dismissNow(onFinished);
    return;
  }
  if (runningEnterAction_) {
    // leaving_ stays false here, otherwise the postponed call would return at its first test.
    dismissPending_ = true;
    pendingDismissCallback_ = onFinished;
    return;
  }
  leaving_ = true;
  runExitAction([this, onFinished] { dismissNow(onFinished); });
}

void BasePopup::runEnterAction(float duration, const Callback& onFinished) {
  engine::RefPtr<BasePopup> keep(this);
  // Set before the event, so a listener that dismisses on ENTER_ACTION is made to wait. With a
  // non-zero duration it stays set until onEnterActionFinished is called; if that call is missed,
  // dismissals wait for ever.
  runningEnterAction_ = true;
  onPopupEvent(PopupEventType::ENTER_ACTION);
  if (duration != 0.f) return;
  onEnterActionFinished();
  if (onFinished) onFinished();
}

// Goes through the virtual overload, so a subclass that overrides the version with a duration is
// reached from here as well.
void BasePopup::runEnterAction(const Callback& onFinished) { runEnterAction(0.f, onFinished); }

// On a dismissal onFinished holds the actual removal, so a subclass running its own action must
// call it or the popup stays on the scene.
void BasePopup::runExitAction(float duration, const Callback& onFinished) {
  engine::RefPtr<BasePopup> keep(this);
  runningExitAction_ = true;
  onPopupEvent(PopupEventType::EXIT_ACTION);
  if (duration != 0.f) return;
  onExitActionFinished();
  if (onFinished) onFinished();
}

void BasePopup::runExitAction(const Callback& onFinished) { runExitAction(0.f, onFinished); }

void BasePopup::onEnterActionFinished() {
  // Cleared before the event, so a listener dismissing now goes straight to the exit action.
  runningEnterAction_ = false;
  onPopupEvent(PopupEventType::ENTER_ACTION_FINISHED);
  if (dismissPending_) {
    dismissPending_ = false;
    // Next frame, so that the subclass finishes its own end of the enter action first.
    scheduleOnce(
        [this](float) {
          // Emptied before the dismissal runs, since that may call outside code and release the
          // popup.
          Callback callback = std::move(pendingDismissCallback_);
          pendingDismissCallback_ = nullptr;
          dismissWithAction(callback);
        },
        0.f, PENDING_DISMISS_KEY);
  }
}

void BasePopup::onExitActionFinished() {
  runningExitAction_ = false;
  onPopupEvent(PopupEventType::EXIT_ACTION_FINISHED);
}

void BasePopup::runSlideAction(const Callback& onFinished, float duration, const engine::Vec2& from,
                               const engine::Vec2& to) {
  engine::Node* content = getContentView();
  // Finishes at once and before the touch lock is taken, so nothing is left to release.
  if (!content) {
    if (onFinished) onFinished();
    return;
  }
  lockScreenTouchForAction();
  content->setPosition(from);
  content->runAction(engine::Sequence::create(engine::MoveTo::create(duration, to),
                                              engine::CallFunc::create([this, onFinished] {
                                                engine::RefPtr<BasePopup> keep(this);
                                                // Released before onFinished, because the callback
                                                // may dismiss the popup.
                                                releaseScreenTouchForAction();
                                                if (onFinished) onFinished();
                                              })));
}

void BasePopup::runSlideInAction(const Callback& onFinished, float duration) {
  const float height = engine::Director::getInstance()->getWinSize().height;
  // With a window 800 high the content moves from y 800 down to 0, its resting place.
  runSlideAction(onFinished, duration, engine::Vec2{0.f, height}, engine::Vec2{0.f, 0.f});
}

void BasePopup::runSlideOutAction(const Callback& onFinished, float duration) {
  const float height = engine::Director::getInstance()->getWinSize().height;
  runSlideAction(onFinished, duration, engine::Vec2{0.f, 0.f}, engine::Vec2{0.f, height});
}

void BasePopup::runStandardEnterAction(const Callback& onFinished) {
  // The qualified call bypasses overrides; one that uses this helper would otherwise call itself.
  // As the duration is not zero, the base only marks and reports the start, and the end of the
  // slide does the rest. The fade takes 0.15 s against 0.25 s, so it is over by then.
  BasePopup::runEnterAction(SLIDE_DURATION, onFinished);
  runBackgroundFadeInAction(nullptr, SLIDE_FADE_DURATION);
  runSlideInAction(
      [this, onFinished] {
        engine::RefPtr<BasePopup> keep(this);
        onEnterActionFinished();
        if (onFinished) onFinished();
      },
      SLIDE_DURATION);
}

void BasePopup::runStandardExitAction(const Callback& onFinished) {
  BasePopup::runExitAction(SLIDE_DURATION, onFinished);
  runBackgroundFadeOutAction(nullptr, SLIDE_FADE_DURATION);
  runSlideOutAction(
      [this, onFinished] {
        // During a dismissal onFinished removes the popup, which may drop its last reference.
        engine::RefPtr<BasePopup> keep(this);
        onExitActionFinished();
        if (onFinished) onFinished();
      },
      SLIDE_DURATION);
}

void BasePopup::addDumpInfo(engine::ValueMap& info) const {
  QXBasePopup::addDumpInfo(info);
  info["popup_type"] =
      engine::Value(type_ == PopupType::GENERIC ? "GENERIC" : getPopupTypeName(type_));
  // "shown" means only that neither action is running, so a popup not yet on the scene reports it
  // too.
  const char* state = runningEnterAction_ ? "entering" : runningExitAction_ ? "exiting" : "shown";
  info["popup_state"] = engine::Value(state);
}
