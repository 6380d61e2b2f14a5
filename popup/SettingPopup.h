#pragma once

#include "popup/BasePopup.h"

namespace engine {
class Sprite;
}
class QXButton;
class QXToggleButton;

// The sound settings: a toggle for effects and one for music, kept by the audio wrapper (so
// they hold across restarts), and the brand button that opens the page of more games. Closes
// with a click on a tap outside its panel or on the back key.
class SettingPopup : public BasePopup {
 public:
  static constexpr float BUTTON_ZOOM = -0.05f;

  static SettingPopup* create();
  SettingPopup() : BasePopup(PopupType::SETTING) {}

  void initBackgroundView() override;
  void initContentView() override;
  void runEnterAction(const Callback& onFinished) override;
  using BasePopup::runEnterAction;
  void runExitAction(const Callback& onFinished) override;
  using BasePopup::runExitAction;
  void onEnterActionFinished() override;
  bool onBackKeyReleased() override;

  engine::Sprite* getPanel() const { return panel_; }
  QXToggleButton* getEffectToggle() const { return effectToggle_; }
  QXToggleButton* getMusicToggle() const { return musicToggle_; }
  QXButton* getBrandButton() const { return brandButton_; }

 private:
  void closeWithClick();

  // Children of the content view.
  engine::Sprite* panel_ = nullptr;
  QXToggleButton* effectToggle_ = nullptr;
  QXToggleButton* musicToggle_ = nullptr;
  QXButton* brandButton_ = nullptr;
};
