/*
 * Starts SDL, then makes a hidden GL window and its context; destruction undoes whichever of those
 * steps succeeded.
 */
#include "bench/support/OffscreenWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/platform/sdl/SdlGLContext.h"

namespace bench {

OffscreenWindow::~OffscreenWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

bool OffscreenWindow::open(int width, int height) {
  // Has to come before SDL_Init, which picks the driver; the final 0 keeps a value already in the
  // environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("SDL_Init: ") + SDL_GetError();
    return false;
  }
  // Set ahead of the later steps, so SDL_Quit still runs when the window or context fails.
  sdlStarted_ = true;
  engine::sdl::requestGLES2Attributes(engine::GLContextAttrs{});
  window_ = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return false;
  }
  context_ = engine::sdl::createGLES2Context(window_, error_);
  return context_ != nullptr;
}

}  // namespace bench
