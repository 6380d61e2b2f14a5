#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Logger.h"

namespace engine {

namespace {

struct TargetState;

// What a tick reads comes first.
struct Timer {
  TargetState* state = nullptr;
  // The target's pause state, mirrored so that a tick need not visit the target's record.
  bool paused = false;
  double elapsed = 0.0;
  float interval = 0.f;
  float delay = 0.f;
  unsigned int repeat = 0;
  unsigned int executed = 0;
  bool useDelay = false;
  bool removed = false;
  bool firing = false;
  bool hasReplacement = false;
  Ref* keepAlive = nullptr;
  Scheduler::Callback callback;
  // A callback that replaced this one while it was running; installed once the call returns.
  Scheduler::Callback replacement;
};

struct UpdateEntry {
  TargetState* state = nullptr;
  bool paused = false;
  int priority = 0;
  bool system = false;
  bool removed = false;
  Ref* keepAlive = nullptr;
  Scheduler::Callback callback;
};

// Holds `object` for the length of a call.
class KeepAlive {
 public:
  explicit KeepAlive(Ref* object) : object_(object) {
    if (object_) object_->retain();
  }
  ~KeepAlive() {
    if (object_) object_->release();
  }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  Ref* object_;
};

struct TargetState {
  const void* target = nullptr;
  bool paused = false;
  std::unordered_map<std::string, Timer*> timers;
  UpdateEntry* update = nullptr;

  bool unused() const { return timers.empty() && !update && !paused; }

  void setPaused(bool value) {
    paused = value;
    for (auto& [key, timer] : timers) timer->paused = value;
    if (update) update->paused = value;
  }
};

bool isForever(unsigned int repeat) { return repeat == Scheduler::REPEAT_FOREVER; }

}  // namespace

// Timers and updates live in flat vectors so a tick is a linear walk; lookups by target and key
// go through the per-target maps. Nothing is erased from the vectors during a tick: removal only
// marks, and the marked entries are swept afterwards (or lazily outside a tick), so a callback
// that unschedules itself, its neighbours or its whole target never pulls the walk's floor away.
struct Scheduler::Impl {
  std::vector<std::unique_ptr<Timer>> timers;
  std::size_t removedTimers = 0;
  // Sorted: non-system by priority, then system; equal priorities keep their order.
  std::vector<std::unique_ptr<UpdateEntry>> updates;
  // Updates scheduled during a tick join `updates` after it.
  std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates;
  std::size_t removedUpdates = 0;
  std::unordered_map<const void*, std::unique_ptr<TargetState>> targets;
  // Target states dropped during a tick; a timer of the tick may still read them.
  std::vector<std::unique_ptr<TargetState>> retiredTargets;
  bool ticking = false;

  TargetState* find(const void* target) const {
    auto it = targets.find(target);
    return it == targets.end() ? nullptr : it->second.get();
  }

  TargetState* obtain(const void* target, bool paused) {
    auto& slot = targets[target];
    if (!slot) {
      slot = std::make_unique<TargetState>();
      slot->target = target;
      slot->paused = paused;
    }
    return slot.get();
  }

  void dropTarget(TargetState* state) {
    auto it = targets.find(state->target);
    if (it == targets.end()) return;
    if (ticking)
      retiredTargets.push_back(std::move(it->second));
    else
      retiredTargets.clear();
    targets.erase(it);
  }

  void dropTargetIfUnused(TargetState* state) {
    if (state->unused()) dropTarget(state);
  }

  void removeTimer(Timer* timer) {
    if (timer->removed) return;
    timer->removed = true;
    ++removedTimers;
    if (!ticking) sweepIfSparse();
  }

  void removeUpdate(TargetState* state) {
    if (!state->update) return;
    state->update->removed = true;
    state->update = nullptr;
    ++removedUpdates;
    if (!ticking) sweepIfSparse();
  }

  // Outside a tick, removal is amortised: the vectors are swept once half of them is dead, so
  // tearing down a big tree one node at a time stays linear.
  void sweepIfSparse() {
    if (removedTimers * 2 > timers.size()) sweepTimers();
    if (removedUpdates * 2 > updates.size()) sweepUpdates();
  }

  void sweepTimers() {
    if (removedTimers == 0) return;
    std::erase_if(timers, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    removedTimers = 0;
  }

  void sweepUpdates() {
    if (removedUpdates > 0) {
      std::erase_if(updates, [](const std::unique_ptr<UpdateEntry>& u) { return u->removed; });
      removedUpdates = 0;
    }
  }

  static bool runsBefore(const UpdateEntry& a, const UpdateEntry& b) {
    if (a.system != b.system) return !a.system;
    return a.priority < b.priority;
  }

  void insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    auto at =
        std::upper_bound(updates.begin(), updates.end(), entry,
                         [](const std::unique_ptr<UpdateEntry>& a,
                            const std::unique_ptr<UpdateEntry>& b) { return runsBefore(*a, *b); });
    updates.insert(at, std::move(entry));
  }

  void mergePendingUpdates() {
    for (auto& entry : pendingUpdates) {
      if (entry->removed) continue;
      insertUpdate(std::move(entry));
    }
    pendingUpdates.clear();
  }

  // Calls the timer; false when the call removed it.
  static bool call(Timer* timer, float dt) {
    {
      KeepAlive keep(timer->keepAlive);
      timer->firing = true;
      timer->callback(dt);
      timer->firing = false;
    }
    if (timer->hasReplacement) {
      timer->callback = std::move(timer->replacement);
      timer->replacement = nullptr;
      timer->hasReplacement = false;
    }
    return !timer->removed;
  }

  // After a call: false when the timer has made all its calls (it is then removed).
  bool countCall(Timer* timer) {
    ++timer->executed;
    if (isForever(timer->repeat) || timer->executed <= timer->repeat) return true;
    unschedule(timer);
    return false;
  }

  void unschedule(Timer* timer) {
    if (timer->removed) return;
    TargetState* state = timer->state;
    for (auto it = state->timers.begin(); it != state->timers.end(); ++it) {
      if (it->second == timer) {
        state->timers.erase(it);
        break;
      }
    }
    removeTimer(timer);
    dropTargetIfUnused(state);
  }

  void advance(Timer* timer, float dt) {
    timer->elapsed += dt;
    if (timer->useDelay) {
      if (timer->elapsed + TIME_EPSILON < timer->delay) return;
      timer->elapsed -= timer->delay;
      timer->useDelay = false;
      if (!call(timer, timer->delay) || !countCall(timer)) return;
      // The delay's call is this frame's call of an every-frame timer.
      if (timer->interval <= 0.f) {
        timer->elapsed = 0.0;
        return;
      }
    }
    if (timer->interval <= 0.f) {
      timer->elapsed = 0.0;
      if (call(timer, dt)) countCall(timer);
      return;
    }
    while (timer->elapsed + TIME_EPSILON >= timer->interval && !timer->paused) {
      timer->elapsed -= timer->interval;
      if (!call(timer, timer->interval) || !countCall(timer)) return;
    }
  }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::schedule(const Callback& callback, const void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key,
                         Ref* keepAlive) {
  if (!callback || !target) {
    Logger::warning("core", "Scheduler::schedule needs a callback and a target");
    return;
  }
  interval = std::max(0.f, interval);
  delay = std::max(0.f, delay);
  TargetState* state = impl_->obtain(target, paused);
  auto found = state->timers.find(key);
  if (found != state->timers.end()) {
    Timer* timer = found->second;
    if (timer->firing) {
      timer->replacement = callback;
      timer->hasReplacement = true;
    } else {
      timer->callback = callback;
    }
    timer->interval = interval;
    timer->repeat = repeat;
    timer->keepAlive = keepAlive;
    if (timer->useDelay) timer->delay = delay;
    return;
  }
  auto timer = std::make_unique<Timer>();
  timer->keepAlive = keepAlive;
  timer->callback = callback;
  timer->state = state;
  timer->paused = state->paused;
  timer->interval = interval;
  timer->repeat = repeat;
  timer->delay = delay;
  timer->useDelay = delay > 0.f;
  state->timers.emplace(key, timer.get());
  impl_->timers.push_back(std::move(timer));
}

void Scheduler::schedule(const Callback& callback, const void* target, float interval, bool paused,
                         const std::string& key) {
  schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  TargetState* state = impl_->find(target);
  if (!state) return;
  auto found = state->timers.find(key);
  if (found == state->timers.end()) return;
  Timer* timer = found->second;
  state->timers.erase(found);
  impl_->removeTimer(timer);
  impl_->dropTargetIfUnused(state);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  TargetState* state = impl_->find(target);
  if (!state) return;
  for (auto& [key, timer] : state->timers) impl_->removeTimer(timer);
  state->timers.clear();
  impl_->removeUpdate(state);
  impl_->dropTarget(state);
}

void Scheduler::unscheduleAll() {
  std::vector<const void*> all;
  all.reserve(impl_->targets.size());
  for (auto& [target, state] : impl_->targets) all.push_back(target);
  for (const void* target : all) unscheduleAllForTarget(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  TargetState* state = impl_->find(target);
  return state && state->timers.count(key) > 0;
}

void Scheduler::scheduleUpdate(const Callback& callback, const void* target, int priority,
                               bool paused, Ref* keepAlive) {
  if (!callback || !target) {
    Logger::warning("core", "Scheduler::scheduleUpdate needs a callback and a target");
    return;
  }
  TargetState* state = impl_->obtain(target, paused);
  impl_->removeUpdate(state);
  auto entry = std::make_unique<UpdateEntry>();
  entry->callback = callback;
  entry->keepAlive = keepAlive;
  entry->state = state;
  entry->paused = state->paused;
  entry->priority = priority;
  entry->system = priority == PRIORITY_SYSTEM;
  state->update = entry.get();
  if (impl_->ticking)
    impl_->pendingUpdates.push_back(std::move(entry));
  else
    impl_->insertUpdate(std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
  TargetState* state = impl_->find(target);
  if (!state) return;
  impl_->removeUpdate(state);
  impl_->dropTargetIfUnused(state);
}

void Scheduler::pauseTarget(const void* target) {
  if (!target) return;
  impl_->obtain(target, true)->setPaused(true);
}

void Scheduler::resumeTarget(const void* target) {
  TargetState* state = impl_->find(target);
  if (!state) return;
  state->setPaused(false);
  impl_->dropTargetIfUnused(state);
}

bool Scheduler::isTargetPaused(const void* target) const {
  TargetState* state = impl_->find(target);
  return state && state->paused;
}

void Scheduler::update(float dt) {
  Impl& impl = *impl_;
  if (impl.ticking) {
    Logger::warning("core", "Scheduler::update called from inside a tick; ignored");
    return;
  }
  dt *= timeScale_;
  impl.ticking = true;

  // Entries added during the tick sit beyond these counts (updates wait in pendingUpdates), so
  // they first run in the next tick.
  const std::size_t updateCount = impl.updates.size();
  std::size_t u = 0;
  auto runUpdates = [&](bool system) {
    for (; u < updateCount; ++u) {
      UpdateEntry* entry = impl.updates[u].get();
      if (entry->system != system) break;
      if (entry->removed || entry->paused) continue;
      // Unscheduling or replacing itself only marks the entry, so its callback outlives the call.
      KeepAlive keep(entry->keepAlive);
      entry->callback(dt);
    }
  };
  runUpdates(false);

  const std::size_t timerCount = impl.timers.size();
  for (std::size_t i = 0; i < timerCount; ++i) {
    Timer* timer = impl.timers[i].get();
    if (timer->removed || timer->paused) continue;
    impl.advance(timer, dt);
  }

  runUpdates(true);

  impl.ticking = false;
  impl.retiredTargets.clear();
  impl.sweepTimers();
  impl.sweepUpdates();
  impl.mergePendingUpdates();
}

}  // namespace engine
