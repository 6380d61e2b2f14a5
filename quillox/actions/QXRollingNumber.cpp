/*
 * Two scheduler timers drive the display while update() does nothing: one re-rolls the digits
 * still spinning, the other fixes the next digit. They share settled_, which is both the count of
 * fixed digits and the index of the first spinning one, since the digit vectors run from last
 * digit to first. The last settle tick and stop() both lead to finish(), which reports the full
 * number once per run.
 */
#include "quillox/actions/QXRollingNumber.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "quillox/utils/QXMath.h"
#include "quillox/utils/QXStringUtils.h"

QXRollingNumber* QXRollingNumber::create(Listener listener, int number, float settleInterval,
                                         float spinInterval) {
  return engine::createRef<QXRollingNumber>(std::move(listener), number, settleInterval,
                                            spinInterval);
}

// Both timers capture this, so they must not outlive the object.
QXRollingNumber::~QXRollingNumber() {
  if (scheduler_) scheduler_->unscheduleAllForTarget(this);
}

bool QXRollingNumber::init(Listener listener, int number, float settleInterval,
                           float spinInterval) {
  // Intervals of zero would settle every digit at once and spin every frame forever.
  if (!listener || !(settleInterval > 0.f) || !(spinInterval > 0.f)) return false;
  listener_ = std::move(listener);
  number_ = number;
  settleInterval_ = settleInterval;
  spinInterval_ = spinInterval;
  // For 305 the digits are 3, 0, 5 and the stored order is 5, 0, 3; a settle interval of 0.5 then
  // gives a duration of 1.5 s.
  const std::vector<std::string> digits = QXStringUtils::toArray(QXStringUtils::toString(number));
  targetDigits_.assign(digits.rbegin(), digits.rend());
  shownDigits_ = targetDigits_;
  settled_ = 0;
  return initWithDuration(static_cast<float>(digits.size()) * settleInterval);
}

QXRollingNumber* QXRollingNumber::clone() const {
  return create(listener_, number_, settleInterval_, spinInterval_);
}

void QXRollingNumber::startWithTarget(engine::Node* target) {
  engine::ActionInterval::startWithTarget(target);
  settled_ = 0;
  finished_ = false;
  shownDigits_ = targetDigits_;
  scheduler_ = engine::Director::getInstance()->getScheduler();
  scheduler_->schedule([this](float) { spin(); }, this, spinInterval_, false, SPIN_SCHEDULER_KEY);
  scheduler_->schedule([this](float) { settle(); }, this, settleInterval_, false,
                       SETTLE_SCHEDULER_KEY);
}

void QXRollingNumber::spin() {
  if (settled_ >= static_cast<int>(targetDigits_.size())) return;
  // With 305 and one digit settled, index 0 keeps its 5 and the other two get new random digits.
  for (std::size_t i = static_cast<std::size_t>(settled_); i < shownDigits_.size(); ++i)
    shownDigits_[i] = std::to_string(QXMath::random(0, 9));
  report();
}

void QXRollingNumber::settle() {
  if (finished_) return;
  shownDigits_[static_cast<std::size_t>(settled_)] =
      targetDigits_[static_cast<std::size_t>(settled_)];
  ++settled_;
  if (settled_ >= static_cast<int>(targetDigits_.size())) {
    // finish() sends the last report itself, so going on to report() would send the number twice.
    finish();
    return;
  }
  report();
}

void QXRollingNumber::finish() {
  if (finished_) return;
  // Set before the report, because a listener that calls stop() comes back into this method.
  finished_ = true;
  if (scheduler_) {
    scheduler_->unschedule(SPIN_SCHEDULER_KEY, this);
    scheduler_->unschedule(SETTLE_SCHEDULER_KEY, this);
  }
  settled_ = static_cast<int>(targetDigits_.size());
  shownDigits_ = targetDigits_;
  report();
}

void QXRollingNumber::report() {
  std::string text;
  for (auto it = shownDigits_.rbegin(); it != shownDigits_.rend(); ++it) text += *it;
  // A copy: the listener may stop the action, and so this object's last owner.
  Listener listener = listener_;
  listener(text);
}

void QXRollingNumber::stop() {
  // No scheduler means the action was never started, so there is no run to finish or report.
  if (scheduler_) finish();
  engine::ActionInterval::stop();
}

void QXRollingNumber::update(float t) { (void)t; }
