#pragma once

#include "app/BaseScene.h"

// The scene the game lives in after the splash. For now it shows only its sea-coloured
// background; the world map, the menu, the banner and the popups join it with the map.
class MainScene : public BaseScene {
 public:
  static MainScene* create();
  MainScene() = default;
  bool init() override;
};
