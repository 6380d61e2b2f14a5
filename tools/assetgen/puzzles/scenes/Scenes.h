#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/puzzles/scenes/Elements.h"

namespace assetgen::scenes {

// Every scene is drawn on a canvas of this design size; the puzzle builder fits it onto the
// board's shape.
inline constexpr int kSceneWidth = 480;
inline constexpr int kSceneHeight = 600;

struct SceneParams {
  uint64_t seed = 1;
  TimeOfDay time = TimeOfDay::Day;
};

using SceneFn = void (*)(Canvas&, const SceneParams&);

struct SceneInfo {
  const char* name;
  SceneFn draw;
};

// All scenes by recipe name, in a fixed order.
const std::vector<SceneInfo>& allScenes();
// Draws the named scene onto a kSceneWidth × kSceneHeight canvas; false for an unknown name.
bool drawScene(const std::string& name, Canvas& canvas, const SceneParams& params);
bool parseTimeOfDay(const std::string& text, TimeOfDay& out);

// The scenes, grouped by the file that draws them.
void drawHarbour(Canvas&, const SceneParams&);
void drawLighthouse(Canvas&, const SceneParams&);
void drawMountainLake(Canvas&, const SceneParams&);
void drawSnowVillage(Canvas&, const SceneParams&);
void drawFarm(Canvas&, const SceneParams&);
void drawBalloons(Canvas&, const SceneParams&);
void drawBeach(Canvas&, const SceneParams&);
void drawCastle(Canvas&, const SceneParams&);
void drawTulipWindmill(Canvas&, const SceneParams&);
void drawTrainBridge(Canvas&, const SceneParams&);
void drawDesert(Canvas&, const SceneParams&);
void drawCamping(Canvas&, const SceneParams&);
void drawGarden(Canvas&, const SceneParams&);
void drawFoxForest(Canvas&, const SceneParams&);

void drawReef(Canvas&, const SceneParams&);
void drawWhale(Canvas&, const SceneParams&);
void drawSailboats(Canvas&, const SceneParams&);
void drawPenguins(Canvas&, const SceneParams&);
void drawDuckPond(Canvas&, const SceneParams&);

void drawFruitBowl(Canvas&, const SceneParams&);
void drawTeaTime(Canvas&, const SceneParams&);
void drawFlowerVase(Canvas&, const SceneParams&);
void drawCatWindow(Canvas&, const SceneParams&);
void drawCupcakes(Canvas&, const SceneParams&);

void drawCityNight(Canvas&, const SceneParams&);
void drawSpace(Canvas&, const SceneParams&);
void drawOwlNight(Canvas&, const SceneParams&);

void drawHarbourLanterns(Canvas&, const SceneParams&);
void drawBeaconRocks(Canvas&, const SceneParams&);
void drawAlpineChalet(Canvas&, const SceneParams&);
void drawSkatingPond(Canvas&, const SceneParams&);
void drawCastleGate(Canvas&, const SceneParams&);
void drawWhaleDeep(Canvas&, const SceneParams&);
void drawCatRooftop(Canvas&, const SceneParams&);

void drawOrchard(Canvas&, const SceneParams&);
void drawWaterfall(Canvas&, const SceneParams&);
void drawMushroomGlade(Canvas&, const SceneParams&);
void drawPumpkinPatch(Canvas&, const SceneParams&);
void drawBakery(Canvas&, const SceneParams&);
void drawLanternRiver(Canvas&, const SceneParams&);

}  // namespace assetgen::scenes
