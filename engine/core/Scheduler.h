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
class Scheduler : public Ref {
 public:
  static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
  // Update callbacks of this priority run after the others (keyed timers run after all updates).
  static constexpr int PRIORITY_SYSTEM = INT_MIN;
  static constexpr int PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;

  using Callback = std::function<void(float dt)>;

  Scheduler();
  ~Scheduler() override;

  // First call once `delay` seconds have passed, then `repeat` more calls, one every `interval`
  // seconds (0 = every frame). Scheduling an existing (target, key) updates its interval and
  // keeps its elapsed time.
  void schedule(const Callback& callback, const void* target, float interval, unsigned int repeat,
                float delay, bool paused, const std::string& key);
  void schedule(const Callback& callback, const void* target, float interval, bool paused,
                const std::string& key);
  void unschedule(const std::string& key, const void* target);
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();
  bool isScheduled(const std::string& key, const void* target) const;

  // Per-frame update of a target, lower priority first; one per target.
  void scheduleUpdate(const Callback& callback, const void* target, int priority, bool paused);
  void unscheduleUpdate(const void* target);

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Scales every dt handed to callbacks (1 = real time).
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // One tick: updates by priority, then keyed timers.
  void update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  float timeScale_ = 1.f;
};

}  // namespace engine
