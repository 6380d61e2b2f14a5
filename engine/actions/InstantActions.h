/*
 * Describes actions that act on a node, or call a function, in a single update. Each class keeps
 * just the arguments it was created with, and clone passes them back through create, so a copy
 * carries no target from the action it came from. Visibility actions and callbacks also define a
 * reverse, while placing and removing leave it to the base class.
 */
#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

namespace engine {

class Node;

// Makes the node visible whatever its state was. Its reverse is a Hide, not a return to the
// earlier visibility.
class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  Show* clone() const override { return create(); }
  ActionInstant* reverse() const override;
  void update(float t) override;
};

// The counterpart of Show: its reverse makes the node visible even if it was already hidden before
// this ran.
class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  Hide* clone() const override { return create(); }
  ActionInstant* reverse() const override;
  void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  bool init() { return true; }
  ToggleVisibility* clone() const override { return create(); }
  // A toggle undoes itself, so the reverse is simply another toggle.
  ToggleVisibility* reverse() const override { return create(); }
  void update(float t) override;
};

// Sets the position at once.
class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  bool init(const Vec2& position) {
    position_ = position;
    return true;
  }
  // Copies the stored position, not where the node is now.
  Place* clone() const override { return create(position_); }
  void update(float t) override;

 private:
  Vec2 position_;
};

// Removes the node from its parent (with cleanup by default, which also stops this action).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
  }
  RemoveSelf* clone() const override { return create(cleanup_); }
  void update(float t) override;

 private:
  bool cleanup_ = true;
};

// Calls a function that takes no arguments; an empty function makes update do nothing.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function);
  bool init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
  }
  CallFunc* clone() const override { return create(function_); }
  // A call cannot be undone, so a reversed sequence calls the same function again.
  CallFunc* reverse() const override { return clone(); }
  void update(float t) override;

 private:
  std::function<void()> function_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> function);
  bool init(std::function<void(Node*)> function) {
    function_ = std::move(function);
    return true;
  }
  // The clone gets its own copy of the callable, but anything captured by reference or pointer is
  // still shared.
  CallFuncN* clone() const override { return create(function_); }
  CallFuncN* reverse() const override { return clone(); }
  void update(float t) override;

 private:
  std::function<void(Node*)> function_;
};

}  // namespace engine
