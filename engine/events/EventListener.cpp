#include "engine/events/EventListener.h"

#include <algorithm>

#include "engine/base/Create.h"

namespace engine {

// Custom listeners are keyed by their event name. Dispatch also checks the listener type, so a
// custom event that happened to carry one of these names would still reach custom listeners only.
const std::string EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";
const std::string EventListenerKeyboard::LISTENER_ID = "__keyboard";

EventListenerTouchOneByOne::EventListenerTouchOneByOne()
    : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return createRef<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::isClaimed(const Touch* touch) const {
  return std::find(claimedTouches_.begin(), claimedTouches_.end(), touch) != claimedTouches_.end();
}

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}

EventListenerKeyboard* EventListenerKeyboard::create() {
  return createRef<EventListenerKeyboard>();
}

EventListenerCustom::EventListenerCustom() : EventListener(Type::CUSTOM, std::string()) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
  return createRef<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName,
                               std::function<void(EventCustom*)> callback) {
  if (isRegistered()) return false;
  setListenerId(eventName);
  callback_ = std::move(callback);
  return true;
}

}  // namespace engine
