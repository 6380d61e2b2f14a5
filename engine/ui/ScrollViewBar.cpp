/*
 * Draws one scroll bar as a capsule whose length and place show how much of the inner container is
 * in view and where. layoutFor derives both from the sizes and the inner position, and the outline
 * is rebuilt only when its length or width changes. Fading works apart from that: onScrolled
 * brings the bar back to full strength, step lowers the fade factor once the bar has rested long
 * enough, and applyOpacity combines it with the bar's own opacity.
 */
#include "engine/ui/ScrollViewBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Create.h"

namespace engine::ui {

ScrollViewBar* ScrollViewBar::create(Axis axis) { return createRef<ScrollViewBar>(axis); }

bool ScrollViewBar::init(Axis axis) {
  if (!DrawNode::init()) return false;
  axis_ = axis;
  applyOpacity();
  return true;
}

// Takes effect at the next layoutFor, where a width of 0 hides the bar.
void ScrollViewBar::setWidth(float width) { width_ = std::max(0.f, width); }

void ScrollViewBar::setBarOpacity(std::uint8_t opacity) {
  barOpacity_ = opacity;
  applyOpacity();
}

void ScrollViewBar::setAutoHideEnabled(bool enabled) {
  autoHide_ = enabled;
  rest_ = 0.0;
  if (!enabled) fade_ = 1.f;
  applyOpacity();
}

void ScrollViewBar::applyOpacity() {
  // Adding 0.5 rounds to nearest: opacity 255 at fade 0.5 gives 128.
  setOpacity(static_cast<std::uint8_t>(barOpacity_ * fade_ + 0.5f));
  setVisible(scrollable_ && fade_ > 0.f && barOpacity_ > 0);
}

void ScrollViewBar::onScrolled() {
  rest_ = 0.0;
  fade_ = 1.f;
  applyOpacity();
}

void ScrollViewBar::step(float dt) {
  // Once fully faded, the bar stays hidden until onScrolled or turning auto-hide off resets the
  // fade.
  if (!autoHide_ || fade_ <= 0.f) return;
  rest_ += dt;
  if (rest_ < autoHideTime_) return;
  // The part of this step past the rest time already fades.
  const double fading = std::min(static_cast<double>(dt), rest_ - autoHideTime_);
  fade_ = std::max(0.f, fade_ - static_cast<float>(fading / FADE_OUT_DURATION));
  applyOpacity();
}

void ScrollViewBar::layoutFor(const Size& viewSize, const Size& innerSize,
                              const Vec2& innerPosition) {
  const bool vertical = axis_ == Axis::VERTICAL;
  const float view = vertical ? viewSize.height : viewSize.width;
  const float inner = vertical ? innerSize.height : innerSize.width;
  const float along = vertical ? corner_.y : corner_.x;
  const float track = view - 2.f * along;
  scrollable_ = inner > view && track > 0.f && width_ > 0.f;
  if (!scrollable_) {
    applyOpacity();
    return;
  }
  // Range of the inner position: from its rest at the start (top / left) to the end.
  const float start = vertical ? view - inner : 0.f;
  const float end = vertical ? 0.f : view - inner;
  const float position = vertical ? innerPosition.y : innerPosition.x;
  const float lo = std::min(start, end), hi = std::max(start, end);
  const float overshoot = position < lo ? lo - position : (position > hi ? position - hi : 0.f);
  const float minLength = std::min(track, 2.f * width_);
  // With view 100, inner 400 and no corner inset the length is 25; dragging 10 past an edge
  // shrinks it to 15, but not below minLength.
  length_ = std::max(track * view / inner - overshoot, minLength);
  // The signed division serves both axes: for view 100 and inner 400, vertical y = -75 gives 225 /
  // 300 = 0.75. The divisor can't be 0, as inner > view here.
  const float progress = std::clamp((position - start) / (end - start), 0.f, 1.f);
  const float offset = progress * (track - length_);
  if (vertical) {
    const float top = view - along - offset;
    // The outline starts at the node's origin and grows upward, so the origin is the bar's lower
    // end.
    setPosition(viewSize.width - corner_.x - width_ * 0.5f, top - length_);
  } else {
    setPosition(along + offset, corner_.y + width_ * 0.5f);
  }
  redraw();
  applyOpacity();
}

void ScrollViewBar::redraw() {
  if (drawnLength_ == length_ && drawnWidth_ == width_) return;
  drawnLength_ = length_;
  drawnWidth_ = width_;
  clear();
  // One convex outline (a capsule): overlapping caps and body would blend twice where the
  // bar is translucent.
  constexpr int kCapSegments = 8;
  constexpr float kPi = 3.14159265f;
  // Capping the radius at half the length keeps the two cap centres from crossing on a very short
  // bar.
  const float r = std::min(width_ * 0.5f, length_ * 0.5f);
  const float from = r, to = length_ - r;
  std::vector<Vec2> outline;
  outline.reserve(2 * (kCapSegments + 1));
  // Along the bar's length: y for a vertical bar, x for a horizontal one; across: the other.
  auto point = [this](float along, float across) {
    return axis_ == Axis::VERTICAL ? Vec2{across, along} : Vec2{along, across};
  };
  for (int i = 0; i <= kCapSegments; ++i) {
    const float a = kPi * static_cast<float>(i) / kCapSegments;  // far end, one side to the other
    outline.push_back(point(to + r * std::sin(a), r * std::cos(a)));
  }
  // Starts on the side where the first cap ended, so the points run round the outline without
  // crossing.
  for (int i = 0; i <= kCapSegments; ++i) {
    const float a = kPi * static_cast<float>(i) / kCapSegments;
    outline.push_back(point(from - r * std::sin(a), -r * std::cos(a)));
  }
  drawSolidPoly(outline.data(), outline.size(), Color4F::WHITE);
}

}  // namespace engine::ui
