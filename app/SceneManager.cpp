/*
 * Swaps the running scene and remembers which type is shown and which came before. A replace
 * records the types, clears the gifts, builds the scene through a factory, hands it to the
 * director and then starts a timer that reopens the manager for the next request. The static
 * getters read the same single instance, creating it when needed.
 */
#include "app/SceneManager.h"

#include "app/SplashScene.h"
#include "engine/core/Director.h"
#include "engine/render/TransitionFade.h"
#include "gift/GiftManager.h"
#include "map/MainScene.h"
#include "quillox/base/QXDirector.h"
#include "quillox/utils/QXScheduleHelper.h"

namespace {
SceneManager* gInstance = nullptr;
}  // namespace

SceneManager* SceneManager::getInstance() {
  if (!gInstance) gInstance = new SceneManager();
  return gInstance;
}

void SceneManager::destroyInstance() {
  if (!gInstance) return;
  SceneManager* instance = gInstance;
  // Cleared before the release, so the global pointer does not refer to an object being destroyed.
  gInstance = nullptr;
  instance->release();
}

// The guard timer's callback captures this and must not outlive the manager.
SceneManager::~SceneManager() { QXScheduleHelper::unschedule(this); }

engine::Scene* SceneManager::createScene(SceneType type) {
  switch (type) {
    case SceneType::MAIN:
      return MainScene::create();
    case SceneType::SPLASH:
      return SplashScene::create();
    default:
      return nullptr;
  }
}

void SceneManager::replace(SceneType type) {
  replace(type, [type] { return createScene(type); });
}

void SceneManager::replace(SceneType type, const SceneFactory& factory) {
  if (replacing_) return;
  // Set before the factory runs, so a replace requested while the new scene is being built is
  // dropped too.
  replacing_ = true;
  previousSceneType_ = sceneType_;
  sceneType_ = type;

  // Gift boxes do not outlive the scene they fly over; the new scene enables gifts again when
  // it wants them.
  GiftManager::setEnabled(false);
  GiftManager::removeAllGiftBox();

  // The RefPtr holds the autoreleased scene beyond the current frame.
  scene_ = factory ? factory() : nullptr;
  if (scene_) {
    engine::Scene* shown = scene_.get();
    // The first main scene follows the splash's white screen at once; later returns to the
    // main scene fade through black.
    if (type == SceneType::MAIN && previousSceneType_ != SceneType::SPLASH)
      if (auto* fade =
              engine::TransitionFade::create(FADE_SECONDS, scene_.get(), engine::Color3B::BLACK))
        shown = fade;
    engine::Director::getInstance()->replaceScene(shown);
  }

  QXDirector::getInstance()->setScreenTouchLocked(false);
  QXScheduleHelper::scheduleOnce([this](float) { replacing_ = false; }, this, REPLACE_GUARD_SECONDS,
                                 GUARD_SCHEDULER_KEY);
}

// During a fade this is the new scene itself, not the transition wrapped around it.
engine::Scene* SceneManager::getScene() { return getInstance()->scene_.get(); }

SceneType SceneManager::getSceneType() { return getInstance()->sceneType_; }

SceneType SceneManager::getPreviousSceneType() { return getInstance()->previousSceneType_; }

bool SceneManager::isReplacing() { return getInstance()->replacing_; }

void SceneManager::setBackKeyLocked(bool locked) { getInstance()->backKeyLocked_ = locked; }

bool SceneManager::onBackKeyReleased() { return getInstance()->backKeyLocked_; }
