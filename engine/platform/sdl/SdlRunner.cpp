#include "engine/platform/sdl/SdlRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/Logger.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine::sdl {

void prepareHeadlessEnvironment() {
  // Keep a caller's explicit choice (e.g. a disk audio driver for checks).
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

namespace {

// Sleeps until the next frame is due; the Director measures the real time itself.
void waitForNextFrame(Uint64 frameStart, double interval) {
  const double elapsed =
      static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / SDL_GetPerformanceFrequency();
  const double remaining = interval - elapsed;
  if (remaining > 0.002) SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000.0));
}

}  // namespace

int runApplication(Application& app, const RunOptions& options,
                   const RendererFactory& makeRenderer) {
  if (options.headless) prepareHeadlessEnvironment();
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    Logger::critical("SDL", SDL_GetError());
    return 1;
  }

  app.initGLContextAttrs();
  SdlGLView::Options windowOptions = options.window;
  windowOptions.hidden = windowOptions.hidden || options.headless;
  RefPtr<SdlGLView> view(SdlGLView::create(windowOptions, Application::getGLContextAttrs()));
  if (!view) {
    Logger::critical("cannot open the window", SdlGLView::lastError());
    SDL_Quit();
    return 1;
  }

  Director* director = Director::getInstance();
  director->setOpenGLView(view.get());
  std::unique_ptr<Renderer> renderer(makeRenderer ? makeRenderer(*view) : nullptr);
  director->setRenderer(renderer.get());
  view->setBackgroundCallbacks([&app] { app.applicationDidEnterBackground(); },
                               [&app] { app.applicationWillEnterForeground(); });

  int exitCode = 0;
  if (!app.applicationDidFinishLaunching()) {
    exitCode = 1;
  } else if (options.frames >= 0) {
    // Scripted run: fixed steps, as fast as the machine goes.
    const float step = static_cast<float>(director->getAnimationInterval());
    // The frame itself handles the window's events (Director::stepFrame).
    for (int frame = 0; frame < options.frames; ++frame) {
      if (view->windowShouldClose() || director->isEndRequested()) break;
      if (options.beforeFrame) options.beforeFrame(frame, *view);
      // The script may have ended the run before this frame.
      if (director->isEndRequested()) break;
      // A stopped game (a full-screen advert over it) keeps its frame count: the script's
      // frames go on and the overlay is drawn over the frozen scene.
      if (director->isAnimating())
        director->stepFrame(step);
      else
        director->stepOverlayFrame(step);
      if (options.afterFrame) options.afterFrame(frame, renderer.get());
      const bool last = frame + 1 == options.frames;
      if (last && !options.screenshotPath.empty() && renderer) {
        if (!renderer->saveScreenshot(options.screenshotPath)) {
          Logger::critical("", "cannot write the screenshot " + options.screenshotPath);
          exitCode = 1;
        }
      }
      view->swapBuffers();
    }
  } else {
    // Real time: measure, step, present, sleep until the next frame is due. While the
    // animation is stopped (in the background) only events are handled.
    Uint64 previous = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!view->windowShouldClose() && !director->isEndRequested()) {
      const Uint64 frameStart = SDL_GetPerformanceCounter();
      // A stall (window dragged, machine asleep) must not fast-forward the game.
      const double dt = std::min(0.25, static_cast<double>(frameStart - previous) / frequency);
      if (director->isAnimating()) {
        director->stepFrame(static_cast<float>(dt));
        view->swapBuffers();
      } else if (director->getOverlay()) {
        // The game is stopped under the host's overlay (a full-screen advert), which runs on.
        director->stepOverlayFrame(static_cast<float>(dt));
        view->swapBuffers();
      } else {
        // In the background only the window's events are handled, so a restore is noticed.
        view->pollEvents();
      }
      previous = frameStart;
      waitForNextFrame(frameStart, director->getAnimationInterval());
    }
  }

  // The game's teardown first, while everything it holds still works; the application is not
  // called again afterwards.
  view->setBackgroundCallbacks({}, {});
  if (options.beforeTeardown) options.beforeTeardown();
  // The scenes go first (their nodes may hold GL objects), then the renderer, then the window.
  Director::destroyInstance();
  renderer.reset();
  view = nullptr;
  SDL_Quit();
  return exitCode;
}

}  // namespace engine::sdl
