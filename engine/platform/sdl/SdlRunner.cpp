#include "engine/platform/sdl/SdlRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/Logger.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine::sdl {

void prepareHeadlessEnvironment() {
  // Keep a caller's explicit choice (e.g. a disk audio driver for checks).
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

namespace {

// Real time: the Director's loop on the steady clock, sleeping until its next frame is due. The
// timing starts now, after the launch: loading is not the first frame's time.
void runRealTime(Director& director) {
  director.setClock(std::make_shared<SteadyClock>());
  while (director.mainLoop()) {
    const double wait = director.getTimeUntilNextFrame();
    // SDL_Delay oversleeps by up to a millisecond: wake a little early.
    if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
  }
}

// Scripted: the same loop on a manual clock that moves one animation interval per iteration,
// so runs are repeatable and go as fast as the machine does. Returns the exit code.
int runScripted(Director& director, SdlGLView& view, Renderer* renderer,
                const RunOptions& options) {
  std::shared_ptr<ManualClock> clock =
      options.clock ? options.clock : std::make_shared<ManualClock>();
  director.setClock(clock);
  int exitCode = 0;
  int frame = 0;
  bool frameRan = false;
  auto finishFrame = [&] {
    frameRan = true;
    if (options.afterFrame) options.afterFrame(frame, renderer);
    if (frame + 1 == options.frames && !options.screenshotPath.empty() && renderer &&
        !renderer->saveScreenshot(options.screenshotPath)) {
      Logger::critical("", "cannot write the screenshot " + options.screenshotPath);
      exitCode = 1;
    }
  };
  director.setFrameFinishedCallback(finishFrame);
  for (; frame < options.frames; ++frame) {
    if (options.beforeFrame) options.beforeFrame(frame, view);
    clock->advance(director.getAnimationInterval());
    frameRan = false;
    // The script may have ended the run before this frame: then it does not run.
    if (!director.mainLoop()) break;
    // Stopped with nothing to draw (in the background), the script's frame still counts: its
    // steps read the scene as it stands.
    if (!frameRan) finishFrame();
  }
  return exitCode;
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
    exitCode = runScripted(*director, *view, renderer.get(), options);
  } else {
    runRealTime(*director);
  }
  director->setFrameFinishedCallback({});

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
