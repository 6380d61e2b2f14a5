#pragma once

#include <string>

namespace engine {

// Drawing-surface attributes requested before the window and its GL context exist.
struct GLContextAttrs {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
  int multisamplingCount = 0;
};

// The game's application delegate. The platform backend (platform/sdl on the desktop) creates
// the window after initGLContextAttrs(), then calls applicationDidFinishLaunching(), and the
// background / foreground hooks when the window is minimised and restored.
class Application {
 public:
  enum class Platform { LINUX, WINDOWS, MAC, ANDROID, IPHONE, IPAD };

  Application();
  virtual ~Application();
  // The one live application, or null.
  static Application* getInstance();

  // Runs before the view exists; set the attributes with setGLContextAttrs.
  virtual void initGLContextAttrs() {}
  // The view exists; build the first scene. Returning false ends the program.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  static void setGLContextAttrs(const GLContextAttrs& attrs);
  static GLContextAttrs getGLContextAttrs();

  virtual Platform getTargetPlatform() const { return Platform::LINUX; }
};

}  // namespace engine
