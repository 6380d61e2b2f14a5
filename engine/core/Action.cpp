#include "engine/core/Action.h"

#include <algorithm>

namespace engine {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
  originalTarget_ = target;
  target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float dt) { (void)dt; }

void Action::update(float t) { (void)t; }

bool ActionInterval::initWithDuration(float duration) {
  duration_ = std::max(0.f, duration);
  elapsed_ = 0.f;
  done_ = false;
  return true;
}

bool ActionInterval::isDone() const { return done_; }

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0.f;
  done_ = false;
}

void ActionInterval::step(float dt) {
  if (done_) return;
  // elapsed_ may run past the duration: a repeating parent carries the overshoot into the next
  // round.
  elapsed_ += std::max(0.f, dt);
  if (duration_ <= 0.f || elapsed_ + TIME_EPSILON >= duration_) {
    // Done first: update(1) may stop this action (a CallFunc at the end of a sequence).
    done_ = true;
    update(1.f);
    return;
  }
  update(std::clamp(elapsed_ / duration_, 0.f, 1.f));
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float dt) {
  (void)dt;
  if (done_) return;
  done_ = true;
  update(1.f);
}

}  // namespace engine
