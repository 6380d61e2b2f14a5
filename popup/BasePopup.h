#pragma once

#include <functional>

#include "popup/PopupType.h"
#include "popup/QXBasePopup.h"

// The game's popup: a QXBasePopup with a kind, events reported to its own listener and to the
// popup manager, the enter / exit action protocol and the back-key gate.
//
// It registers with the popup manager in init and unregisters when it leaves the scene (or is
// destroyed without ever entering one); the manager's reference keeps it alive meanwhile.
//
// Event order of a popup shown and dismissed with actions:
//   ENTER, ENTER_ACTION, ENTER_ACTION_FINISHED, EXIT_ACTION, EXIT_ACTION_FINISHED, EXIT.
//
// Dismissing during the enter action waits for it to finish, and dismissing again while the
// exit action runs does nothing, so a popup is never caught half on screen.
class BasePopup : public QXBasePopup {
 public:
  using PopupEventListener = std::function<void(engine::Node* popup, PopupEventType event)>;
  using BackKeyListener = std::function<void(engine::Node* popup)>;

  // The standard slide of the pause, gift, settings, exit and review popups.
  static constexpr float SLIDE_DURATION = 0.25f;
  static constexpr float SLIDE_FADE_DURATION = 0.15f;
  // The speed factor the manager sets while it crosses popups.
  static constexpr float CROSSING_TIME_SCALE = 0.7f;

  // A plain popup of type GENERIC whose views the caller fills.
  static BasePopup* create();
  BasePopup() : BasePopup(PopupType::GENERIC) {}
  explicit BasePopup(PopupType type);
  ~BasePopup() override;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void cleanup() override;

  // The back-key gate: false when the scene manager has the key locked or this popup is not
  // the front popup; true without acting while the frame loop is stopped or an action runs;
  // otherwise the back-key listener, then true. A subclass that closes itself on the key
  // calls this first and acts only on true.
  bool onBackKeyReleased() override;

  // Reports to the manager's listeners, then to this popup's own listener.
  virtual void onPopupEvent(PopupEventType event);
  // A solid background of the colour's RGB, with its alpha as the background's opacity.
  virtual void setBackgroundColor(const engine::Color4B& color);
  // The exit action, then onFinished, then dismiss (or, with ignoreDismissAction, onFinished
  // and dismiss at once).
  virtual void dismissWithAction(const Callback& onFinished);

  // The base of the protocol: marks the action running and reports it; a zero duration ends
  // it at once (finished event, then onFinished). For other durations the subclass runs its
  // action and calls onEnterActionFinished / onExitActionFinished and onFinished at its end.
  virtual void runEnterAction(float duration, const Callback& onFinished);
  // Subclasses start their own action here; the base runs the zero-length one.
  virtual void runEnterAction(const Callback& onFinished);
  virtual void runExitAction(float duration, const Callback& onFinished);
  virtual void runExitAction(const Callback& onFinished);
  // Overrides call the base first.
  virtual void onEnterActionFinished();
  virtual void onExitActionFinished();

  // Moves the content view from one place to another with screen touches locked.
  virtual void runSlideAction(const Callback& onFinished, float duration, const engine::Vec2& from,
                              const engine::Vec2& to);
  // From above the window down to its place, and back up.
  virtual void runSlideInAction(const Callback& onFinished, float duration);
  virtual void runSlideOutAction(const Callback& onFinished, float duration);

  virtual PopupType getType() const { return type_; }
  virtual PopupEventListener getOnPopupEventListener() const { return onPopupEventListener_; }
  virtual void setOnPopupEventListener(PopupEventListener listener) {
    onPopupEventListener_ = std::move(listener);
  }
  virtual BackKeyListener getOnBackKeyReleasedListener() const {
    return onBackKeyReleasedListener_;
  }
  virtual void setOnBackKeyReleasedListener(BackKeyListener listener) {
    onBackKeyReleasedListener_ = std::move(listener);
  }
  virtual float getEnterTimeScale() const { return enterTimeScale_; }
  virtual void setEnterTimeScale(float scale) { enterTimeScale_ = scale; }
  virtual float getExitTimeScale() const { return exitTimeScale_; }
  virtual void setExitTimeScale(float scale) { exitTimeScale_ = scale; }
  virtual bool isRunningEnterAction() const { return runningEnterAction_; }
  virtual void setRunningEnterAction(bool running) { runningEnterAction_ = running; }
  virtual bool isRunningExitAction() const { return runningExitAction_; }
  virtual void setRunningExitAction(bool running) { runningExitAction_ = running; }
  virtual bool isIgnoreDismissAction() const { return ignoreDismissAction_; }
  virtual void setIgnoreDismissAction(bool ignore) { ignoreDismissAction_ = ignore; }

  // "popup_type" (the kind's name) and "popup_state" ("entering", "shown", "exiting").
  void addDumpInfo(engine::ValueMap& info) const override;

 protected:
  // The standard slide: the base protocol with SLIDE_DURATION, the background fading in over
  // SLIDE_FADE_DURATION, the content dropping in; at its end onEnterActionFinished, then
  // onFinished. The exit is the mirror.
  void runStandardEnterAction(const Callback& onFinished);
  void runStandardExitAction(const Callback& onFinished);

 private:
  void dismissNow(const Callback& onFinished);

  PopupType type_;
  PopupEventListener onPopupEventListener_;
  BackKeyListener onBackKeyReleasedListener_;
  float enterTimeScale_ = 1.f;
  float exitTimeScale_ = 1.f;
  bool runningEnterAction_ = false;
  bool runningExitAction_ = false;
  bool ignoreDismissAction_ = false;
  // A dismissal asked for during the enter action, run once that action has finished.
  bool dismissPending_ = false;
  Callback pendingDismissCallback_;
  // dismissWithAction has started the way out; later calls change nothing.
  bool leaving_ = false;
};
