#pragma once

#include "app/QXNodeListener.h"
#include "app/SceneManager.h"
#include "engine/core/Scene.h"

namespace engine {
class Ref;
}

// Detaches target from everything that may call it back, so that nothing reaches it once it
// is cleaned up: the event listeners bound to it (not its children's, which go with their own
// cleanup), and the listener registries of the adverts, gifts and popups.
void removeListeners(engine::Ref* target);

// The base of the game's scenes. It turns the application's background / foreground events
// and the Back key into the QXNodeListener calls, and offers a touch lock of its own: a node on
// top of the scene that swallows every touch while shown. This lock is independent of the
// global one (QXDirector), which is judged before any scene sees a touch.
class BaseScene : public engine::Scene, public QXNodeListener {
 public:
  static constexpr int TOUCH_LOCK_Z_ORDER = 999;

  // Subclasses call the base first and stop when it fails.
  bool init() override;

  bool onApplicationEnterBackground() override { return true; }
  bool onApplicationEnterForeground() override { return true; }
  // False while the scene manager has the Back key locked. Overrides call it first and return
  // false at once when it does.
  bool onBackKeyReleased() override;
  void onClick(engine::Node* sender) override { (void)sender; }

  virtual void setSceneTouchLocked(bool locked);
  bool isSceneTouchLocked() const;
  // Asks the scene manager for another scene. (The gift rewards that the main scene hands on
  // join this call with the gift manager.)
  virtual void replaceScene(SceneType type);

  void cleanup() override;
  // Shows the save-problem banner on every scene until the player has seen it.
  void onEnter() override;

 protected:
  BaseScene() = default;
  ~BaseScene() override;

  engine::Node* getTouchLockNode() const { return touchLockNode_; }

 private:
  // A child of the scene; plain pointer, the scene owns it.
  engine::Node* touchLockNode_ = nullptr;
};
