#pragma once

#include <functional>

#include "popup/BasePopup.h"

namespace engine {
class Sprite;
}
class QXButton;

// The question before the program ends: "exit" hands the decision to the exit listener (the
// main scene ends the application; without a listener the popup stays), "stay" closes the
// popup, as do a tap outside the panel and the back key.
class ExitAlertPopup : public BasePopup {
 public:
  using ExitAppListener = std::function<void()>;
  static constexpr float BUTTON_ZOOM = -0.05f;

  static ExitAlertPopup* create();
  ExitAlertPopup() : BasePopup(PopupType::EXIT_APP) {}

  void initBackgroundView() override;
  void initContentView() override;
  void runEnterAction(const Callback& onFinished) override;
  using BasePopup::runEnterAction;
  void runExitAction(const Callback& onFinished) override;
  using BasePopup::runExitAction;
  void onEnterActionFinished() override;
  bool onBackKeyReleased() override;

  ExitAppListener getOnExitAppListener() const { return onExitAppListener_; }
  void setOnExitAppListener(ExitAppListener listener) { onExitAppListener_ = std::move(listener); }

  engine::Sprite* getPanel() const { return panel_; }
  QXButton* getExitButton() const { return exitButton_; }
  QXButton* getStayButton() const { return stayButton_; }

 private:
  void closeWithClick();

  // Children of the content view.
  engine::Sprite* panel_ = nullptr;
  QXButton* exitButton_ = nullptr;
  QXButton* stayButton_ = nullptr;
  ExitAppListener onExitAppListener_;
};
