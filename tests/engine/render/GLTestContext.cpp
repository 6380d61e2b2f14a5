#include "tests/engine/render/GLTestContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdlib>

#include "engine/platform/sdl/SdlGLContext.h"

namespace tessaroam::test {

namespace {

SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
std::string gError;

bool createContext() {
  gContext = engine::sdl::createGLES2Context(gWindow, gError);
  return gContext != nullptr;
}

}  // namespace

bool GLTestContext::ensure(std::string* error) {
  if (gContext) return true;
  if (!gError.empty()) {
    if (error) *error = gError;
    return false;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    gError = std::string("SDL_Init: ") + SDL_GetError();
    if (error) *error = gError;
    return false;
  }
  // The window and context live until the process ends. Tearing them down at exit would
  // unload Mesa's driver before the leak checker runs, and its few per-process allocations
  // would then show up as leaks of an unknown module.
  engine::sdl::requestGLES2Attributes(engine::GLContextAttrs{});
  gWindow = SDL_CreateWindow("render tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!gWindow) {
    gError = std::string("SDL_CreateWindow: ") + SDL_GetError();
    if (error) *error = gError;
    return false;
  }
  if (!createContext()) {
    if (error) *error = gError;
    return false;
  }
  return true;
}

std::string GLTestContext::version() {
  if (!gContext) return {};
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version ? version : "";
}

bool GLTestContext::recreate() {
  if (!gWindow) return false;
  if (gContext) SDL_GL_DeleteContext(gContext);
  gContext = nullptr;
  return createContext();
}

}  // namespace tessaroam::test
