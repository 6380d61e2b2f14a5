#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Logger.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

Director* gDirector = nullptr;

// Takes over the reference that `new` gave.
template <typename T>
RefPtr<T> adopt(T* object) {
  RefPtr<T> owner(object);
  object->release();
  return owner;
}

}  // namespace

Director* Director::getInstance() {
  if (!gDirector) gDirector = new Director();
  return gDirector;
}

void Director::destroyInstance() {
  if (!gDirector) return;
  // The instance stays reachable while the scenes exit: their handlers may still ask for it.
  gDirector->purge();
  delete gDirector;
  gDirector = nullptr;
}

Director::Director()
    : scheduler_(adopt(new Scheduler())),
      actionManager_(adopt(new ActionManager())),
      eventDispatcher_(adopt(new EventDispatcher())),
      clock_(std::make_shared<SteadyClock>()) {
  ActionManager* actions = actionManager_.get();
  scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                             Scheduler::PRIORITY_SYSTEM, false);
  lastFrameTime_ = clock_->now();
}

Director::~Director() { purge(); }

void Director::purge() {
  RefPtr<Scene> scene = runningScene_;
  if (scene) {
    retireScene(scene.get());
    if (auto* transition = dynamic_cast<TransitionScene*>(scene.get()))
      if (Scene* incoming = transition->getInScene()) retireScene(incoming);
  }
  runningScene_ = nullptr;
  retireOverlay();
  // A scene asked for but never shown has not entered; its paused schedules still go.
  RefPtr<Scene> next = std::move(nextScene_);
  if (next && next != scene) next->cleanup();
  next = nullptr;
  scene = nullptr;

  // Whatever lives outside the scenes (detached nodes with actions, listeners holding
  // callbacks that hold nodes) lets go of each other here, so the pool below frees it all.
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  eventDispatcher_->removeAllEventListeners();
  mainThreadQueue_.clear();
  view_ = nullptr;
  PoolManager::getInstance().currentPool()->clear();
}

void Director::setOpenGLView(GLView* view) { view_ = view; }

void Director::setOverlay(Node* overlay) {
  if (overlay == overlay_.get()) return;
  retireOverlay();
  overlay_ = overlay;
  if (overlay_ && !overlay_->isRunning()) {
    overlay_->onEnter();
    overlay_->onEnterTransitionDidFinish();
  }
}

void Director::retireOverlay() {
  RefPtr<Node> overlay = std::move(overlay_);
  if (!overlay) return;
  if (overlay->isRunning()) {
    overlay->onExitTransitionDidStart();
    overlay->onExit();
  }
  overlay->cleanup();
}

// ---- scenes -------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (runningScene_ || nextScene_) {
    replaceScene(scene);
    return;
  }
  if (!scene) {
    Logger::warning("core", "Director::runWithScene: no scene");
    return;
  }
  sendCleanupToScene_ = true;
  nextScene_ = scene;
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    Logger::warning("core", "Director::replaceScene: no scene");
    return;
  }
  if (scene == runningScene_.get() && !nextScene_) return;
  sendCleanupToScene_ = true;
  nextScene_ = scene;
}

void Director::retireScene(Scene* scene) {
  if (scene->isRunning()) {
    scene->onExitTransitionDidStart();
    scene->onExit();
  }
  if (sendCleanupToScene_) scene->cleanup();
}

void Director::setNextScene() {
  RefPtr<Scene> next = std::move(nextScene_);
  RefPtr<Scene> previous = runningScene_;
  if (next == previous) return;
  auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
  auto* previousTransition = dynamic_cast<TransitionScene*>(previous.get());

  // A transition keeps showing the outgoing scene; it exits and cleans it up itself.
  if (previous && !nextTransition) {
    retireScene(previous.get());
    // A transition replaced by something else than its own incoming scene leaves that scene
    // running; nobody else would ever stop it.
    if (previousTransition) {
      Scene* orphan = previousTransition->getInScene();
      if (orphan && orphan != next.get()) retireScene(orphan);
    }
  }
  runningScene_ = next;
  // The incoming scene of a finished transition entered with it.
  if (!next->isRunning()) {
    next->onEnter();
    next->onEnterTransitionDidFinish();
  }
}

// ---- sizes --------------------------------------------------------------------------------

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size::ZERO; }

Size Director::getWinSizeInPixels() const {
  const Size win = getWinSize();
  if (!view_) return win;
  return {win.width * view_->getScaleX(), win.height * view_->getScaleY()};
}

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

// ---- the loop -----------------------------------------------------------------------------

void Director::startAnimation() {
  animating_ = true;
  lastFrameTime_ = clock_->now();
}

void Director::stopAnimation() { animating_ = false; }

void Director::end() { endRequested_ = true; }

void Director::setClock(std::shared_ptr<Clock> clock) {
  clock_ = clock ? std::move(clock) : std::make_shared<SteadyClock>();
  lastFrameTime_ = clock_->now();
}

double Director::getTimeUntilNextFrame() const {
  if (!animating_ && !overlay_) return animationInterval_;
  return std::max(0.0, lastFrameTime_ + animationInterval_ - clock_->now());
}

void Director::stepFrame(float dt) {
  if (!(dt >= 0.f) || !std::isfinite(dt)) dt = 0.f;
  deltaTime_ = dt;
  ++totalFrames_;
  mainThreadQueue_.runPending();
  if (view_) view_->pollEvents();
  scheduler_->update(dt);
  if (nextScene_) setNextScene();
  if (overlay_) {
    RefPtr<Node> overlay = overlay_;
    overlay->update(dt);
  }
  drawFrame();
  PoolManager::getInstance().currentPool()->clear();
}

void Director::stepOverlayFrame(float dt) {
  if (!(dt >= 0.f) || !std::isfinite(dt)) dt = 0.f;
  mainThreadQueue_.runPending();
  if (view_) view_->pollEvents();
  if (overlay_) {
    // Held: the update may take the overlay down.
    RefPtr<Node> overlay = overlay_;
    overlay->update(dt);
    drawFrame();
  }
  PoolManager::getInstance().currentPool()->clear();
}

void Director::drawFrame() {
  if (renderer_) renderer_->beginFrame(getWinSize(), clearColor_);
  if (runningScene_) runningScene_->visit(renderer_, AffineTransform::IDENTITY, 0);
  if (overlay_) overlay_->visit(renderer_, AffineTransform::IDENTITY, 0);
  if (renderer_) renderer_->endFrame();
}

bool Director::mainLoop() {
  auto shouldStop = [this] {
    if (endRequested_) {
      if (view_) view_->end();
      return true;
    }
    return view_ && view_->windowShouldClose();
  };
  if (shouldStop()) return false;
  const double now = clock_->now();
  const double elapsed = now - lastFrameTime_;
  // Within a nanosecond counts as due: the interval and the clock are both doubles of 1/60.
  const bool due = elapsed + 1e-9 >= animationInterval_;
  if (due && (animating_ || overlay_)) {
    lastFrameTime_ = now;
    const auto dt = static_cast<float>(std::min(elapsed, MAX_FRAME_DELTA));
    if (animating_)
      stepFrame(dt);
    else
      stepOverlayFrame(dt);
    if (frameFinished_) frameFinished_();
    if (view_) view_->swapBuffers();
  } else {
    // Stopped without an overlay, the time away is not a frame; with one, the overlay's frame
    // is measured as the game's would be.
    if (!animating_ && !overlay_) lastFrameTime_ = now;
    if (view_) view_->pollEvents();
  }
  return !shouldStop();
}

}  // namespace engine
