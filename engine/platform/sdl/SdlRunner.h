#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/sdl/SdlGLView.h"

namespace engine {
class Application;
class ManualClock;
class Renderer;
}  // namespace engine

namespace engine::sdl {

struct RunOptions {
  SdlGLView::Options window;
  // Render offscreen (SDL's offscreen video driver, Mesa software GL, dummy audio).
  bool headless = false;
  // Stop after this many frames; negative runs until the window closes.
  int frames = -1;
  // Written from the last frame before the program ends (PNG).
  std::string screenshotPath;
  // Runs once after the last frame, while the director, the renderer, the window and SDL still
  // stand: the game's own teardown (its singletons hold engine objects, the director's
  // main-thread queue and the audio device). The application is not called after it, so the
  // hook may destroy it.
  std::function<void()> beforeTeardown;
  // Scripted runs: called before each frame (inject input) and after it, before it is
  // presented (read the finished frame). Frames count from 0. beforeFrame may end the run
  // (Director::end()); that frame then does not run.
  std::function<void(int frame, GLView& view)> beforeFrame;
  std::function<void(int frame, Renderer* renderer)> afterFrame;
  // Scripted runs: the clock the Director's loop measures. The runner advances it by one
  // animation interval before each frame; a test may move it further (a stall). Null: the
  // runner makes one.
  std::shared_ptr<ManualClock> clock;
};

// Creates the drawing backend once the view's GL context exists. The render module provides
// the GL one (the view is its surface); tests may pass their own.
using RendererFactory = std::function<Renderer*(SdlGLView& view)>;

// Runs the application on the desktop: window and GL context, the delegate's launch, the frame
// loop (real time in a window; fixed 1/60 s steps when a frame count is given, so scripted runs
// are repeatable), background / foreground on minimise / restore, and teardown.
// Returns the process exit code.
int runApplication(Application& app, const RunOptions& options,
                   const RendererFactory& makeRenderer);

// Sets the environment for offscreen runs before SDL starts (no display, no sound device).
void prepareHeadlessEnvironment();

}  // namespace engine::sdl
