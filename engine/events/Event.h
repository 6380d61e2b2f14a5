/*
 * Carries one touch, key or named occurrence through a dispatch. EventDispatcher picks the
 * subclass and the listeners from the type tag, sets the current target before a callback and
 * checks the stop flag after it. Nothing here clears that flag, so a stopped event stays stopped
 * if dispatched again.
 */
#pragma once

#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

class Event {
 public:
  enum class Type { TOUCH, KEYBOARD, CUSTOM };
  // The tag must match the real subclass, since the dispatcher downcasts with static_cast on it
  // alone.
  explicit Event(Type type) : type_(type) {}
  virtual ~Event() = default;
  Type getType() const { return type_; }
  // Listeners after the current one do not receive the event.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // The node the current listener is bound to (null for fixed-priority listeners).
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* target) { currentTarget_ = target; }

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
 public:
  enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
  EventTouch() : Event(Type::TOUCH) {}
  EventCode getEventCode() const { return code_; }
  void setEventCode(EventCode code) { code_ = code; }
  const std::vector<Touch*>& getTouches() const { return touches_; }
  void setTouches(std::vector<Touch*> touches) { touches_ = std::move(touches); }

 private:
  EventCode code_ = EventCode::BEGAN;
  // Not owned: each touch must outlive the dispatch, which matches claims by these pointers.
  std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
 public:
  // KEY_BACK is 6: the back key of phones, and Escape / Backspace on the desktop.
  enum class KeyCode {
    KEY_NONE = 0,
    KEY_PAUSE = 1,
    KEY_SCROLL_LOCK = 2,
    KEY_PRINT = 3,
    KEY_SYSREQ = 4,
    KEY_BREAK = 5,
    KEY_BACK = 6,
    // Equal to KEY_BACK, so listeners cannot tell them apart and a switch cannot list both.
    KEY_ESCAPE = KEY_BACK,
    KEY_BACKSPACE = 7,
    KEY_TAB = 8,
    KEY_RETURN = 9,
    KEY_SPACE = 10,
    KEY_LEFT_ARROW = 11,
    KEY_RIGHT_ARROW = 12,
    KEY_UP_ARROW = 13,
    KEY_DOWN_ARROW = 14,
    KEY_MENU = 15,
    KEY_OTHER = 100,
  };
  EventKeyboard(KeyCode code, bool pressed)
      : Event(Type::KEYBOARD), code_(code), pressed_(pressed) {}
  KeyCode getKeyCode() const { return code_; }
  bool isPressed() const { return pressed_; }

 private:
  KeyCode code_;
  bool pressed_;
};

class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name) : Event(Type::CUSTOM), name_(std::move(name)) {}
  const std::string& getEventName() const { return name_; }
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

 private:
  std::string name_;
  // Borrowed: the event never frees it, and a listener must know the real type to cast back.
  void* userData_ = nullptr;
};

}  // namespace engine
