#pragma once

#include <string>

#include "app/BaseScene.h"

namespace engine {
class Node;
}

class WorldMap;

// The scene the game lives in after the splash: the world map fills it; a title and a blinking
// prompt sit on top until the player first touches the map, then the settings button drops in
// from the top. The back key asks whether to leave. On the very first start the privacy notice
// is shown over it, and nothing can be touched before it is.
class MainScene : public BaseScene {
 public:
  static constexpr int TAG_TITLE = 100;
  static constexpr int TAG_PROMPT = 101;
  // The touch area over the title's bobbing marker, which opens the credits.
  static constexpr int TAG_CREDIT_AREA = 102;
  static constexpr int TAG_SETTING = 103;
  static constexpr int BANNER_Z_ORDER = 10000;
  static constexpr int CREDIT_POPUP_Z_ORDER = 1020;

  static constexpr const char* CONSENT_TITLE = "Important";
  static constexpr const char* CONSENT_MESSAGE =
      "We don't collect your personal data,\nhowever our ads suppliers may use\nthem to "
      "personalise ads for you. You'll\nfind links to our partner's privacy\npolicies in our "
      "Privacy Policy.\n\nYou can opt-out ads tracking from\ngame & device settings.";
  // The brand's privacy-policy page (a build setting).
  static const std::string PRIVACY_POLICY_URL;

  static MainScene* create();
  MainScene() = default;

  // The popup kinds of this screen, for the popup manager's table.
  static void registerPopupKinds();

  bool init() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  // With no popup open: asks whether to leave the game.
  bool onBackKeyReleased() override;
  // The credits area (102) and the settings button (103).
  void onClick(engine::Node* sender) override;

  WorldMap* getWorldMap() const { return worldMap_; }
  bool isFirstMapScroll() const { return isFirstMapScroll_; }

  void addDumpInfo(engine::ValueMap& info) const override;

 protected:
  void initWorldMap();
  void initMenu();
  void initPopupListener();

  // The map calls this at every press of a first finger; only the first one ends the intro.
  void onMapScrollBegin();
  void onMapScrollEnd() {}
  void onMapPuzzleOpened();
  void onMapPuzzleClosed();

 private:
  // A child of the scene.
  WorldMap* worldMap_ = nullptr;
  bool isFirstMapScroll_ = true;
};
