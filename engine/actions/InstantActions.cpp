/*
 * Carries out actions that finish their work in one update call and ignore the progress value
 * passed to it. The ones that change a node do nothing without a target. Those that remove the
 * node or run a callback first take local references, because that call can end in this action
 * being stopped or released while update is still on the stack.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {

Show* Show::create() { return createRef<Show>(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return createRef<Hide>(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return createRef<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
  // Reads the state at the moment it runs, so two runs in a row cancel out.
  if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) { return createRef<Place>(position); }
void Place::update(float) {
  if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createRef<RemoveSelf>(cleanup); }
void RemoveSelf::update(float) {
  if (!target_) return;
  // Removal with cleanup stops this very action; keep ourselves and the node alive until the
  // call returns.
  RefPtr<Action> self(this);
  RefPtr<Node> node(target_);
  node->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
  return createRef<CallFunc>(std::move(function));
}
void CallFunc::update(float) {
  if (!function_) return;
  // Holds this action until update returns, even if the callback drops the last other reference.
  RefPtr<Action> self(this);
  // Copy: the function may stop this action, which may destroy the stored one mid-call.
  auto function = function_;
  function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  return createRef<CallFuncN>(std::move(function));
}
void CallFuncN::update(float) {
  if (!function_) return;
  RefPtr<Action> self(this);
  // The target is not checked here, so a callback run without a target receives null and must
  // allow for it.
  RefPtr<Node> node(target_);
  auto function = function_;
  function(node.get());
}

}  // namespace engine
