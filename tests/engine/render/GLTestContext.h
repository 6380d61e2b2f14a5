#pragma once

#include <string>

namespace tessaroam::test {

// One offscreen OpenGL ES 2 context for the whole test program (SDL's offscreen video driver on
// Mesa's software rasteriser). The window is kWidth × kHeight pixels.
class GLTestContext {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 480;

  // Creates the window and context on first use and makes the context current. False (with
  // the reason in `error`) when no GL ES context can be had.
  static bool ensure(std::string* error = nullptr);
  // glGetString(GL_VERSION) of the context.
  static std::string version();
  // Destroys the context and creates a fresh one on the same window: what a lost context
  // looks like to the engine.
  static bool recreate();
};

}  // namespace tessaroam::test
