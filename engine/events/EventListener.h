#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

namespace engine {

class Node;
class Touch;

// Base of every listener. A listener is registered once, either at a fixed priority or bound to
// a node (scene-graph priority); the dispatcher retains it while registered.
class EventListener : public Ref {
 public:
  enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

  Type getType() const { return type_; }
  // Custom listeners: the event name; others: a fixed id per type.
  const std::string& getListenerId() const { return listenerId_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  bool isRegistered() const { return registered_; }
  // Bound node for scene-graph listeners, null for fixed ones.
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  // Paused through the node (pause(), or the dispatcher's pause for a target).
  bool isPaused() const { return paused_; }
  // A listener with nothing more to set up.
  bool init() { return true; }

  // Whether the listener has the callbacks it needs to be registered.
  virtual bool checkAvailable() const = 0;

 protected:
  EventListener(Type type, std::string listenerId)
      : type_(type), listenerId_(std::move(listenerId)) {}
  void setListenerId(std::string listenerId) { listenerId_ = std::move(listenerId); }

 private:
  friend class EventDispatcher;
  Type type_;
  std::string listenerId_;
  bool enabled_ = true;
  bool registered_ = false;
  bool paused_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
};

// Touches one at a time. onTouchBegan returns true to claim the touch: only then do moved /
// ended / cancelled reach this listener for it. A swallowing listener that claims a touch stops
// it from reaching listeners after it.
class EventListenerTouchOneByOne : public EventListener {
 public:
  EventListenerTouchOneByOne();
  static const std::string LISTENER_ID;
  static EventListenerTouchOneByOne* create();
  bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
  void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
  bool isSwallowTouches() const { return swallowTouches_; }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  // Touches this listener claimed and still follows.
  bool isClaimed(const Touch* touch) const;

 private:
  friend class EventDispatcher;
  bool swallowTouches_ = false;
  std::vector<const Touch*> claimedTouches_;
};

class EventListenerKeyboard : public EventListener {
 public:
  EventListenerKeyboard();
  static const std::string LISTENER_ID;
  static EventListenerKeyboard* create();
  bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
  std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
  std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

class EventListenerCustom : public EventListener {
 public:
  EventListenerCustom();
  static EventListenerCustom* create(const std::string& eventName,
                                     std::function<void(EventCustom*)> callback);
  // The event name is the listener's id; it is fixed before the listener is registered.
  bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);
  bool checkAvailable() const override { return static_cast<bool>(callback_); }
  void invoke(EventCustom* event) const {
    if (callback_) callback_(event);
  }

 private:
  std::function<void(EventCustom*)> callback_;
};

}  // namespace engine
