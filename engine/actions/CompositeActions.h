#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine {

// Runs actions one after the other. Instant actions between two interval actions run at the
// moment the first one ends; a single large step runs every action it passes over, in order.
class Sequence : public ActionInterval {
 public:
  // Null entries (a create() that failed) are skipped.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... A>
  static Sequence* create(A*... actions) {
    return create(std::vector<FiniteTimeAction*>{actions...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);
  Sequence* clone() const override;
  Sequence* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<float> ends_;  // cumulative end time of each action
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

// Runs actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... A>
  static Spawn* create(A*... actions) {
    return create(std::vector<FiniteTimeAction*>{actions...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);
  Spawn* clone() const override;
  Spawn* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<bool> finished_;
};

// Runs an action a number of times.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned int times);
  bool init(FiniteTimeAction* action, unsigned int times);
  Repeat* clone() const override;
  Repeat* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned int times_ = 1;
  unsigned int count_ = 0;
};

// Runs an interval action again and again; never done. Time left over at the end of one run
// carries into the next, so loops do not drift.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  ActionInterval* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<ActionInterval> inner_;
};

// Runs an action on another node than the one it is run on (inside sequences of one node).
class TargetedAction : public ActionInterval {
 public:
  static TargetedAction* create(Node* target, FiniteTimeAction* action);
  bool init(Node* target, FiniteTimeAction* action);
  TargetedAction* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  RefPtr<Node> forcedTarget_;
  RefPtr<FiniteTimeAction> action_;
};

// Runs an action faster (speed > 1) or slower.
class Speed : public Action {
 public:
  static Speed* create(ActionInterval* action, float speed);
  bool init(ActionInterval* action, float speed);
  Speed* clone() const override;
  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  void setSpeed(float speed) { speed_ = speed; }
  float getSpeed() const { return speed_; }

 private:
  RefPtr<ActionInterval> inner_;
  float speed_ = 1.f;
};

}  // namespace engine
