/*
 * Starts the loading and the logo from init(), then polls two flags until both are set and asks
 * for the main scene. The steps only set flags; the repeating check alone acts on them, so a logo
 * that cannot be created, which finishes within init(), still leaves the scene change to a later
 * tick.
 */
#include "app/SplashScene.h"

#include "app/GameConstants.h"
#include "app/LogoView.h"
#include "data/ContentManager.h"
#include "data/ContentResourceHelper.h"
#include "data/PatchManager.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/utils/Log.h"

SplashScene* SplashScene::create() { return engine::createRef<SplashScene>(); }

bool SplashScene::init() {
  if (!BaseScene::init()) return false;
  ResourceHelper::preload();
  initLaunchImage();
  login();

  schedule(
      [this](float) {
        if (!launchImageFinished_ || !loginCompleted_) return;
        // A late picture is only logged, and the request flag keeps later ticks from logging it
        // again.
        if (!mapPicturesLoaded_ && !mainSceneRequested_)
          quillox::Log::w("SplashScene: the map pictures are still decoding; the map decodes them");
        replaceMainScene();
      },
      CHECK_INTERVAL, CHECK_SCHEDULER_KEY);
  scheduleOnce([](float) { QXAnalytics::setCurrentScreen(ANALYTICS_SCREEN_SPLASH, ""); },
               SCREEN_NAME_DELAY, SCREEN_NAME_SCHEDULER_KEY);
  return true;
}

void SplashScene::initLaunchImage() {
  logoView_ = LogoView::create();
  if (!logoView_) {
    // Nothing to wait for: the main scene follows the loading.
    launchImageFinished();
    return;
  }
  addChild(logoView_);
  // Set before run(), so an ending reported during run() is not missed.
  logoView_->setOnFinishedListener([this] { launchImageFinished(); });
  logoView_->run();
}

void SplashScene::login() {
  PatchManager::getInstance()->patch();
  loginCompleted();
}

void SplashScene::loginCompleted() {
  if (loginCompleted_) return;
  loginCompleted_ = true;
  // In this order: the progress is built against the database, and the map pictures are
  // found through it.
  ContentManager::getInstance()->init();
  User::getInstance()->init();
  // The callback captures a weak pointer because a shared one would keep the token alive and the
  // expiry test would never fail.
  std::weak_ptr<char> alive = alive_;
  ContentResourceHelper::getInstance()->preload([this, alive] {
    if (!alive.expired()) mapPicturesLoaded();
  });
}

void SplashScene::launchImageFinished() { launchImageFinished_ = true; }

void SplashScene::mapPicturesLoaded() { mapPicturesLoaded_ = true; }

void SplashScene::replaceMainScene() {
  // The check stays scheduled after the request, so later ticks end here.
  if (mainSceneRequested_) return;
  mainSceneRequested_ = true;
  replaceScene(SceneType::MAIN);
}
