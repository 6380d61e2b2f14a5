#include "engine/events/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location, const Vec2& locationInView) {
  id_ = id;
  location_ = location;
  // A fresh finger has not moved yet: its delta must read zero, not the jump from wherever the
  // previous finger that used this object was.
  previousLocation_ = location;
  startLocation_ = location;
  locationInView_ = locationInView;
}

void Touch::moveTo(const Vec2& location, const Vec2& locationInView) {
  previousLocation_ = location_;
  location_ = location;
  locationInView_ = locationInView;
}

}  // namespace engine
