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
class Node;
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
  // The first scene; with one already running (or asked for) it is a replaceScene.
  void runWithScene(Scene* scene);
  // The new scene takes over in the next frame, after the scheduler: the old one gets
  // onExitTransitionDidStart, onExit and cleanup, then the new one onEnter and
  // onEnterTransitionDidFinish. A TransitionScene still shows the old one, so the old one is
  // left running; the transition exits and cleans it up when it finishes. When two scenes are
  // asked for before the switch, the later one wins.
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return runningScene_.get(); }
  // The host's layer (the desktop's advert simulator draws its adverts there): drawn after the
  // running scene in every frame, outside the scene graph, so no node of the game can reach,
  // cover or remove it. The Director calls its update(dt) every frame, also while the game's
  // animation is stopped (stepOverlayFrame): it must keep its own time there and not use the
  // scheduler or actions, which stop with the game. Its listeners belong on a dispatcher of its
  // own or at fixed priorities (no scene-graph order reaches it). Null removes it; the layer
  // entered on set and exits and is cleaned up on removal or teardown.
  void setOverlay(Node* overlay);
  Node* getOverlay() const { return overlay_.get(); }

  // Whether the scene being replaced is cleaned up (always, as scenes are only replaced); a
  // transition reads it to clean up its outgoing scene.
  bool isSendCleanupToScene() const { return sendCleanupToScene_; }

  // ---- sizes (design points unless said) -------------------------------------------------
  Size getWinSize() const;
  Size getWinSizeInPixels() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;

  // ---- the loop -------------------------------------------------------------------------
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  // The loop steps frames again, measuring from now (the time spent stopped is not a frame).
  void startAnimation();
  // The loop only polls events (in the background).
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
  // The frame while the game's animation is stopped (the application in the background, a
  // full-screen advert covering it): the main-thread queue and the window's input run, the
  // overlay is updated and everything is drawn as it stands; the scheduler, the actions and the
  // scene switch stay frozen. Without an overlay it only runs the queue and the input.
  void stepOverlayFrame(float dt);
  // One iteration of the program's loop: when animating and the animation interval has passed
  // on the clock, runs stepFrame with the measured time (at most MAX_FRAME_DELTA, so a stall
  // does not fast-forward the game), then the frame-finished hook, and swaps the view's
  // buffers; stopped under the host's overlay it runs stepOverlayFrame the same way; otherwise
  // it only polls the view's events. Returns false once the loop should stop (end() or the
  // window closed); after end() it also ends the view.
  bool mainLoop();
  static constexpr double MAX_FRAME_DELTA = 0.25;
  // The clock the loop measures; the frame timing starts again from its present time.
  void setClock(std::shared_ptr<Clock> clock);
  const Clock& getClock() const { return *clock_; }
  // Seconds on the clock until mainLoop has a frame to run (0 when one is due); stopped without
  // an overlay, one animation interval (how often the stopped loop looks at the window).
  double getTimeUntilNextFrame() const;
  // Runs after each frame mainLoop ran, before the frame is presented, so the finished frame can
  // be read (screenshots of scripted runs). Empty removes it.
  void setFrameFinishedCallback(std::function<void()> callback) {
    frameFinished_ = std::move(callback);
  }

  // Frames run so far; during a frame, that frame included (its first frame reads 1).
  std::uint64_t getTotalFrames() const { return totalFrames_; }
  float getDeltaTime() const { return deltaTime_; }

 private:
  Director();
  ~Director();
  void setNextScene();
  // Exits and cleans up a scene that stops being shown.
  void retireScene(Scene* scene);
  void purge();

  RefPtr<Scheduler> scheduler_;
  RefPtr<ActionManager> actionManager_;
  RefPtr<EventDispatcher> eventDispatcher_;
  MainThreadQueue mainThreadQueue_;
  RefPtr<GLView> view_;
  Renderer* renderer_ = nullptr;
  Color4F clearColor_{0.f, 0.f, 0.f, 1.f};

  void drawFrame();
  void retireOverlay();

  RefPtr<Scene> runningScene_;
  RefPtr<Node> overlay_;
  RefPtr<Scene> nextScene_;
  bool sendCleanupToScene_ = false;

  double animationInterval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool displayStats_ = false;
  bool endRequested_ = false;
  std::shared_ptr<Clock> clock_;
  double lastFrameTime_ = -1.0;
  std::function<void()> frameFinished_;
  std::uint64_t totalFrames_ = 0;
  float deltaTime_ = 0.f;
};

}  // namespace engine
