/*
 * Counts from one integer to another and hands each value reached to a listener as text.
 * startWithTarget works out an interval and a step and schedules tick; update is empty, so the
 * values come from the scheduler. The count ends when a tick reaches the target or when stop is
 * called, and finished_ limits the final report to one per start.
 */
#include "quillox/actions/QXIncreaseNumber.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

QXIncreaseNumber* QXIncreaseNumber::create(Listener listener, float duration, int from, int to) {
  return engine::createRef<QXIncreaseNumber>(std::move(listener), duration, from, to);
}

QXIncreaseNumber::~QXIncreaseNumber() {
  // The scheduled callback holds a bare pointer to this object, so it must not outlive it.
  if (scheduler_) scheduler_->unscheduleAllForTarget(this);
}

bool QXIncreaseNumber::init(Listener listener, float duration, int from, int to) {
  if (!listener) return false;
  listener_ = std::move(listener);
  from_ = from;
  to_ = to;
  current_ = from;
  return initWithDuration(duration);
}

QXIncreaseNumber* QXIncreaseNumber::clone() const {
  return create(listener_, duration_, from_, to_);
}

void QXIncreaseNumber::startWithTarget(engine::Node* target) {
  engine::ActionInterval::startWithTarget(target);
  current_ = from_;
  finished_ = false;
  // Widened first, as the distance can exceed an int: -2000000000 to 2000000000 is 4000000000.
  const long long diff = static_cast<long long>(to_) - from_;
  // Without a distance to run (or without time) there is nothing to tick: the end reports.
  if (diff == 0 || !(duration_ > 0.f)) {
    step_ = 0;
    return;
  }
  const float interval = std::max(duration_ / static_cast<float>(std::llabs(diff)), MIN_INTERVAL);
  const int ticks = static_cast<int>(duration_ / interval);
  // The division drops the remainder: a distance of 10 over 4 ticks gives a step of 2, so the
  // ticks reach 8 and finish supplies the 10.
  step_ = ticks == 0 ? 0 : static_cast<int>(diff / ticks);
  scheduler_ = engine::Director::getInstance()->getScheduler();
  scheduler_->schedule([this](float) { tick(); }, this, interval, false, SCHEDULER_KEY);
}

void QXIncreaseNumber::tick() {
  if (finished_ || current_ == to_) return;
  // Never past the target, whichever way it runs.
  const long long next = static_cast<long long>(current_) + step_;
  current_ = to_ > from_ ? static_cast<int>(std::min<long long>(next, to_))
                         : static_cast<int>(std::max<long long>(next, to_));
  if (current_ == to_) {
    finish();
    return;
  }
  Listener listener = listener_;
  listener(std::to_string(current_));
}

void QXIncreaseNumber::finish() {
  if (finished_) return;
  finished_ = true;
  if (scheduler_) scheduler_->unschedule(SCHEDULER_KEY, this);
  current_ = to_;
  // A copy: the listener may stop the action, and so this object's last owner.
  Listener listener = listener_;
  listener(std::to_string(to_));
}

void QXIncreaseNumber::stop() {
  // Stopping early also reports the target value, but an action without a target node reports
  // nothing.
  if (getTarget()) finish();
  engine::ActionInterval::stop();
}

void QXIncreaseNumber::update(float t) { (void)t; }
