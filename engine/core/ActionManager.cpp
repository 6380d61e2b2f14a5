#include "engine/core/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Logger.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

struct Slot {
  // Null once removed; the slot is swept when no step walks the list.
  Action* action = nullptr;
  // The update during which it was added: it first steps in the next one.
  std::uint64_t addedIn = 0;
};

struct Element {
  Node* target = nullptr;
  std::vector<Slot> slots;
  std::size_t live = 0;
  bool paused = false;
  bool dead = false;
  bool holes = false;
};

}  // namespace

// Targets live in a flat vector walked once per frame; the map finds a target's element.
// During an update nothing is erased or released: removal stops the action and empties its slot,
// and the references it held (action, target) go to `graveyard`, released when the update ends.
// So an action that stops itself, its siblings or every action of its node (a CallFunc, a
// RemoveSelf) returns into a list and objects that are all still there.
struct ActionManager::Impl {
  std::vector<std::unique_ptr<Element>> elements;
  std::size_t deadElements = 0;
  std::unordered_map<const Node*, Element*> byTarget;
  std::vector<Ref*> graveyard;
  bool updating = false;
  std::uint64_t updateId = 0;

  Element* find(const Node* target) const {
    auto it = byTarget.find(target);
    return it == byTarget.end() ? nullptr : it->second;
  }

  void releaseLater(Ref* object) {
    if (updating)
      graveyard.push_back(object);
    else
      object->release();
  }

  // Stops and drops the action in a slot.
  void clearSlot(Element* element, Slot& slot) {
    Action* action = slot.action;
    if (!action) return;
    slot.action = nullptr;
    --element->live;
    element->holes = true;
    action->stop();
    releaseLater(action);
  }

  void compactSlots(Element* element) {
    if (!element->holes) return;
    std::erase_if(element->slots, [](const Slot& s) { return s.action == nullptr; });
    element->holes = false;
  }

  // Forgets a target without actions.
  void retireIfEmpty(Element* element) {
    if (element->dead || element->live > 0) return;
    element->dead = true;
    ++deadElements;
    byTarget.erase(element->target);
    Node* target = element->target;
    element->target = nullptr;
    releaseLater(target);
    if (!updating) sweepIfSparse();
  }

  void sweepElements() {
    if (deadElements == 0) return;
    std::erase_if(elements, [](const std::unique_ptr<Element>& e) { return e->dead; });
    deadElements = 0;
  }

  // Outside an update, dead elements are swept once they are half of the list, so removing
  // the actions of many nodes one by one stays linear.
  void sweepIfSparse() {
    if (deadElements * 2 > elements.size()) sweepElements();
  }

  void removeAllFrom(Element* element) {
    // By index: an action's stop() may run new actions on the same target.
    for (std::size_t i = 0; i < element->slots.size(); ++i) clearSlot(element, element->slots[i]);
    if (!updating) compactSlots(element);
    retireIfEmpty(element);
  }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
  removeAllActions();
  impl_->sweepElements();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    Logger::warning("core", "ActionManager::addAction needs an action and a target");
    return;
  }
  if (action->getTarget()) {
    Logger::warning("core",
                    "ActionManager::addAction: the action already runs; run a clone() instead");
    return;
  }
  Element* element = impl_->find(target);
  if (!element) {
    auto fresh = std::make_unique<Element>();
    fresh->target = target;
    fresh->paused = paused;
    target->retain();
    element = fresh.get();
    impl_->byTarget.emplace(target, element);
    impl_->elements.push_back(std::move(fresh));
  }
  action->retain();
  element->slots.push_back(Slot{action, impl_->updating ? impl_->updateId : 0});
  ++element->live;
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Node* target = action->getOriginalTarget();
  Element* element = impl_->find(target);
  if (!element) return;
  for (std::size_t i = 0; i < element->slots.size(); ++i) {
    if (element->slots[i].action == action) {
      impl_->clearSlot(element, element->slots[i]);
      break;
    }
  }
  if (!impl_->updating) impl_->compactSlots(element);
  impl_->retireIfEmpty(element);
}

void ActionManager::removeAllActions() {
  std::vector<Element*> all;
  all.reserve(impl_->byTarget.size());
  for (auto& element : impl_->elements)
    if (!element->dead) all.push_back(element.get());
  for (Element* element : all)
    if (!element->dead) impl_->removeAllFrom(element);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (Element* element = impl_->find(target)) impl_->removeAllFrom(element);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* element = impl_->find(target);
  if (!element) return;
  for (std::size_t i = 0; i < element->slots.size(); ++i) {
    Action* action = element->slots[i].action;
    if (action && action->getTag() == tag) {
      impl_->clearSlot(element, element->slots[i]);
      break;
    }
  }
  if (!impl_->updating) impl_->compactSlots(element);
  impl_->retireIfEmpty(element);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  Element* element = impl_->find(target);
  if (!element) return;
  for (std::size_t i = 0; i < element->slots.size(); ++i) {
    Action* action = element->slots[i].action;
    if (action && action->getTag() == tag) impl_->clearSlot(element, element->slots[i]);
  }
  if (!impl_->updating) impl_->compactSlots(element);
  impl_->retireIfEmpty(element);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Element* element = impl_->find(target);
  if (!element) return nullptr;
  for (const Slot& slot : element->slots)
    if (slot.action && slot.action->getTag() == tag) return slot.action;
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Element* element = impl_->find(target);
  return element ? element->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
  Element* element = impl_->find(target);
  if (!element) return 0;
  return static_cast<std::size_t>(
      std::count_if(element->slots.begin(), element->slots.end(),
                    [tag](const Slot& s) { return s.action && s.action->getTag() == tag; }));
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* element = impl_->find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = impl_->find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
  Impl& impl = *impl_;
  if (impl.updating) {
    Logger::warning("core", "ActionManager::update called from inside an update; ignored");
    return;
  }
  impl.updating = true;
  const std::uint64_t id = ++impl.updateId;
  const std::size_t count = impl.elements.size();
  for (std::size_t e = 0; e < count; ++e) {
    // Re-read every time: an action may add targets (the vector grows) or remove this one.
    Element* element = impl.elements[e].get();
    for (std::size_t i = 0; i < element->slots.size(); ++i) {
      if (element->dead || element->paused) break;
      Slot* slot = &element->slots[i];
      Action* action = slot->action;
      if (!action || slot->addedIn == id) continue;
      action->step(dt);
      // The step may have grown the slot list (moving it) or removed the action.
      slot = &element->slots[i];
      if (slot->action == action && action->isDone()) impl.clearSlot(element, *slot);
    }
    impl.retireIfEmpty(element);
  }
  impl.updating = false;

  for (auto& element : impl.elements) impl.compactSlots(element.get());
  impl.sweepElements();
  // Releasing may destroy nodes, whose destructors come back here; the update is over by now.
  std::vector<Ref*> released;
  released.swap(impl.graveyard);
  for (Ref* object : released) object->release();
}

}  // namespace engine
