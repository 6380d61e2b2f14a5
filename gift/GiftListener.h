#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "gift/GiftRewardItem.h"

// What an owner hears from the gift manager: a balloon tapped, a reward earned. Main thread.
// Callbacks that are not set are skipped.
class GiftListener : public engine::Ref {
 public:
  using OnClickBox = std::function<void(GiftType type)>;
  using OnGiftRewarded = std::function<void(const GiftRewardItem& item)>;

  static GiftListener* create();
  bool init() { return true; }

  // The owner, not retained: its cleanup removes the listener (removeListeners).
  virtual engine::Ref* getTarget() const { return target_; }
  virtual void setTarget(engine::Ref* target) { target_ = target; }

  OnClickBox onClickBox;
  OnGiftRewarded onGiftRewarded;

 private:
  engine::Ref* target_ = nullptr;
};
