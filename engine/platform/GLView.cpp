#include "engine/platform/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace engine {

namespace {

// Frame / scale is a whole number of points more often than float division shows: 1560 can
// come out as 1560.0001 and must not round up to 1561.
float ceilPoints(float value) { return std::ceil(value - 1e-3f); }

}  // namespace

GLView::GLView() = default;

GLView::~GLView() = default;

GLView* GLView::create(const std::string& title, const Size& frameSize) {
  return createRef<GLView>(title, frameSize);
}

bool GLView::init(const std::string& title, const Size& frameSize) {
  setViewName(title);
  setFrameSize(frameSize.width, frameSize.height);
  return true;
}

void GLView::setFrameSize(float width, float height) {
  frameSize_ = Size{width, height};
  updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0.f || height <= 0.f || policy == ResolutionPolicy::UNKNOWN) return;
  originalDesignSize_ = Size{width, height};
  policy_ = policy;
  keptDesignSize_ = Size{};
  updateDesignResolution();
  keptDesignSize_ = designSize_;
}

void GLView::setKeepsDesignAreaOnResize(bool keep) { keepDesignArea_ = keep; }

void GLView::updateDesignResolution() {
  if (frameSize_.isEmpty()) return;
  if (policy_ == ResolutionPolicy::UNKNOWN || originalDesignSize_.isEmpty()) {
    // No design resolution yet: one point per pixel, so a bare view is still usable.
    designSize_ = frameSize_;
    scaleX_ = scaleY_ = 1.f;
    viewPortRect_ = Rect{0.f, 0.f, frameSize_.width, frameSize_.height};
    return;
  }
  designSize_ = originalDesignSize_;
  scaleX_ = frameSize_.width / designSize_.width;
  scaleY_ = frameSize_.height / designSize_.height;
  if (keepDesignArea_ && !keptDesignSize_.isEmpty()) {
    designSize_ = keptDesignSize_;
    scaleX_ = scaleY_ =
        std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
  } else {
    switch (policy_) {
      case ResolutionPolicy::EXACT_FIT:
        break;
      case ResolutionPolicy::SHOW_ALL:
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
        break;
      case ResolutionPolicy::FIXED_WIDTH:
        scaleY_ = scaleX_;
        designSize_.height = ceilPoints(frameSize_.height / scaleX_);
        break;
      case ResolutionPolicy::FIXED_HEIGHT:
        scaleX_ = scaleY_;
        designSize_.width = ceilPoints(frameSize_.width / scaleY_);
        break;
      case ResolutionPolicy::UNKNOWN:
        break;
    }
  }
  // Whole pixels, as the GL viewport takes them: 1920 points × 750 / 720 must land on 2000, not
  // 1999.9998, and touches are converted against the same rectangle that is drawn into.
  const float width = std::round(designSize_.width * scaleX_);
  const float height = std::round(designSize_.height * scaleY_);
  viewPortRect_ = Rect{std::round((frameSize_.width - width) / 2.f),
                       std::round((frameSize_.height - height) / 2.f), width, height};
}

// Every policy here keeps the whole design area inside the frame, so all of it is visible.
Size GLView::getVisibleSize() const { return designSize_; }

Vec2 GLView::getVisibleOrigin() const { return Vec2{0.f, 0.f}; }

Vec2 GLView::convertWindowToDesign(const Vec2& windowPixel) const {
  const float fromBottom = frameSize_.height - windowPixel.y;
  return Vec2{(windowPixel.x - viewPortRect_.origin.x) / scaleX_,
              (fromBottom - viewPortRect_.origin.y) / scaleY_};
}

void GLView::setEventDispatcher(EventDispatcher* dispatcher) { dispatcher_ = dispatcher; }

EventDispatcher* GLView::getEventDispatcher() const {
  return dispatcher_ ? dispatcher_.get() : Director::getInstance()->getEventDispatcher();
}

int GLView::lowestFreeTouchId() const {
  std::vector<int> used;
  used.reserve(activeTouches_.size());
  for (const auto& entry : activeTouches_) used.push_back(entry.second->getId());
  std::sort(used.begin(), used.end());
  int id = 0;
  for (int taken : used) {
    if (taken != id) break;
    ++id;
  }
  return id;
}

void GLView::dispatchTouches(EventTouch::EventCode code, std::vector<Touch*> touches) {
  if (touches.empty()) return;
  EventDispatcher* dispatcher = getEventDispatcher();
  if (!dispatcher) return;
  EventTouch event;
  event.setEventCode(code);
  event.setTouches(std::move(touches));
  dispatcher->dispatchEvent(&event);
}

void GLView::handleTouchesBegin(int count, const std::intptr_t ids[], const float xs[],
                                const float ys[]) {
  std::vector<RefPtr<Touch>> began;
  for (int i = 0; i < count; ++i) {
    // A platform that repeats a down for a finger we already follow: keep the first one, so
    // that claims made for it stay valid.
    if (activeTouches_.count(ids[i])) continue;
    const Vec2 pixel{xs[i], ys[i]};
    RefPtr<Touch> touch(new Touch());
    touch->release();  // the RefPtr holds the only reference
    touch->setTouchInfo(lowestFreeTouchId(), convertWindowToDesign(pixel), pixel);
    activeTouches_.emplace(ids[i], touch);
    began.push_back(touch);
  }
  dispatchTouches(EventTouch::EventCode::BEGAN, {began.begin(), began.end()});
}

void GLView::updateTouches(Phase phase, int count, const std::intptr_t ids[], const float xs[],
                           const float ys[]) {
  // Held here so that ended touches outlive their removal from the map during the dispatch.
  std::vector<RefPtr<Touch>> touches;
  for (int i = 0; i < count; ++i) {
    auto found = activeTouches_.find(ids[i]);
    if (found == activeTouches_.end()) continue;
    const Vec2 pixel{xs[i], ys[i]};
    found->second->moveTo(convertWindowToDesign(pixel), pixel);
    touches.push_back(found->second);
    if (phase != Phase::MOVE) activeTouches_.erase(found);
  }
  const EventTouch::EventCode code = phase == Phase::MOVE  ? EventTouch::EventCode::MOVED
                                     : phase == Phase::END ? EventTouch::EventCode::ENDED
                                                           : EventTouch::EventCode::CANCELLED;
  dispatchTouches(code, {touches.begin(), touches.end()});
}

void GLView::handleTouchesMove(int count, const std::intptr_t ids[], const float xs[],
                               const float ys[]) {
  updateTouches(Phase::MOVE, count, ids, xs, ys);
}

void GLView::handleTouchesEnd(int count, const std::intptr_t ids[], const float xs[],
                              const float ys[]) {
  updateTouches(Phase::END, count, ids, xs, ys);
}

void GLView::handleTouchesCancel(int count, const std::intptr_t ids[], const float xs[],
                                 const float ys[]) {
  updateTouches(Phase::CANCEL, count, ids, xs, ys);
}

void GLView::cancelAllTouches() {
  std::vector<std::intptr_t> ids;
  std::vector<float> xs, ys;
  for (const auto& [id, touch] : activeTouches_) {
    ids.push_back(id);
    xs.push_back(touch->getLocationInView().x);
    ys.push_back(touch->getLocationInView().y);
  }
  handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
}

void GLView::touchBegin(float x, float y) {
  const std::intptr_t id = 0;
  handleTouchesBegin(1, &id, &x, &y);
}

void GLView::touchMove(float x, float y) {
  const std::intptr_t id = 0;
  handleTouchesMove(1, &id, &x, &y);
}

void GLView::touchEnd(float x, float y) {
  const std::intptr_t id = 0;
  handleTouchesEnd(1, &id, &x, &y);
}

void GLView::handleKey(EventKeyboard::KeyCode code, bool pressed) {
  EventDispatcher* dispatcher = getEventDispatcher();
  if (!dispatcher) return;
  EventKeyboard event(code, pressed);
  dispatcher->dispatchEvent(&event);
}

std::size_t GLView::getActiveTouchCount() const { return activeTouches_.size(); }

void GLView::handleMouseWheel(float x, float y, int notches) {
  if (notches == 0) return;
  injectPinch(x, y, std::pow(WHEEL_STEP, static_cast<float>(notches)));
}

void GLView::injectPinch(float x, float y, float factor) {
  // Platform ids of their own, so a real finger that is down keeps its touch.
  constexpr std::intptr_t kPinchIdA = 2;
  constexpr std::intptr_t kPinchIdB = 3;
  constexpr float kPinchRadius = 60.f;
  // Both fingers move apart in one event, symmetrically about (x, y): the distance between
  // them changes by exactly `factor` and their midpoint stays on the pointer, so a pinch that
  // zooms about the midpoint zooms about the pointer.
  const float from = kPinchRadius;
  const float to = std::clamp(kPinchRadius * factor, 1.f, 8.f * kPinchRadius);
  const std::intptr_t ids[2] = {kPinchIdA, kPinchIdB};
  float xs[2] = {x - from, x + from};
  float ys[2] = {y, y};
  handleTouchesBegin(2, ids, xs, ys);
  xs[0] = x - to;
  xs[1] = x + to;
  handleTouchesMove(2, ids, xs, ys);
  handleTouchesEnd(2, ids, xs, ys);
}

}  // namespace engine
