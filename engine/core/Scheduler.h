#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Timers keyed by (target, key) and per-frame update callbacks, stepped by the Director.
//
// Safe to schedule and unschedule from inside a callback: a timer removed during a tick is not
// called again (not even later in the same tick), and one added during a tick first runs in the
// next tick.
//
// Timing: each timer accumulates the dt it is given and subtracts its interval when it fires, so
// a 0.05 s timer stepped at 1/60 s fires every third frame for ever, without drift; a timer is
// due when its accumulated time is within TIME_EPSILON of the interval (float steps never sum
// exactly). A large dt fires an interval timer as many times as it covers. Callbacks receive the
// frame's dt (every-frame timers and updates) or the timer's nominal period (its delay for the
// first call after one, its interval otherwise).
class Scheduler : public Ref {
 public:
  static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
  // Update callbacks of this priority run last, after the keyed timers: the Director steps the
  // ActionManager with it, so actions see what the timers of the same frame did.
  static constexpr int PRIORITY_SYSTEM = INT_MIN;
  static constexpr int PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;

  using Callback = std::function<void(float dt)>;

  static constexpr double TIME_EPSILON = 1e-5;

  Scheduler();
  ~Scheduler() override;

  // First call once `delay` seconds have passed (delay 0: after the first interval), then
  // `repeat` more calls, one every `interval` seconds (0 = every frame). Scheduling an existing
  // (target, key) replaces its callback, interval, repeat count and, while it still waits for
  // its first call, its delay; the time it has accumulated is kept.
  //
  // `paused` applies to a target the scheduler does not know yet; a known target keeps its own
  // pause state (pauseTarget / resumeTarget).
  //
  // `keepAlive` (usually the target itself, when it is a Ref) is retained around every call, so
  // a callback may release the last other reference to it (a node removing itself from its
  // parent) and still finish.
  void schedule(const Callback& callback, const void* target, float interval, unsigned int repeat,
                float delay, bool paused, const std::string& key, Ref* keepAlive = nullptr);
  void schedule(const Callback& callback, const void* target, float interval, bool paused,
                const std::string& key);
  void unschedule(const std::string& key, const void* target);
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();
  bool isScheduled(const std::string& key, const void* target) const;

  // Per-frame update of a target, lower priority first (equal priorities in the order they were
  // scheduled); one per target, scheduling again replaces it. Paused with its target's timers.
  void scheduleUpdate(const Callback& callback, const void* target, int priority, bool paused,
                      Ref* keepAlive = nullptr);
  void unscheduleUpdate(const void* target);

  // Pausing a target the scheduler does not know yet is remembered for its later schedules;
  // unscheduleAllForTarget forgets it.
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Scales every dt handed to callbacks (1 = real time).
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // One tick: updates by priority, then keyed timers (in the order they were first scheduled),
  // then the PRIORITY_SYSTEM updates.
  void update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  float timeScale_ = 1.f;
};

}  // namespace engine
