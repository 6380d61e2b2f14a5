/*
 * Sets up the base scene, reports the main screen to analytics and adds the world map if it could
 * be created.
 */
#include "app/MainScene.h"

#include "app/GameConstants.h"
#include "engine/base/Create.h"
#include "map/WorldMap.h"
#include "quillox/plugins/QXAnalytics.h"

MainScene* MainScene::create() { return engine::createRef<MainScene>(); }

bool MainScene::init() {
  if (!BaseScene::init()) return false;
  QXAnalytics::setCurrentScreen(ANALYTICS_SCREEN_MAIN, "");
  if (auto* map = WorldMap::create()) addChild(map, 0);
  return true;
}
