#pragma once

#include <memory>

#include "app/BaseScene.h"

class LogoView;

// The first scene: the brand logo on white while the configuration, the puzzle database and
// the player's progress load, then the main scene. That loading is synchronous and done within
// init(); the two large map pictures decode in the background meanwhile, and are in long before
// the logo ends. The main scene is asked for at the first check after the logo has finished,
// that is about LogoView::FINISHED_SECONDS plus at most one CHECK_INTERVAL after the scene
// starts, whether or not they are: a picture still decoding then is decoded by the map itself,
// a moment late but never a blank map, and the hand-over keeps its time.
class SplashScene : public BaseScene {
 public:
  SplashScene() = default;
  static constexpr float CHECK_INTERVAL = 0.05f;
  static constexpr const char* CHECK_SCHEDULER_KEY = "CHECK_REPLACE_MAIN_SCENE_SCHEDULER";
  static constexpr float SCREEN_NAME_DELAY = 0.1f;
  static constexpr const char* SCREEN_NAME_SCHEDULER_KEY = "SPLASH_SCREEN_NAME";

  static SplashScene* create();
  bool init() override;

  virtual bool isLogoMode() const { return logoMode_; }

  void initLaunchImage();
  // Loads the configuration, then (once) the content: see loginCompleted().
  void login();
  // Once: marks the loading done and loads the database, the progress and the map pictures.
  void loginCompleted();
  void launchImageFinished();
  // The background decodes of the main scene's map pictures have delivered (or failed).
  void mapPicturesLoaded();
  // Asks for the main scene, at most once.
  void replaceMainScene();

  bool isMainSceneRequested() const { return mainSceneRequested_; }
  bool isLaunchImageFinished() const { return launchImageFinished_; }
  bool isLoginCompleted() const { return loginCompleted_; }
  bool isMapPicturesLoaded() const { return mapPicturesLoaded_; }
  LogoView* getLogoView() const { return logoView_; }

 private:
  bool mainSceneRequested_ = false;
  bool launchImageFinished_ = false;
  bool loginCompleted_ = false;
  bool logoMode_ = true;
  bool mapPicturesLoaded_ = false;
  // The texture loader's callback may outlive the scene; it holds this weakly.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  // A child; the scene owns it.
  LogoView* logoView_ = nullptr;
};
