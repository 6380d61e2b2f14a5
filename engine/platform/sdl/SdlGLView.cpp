/*
 * Runs the game's view in an SDL window with an OpenGL ES 2 context. init starts SDL's video,
 * places the window, creates the context and then passes the drawable size to GLView, which
 * derives the design scale from it. From then on pollEvents drains SDL's queue and handleEvent
 * sorts the events into window, mouse, finger and key handling, which feed GLView's touch and key
 * entry points. The pressed mouse button, the minimized state and the last windowed placement are
 * remembered between events.
 */
#include "engine/platform/sdl/SdlGLView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Create.h"
#include "engine/platform/sdl/SdlGLContext.h"

namespace engine::sdl {

namespace {

// One text for all views. A failing init overwrites it and a successful one does not clear it, so
// it means something only right after a failure.
std::string gLastError;

// Platform ids handed to the view: the mouse has its own, fingers are offset past it. The view
// turns them into touch ids 0, 1, ... in order of arrival.
constexpr std::intptr_t kMouseId = 1;
// Finger 0 becomes 16, clear of the mouse's 1 and of the ids 2 and 3 that GLView::injectPinch uses
// for its own fingers.
constexpr std::intptr_t kFingerIdBase = 16;

// Trackpads report fingers relative to the pad, not to the screen; everything else (touch
// screens, and devices SDL cannot classify) is taken as touches on the window.
bool isScreenTouch(SDL_TouchID device) {
  SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
  return type != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && type != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

}  // namespace

const std::string& SdlGLView::lastError() { return gLastError; }

SdlGLView* SdlGLView::create(const Options& options, const GLContextAttrs& attrs) {
  return createRef<SdlGLView>(options, attrs);
}

// Does not call GLView::init: the name and the frame size are set at the end, when the window
// exists and its real drawable size is known. A failure returns at once and leaves what was
// already created to the destructor.
bool SdlGLView::init(const Options& options, const GLContextAttrs& attrs) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    gLastError = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  requestGLES2Attributes(attrs);
  // Touch screens deliver fingers; do not also turn them into mouse events (and vice versa).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android's back button then arrives as the key SDLK_AC_BACK, which handleKeyEvent turns into
  // KEY_BACK, instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

  // Desktop shells match the window to its launcher entry (and icon) by this class.
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", programName().name.c_str());
  SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", programName().name.c_str());

  int width = options.width;
  int height = options.height;
  // Without a given position, x and y hold SDL's centring marker and not coordinates, so
  // hasPosition has to go along to fitWindowToScreens.
  int x = options.hasPosition ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  int y = options.hasPosition ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  // A requested size is fitted only when the options ask for it; with fitToScreen off it is used
  // unchanged. A missing or negative side replaces both sides with the default shape below.
  if (width > 0 && height > 0 && options.fitToScreen) {
    const ScreenRect fitted =
        fitWindowToScreens({x, y, width, height}, options.hasPosition, usableScreens());
    width = fitted.width;
    height = fitted.height;
    x = fitted.x;
    y = fitted.y;
  } else if (width <= 0 || height <= 0) {
    // A phone-shaped 9:16 window that fits the usable screen height.
    width = 720;
    height = 1280;
    SDL_Rect usable;
    if (!options.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
      // With 1040 usable points the height becomes 956 and the width 956 * 9 / 16 = 537. A screen
      // with room for 1280 keeps 720 by 1280, and so does a hidden window, which skips the query.
      int fitHeight = static_cast<int>(usable.h * 0.92f);
      if (fitHeight < height) {
        height = fitHeight;
        width = height * 9 / 16;
      }
    }
  }

  // High DPI lets the drawable have more pixels than the window has points, which is why frame
  // sizes come from getDrawableSize and not from width and height here.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (!window_) {
    gLastError = std::string("SDL window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, MIN_WINDOW_SIDE, MIN_WINDOW_SIDE);
  // Four bytes per pixel. The sides are widened before multiplying so that the product is not
  // computed in int. No icon with sides of 0 also matches, and setWindowIcon then turns it down.
  if (options.iconRgba.size() == static_cast<std::size_t>(options.iconWidth) *
                                     static_cast<std::size_t>(options.iconHeight) * 4)
    setWindowIcon(options.iconRgba.data(), options.iconWidth, options.iconHeight);
  // Gives setFullscreen a placement to return to even if no move or resize event ever arrives.
  rememberWindowedPlacement();
  context_ = createGLES2Context(window_, gLastError);
  if (!context_) return false;
  // The Director paces frames itself; do not block in swap on top of that.
  SDL_GL_SetSwapInterval(0);

  float ddpi = 0.f;
  int display = SDL_GetWindowDisplayIndex(window_);
  // A density outside 50 to 1000 is taken as a wrong report and leaves GLView's default of 160 in
  // place. A window whose display is unknown (negative index) uses display 0.
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) == 0 && ddpi >= 50.f &&
      ddpi <= 1000.f) {
    setDpi(ddpi);
  }
  setViewName(options.title);
  setKeepsDesignAreaOnResize(options.keepDesignAreaOnResize);
  Size drawable = getDrawableSize();
  setFrameSize(drawable.width, drawable.height);
  return true;
}

// The context is deleted before the window it was created on. The null checks cover an init that
// stopped before both existed.
SdlGLView::~SdlGLView() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlGLView::setViewName(const std::string& name) {
  GLView::setViewName(name);
  if (window_) SDL_SetWindowTitle(window_, name.c_str());
}

// Displays that fail the query or report an empty area are left out, so the list may be empty and
// its positions need not match SDL's display indices.
std::vector<ScreenRect> SdlGLView::usableScreens() {
  std::vector<ScreenRect> screens;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(i, &usable) == 0 && usable.w > 0 && usable.h > 0)
      screens.push_back({usable.x, usable.y, usable.w, usable.h});
  }
  return screens;
}

// SDL's desktop fullscreen flag contains the plain fullscreen bit, so this one test recognises
// both modes.
bool SdlGLView::isFullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlGLView::setFullscreen(bool fullscreen) {
  if (!window_ || fullscreen == isFullscreen()) return;
  // Must happen before the switch, since rememberWindowedPlacement ignores a fullscreen window.
  if (fullscreen) rememberWindowedPlacement();
  // Desktop fullscreen covers the screen without changing its video mode. If SDL refuses, the view
  // keeps its present frame.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  if (!fullscreen && windowed_.width > 0 && windowed_.height > 0) {
    // Back to the window it was; some drivers leave it at the screen's size otherwise.
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  // Not every video driver reports the new size as an event; the frame must follow either way.
  Size drawable = getDrawableSize();
  // A size event may follow with the same numbers. That is harmless, because GLView computes the
  // scale afresh from the frame and the design size each time.
  if (drawable.width > 0 && drawable.height > 0) setFrameSize(drawable.width, drawable.height);
}

void SdlGLView::rememberWindowedPlacement() {
  if (!window_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // In these states the window has the screen's size or none of use, so the last normal placement
  // is kept: a 720 by 1280 window that is maximized is still remembered as 720 by 1280.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

// Reads the live placement without storing it, and falls back to the remembered one while the
// window is fullscreen, maximized or minimized.
ScreenRect SdlGLView::getWindowedPlacement() const {
  if (!window_) return windowed_;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
    return windowed_;
  ScreenRect now;
  SDL_GetWindowPosition(window_, &now.x, &now.y);
  SDL_GetWindowSize(window_, &now.width, &now.height);
  return now;
}

bool SdlGLView::setWindowIcon(const std::uint8_t* rgba, int width, int height) {
  if (!window_ || !rgba || width <= 0 || height <= 0) return false;
  // The surface only wraps the caller's pixels, in rows of width * 4 bytes. SDL makes its own copy
  // for the icon, so the surface can be freed at once and the caller keeps ownership of the
  // pixels.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
  return true;
}

// Also false when the context exists but another one, or none, is current on the calling thread.
bool SdlGLView::isContextAlive() const {
  return context_ != nullptr && SDL_GL_GetCurrentContext() == context_;
}

Size SdlGLView::getDrawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Either function may be empty; both are tested before each call.
void SdlGLView::setBackgroundCallbacks(std::function<void()> enterBackground,
                                       std::function<void()> enterForeground) {
  enterBackground_ = std::move(enterBackground);
  enterForeground_ = std::move(enterForeground);
}

void SdlGLView::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
}

void SdlGLView::swapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

// SDL_QUIT and the window's close event raise the same flag.
void SdlGLView::end() {
  GLView::end();
  closeRequested_ = true;
}

void SdlGLView::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event);
      break;
    // Shares minimized_ with the window events, so a system that reports both a minimize and a
    // move to the background runs the callback once.
    case SDL_APP_WILLENTERBACKGROUND:
      if (!minimized_ && enterBackground_) enterBackground_();
      minimized_ = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (minimized_ && enterForeground_) enterForeground_();
      minimized_ = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      handleMouse(event);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      handleFinger(event);
      break;
    case SDL_MULTIGESTURE:
      // Trackpads report their pinch here (their fingers are not screen positions).
      if (!isScreenTouch(event.mgesture.touchId) && std::fabs(event.mgesture.dDist) > 1e-4f) {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        // The change in finger distance becomes a factor around 1: 0.05 gives 1.2 and -0.05 gives
        // 0.8. injectPinch clamps the resulting spread, so a large negative change cannot turn it
        // inside out.
        injectPinch(static_cast<float>(mx), static_cast<float>(my),
                    1.f + event.mgesture.dDist * 4.f);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKeyEvent(event);
      break;
    default:
      break;
  }
}

void SdlGLView::handleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!minimized_) {
        minimized_ = true;
        mouseDown_ = false;
        // The touches are cancelled before the callback, so listeners see their presses end before
        // the game is told that it goes to the background.
        cancelAllTouches();
        if (enterBackground_) enterBackground_();
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      // SHOWN can also arrive without an earlier minimize, as when the window first appears; the
      // flag keeps the foreground callback from running then.
      if (minimized_) {
        minimized_ = false;
        if (enterForeground_) enterForeground_();
      }
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The design resolution policy is applied again to the new frame (GLView::setFrameSize).
      Size drawable = getDrawableSize();
      // An empty drawable is skipped, as GLView would store it as the frame size and later touches
      // would be converted against it.
      if (drawable.width > 0 && drawable.height > 0) setFrameSize(drawable.width, drawable.height);
      rememberWindowedPlacement();
      break;
    }
    case SDL_WINDOWEVENT_MOVED:
      rememberWindowedPlacement();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Presses that will never see their release (focus taken away) must not stay down.
      mouseDown_ = false;
      cancelAllTouches();
      break;
    default:
      break;
  }
}

void SdlGLView::handleMouse(const SDL_Event& event) {
  // Window coordinates are in points; the frame is in drawable pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  Size drawable = getDrawableSize();
  // A window 720 points wide with a drawable of 1440 pixels gives 2, so a click at x = 100 reaches
  // the view as 200.
  const float sx = ww > 0 ? drawable.width / static_cast<float>(ww) : 1.f;
  const float sy = wh > 0 ? drawable.height / static_cast<float>(wh) : 1.f;
  std::intptr_t id = kMouseId;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      // Mouse events that SDL makes out of touches are dropped, or one finger would count as two
      // touches. Only the left button acts as a finger.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      float x = event.button.x * sx, y = event.button.y * sy;
      mouseDown_ = true;
      handleTouchesBegin(1, &id, &x, &y);
      break;
    }
    case SDL_MOUSEMOTION: {
      // Movement without a press is hovering, which has no counterpart among touches.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      float x = event.motion.x * sx, y = event.motion.y * sy;
      handleTouchesMove(1, &id, &x, &y);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      // A release whose press was already cancelled by losing focus or minimizing finds mouseDown_
      // false and is ignored.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          !mouseDown_)
        return;
      float x = event.button.x * sx, y = event.button.y * sy;
      mouseDown_ = false;
      handleTouchesEnd(1, &id, &x, &y);
      break;
    }
    case SDL_MOUSEWHEEL: {
      // During a drag the wheel is ignored, as its pinch would put two more fingers down beside
      // the mouse's touch.
      if (event.wheel.which == SDL_TOUCH_MOUSEID || mouseDown_ || event.wheel.y == 0) return;
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      // A flipped wheel reports its values with the opposite sign, which is undone here: -1
      // becomes one notch up, and the pinch spreads by 1.1.
      int notches =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      handleMouseWheel(mx * sx, my * sy, notches);
      break;
    }
    default:
      break;
  }
}

void SdlGLView::handleFinger(const SDL_Event& event) {
  // Only touch screens map to screen positions; trackpad fingers come as gestures.
  if (!isScreenTouch(event.tfinger.touchId)) return;
  Size frame = getFrameSize();
  std::intptr_t id = kFingerIdBase + static_cast<std::intptr_t>(event.tfinger.fingerId);
  // SDL gives finger positions as fractions of the window, so the frame size turns them straight
  // into pixels without the mouse's point scale: 0.5 of 1440 is 720.
  float x = event.tfinger.x * frame.width;
  float y = event.tfinger.y * frame.height;
  switch (event.type) {
    case SDL_FINGERDOWN:
      handleTouchesBegin(1, &id, &x, &y);
      break;
    case SDL_FINGERMOTION:
      handleTouchesMove(1, &id, &x, &y);
      break;
    case SDL_FINGERUP:
      handleTouchesEnd(1, &id, &x, &y);
      break;
    default:
      break;
  }
}

// Handles F11 and Alt+Enter, and returns true when the event is used up and must not reach the
// game.
bool SdlGLView::handleFullscreenKey(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const bool down = event.type == SDL_KEYDOWN;
  const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  if (key == SDLK_F11 || (enter && down && (event.key.keysym.mod & KMOD_ALT))) {
    // Repeats while the key is held are swallowed without toggling, or the window would flip back
    // and forth.
    if (down && !event.key.repeat) toggleFullscreen();
    if (enter) fullscreenChordDown_ = true;
    return true;
  }
  // Alt is often let go before Enter, so the release alone looks like a plain Enter. The flag set
  // on the press marks it as part of the chord, and the game does not get a release without its
  // press.
  if (enter && !down && fullscreenChordDown_) {
    fullscreenChordDown_ = false;
    return true;
  }
  return false;
}

void SdlGLView::handleKeyEvent(const SDL_Event& event) {
  if (handleFullscreenKey(event)) return;
  // A held key reaches the game as one press and one release.
  if (event.key.repeat) return;
  using KeyCode = EventKeyboard::KeyCode;
  // Keys without a case below, the keypad's Enter among them, are still dispatched, as KEY_OTHER.
  KeyCode code = KeyCode::KEY_OTHER;
  switch (event.key.keysym.sym) {
    // Escape and Backspace stand in for the back button on keyboards that lack one.
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      code = KeyCode::KEY_BACK;
      break;
    case SDLK_RETURN:
      code = KeyCode::KEY_RETURN;
      break;
    case SDLK_SPACE:
      code = KeyCode::KEY_SPACE;
      break;
    case SDLK_TAB:
      code = KeyCode::KEY_TAB;
      break;
    case SDLK_LEFT:
      code = KeyCode::KEY_LEFT_ARROW;
      break;
    case SDLK_RIGHT:
      code = KeyCode::KEY_RIGHT_ARROW;
      break;
    case SDLK_UP:
      code = KeyCode::KEY_UP_ARROW;
      break;
    case SDLK_DOWN:
      code = KeyCode::KEY_DOWN_ARROW;
      break;
    case SDLK_MENU:
      code = KeyCode::KEY_MENU;
      break;
    default:
      break;
  }
  handleKey(code, event.type == SDL_KEYDOWN);
}

}  // namespace engine::sdl
