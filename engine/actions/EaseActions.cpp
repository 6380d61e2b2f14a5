#include "engine/actions/EaseActions.h"

#include "engine/base/Create.h"

namespace engine {

EaseAction* EaseAction::create(ActionInterval* action, tween::Function curve, float param) {
  return createRef<EaseAction>(action, curve, param);
}

bool EaseAction::init(ActionInterval* action, tween::Function curve, float param) {
  if (!action || !curve) return false;
  inner_ = action;
  curve_ = curve;
  param_ = param;
  return initWithDuration(action->getDuration());
}

EaseAction* EaseAction::clone() const {
  auto* copy = dynamic_cast<ActionInterval*>(inner_->clone());
  return copy ? create(copy, curve_, param_) : nullptr;
}

void EaseAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void EaseAction::stop() {
  inner_->stop();
  ActionInterval::stop();
}

void EaseAction::update(float t) {
  RefPtr<Action> self(this);
  // The curves are exact at the ends; pass 1 through untouched so the inner action lands on
  // its target.
  inner_->update(t >= 1.f ? 1.f : curve_(t, param_));
}

}  // namespace engine
