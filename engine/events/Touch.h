#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger. Locations are design points with y up, as nodes see them.
// The id is the lowest one not held by another finger that is down: a lone finger (and the
// mouse) is always 0, a second finger 1; ids of lifted fingers are reused.
class Touch : public Ref {
 public:
  Touch() = default;
  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previousLocation_; }
  // Where the finger went down.
  Vec2 getStartLocation() const { return startLocation_; }
  Vec2 getDelta() const { return location_ - previousLocation_; }
  // Window pixels, y down, as the platform reported them.
  Vec2 getLocationInView() const { return locationInView_; }

  // Used by the view when the finger goes down and moves.
  void setTouchInfo(int id, const Vec2& location, const Vec2& locationInView);
  void moveTo(const Vec2& location, const Vec2& locationInView);

 private:
  int id_ = 0;
  Vec2 location_;
  Vec2 previousLocation_;
  Vec2 startLocation_;
  Vec2 locationInView_;
};

}  // namespace engine
