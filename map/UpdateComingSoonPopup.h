#pragma once

#include "popup/BasePopup.h"

// "A new version is on its way": a dimmed screen with the announcement and a pulsing button to
// the brand's other games. The popup manager makes it for the UPDATE_COMING_SOON kind; no flow
// of the game opens it by itself. It plays the game's music while it is on screen.
class UpdateComingSoonPopup : public BasePopup {
 public:
  static constexpr float PANEL_OFFSET_Y = 58.f;
  static constexpr float BUTTON_OFFSET_Y = -311.f;
  static constexpr float PULSE_DELAY = 0.1f;
  static constexpr float PULSE_SCALE = 1.1f;
  static constexpr float PULSE_HALF = 0.4f;
  static constexpr int TAG_MORE_GAMES = 1;

  static UpdateComingSoonPopup* create();
  UpdateComingSoonPopup() : BasePopup(PopupType::UPDATE_COMING_SOON) {}

  bool init() override;
  void onEnter() override;

 protected:
  void onMoreGames();
};
