#pragma once

#include <functional>

#include "popup/BasePopup.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class QXButton;

// The invitation to review the game in the store. The review flow adds it to the scene itself
// (not through the manager), so it starts its own enter action when it enters. "Go" hands the
// decision to the go listener; there is no tap-outside rule and no back-key reaction of its own.
class ReviewPopup : public BasePopup {
 public:
  using GoListener = std::function<void()>;
  static constexpr const char* TEXT = "YOUR REVIEW\nWILL BE A\nPAGE IN HISTORY";
  static constexpr float TEXT_FONT_SIZE = 33.f;
  static constexpr int Z_ORDER = 1010;

  static ReviewPopup* create();
  ReviewPopup() : BasePopup(PopupType::REVIEW) {}

  void onEnter() override;
  void initBackgroundView() override;
  void initContentView() override;
  void runEnterAction(const Callback& onFinished) override;
  using BasePopup::runEnterAction;
  void runExitAction(const Callback& onFinished) override;
  using BasePopup::runExitAction;

  GoListener getOnGoListener() const { return onGoListener_; }
  void setOnGoListener(GoListener listener) { onGoListener_ = std::move(listener); }

  engine::Sprite* getPanel() const { return panel_; }
  engine::Label* getText() const { return text_; }
  QXButton* getGoButton() const { return goButton_; }

 private:
  // The panel is a child of the content view; the rest are the panel's children.
  engine::Sprite* panel_ = nullptr;
  engine::Label* text_ = nullptr;
  QXButton* goButton_ = nullptr;
  GoListener onGoListener_;
};
