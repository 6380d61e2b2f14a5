/*
 * Animates node properties over time from a progress value t, where 1 is the end. The usual path
 * is create and init to store the goal, startWithTarget to read the node's current state, then
 * repeated update calls that compute a value from start, goal and t. startWithTarget must
 * therefore run before update. Moves, relative rotations and curves also remember the last value
 * they wrote, so that outside changes are carried along; scales, fades, tints and RotateTo
 * overwrite the property instead. Clones are built from the stored goal, never from a run in
 * progress.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
// Does not clamp t, so values outside 0 to 1 go past the end points; callers that need a limit
// apply it themselves.
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// ---- MoveBy / MoveTo ------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  return createRef<MoveBy>(duration, delta);
}
bool MoveBy::init(float duration, const Vec2& delta) {
  delta_ = delta;
  return initWithDuration(duration);
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Both start equal, so the first update sees no outside movement unless something moves the node
  // in between.
  startPosition_ = previousPosition_ = target->getPosition();
}
void MoveBy::update(float t) {
  if (!target_) return;
  // Whatever moved the node since our last update is kept: shift our start by it.
  Vec2 current = target_->getPosition();
  // With a delta of 100 from 0, the update at t = 0.2 writes 20. If something then pushes the node
  // to 25, the update at 0.5 shifts the start to 5 and writes 55, keeping the push.
  startPosition_ += current - previousPosition_;
  Vec2 next = startPosition_ + delta_ * t;
  target_->setPosition(next);
  // Must be the value just written, or the next update would take our own step for outside
  // movement and add it twice.
  previousPosition_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return createRef<MoveTo>(duration, position);
}
bool MoveTo::init(float duration, const Vec2& position) {
  endPosition_ = position;
  return initWithDuration(duration);
}
MoveTo* MoveTo::clone() const { return create(duration_, endPosition_); }
void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Turns the absolute goal into a distance, so MoveBy::update can do the work. It is recomputed
  // on each start, so a restarted action heads for the same point from wherever the node is.
  delta_ = endPosition_ - target->getPosition();
}
void MoveTo::update(float t) {
  // The snap applies only if nothing else has moved the node since the last update. Otherwise
  // MoveBy::update runs and keeps the outside shift: a node pushed by 5 ends 5 away from the end
  // point.
  if (t >= 1.f && target_ && target_->getPosition() == previousPosition_) {
    // start + (end - start) * 1 can miss the end by a rounding step; land on it exactly.
    target_->setPosition(endPosition_);
    previousPosition_ = endPosition_;
    return;
  }
  MoveBy::update(t);
}

// ---- ScaleTo / ScaleBy ----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
  return createRef<ScaleTo>(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createRef<ScaleTo>(duration, scaleX, scaleY);
}
bool ScaleTo::init(float duration, float scaleX, float scaleY) {
  endX_ = scaleX;
  endY_ = scaleY;
  return initWithDuration(duration);
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
  if (!target_) return;
  // The end is written directly, free of rounding error, which also cuts off any t above 1. A t
  // below 0 still extrapolates.
  if (t >= 1.f) {
    target_->setScale(endX_, endY_);
  } else {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
  }
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
  return createRef<ScaleBy>(duration, scaleX, scaleY);
}
bool ScaleBy::init(float duration, float scaleX, float scaleY) {
  if (!ScaleTo::init(duration, scaleX, scaleY)) return false;
  // The factors are kept apart from endX_ and endY_, which startWithTarget overwrites, so clone,
  // reverse and a restart still see the original factors.
  factorX_ = scaleX;
  factorY_ = scaleY;
  return true;
}
ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }
ScaleBy* ScaleBy::reverse() const {
  // A scale of 0 cannot be multiplied back, so there is no reverse and callers must check for
  // null. Otherwise a factor of 4 reverses to 0.25.
  if (factorX_ == 0.f || factorY_ == 0.f) return nullptr;
  return create(duration_, 1.f / factorX_, 1.f / factorY_);
}
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // Needs the start scale that ScaleTo::startWithTarget has just read. From a scale of 2, a factor
  // of 1.5 gives an end of 3, and ScaleTo::update does the rest.
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}

// ---- fades ----------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
  return createRef<FadeTo>(duration, opacity);
}
bool FadeTo::init(float duration, std::uint8_t opacity) {
  toOpacity_ = opacity;
  return initWithDuration(duration);
}
FadeTo* FadeTo::clone() const { return create(duration_, toOpacity_); }
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  fromOpacity_ = target->getOpacity();
}
void FadeTo::update(float t) {
  if (!target_) return;
  float value = lerp(fromOpacity_, toOpacity_, t >= 1.f ? 1.f : t);
  // Rounds to the nearest step, so 0 to 255 at t = 0.5 gives 127.5 and then 128. The clamp comes
  // before the cast because converting an out-of-range float to uint8_t is undefined, and a t
  // below 0 could produce one.
  value = std::fmin(255.f, std::fmax(0.f, std::round(value)));
  target_->setOpacity(static_cast<std::uint8_t>(value));
}

FadeIn* FadeIn::create(float duration) { return createRef<FadeIn>(duration, 255); }
FadeIn* FadeIn::clone() const { return create(duration_); }
// Goes to opacity 0, not back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return createRef<FadeOut>(duration, 0); }
FadeOut* FadeOut::clone() const { return create(duration_); }
// Likewise ends at 255, even if the node was half transparent before the fade out.
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ---- rotations ------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
  return createRef<RotateTo>(duration, degrees);
}
bool RotateTo::init(float duration, float degrees) {
  targetDegrees_ = degrees;
  return initWithDuration(duration);
}
RotateTo* RotateTo::clone() const { return create(duration_, targetDegrees_); }
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Normalise the start into (-360, 360) and take the shorter way to the target angle.
  start_ = std::fmod(target->getRotation(), 360.f);
  // From 350 to 10 the raw difference is -340, which becomes 20, so the node turns forward through
  // 360. Exactly 180 either way is left as it is.
  diff_ = targetDegrees_ - start_;
  diff_ = std::fmod(diff_, 360.f);
  if (diff_ > 180.f) diff_ -= 360.f;
  if (diff_ < -180.f) diff_ += 360.f;
}
void RotateTo::update(float t) {
  if (!target_) return;
  // The final angle can differ from the requested one by whole turns: going from 350 to 10 ends at
  // 370, which looks the same.
  target_->setRotation(t >= 1.f ? start_ + diff_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
  return createRef<RotateBy>(duration, deltaDegrees);
}
bool RotateBy::init(float duration, float deltaDegrees) {
  delta_ = deltaDegrees;
  return initWithDuration(duration);
}
RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getRotation();
}
void RotateBy::update(float t) {
  if (!target_) return;
  // Adds any rotation made by others since the last update to the start, the same scheme as
  // MoveBy::update, so two rotations can run on one node together.
  start_ += target_->getRotation() - previous_;
  float next = start_ + delta_ * t;
  target_->setRotation(next);
  previous_ = next;
}

// ---- Bézier ---------------------------------------------------------------------------------

namespace {
// Cubic Bernstein form for one axis: a at t = 0, d at t = 1, with b and c pulling the curve
// between them. For 0, 10, 30, 40 at t = 0.5 the weights 1/8, 3/8, 3/8, 1/8 give 20.
float bezierAt(float a, float b, float c, float d, float t) {
  float u = 1.f - t;
  return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return createRef<BezierBy>(duration, config);
}
bool BezierBy::init(float duration, const BezierConfig& config) {
  config_ = config;
  return initWithDuration(duration);
}
BezierBy* BezierBy::clone() const { return create(duration_, config_); }
BezierBy* BezierBy::reverse() const {
  // The same curve walked backwards, relative to its end.
  BezierConfig r;
  // The control points swap places and are measured from the old end. On one axis, points 10 and
  // 30 with end 40 become -10 and -30 with end -40.
  r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
  r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
  r.endPosition = -config_.endPosition;
  return create(duration_, r);
}
void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startPosition_ = previousPosition_ = target->getPosition();
}
void BezierBy::update(float t) {
  if (!target_) return;
  // The first point is 0 because the curve is relative to the start; the start position is added
  // afterwards.
  Vec2 offset{
      bezierAt(0.f, config_.controlPoint1.x, config_.controlPoint2.x, config_.endPosition.x, t),
      bezierAt(0.f, config_.controlPoint1.y, config_.controlPoint2.y, config_.endPosition.y, t)};
  // Shift the start by outside movement before using it, so the whole remaining curve moves along
  // with the node.
  startPosition_ += target_->getPosition() - previousPosition_;
  Vec2 next = startPosition_ + offset;
  target_->setPosition(next);
  previousPosition_ = next;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  return createRef<BezierTo>(duration, config);
}
bool BezierTo::init(float duration, const BezierConfig& config) {
  if (!BezierBy::init(duration, config)) return false;
  // The caller's points are kept untouched because config_ is rewritten on each start; clone and
  // later starts need the originals.
  absolute_ = config;
  return true;
}
BezierTo* BezierTo::clone() const { return create(duration_, absolute_); }
void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  Vec2 start = target->getPosition();
  // BezierBy::update expects offsets, so each point has the start taken off: from x = 100, an end
  // at 150 becomes 50.
  config_.controlPoint1 = absolute_.controlPoint1 - start;
  config_.controlPoint2 = absolute_.controlPoint2 - start;
  config_.endPosition = absolute_.endPosition - start;
}

// ---- Blink, DelayTime, TintTo, ActionFloat ---------------------------------------------------

Blink* Blink::create(float duration, int blinks) { return createRef<Blink>(duration, blinks); }
bool Blink::init(float duration, int blinks) {
  // At least one blink is required, since update divides by this count.
  if (blinks < 1) return false;
  blinks_ = blinks;
  return initWithDuration(duration);
}
Blink* Blink::clone() const { return create(duration_, blinks_); }
void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Saved before the first update changes it, so that stop can put it back.
  originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
  if (!target_) return;
  float slice = 1.f / static_cast<float>(blinks_);
  float m = std::fmod(t, slice);
  // Each blink is hidden in its first half and visible in its second. With 2 blinks a slice is
  // 0.5: t = 0.1 hides, 0.3 shows, 0.6 hides. At t = 1 the remainder is 0, which hides the node
  // until stop restores it.
  target_->setVisible(m > slice / 2.f);
}
void Blink::stop() {
  // Restore while target_ is still at hand, before the base class ends the run.
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) { return createRef<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }

TintTo* TintTo::create(float duration, const Color3B& color) {
  return createRef<TintTo>(duration, color);
}
bool TintTo::init(float duration, const Color3B& color) {
  to_ = color;
  return initWithDuration(duration);
}
TintTo* TintTo::clone() const { return create(duration_, to_); }
void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}
void TintTo::update(float t) {
  if (!target_) return;
  // Writes the exact colour at the end and ignores any overshoot above 1.
  if (t >= 1.f) {
    target_->setColor(to_);
    return;
  }
  auto channel = [t](std::uint8_t a, std::uint8_t b) {
    // Rounds instead of truncating: from 10 to 20 at t = 0.25 gives 12.5, stored as 13.
    return static_cast<std::uint8_t>(std::round(lerp(a, b, t)));
  };
  target_->setColor({channel(from_.r, to_.r), channel(from_.g, to_.g), channel(from_.b, to_.b)});
}

ActionFloat* ActionFloat::create(float duration, float from, float to, Callback callback) {
  return createRef<ActionFloat>(duration, from, to, std::move(callback));
}
bool ActionFloat::init(float duration, float from, float to, Callback callback) {
  from_ = from;
  to_ = to;
  callback_ = std::move(callback);
  return initWithDuration(duration);
}
ActionFloat* ActionFloat::clone() const { return create(duration_, from_, to_, callback_); }
void ActionFloat::update(float t) {
  // Needs no node, so target_ is not consulted. The last call passes to_ itself rather than an
  // interpolated value that might be slightly off.
  if (callback_) callback_(t >= 1.f ? to_ : lerp(from_, to_, t));
}

}  // namespace engine
