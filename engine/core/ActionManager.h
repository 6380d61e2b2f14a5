#pragma once

#include <cstddef>
#include <memory>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs actions on their target nodes, once per frame after the schedules. Holds one reference to
// each running action and to each target that has actions.
//
// Safe to add and remove actions (also the running one) from inside an action's step, e.g. from
// a CallFunc: a removed action is not stepped again; an added one first steps next frame.
class ActionManager : public Ref {
 public:
  ActionManager();
  ~ActionManager() override;

  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeAllActions();
  void removeAllActionsFromTarget(Node* target);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  std::size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  void update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
