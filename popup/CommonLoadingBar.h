#pragma once

#include <string>

#include "popup/BasePopup.h"

namespace engine {
class Label;
}

// The modal wait: a dimmed screen with a message and 0-3 dots that cycle, shown while the
// game waits for an outside answer. It blocks every touch from show on; the dim and the text
// may appear only after a delay so that a short wait does not flash. No enter or exit motion.
//
// The owner ends it with dismissWithDelay on every outcome of the wait, success or failure;
// leaving the scene (a scene change) ends it as well, and nothing it scheduled outlives it.
class CommonLoadingBar : public BasePopup {
 public:
  static constexpr const char* DOT_SCHEDULER_KEY = "CommonLoadingBar Dot";
  static constexpr const char* SHOW_DELAY_KEY = "SCHEDULER_SHOW_DELAY";
  static constexpr const char* DISMISS_DELAY_KEY = "SCHEDULER_DISMISS_DELAY";
  static constexpr float DOT_INTERVAL = 0.3f;
  static constexpr float FONT_SIZE = 60.f;

  static CommonLoadingBar* create();
  CommonLoadingBar() : BasePopup(PopupType::LOADING_BAR) {}

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void initBackgroundView() override;
  void initContentView() override;
  void runEnterAction(float duration, const Callback& onFinished) override;
  using BasePopup::runEnterAction;
  void runExitAction(float duration, const Callback& onFinished) override;
  using BasePopup::runExitAction;

  // Adds the bar to parent (or to the current scene when parent is null) at zOrder. Null, and
  // the bar unregistered, when there is nowhere to show it; a second show changes nothing.
  CommonLoadingBar* show(engine::Node* parent, int zOrder);
  CommonLoadingBar* show(int zOrder);
  // Hides dim and text at once and removes the bar after delay seconds (at once for 0). Does
  // nothing when the bar is not showing, so a second call removes nothing twice.
  CommonLoadingBar* dismissWithDelay(float delay);
  bool isShowing() const { return showing_; }

  virtual float getUIDelay() const { return uiDelay_; }
  virtual void setUIDelay(float delay) { uiDelay_ = delay; }
  virtual std::string getMessage() const { return message_; }
  // Shown from the next animation step on.
  void setMessage(const std::string& message) { message_ = message; }

  // Adds "showing".
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  void setViewsVisible(bool visible);
  void stepDots();

  bool showing_ = false;
  float uiDelay_ = 0.f;
  int dotCount_ = 0;
  std::string message_ = "CONNECT";
  // A child of the content view.
  engine::Label* label_ = nullptr;
};
