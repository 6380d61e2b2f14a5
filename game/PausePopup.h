#pragma once

#include <functional>

#include "popup/BasePopup.h"

namespace engine {
class Sprite;
}

// The pause of a puzzle: the two sound switches and three buttons (how to play, deal again,
// back to the map) on a panel over the dimmed game. A tap beside the panel or the back key
// closes it; taps on the panel between the buttons do nothing.
class PausePopup : public BasePopup {
 public:
  using Listener = std::function<void()>;

  // Enters the kind into the popup manager's table; calling it again changes nothing.
  static void registerKind();
  static PausePopup* create();
  PausePopup() : BasePopup(PopupType::PAUSE) {}

  bool init() override;
  void onEnter() override;
  void initBackgroundView() override;
  void initContentView() override;
  bool onBackKeyReleased() override;
  void runEnterAction(const Callback& onFinished) override;
  void runExitAction(const Callback& onFinished) override;
  using BasePopup::runEnterAction;
  using BasePopup::runExitAction;
  void onEnterActionFinished() override;

  virtual Listener getOnClickHowToPlayListener() const { return onClickHowToPlayListener_; }
  virtual void setOnClickHowToPlayListener(Listener listener) {
    onClickHowToPlayListener_ = std::move(listener);
  }
  virtual Listener getOnClickRetryListener() const { return onClickRetryListener_; }
  virtual void setOnClickRetryListener(Listener listener) {
    onClickRetryListener_ = std::move(listener);
  }
  virtual Listener getOnClickMapListener() const { return onClickMapListener_; }
  virtual void setOnClickMapListener(Listener listener) {
    onClickMapListener_ = std::move(listener);
  }

 private:
  // Plays the click and calls the listener while the popup is held.
  void onButton(const Listener& listener);

  Listener onClickHowToPlayListener_;
  Listener onClickRetryListener_;
  Listener onClickMapListener_;
  engine::Sprite* background_ = nullptr;
};
