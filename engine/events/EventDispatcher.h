#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

namespace engine {

class Node;

// Delivers touch, keyboard and custom events to listeners.
//
// Order: fixed-priority listeners with a negative priority (lowest first), then listeners bound
// to nodes in scene-graph order (the node drawn on top first), then positive fixed priorities.
// A scene-graph listener receives nothing while its node is not running or is paused; it is
// removed when its node is cleaned up or destroyed.
//
// Adding or removing listeners during a dispatch never disturbs it: removed listeners receive
// nothing more, added ones take part from the next event.
class EventDispatcher : public Ref {
 public:
  // A dispatcher of one's own (the Director has the game's): a layer outside the scene graph
  // can take the view's input there while it covers the game (GLView::setEventDispatcher).
  static EventDispatcher* create();
  EventDispatcher();
  ~EventDispatcher() override;
  bool init() { return true; }

  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // priority must not be 0 (0 is the scene graph's place).
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  // A custom listener at fixed priority 1; returned so it can be removed (null when the
  // callback is empty).
  EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                              std::function<void(EventCustom*)> callback);

  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* target, bool recursive = false);
  void removeEventListenersForType(EventListener::Type type);
  void removeCustomEventListeners(const std::string& eventName);
  void removeAllEventListeners();

  void pauseEventListenersForTarget(Node* target, bool recursive = false);
  void resumeEventListenersForTarget(Node* target, bool recursive = false);

  void dispatchEvent(Event* event);
  void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // Number of registered listeners (all types); for tests and leak checks.
  std::size_t getListenerCount() const;

 private:
  void setPausedForTarget(Node* target, bool recursive, bool paused);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool enabled_ = true;
};

}  // namespace engine
