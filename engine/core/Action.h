#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The ActionManager steps running actions once per
// frame, after the schedules. Concrete actions live in engine/actions.
class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  // A fresh copy, not started, autoreleased.
  virtual Action* clone() const = 0;
  // The reverse action, autoreleased, or null when the action has none.
  virtual Action* reverse() const { return nullptr; }

  virtual bool isDone() const;
  // Called by the ActionManager when the action starts on target.
  virtual void startWithTarget(Node* target);
  // Called when the action ends or is removed. After stop() the action has no target.
  virtual void stop();
  // Advances by dt seconds. Called once per frame while running.
  virtual void step(float dt);
  // Applies the state at normalised time t (0 = start, 1 = end).
  virtual void update(float t);

  Node* getTarget() const { return target_; }
  void setTarget(Node* target) { target_ = target; }
  Node* getOriginalTarget() const { return originalTarget_; }
  void setOriginalTarget(Node* target) { originalTarget_ = target; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;
  Node* originalTarget_ = nullptr;
  Node* target_ = nullptr;
  int tag_ = INVALID_TAG;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }

 protected:
  float duration_ = 0.f;
};

// Runs over its duration. step() accumulates elapsed time and calls update(elapsed / duration),
// clamped to [0, 1]; when the elapsed time reaches the duration (within a tiny tolerance for
// float accumulation, so that 15 steps of 1/60 s finish a 0.25 s action) update(1) is called
// exactly once and the action is done.
class ActionInterval : public FiniteTimeAction {
 public:
  // Time differences below this count as equal when deciding that an action has ended.
  static constexpr float TIME_EPSILON = 1e-5f;

  bool initWithDuration(float duration);
  float getElapsed() const { return elapsed_; }
  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;

 protected:
  float elapsed_ = 0.f;
  bool done_ = false;
};

// Happens at once: update(1) on the first step, then done.
class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;

 protected:
  bool done_ = false;
};

}  // namespace engine
