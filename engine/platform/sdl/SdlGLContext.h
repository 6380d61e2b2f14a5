#pragma once

#include <string>

#include "engine/core/Application.h"

struct SDL_Window;

namespace engine::sdl {

// Asks SDL for an OpenGL ES 2 context with the given surface attributes. Call it after SDL's
// video is initialised and before the window is created: attributes set later are ignored and
// SDL silently hands out a desktop GL context.
void requestGLES2Attributes(const GLContextAttrs& attrs);

// Creates a context on `window` and makes it current. Null, with the reason in `error`, when
// SDL cannot create one or what it created is not OpenGL ES.
void* createGLES2Context(SDL_Window* window, std::string& error);

}  // namespace engine::sdl
