#pragma once

#include <atomic>
#include <functional>

#include "engine/base/Ref.h"
#include "quillox/plugins/ads/AdsConfig.h"

// What game code hears about one kind of advert. Registered with the advert event dispatcher
// (AdsHelper::getEventDispatcher, or a show call); every callback runs on the main thread.
// A listener is used once (it goes when its advert closes or fails to load) unless it is
// forever; a forever one stays until its target is cleaned up (removeListeners).
//
// Callbacks that are not set are skipped.
class AdListener : public engine::Ref {
 public:
  static AdListener* create(AdType type);
  AdListener() = default;
  bool init(AdType type);

  std::function<void()> onAdLoaded;
  std::function<void(int errorCode)> onAdFailedToLoad;
  std::function<void()> onAdOpened;
  std::function<void()> onAdClosed;

  virtual AdType getType() const { return type_; }
  virtual void setType(AdType type) { type_ = type; }
  // The object the listener belongs to; not retained, may be null.
  virtual engine::Ref* getTarget() const { return target_; }
  virtual void setTarget(engine::Ref* target) { target_ = target; }
  virtual bool isForever() const { return forever_; }
  virtual void setForever(bool forever) { forever_ = forever; }
  // Atomic: the advert layer's own listeners are told on the platform's thread and asked on
  // the main one.
  virtual bool isOpened() const { return opened_.load(); }
  virtual void setOpened(bool opened) { opened_.store(opened); }

 protected:
  AdType type_ = AdType::BANNER;
  engine::Ref* target_ = nullptr;
  bool forever_ = false;
  std::atomic<bool> opened_{false};
};
