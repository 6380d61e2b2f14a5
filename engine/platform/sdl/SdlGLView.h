#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/ProgramName.h"
#include "engine/core/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/sdl/WindowPlacement.h"
#include "engine/render/gl/GLSurface.h"

struct SDL_Window;
union SDL_Event;

namespace engine::sdl {

// The desktop window: an SDL2 window with an OpenGL ES 2 context, and the translation of SDL's
// input and window events into the view's touch / key injection and the application's
// background / foreground hooks.
//
// Desktop conventions for phone gestures: the mouse is finger 0; SDL finger events are real
// multi-touch; Escape, Backspace and the Android back key are the back key; the mouse wheel and
// the trackpad pinch are a two-finger pinch around the pointer. Desktop window habits: the
// window resizes (the frame and the design resolution policy follow), F11 and Alt+Enter switch
// full screen, and the place and size it had as a plain window can be read back to be
// remembered.
//
// It is also the surface the GL renderer draws into: the view's viewport, and whether the
// window's context is still the current one.
class SdlGLView : public GLView, public GLSurface {
 public:
  SdlGLView() = default;
  struct Options {
    std::string title = programName().title;
    // Window size in pixels; zero picks a phone-shaped window that fits the screen.
    int width = 0;
    int height = 0;
    bool resizable = true;
    // Offscreen runs (SDL's offscreen video driver): no window is shown.
    bool hidden = false;
    // Where the window opens on the desktop; without a position it opens centred.
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    // A size and place remembered from an earlier run: made to fit today's screens
    // (fitWindowToScreens). An explicit size is kept as asked.
    bool fitToScreen = false;
    // A resize shows the launch's design area whole (GLView::setKeepsDesignAreaOnResize).
    bool keepDesignAreaOnResize = false;
    // The window's icon: straight-alpha RGBA rows; none when empty.
    std::vector<std::uint8_t> iconRgba;
    int iconWidth = 0;
    int iconHeight = 0;
  };

  // Null when SDL video or the GL ES context cannot be set up; the reason is in lastError().
  static SdlGLView* create(const Options& options, const GLContextAttrs& attrs);
  bool init(const Options& options, const GLContextAttrs& attrs);
  static const std::string& lastError();
  ~SdlGLView() override;

  bool isOpenGLReady() const override { return context_ != nullptr; }
  void pollEvents() override;
  void swapBuffers() override;
  void end() override;
  bool windowShouldClose() const override { return closeRequested_; }
  void setViewName(const std::string& name) override;

  // Called when the window is minimised / restored (the application's background hooks).
  void setBackgroundCallbacks(std::function<void()> enterBackground,
                              std::function<void()> enterForeground);

  // Handles one SDL event; public so tests can feed synthetic events.
  void handleEvent(const SDL_Event& event);

  // Full screen at the desktop's resolution, or back to the window it was.
  void setFullscreen(bool fullscreen);
  bool isFullscreen() const;
  void toggleFullscreen() { setFullscreen(!isFullscreen()); }
  // The window's place and size the last time it was a plain window (not full screen, not
  // maximised, not minimised): what to open at next time.
  ScreenRect getWindowedPlacement() const;
  // The window's icon, from straight-alpha RGBA rows; false when SDL refuses it.
  bool setWindowIcon(const std::uint8_t* rgba, int width, int height);
  // The usable area of every screen (without panels), in SDL's display order.
  static std::vector<ScreenRect> usableScreens();

  SDL_Window* getWindow() const { return window_; }
  // Size of the drawable in pixels (may differ from the window size on high-DPI screens).
  Size getDrawableSize() const;

  // ---- GLSurface ----------------------------------------------------------------------------
  Rect getSurfaceViewport() const override { return getViewPortRect(); }
  Size getSurfaceSize() const override { return getFrameSize(); }
  bool isContextAlive() const override;

 private:
  void handleWindowEvent(const SDL_Event& event);
  void handleMouse(const SDL_Event& event);
  void handleFinger(const SDL_Event& event);
  void handleKeyEvent(const SDL_Event& event);
  // Takes F11 and Alt+Enter for full screen; true when the key was one of them.
  bool handleFullscreenKey(const SDL_Event& event);
  void rememberWindowedPlacement();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool closeRequested_ = false;
  bool minimized_ = false;
  bool mouseDown_ = false;
  // Alt+Enter went down as the full-screen chord: its Enter release is not the game's either.
  bool fullscreenChordDown_ = false;
  ScreenRect windowed_;
  std::function<void()> enterBackground_;
  std::function<void()> enterForeground_;
};

}  // namespace engine::sdl
