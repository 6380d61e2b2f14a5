#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scene.h"

// The game's two scenes. 0 (NONE) is what the manager reports before its first replace; the
// values are stored and compared, so they are fixed.
enum class SceneType : int { NONE = 0, SPLASH = 2, MAIN = 3 };

// The one place where the running scene is replaced. A replace is refused (dropped, not
// queued) while the previous one is less than REPLACE_GUARD_SECONDS old, so two requests in
// the same moment change the scene once. It picks the transition (a fade through black, except
// for the splash and the first main scene after it) and lifts the global touch lock, so that
// no lock survives a scene change. Main thread only.
class SceneManager : public engine::Ref {
 public:
  using SceneFactory = std::function<engine::Scene*()>;

  static constexpr float REPLACE_GUARD_SECONDS = 0.1f;
  static constexpr float FADE_SECONDS = 0.3f;
  static constexpr const char* GUARD_SCHEDULER_KEY = "SCENE_ON_ENTER";

  static SceneManager* getInstance();
  static void destroyInstance();

  // A new, autoreleased scene of the type; null for a type that names no scene.
  static engine::Scene* createScene(SceneType type);

  void replace(SceneType type);
  // factory makes the new scene (autoreleased); it must be set.
  void replace(SceneType type, const SceneFactory& factory);

  static engine::Scene* getScene();
  static SceneType getSceneType();
  static SceneType getPreviousSceneType();
  // Whether a replace now would be dropped.
  static bool isReplacing();

  static void setBackKeyLocked(bool locked);
  // True when the Back key is locked: the press is to be ignored.
  static bool onBackKeyReleased();

 protected:
  SceneManager() = default;
  ~SceneManager() override;

 private:
  SceneType sceneType_ = SceneType::NONE;
  SceneType previousSceneType_ = SceneType::NONE;
  engine::RefPtr<engine::Scene> scene_;
  bool replacing_ = false;
  bool backKeyLocked_ = false;
};
