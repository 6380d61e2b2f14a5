#include "app/MainScene.h"

#include "app/GameConstants.h"
#include "engine/base/Create.h"
#include "engine/render/LayerColor.h"
#include "quillox/plugins/QXAnalytics.h"

namespace {
// The colour of the world map's open sea, so the screen does not flash when the map arrives.
constexpr engine::Color4B SEA_COLOR{0, 132, 217, 255};
}  // namespace

MainScene* MainScene::create() { return engine::createRef<MainScene>(); }

bool MainScene::init() {
  if (!BaseScene::init()) return false;
  QXAnalytics::setCurrentScreen(ANALYTICS_SCREEN_MAIN, "");
  if (auto* background = engine::LayerColor::create(SEA_COLOR)) addChild(background, -1);
  return true;
}
