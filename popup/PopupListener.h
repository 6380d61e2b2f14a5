#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "popup/PopupType.h"

namespace engine {
class Node;
}

// One registration with the popup manager: a callback for every event of every popup, and the
// object it belongs to, so that the owner's cleanup can remove all of its listeners at once.
class PopupListener : public engine::Ref {
 public:
  using Callback = std::function<void(engine::Node* popup, PopupEventType event)>;

  static PopupListener* create();
  static PopupListener* create(Callback callback);
  bool init() { return true; }
  bool init(Callback callback);

  // Not retained: the owner outlives its registration (its cleanup removes it).
  virtual engine::Ref* getTarget() const { return target_; }
  virtual void setTarget(engine::Ref* target) { target_ = target; }

  const Callback& getOnPopupEvent() const { return onPopupEvent_; }
  void setOnPopupEvent(Callback callback) { onPopupEvent_ = std::move(callback); }

 private:
  engine::Ref* target_ = nullptr;
  Callback onPopupEvent_;
};
