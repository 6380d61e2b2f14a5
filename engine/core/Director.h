#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

class ActionManager;
class Clock;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

// Owns the running scene, the frame and the engine-wide services.
//
// One frame (stepFrame) is: run the main-thread queue → dispatch pending input (the view's
// pollEvents) → scheduler update (timers, then actions) → switch to the next scene if one was
// asked for → visit and draw → drain the autorelease pool. The real loop (mainLoop) only
// measures time on its Clock and calls stepFrame while animating; tests call stepFrame(dt)
// directly with exact steps.
class Director {
 public:
  static Director* getInstance();
  // Tears down scenes, services and the view; the next getInstance() builds a fresh director.
  // Tests call it between cases.
  static void destroyInstance();

  // ---- services -------------------------------------------------------------------------
  Scheduler* getScheduler() const { return scheduler_.get(); }
  ActionManager* getActionManager() const { return actionManager_.get(); }
  EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
  // Thread-safe: the only way for worker threads to reach game state.
  void performInMainThread(std::function<void()> fn) { mainThreadQueue_.post(std::move(fn)); }
  MainThreadQueue& getMainThreadQueue() { return mainThreadQueue_; }

  // The view (window or headless); retained.
  void setOpenGLView(GLView* view);
  GLView* getOpenGLView() const { return view_.get(); }
  // The drawing backend; not owned. Null means nothing is drawn (logic-only runs).
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* getRenderer() const { return renderer_; }
  void setClearColor(const Color4F& color) { clearColor_ = color; }

  // ---- scenes ---------------------------------------------------------------------------
  void runWithScene(Scene* scene);
  // The new scene takes over at the next frame: the old one exits (and is cleaned up unless the
  // new one is a transition that still shows it), the new one enters.
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return runningScene_.get(); }
  // True while a transition is replacing scenes: the outgoing scene must not be cleaned up by
  // the director, the transition does it.
  bool isSendCleanupToScene() const { return sendCleanupToScene_; }

  // ---- sizes (design points unless said) -------------------------------------------------
  Size getWinSize() const;
  Size getWinSizeInPixels() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;

  // ---- the loop -------------------------------------------------------------------------
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  void startAnimation();
  void stopAnimation();
  bool isAnimating() const { return animating_; }
  void setDisplayStats(bool show) { displayStats_ = show; }
  bool isDisplayStats() const { return displayStats_; }
  // Asks the loop to end after the current frame; the view's end() closes the window.
  void end();
  bool isEndRequested() const { return endRequested_; }

  // The whole frame, with dt in seconds. It does not present: the platform loop swaps the
  // view's buffers after it (so a screenshot can read the finished frame first).
  void stepFrame(float dt);
  // One iteration of the real loop: polls the view's events, and when animating and the
  // animation interval has passed on the clock, runs stepFrame with the measured time.
  // Returns false once the loop should stop.
  bool mainLoop();
  void setClock(std::shared_ptr<Clock> clock);
  const Clock& getClock() const { return *clock_; }

  std::uint64_t getTotalFrames() const { return totalFrames_; }
  float getDeltaTime() const { return deltaTime_; }

 private:
  Director();
  ~Director();
  void setNextScene();
  void purge();

  RefPtr<Scheduler> scheduler_;
  RefPtr<ActionManager> actionManager_;
  RefPtr<EventDispatcher> eventDispatcher_;
  MainThreadQueue mainThreadQueue_;
  RefPtr<GLView> view_;
  Renderer* renderer_ = nullptr;
  Color4F clearColor_{0.f, 0.f, 0.f, 1.f};

  RefPtr<Scene> runningScene_;
  RefPtr<Scene> nextScene_;
  bool sendCleanupToScene_ = false;

  double animationInterval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool displayStats_ = false;
  bool endRequested_ = false;
  std::shared_ptr<Clock> clock_;
  double lastFrameTime_ = -1.0;
  std::uint64_t totalFrames_ = 0;
  float deltaTime_ = 0.f;
};

}  // namespace engine
