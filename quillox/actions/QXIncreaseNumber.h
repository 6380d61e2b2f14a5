#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace engine {
class Scheduler;
}

// A counter that runs from one value to another over the action's duration, in even integer
// steps no more often than every 0.04 s; the listener gets each value as text. The last report
// is always the target, also when the action is stopped early.
class QXIncreaseNumber : public engine::ActionInterval {
 public:
  using Listener = std::function<void(const std::string& text)>;
  static constexpr const char* SCHEDULER_KEY = "QX_SCHEDULER_INCREASE";
  static constexpr float MIN_INTERVAL = 0.04f;

  // Null without a listener.
  static QXIncreaseNumber* create(Listener listener, float duration, int from, int to);

  QXIncreaseNumber() = default;
  ~QXIncreaseNumber() override;
  bool init(Listener listener, float duration, int from, int to);

  QXIncreaseNumber* clone() const override;
  void startWithTarget(engine::Node* target) override;
  void stop() override;
  void update(float t) override;

  int getCurrent() const { return current_; }
  int getStep() const { return step_; }

 private:
  void tick();
  void finish();

  Listener listener_;
  int from_ = 0;
  int to_ = 0;
  int current_ = 0;
  int step_ = 0;
  bool finished_ = false;
  engine::RefPtr<engine::Scheduler> scheduler_;
};
