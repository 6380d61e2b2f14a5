#pragma once

#include <cstdint>

#include "engine/render/DrawNode.h"

namespace engine::ui {

// The scroll indicator of one axis of a ScrollView: a rounded bar whose length shows how much
// of the content the view shows and whose place shows where. It shrinks while the content is
// pulled past an edge.
//
// Auto-hide: with it on, the bar shows when the content moves and fades out once the content
// has rested for the auto-hide time; it starts hidden. With it off the bar always shows while
// there is something to scroll. Its colour is the node colour; its opacity is set with
// setBarOpacity (the node opacity carries the fade).
class ScrollViewBar : public DrawNode {
 public:
  enum class Axis { VERTICAL, HORIZONTAL };
  static constexpr float FADE_OUT_DURATION = 0.2f;

  ScrollViewBar() = default;
  static ScrollViewBar* create(Axis axis);
  using DrawNode::init;
  bool init(Axis axis);
  Axis getAxis() const { return axis_; }

  // Vertical bar: x = distance of its right side from the view's right edge, y = distance of
  // its ends from the top and bottom edges. Horizontal bar: x = distance of its ends from the
  // left and right edges, y = distance of its bottom side from the bottom edge.
  void setPositionFromCorner(const Vec2& position) { corner_ = position; }
  const Vec2& getPositionFromCorner() const { return corner_; }
  void setWidth(float width);
  float getWidth() const { return width_; }
  void setBarOpacity(std::uint8_t opacity);
  std::uint8_t getBarOpacity() const { return barOpacity_; }
  void setAutoHideEnabled(bool enabled);
  bool isAutoHideEnabled() const { return autoHide_; }
  // Seconds of rest before the bar fades.
  void setAutoHideTime(float seconds) { autoHideTime_ = seconds; }
  float getAutoHideTime() const { return autoHideTime_; }

  // Places and sizes the bar for a view of `viewSize` showing content of `innerSize` whose
  // bottom-left corner is at `innerPosition` (view space).
  void layoutFor(const Size& viewSize, const Size& innerSize, const Vec2& innerPosition);
  // The content moved: show the bar and restart the rest time.
  void onScrolled();
  // Advances the auto-hide by dt seconds.
  void step(float dt);

  float getLength() const { return length_; }
  // Whether there is content to scroll on this axis (the bar is not drawn otherwise).
  bool isScrollable() const { return scrollable_; }
  // 0 = faded out, 1 = shown.
  float getFade() const { return fade_; }

 private:
  void redraw();
  void applyOpacity();

  Axis axis_ = Axis::VERTICAL;
  Vec2 corner_;
  float width_ = 4.f;
  std::uint8_t barOpacity_ = 100;
  bool autoHide_ = true;
  float autoHideTime_ = 0.2f;
  double rest_ = 0.0;
  float fade_ = 0.f;
  float length_ = 0.f;
  float drawnLength_ = -1.f;
  float drawnWidth_ = -1.f;
  bool scrollable_ = false;
};

}  // namespace engine::ui
