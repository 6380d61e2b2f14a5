/*
 * Gets an OpenGL ES 2 context from SDL in two steps: the attributes are requested first, then,
 * once a window exists, a context is created on it and checked to be ES. A failure comes back as
 * null with the reason in the caller's string.
 */
#include "engine/platform/sdl/SdlGLContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include "engine/platform/sdl/GLDriverPinning.h"

namespace engine::sdl {

void requestGLES2Attributes(const GLContextAttrs& attrs) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
}

void* createGLES2Context(SDL_Window* window, std::string& error) {
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("GL ES 2 context: ") + SDL_GetError();
    return nullptr;
  }
  // glGetString answers only for a current context, so this must come before the version check.
  SDL_GL_MakeCurrent(window, context);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // ES version strings begin with "OpenGL ES", desktop ones with a number. Searching backwards
  // from position 0 tests the start alone.
  if (!version || std::string(version).rfind("OpenGL ES", 0) != 0) {
    error = std::string("not an OpenGL ES context: ") + (version ? version : "(none)");
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  pinLoadedGLDrivers();
  return context;
}

}  // namespace engine::sdl
