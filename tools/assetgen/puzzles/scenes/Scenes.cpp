/*
 * Looks up a scene by name and runs the function that paints it. One table pairs the names with
 * draw functions, and drawScene walks it and hands the canvas and parameters to the match.
 * parseTimeOfDay turns text into the time value that goes into such parameters.
 */
#include "tools/assetgen/puzzles/scenes/Scenes.h"

namespace assetgen::scenes {

const std::vector<SceneInfo>& allScenes() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A new scene needs a row here to be found by name.
  static const std::vector<SceneInfo> scenes = {
      {"harbour", drawHarbour},
      {"lighthouse", drawLighthouse},
      {"mountain_lake", drawMountainLake},
      {"snow_village", drawSnowVillage},
      {"farm", drawFarm},
      {"balloons", drawBalloons},
      {"beach", drawBeach},
      {"castle", drawCastle},
      {"tulip_windmill", drawTulipWindmill},
      {"train_bridge", drawTrainBridge},
      {"desert", drawDesert},
      {"camping", drawCamping},
      {"garden", drawGarden},
      {"fox_forest", drawFoxForest},
      {"reef", drawReef},
      {"whale", drawWhale},
      {"sailboats", drawSailboats},
      {"penguins", drawPenguins},
      {"duck_pond", drawDuckPond},
      {"fruit_bowl", drawFruitBowl},
      {"tea_time", drawTeaTime},
      {"flower_vase", drawFlowerVase},
      {"cat_window", drawCatWindow},
      {"cupcakes", drawCupcakes},
      {"city_night", drawCityNight},
      {"space", drawSpace},
      {"owl_night", drawOwlNight},
      {"harbour_lanterns", drawHarbourLanterns},
      {"beacon_rocks", drawBeaconRocks},
      {"alpine_chalet", drawAlpineChalet},
      {"skating_pond", drawSkatingPond},
      {"castle_gate", drawCastleGate},
      {"whale_deep", drawWhaleDeep},
      {"cat_rooftop", drawCatRooftop},
      {"orchard", drawOrchard},
      {"waterfall", drawWaterfall},
      {"mushroom_glade", drawMushroomGlade},
      {"pumpkin_patch", drawPumpkinPatch},
      {"bakery", drawBakery},
      {"lantern_river", drawLanternRiver},
  };
  return scenes;
}

// Takes the first exact, case-sensitive match; an unknown name leaves the canvas untouched.
bool drawScene(const std::string& name, Canvas& canvas, const SceneParams& params) {
  for (const auto& s : allScenes()) {
    if (name == s.name) {
      s.draw(canvas, params);
      return true;
    }
  }
  return false;
}

// Empty text counts as day. Unlisted text, such as "Night" with a capital, returns false and
// leaves out unchanged.
bool parseTimeOfDay(const std::string& text, TimeOfDay& out) {
  if (text.empty() || text == "day") {
    out = TimeOfDay::Day;
  } else if (text == "dusk") {
    out = TimeOfDay::Dusk;
  } else if (text == "night") {
    out = TimeOfDay::Night;
  } else {
    return false;
  }
  return true;
}

}  // namespace assetgen::scenes
