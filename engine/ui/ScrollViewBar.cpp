#include "engine/ui/ScrollViewBar.h"

#include <algorithm>

namespace engine::ui {

ScrollViewBar* ScrollViewBar::create(Axis axis) {
  auto* bar = new ScrollViewBar(axis);
  if (!bar->init()) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  bar->setCascadeOpacityEnabled(false);
  bar->applyOpacity();
  return bar;
}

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
  setOpacity(static_cast<std::uint8_t>(barOpacity_ * fade_ + 0.5f));
  setVisible(scrollable_ && fade_ > 0.f && barOpacity_ > 0);
}

void ScrollViewBar::onScrolled() {
  rest_ = 0.0;
  fade_ = 1.f;
  applyOpacity();
}

void ScrollViewBar::step(float dt) {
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
  length_ = std::max(track * view / inner - overshoot, minLength);
  const float progress = std::clamp((position - start) / (end - start), 0.f, 1.f);
  const float offset = progress * (track - length_);
  if (vertical) {
    const float top = view - along - offset;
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
  const float r = width_ * 0.5f;
  const float from = std::min(r, length_ * 0.5f), to = std::max(length_ - r, length_ * 0.5f);
  if (axis_ == Axis::VERTICAL)
    drawSegment(Vec2{0.f, from}, Vec2{0.f, to}, r, Color4F::WHITE);
  else
    drawSegment(Vec2{from, 0.f}, Vec2{to, 0.f}, r, Color4F::WHITE);
}

}  // namespace engine::ui
