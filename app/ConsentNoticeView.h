#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

// The privacy notice drawn in the game's own window (the desktop has no platform dialog): a
// dimmed screen that swallows every touch, a card with the title and message, and two choices,
// "OK" and "Privacy Policy". A choice is reported once; the owner removes the view.
class ConsentNoticeView : public engine::Node {
 public:
  ConsentNoticeView() = default;
  using ChoiceListener = std::function<void()>;

  // Above everything a scene shows (popups, the banner).
  static constexpr int Z_ORDER = 20000;

  static ConsentNoticeView* create(const std::string& title, const std::string& message);
  bool init(const std::string& title, const std::string& message);

  void setOnOkListener(ChoiceListener listener) { onOk_ = std::move(listener); }
  void setOnPrivacyPolicyListener(ChoiceListener listener) {
    onPrivacyPolicy_ = std::move(listener);
  }

  // The two choices, in design points of the window; for tests and scripted input.
  engine::Node* getOkButton() const { return okButton_; }
  engine::Node* getPrivacyPolicyButton() const { return policyButton_; }

 private:
  engine::Node* makeButton(const std::string& text, const engine::Color4B& color, float width,
                           ChoiceListener ConsentNoticeView::*listener);
  void choose(ChoiceListener ConsentNoticeView::*listener);

  ChoiceListener onOk_;
  ChoiceListener onPrivacyPolicy_;
  bool chosen_ = false;
  engine::Node* okButton_ = nullptr;
  engine::Node* policyButton_ = nullptr;
};
