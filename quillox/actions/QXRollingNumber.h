#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace engine {
class Scheduler;
}

// A slot-machine display: the digits of a number spin and settle one by one, last digit first,
// one every settle interval; the listener gets the text to show after each change (the caller
// puts it on a label). The last report is always the number itself, also when the action is
// stopped early.
class QXRollingNumber : public engine::ActionInterval {
 public:
  using Listener = std::function<void(const std::string& text)>;
  static constexpr const char* SPIN_SCHEDULER_KEY = "QX_SCHEDULER_ROLLING";
  static constexpr const char* SETTLE_SCHEDULER_KEY = "QX_SCHEDULER_ROLLING_STOP";

  // Null without a listener or with intervals that are not positive.
  static QXRollingNumber* create(Listener listener, int number, float settleInterval,
                                 float spinInterval);

  QXRollingNumber() = default;
  ~QXRollingNumber() override;
  bool init(Listener listener, int number, float settleInterval, float spinInterval);

  QXRollingNumber* clone() const override;
  void startWithTarget(engine::Node* target) override;
  void stop() override;
  void update(float t) override;

  int getSettledCount() const { return settled_; }

 private:
  void spin();
  void settle();
  void finish();
  void report();

  Listener listener_;
  int number_ = 0;
  float settleInterval_ = 0.f;
  float spinInterval_ = 0.f;
  int settled_ = 0;
  // Last digit first.
  std::vector<std::string> targetDigits_;
  std::vector<std::string> shownDigits_;
  bool finished_ = false;
  engine::RefPtr<engine::Scheduler> scheduler_;
};
