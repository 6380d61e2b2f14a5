/*
 * Actions that drive other actions. Sequence, Spawn and Repeat turn progress into a time within
 * their own duration and hand each child its share, while RepeatForever and Speed, which are not
 * interval actions, pass frame time to the inner action's step. The wrappers start, update and
 * stop their children themselves. A child can stop its wrapper from inside a call, so the stepping
 * code holds a reference to the wrapper, and the loops test target_ before going on. clone and
 * reverse build new wrappers from copied children and give null when a child cannot be copied.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
constexpr float kEpsilon = ActionInterval::TIME_EPSILON;

// Curves such as the back easings leave the range 0 to 1; without this a negative t would put a
// composite's time before its first child.
float clamp01(float t) { return std::min(1.f, std::max(0.f, t)); }

// Clones of every action, autoreleased; null when one cannot be cloned or reversed.
template <typename Op>
std::vector<FiniteTimeAction*> mapActions(const std::vector<RefPtr<FiniteTimeAction>>& actions,
                                          Op op, bool& ok) {
  std::vector<FiniteTimeAction*> out;
  ok = true;
  for (const auto& a : actions) {
    auto* mapped = dynamic_cast<FiniteTimeAction*>(op(a.get()));
    // Must be reported through ok: init skips null entries, so the new composite would otherwise
    // silently lack this action.
    if (!mapped) ok = false;
    out.push_back(mapped);
  }
  return out;
}
}  // namespace

// ---- Sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return createRef<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0.f;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    actions_.emplace_back(a);
    total += a->getDuration();
    // Durations 1, 0 and 2 give ends 1, 1 and 3, so an instant action starts and ends at the same
    // moment. ends_ must match actions_ index for index, which is why a null entry adds to
    // neither.
    ends_.push_back(total);
  }
  return initWithDuration(total);
}

Sequence* Sequence::clone() const {
  bool ok = false;
  auto copies = mapActions(
      actions_, [](FiniteTimeAction* a) { return a->clone(); }, ok);
  return ok ? create(copies) : nullptr;
}

Sequence* Sequence::reverse() const {
  bool ok = false;
  auto reversed = mapActions(
      actions_, [](FiniteTimeAction* a) { return a->reverse(); }, ok);
  if (!ok) return nullptr;
  std::reverse(reversed.begin(), reversed.end());
  return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Children before current_ were stopped by update as they ended and later ones have not started,
  // so at most one needs stopping.
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

void Sequence::update(float t) {
  // A child may stop this sequence (RemoveSelf, a CallFunc that stops all actions): keep it
  // alive for the rest of the call, and stop walking once it has no target.
  RefPtr<Action> self(this);
  // From t = 1 on, the remaining children are run to their ends whatever rounding did to the end
  // times. An easing that overshoots therefore completes the sequence when it first reaches 1;
  // current_ does not move back when t falls again.
  const bool finishing = t >= 1.f;
  const float time = clamp01(t) * duration_;
  while (target_ && current_ < actions_.size()) {
    FiniteTimeAction* action = actions_[current_].get();
    const float start = current_ == 0 ? 0.f : ends_[current_ - 1];
    const float end = ends_[current_];
    if (!currentStarted_) {
      if (!finishing && time + kEpsilon < start) break;
      currentStarted_ = true;
      action->startWithTarget(target_);
      if (!target_) break;
    }
    // With ends 1, 1 and 3, an update at time 2 finishes the first two children in turn, then
    // gives the third (2 - 1) / 2 = 0.5.
    if (finishing || time + kEpsilon >= end) {
      action->update(1.f);
      // The child has stopped the sequence, and stop() has already stopped the child, since
      // currentStarted_ was still set.
      if (!target_) break;
      action->stop();
      currentStarted_ = false;
      ++current_;
      continue;
    }
    const float d = action->getDuration();
    action->update(d > 0.f ? (time - start) / d : 1.f);
    break;
  }
}

// ---- Spawn ----------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  return createRef<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0.f;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    actions_.emplace_back(a);
    longest = std::max(longest, a->getDuration());
  }
  finished_.assign(actions_.size(), false);
  return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
  bool ok = false;
  auto copies = mapActions(
      actions_, [](FiniteTimeAction* a) { return a->clone(); }, ok);
  return ok ? create(copies) : nullptr;
}

Spawn* Spawn::reverse() const {
  bool ok = false;
  auto reversed = mapActions(
      actions_, [](FiniteTimeAction* a) { return a->reverse(); }, ok);
  return ok ? create(reversed) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // A spawn can be run again, by Repeat for example, so the flags of the last run are cleared.
  finished_.assign(actions_.size(), false);
  for (auto& a : actions_) {
    if (!target_) return;
    a->startWithTarget(target_);
  }
}

void Spawn::stop() {
  for (std::size_t i = 0; i < actions_.size(); ++i)
    if (!finished_[i]) actions_[i]->stop();
  finished_.assign(actions_.size(), true);
  ActionInterval::stop();
}

void Spawn::update(float t) {
  RefPtr<Action> self(this);
  const bool finishing = t >= 1.f;
  const float time = clamp01(t) * duration_;
  for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* action = actions_[i].get();
    const float d = action->getDuration();
    // Children shorter than the spawn end at their own time: with durations 1 and 2, time 1
    // finishes the first and gives the second 0.5. A zero-length child finishes here too, which
    // keeps the division below away from zero.
    if (finishing || time + kEpsilon >= d) {
      finished_[i] = true;
      action->update(1.f);
      if (target_) action->stop();
    } else {
      action->update(time / d);
    }
  }
}

// ---- Repeat ---------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  return createRef<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
  if (!action || times == 0) return false;
  inner_ = action;
  times_ = times;
  return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
  auto* copy = dynamic_cast<FiniteTimeAction*>(inner_->clone());
  return copy ? create(copy, times_) : nullptr;
}

Repeat* Repeat::reverse() const {
  auto* reversed = dynamic_cast<FiniteTimeAction*>(inner_->reverse());
  return reversed ? create(reversed, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  count_ = 0;
  inner_->startWithTarget(target);
}

void Repeat::stop() {
  if (count_ < times_) inner_->stop();
  count_ = times_;
  ActionInterval::stop();
}

void Repeat::update(float t) {
  RefPtr<Action> self(this);
  const bool finishing = t >= 1.f;
  const float time = clamp01(t) * duration_;
  const float d = inner_->getDuration();
  while (target_ && count_ < times_) {
    const float loopStart = static_cast<float>(count_) * d;
    // With an inner duration of 0.5 and 4 times, an update at time 1.2 completes two runs and
    // leaves the third at (1.2 - 1) / 0.5 = 0.4. A zero-length inner action makes all its runs in
    // a single update.
    if (finishing || time + kEpsilon >= loopStart + d) {
      inner_->update(1.f);
      if (!target_) break;
      inner_->stop();
      ++count_;
      // Not restarted after the last run, so stop() can take count_ == times_ to mean that nothing
      // is running.
      if (count_ < times_) inner_->startWithTarget(target_);
      continue;
    }
    inner_->update(d > 0.f ? (time - loopStart) / d : 1.f);
    break;
  }
}

// ---- RepeatForever --------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
  return createRef<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
  if (!action) return false;
  inner_ = action;
  return true;
}

RepeatForever* RepeatForever::clone() const {
  auto* copy = dynamic_cast<ActionInterval*>(inner_->clone());
  return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
  auto* reversed = dynamic_cast<ActionInterval*>(inner_->reverse());
  return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  RefPtr<Action> self(this);
  inner_->step(dt);
  // A zero-length inner action restarts once per frame; longer ones may wrap several times in
  // one large step.
  int guard = 0;
  while (target_ && inner_->isDone() && guard++ < 1000) {
    // Read before the restart, which begins the inner timing anew. With a duration of 0.25 and 0.6
    // elapsed, 0.35 is left over and goes into the next run.
    float over = inner_->getElapsed() - inner_->getDuration();
    inner_->startWithTarget(target_);
    if (inner_->getDuration() <= 0.f) break;
    inner_->step(std::max(0.f, over));
  }
}

// ---- TargetedAction -------------------------------------------------------------------------

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
  return createRef<TargetedAction>(target, action);
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
  if (!target || !action) return false;
  forcedTarget_ = target;
  action_ = action;
  return initWithDuration(action->getDuration());
}

TargetedAction* TargetedAction::clone() const {
  auto* copy = dynamic_cast<FiniteTimeAction*>(action_->clone());
  return copy ? create(forcedTarget_.get(), copy) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The base class is given the node this action was run on, while the inner action works on
  // forcedTarget_.
  action_->startWithTarget(forcedTarget_.get());
}

void TargetedAction::stop() {
  action_->stop();
  ActionInterval::stop();
}

void TargetedAction::update(float t) {
  RefPtr<Action> self(this);
  // t is passed on unclamped, so an overshooting ease still reaches the inner action.
  action_->update(t);
}

// ---- Speed ----------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
  return createRef<Speed>(action, speed);
}

bool Speed::init(ActionInterval* action, float speed) {
  if (!action) return false;
  inner_ = action;
  speed_ = speed;
  return true;
}

Speed* Speed::clone() const {
  auto* copy = dynamic_cast<ActionInterval*>(inner_->clone());
  return copy ? create(copy, speed_) : nullptr;
}

// Speed keeps no clock of its own, so it ends when the inner action does, however often the speed
// has changed.
bool Speed::isDone() const { return inner_->isDone(); }

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void Speed::stop() {
  inner_->stop();
  Action::stop();
}

void Speed::step(float dt) {
  RefPtr<Action> self(this);
  // At speed 2 a frame of 0.1 s advances the inner action by 0.2 s; at speed 0 it stands still.
  inner_->step(dt * speed_);
}

}  // namespace engine
