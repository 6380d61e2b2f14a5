#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"

namespace engine {

class EventDispatcher;
class Touch;

enum class ResolutionPolicy {
  // The design area is stretched onto the frame: x and y scale independently.
  EXACT_FIT,
  // The design width fills the frame width; the design height follows the frame's shape.
  FIXED_WIDTH,
  // The design height fills the frame height; the width follows.
  FIXED_HEIGHT,
  // Uniform scale showing the whole design area (bars where the shapes differ).
  SHOW_ALL,
  UNKNOWN,
};

// The surface the game draws on, and the entry point of input.
//
// This class is window-less: tests and headless runs use it directly. The SDL backend
// (platform/sdl) derives from it to own a real window and GL context. Input arrives in window
// pixels (y down from the top-left), is converted to design points through the resolution
// policy and handed to the Director's event dispatcher.
class GLView : public Ref {
 public:
  GLView();
  static GLView* create(const std::string& title, const Size& frameSize);
  bool init(const std::string& title, const Size& frameSize);
  ~GLView() override;

  // ---- window ---------------------------------------------------------------------------
  const std::string& getViewName() const { return viewName_; }
  virtual void setViewName(const std::string& name) { viewName_ = name; }
  virtual void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return frameSize_; }
  // Dots per inch of the screen (160 when unknown).
  float getDpi() const { return dpi_; }
  void setDpi(float dpi) { dpi_ = dpi; }
  virtual bool isOpenGLReady() const { return false; }
  // Process pending platform events (input, window). Headless: nothing.
  virtual void pollEvents() {}
  virtual void swapBuffers() {}
  virtual void end() { endRequested_ = true; }
  virtual bool windowShouldClose() const { return endRequested_; }

  // ---- design resolution ----------------------------------------------------------------
  virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // Desktop windows change size under scenes laid out for the design area of the launch. When
  // kept, a new frame size no longer applies the policy to the new shape (which would cut off
  // or stretch what the scenes placed): the design area as it was when the design resolution
  // was set is shown whole, undistorted and centred, with bars where the shapes differ.
  void setKeepsDesignAreaOnResize(bool keep);
  bool keepsDesignAreaOnResize() const { return keepDesignArea_; }
  // After FIXED_WIDTH / FIXED_HEIGHT, the adjusted design size.
  const Size& getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // Design point → frame pixel scale factors.
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // The part of the design area that is visible, in design points.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
  // Where the design area lands in the frame, in whole pixels (x, y from the bottom-left).
  const Rect& getViewPortRect() const { return viewPortRect_; }

  // Window pixel (y down) → design point (y up).
  Vec2 convertWindowToDesign(const Vec2& windowPixel) const;

  // ---- input injection (window pixels) ---------------------------------------------------
  // ids are the platform's finger ids; the view maps each finger that goes down to the lowest
  // touch id not in use (0 for a lone finger). Ids it does not follow are ignored. Tests call
  // these to drive the real conversion and dispatch.
  void handleTouchesBegin(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
  void handleTouchesMove(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
  void handleTouchesEnd(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
  void handleTouchesCancel(int count, const std::intptr_t ids[], const float xs[],
                           const float ys[]);
  // One-finger conveniences (platform id 0).
  void touchBegin(float x, float y);
  void touchMove(float x, float y);
  void touchEnd(float x, float y);
  void handleKey(EventKeyboard::KeyCode code, bool pressed);
  // The mouse wheel at (x, y): a two-finger pinch around the point, the fingers spread by
  // WHEEL_STEP per notch (negative notches bring them together).
  static constexpr float WHEEL_STEP = 1.1f;
  void handleMouseWheel(float x, float y, int notches);
  // A synthetic two-finger pinch around (x, y): a factor > 1 spreads the fingers.
  void injectPinch(float x, float y, float factor);
  // Cancels every finger that is down, as one CANCELLED event (the window lost focus, the
  // application went to the background).
  void cancelAllTouches();
  // Fingers currently down.
  std::size_t getActiveTouchCount() const;
  // Where input goes. Null (the default) means the Director's dispatcher; tests may give their
  // own so that a view can be driven without a director.
  void setEventDispatcher(EventDispatcher* dispatcher);
  EventDispatcher* getEventDispatcher() const;

 protected:
  void updateDesignResolution();

 private:
  enum class Phase { MOVE, END, CANCEL };
  void dispatchTouches(EventTouch::EventCode code, std::vector<Touch*> touches);
  void updateTouches(Phase phase, int count, const std::intptr_t ids[], const float xs[],
                     const float ys[]);
  int lowestFreeTouchId() const;

  std::string viewName_;
  Size frameSize_;
  Size originalDesignSize_;
  Size designSize_;
  ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
  float scaleX_ = 1.f;
  float scaleY_ = 1.f;
  Rect viewPortRect_;
  float dpi_ = 160.f;
  bool keepDesignArea_ = false;
  // The adjusted design size when the design resolution was last set, kept across resizes.
  Size keptDesignSize_;
  bool endRequested_ = false;
  std::unordered_map<std::intptr_t, RefPtr<Touch>> activeTouches_;
  RefPtr<EventDispatcher> dispatcher_;
};

}  // namespace engine
