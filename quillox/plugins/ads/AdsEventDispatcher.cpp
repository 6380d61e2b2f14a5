/*
 * Carries advert events from whichever thread reports them to the registered listeners on the main
 * thread. Each dispatch method wraps its arguments in a closure, and post queues it with the
 * director. When it runs, the matching handler takes a snapshot of the listeners, calls their
 * callbacks and, after a failed load or a close, drops those that are not forever. Registration
 * and the handlers share one listener list without a lock, which holds only while both stay on the
 * main thread.
 */
#include "quillox/plugins/ads/AdsEventDispatcher.h"

#include "engine/core/Director.h"
#include "quillox/plugins/ads/RewardedVideoAdListener.h"

AdsEventDispatcher::AdsEventDispatcher() : self_(std::make_shared<AdsEventDispatcher*>(this)) {}

AdsEventDispatcher::~AdsEventDispatcher() = default;

void AdsEventDispatcher::addListener(AdListener* listener) {
  // A second registration would make the listener hear each event twice.
  if (!listener || hasListener(listener)) return;
  listeners_.pushBack(listener);
}

void AdsEventDispatcher::addListener(AdType type, AdListener* listener) {
  if (!listener) return;
  // The type is set even when the listener is already registered, so adding it again with another
  // type changes which events it hears.
  listener->setType(type);
  addListener(listener);
}

void AdsEventDispatcher::removeListener(AdListener* listener) {
  if (listener) listeners_.eraseObject(listener);
}

void AdsEventDispatcher::removeListener(engine::Ref* target) {
  if (!target) return;
  // Matches are collected first because erasing from listeners_ while looping over it would
  // invalidate the loop.
  Snapshot matching;
  for (AdListener* listener : listeners_)
    if (listener->getTarget() == target) matching.pushBack(listener);
  for (AdListener* listener : matching) listeners_.eraseObject(listener);
}

void AdsEventDispatcher::removeListeners(const std::vector<AdListener*>& listeners,
                                         bool keepForever) {
  for (AdListener* listener : listeners) {
    // With keepForever set, isForever is read from each listed pointer, so those listeners must
    // still be alive.
    if (!listener || (keepForever && listener->isForever())) continue;
    listeners_.eraseObject(listener);
  }
}

bool AdsEventDispatcher::hasListener(const AdListener* listener) const {
  for (AdListener* registered : listeners_)
    if (registered == listener) return true;
  return false;
}

AdsEventDispatcher::Snapshot AdsEventDispatcher::listenersOfType(AdType type) const {
  Snapshot snapshot;
  for (AdListener* listener : listeners_)
    if (listener->getType() == type) snapshot.pushBack(listener);
  return snapshot;
}

void AdsEventDispatcher::post(std::function<void(AdsEventDispatcher&)> rule) {
  // The closure holds a weak reference, since a captured this could dangle by the time the queue
  // runs.
  std::weak_ptr<AdsEventDispatcher*> weak = self_;
  engine::Director::getInstance()->performInMainThread([weak, rule = std::move(rule)] {
    // Locking keeps only the pointer cell alive, not the dispatcher itself, so the dispatcher must
    // be destroyed on the main thread, where it cannot overlap a running rule.
    if (auto self = weak.lock()) rule(**self);
  });
}

void AdsEventDispatcher::dispatchLoadedEvent(AdType type) {
  post([type](AdsEventDispatcher& d) { d.onLoaded(type); });
}

void AdsEventDispatcher::dispatchFailedToLoadEvent(AdType type, int errorCode) {
  post([type, errorCode](AdsEventDispatcher& d) { d.onFailedToLoad(type, errorCode); });
}

void AdsEventDispatcher::dispatchOpenedEvent(AdType type) {
  post([type](AdsEventDispatcher& d) { d.onOpened(type); });
}

void AdsEventDispatcher::dispatchClosedEvent(AdType type) {
  post([type](AdsEventDispatcher& d) { d.onClosed(type); });
}

void AdsEventDispatcher::dispatchRewardedEvent(const std::string& rewardType, int amount) {
  // The text is captured by copy because the closure runs after the caller's reference may have
  // ended.
  post([rewardType, amount](AdsEventDispatcher& d) { d.onRewarded(rewardType, amount); });
}

void AdsEventDispatcher::onLoaded(AdType type) {
  // The snapshot is not checked again between callbacks: a listener removed by an earlier callback
  // of this event is still called, and one added meanwhile waits for the next event.
  for (AdListener* listener : listenersOfType(type))
    if (listener->onAdLoaded) listener->onAdLoaded();
}

void AdsEventDispatcher::onFailedToLoad(AdType type, int errorCode) {
  // The same snapshot serves the removal below, so a new listener registered from a failure
  // callback, for instance to retry, is not swept away with the old ones.
  const Snapshot snapshot = listenersOfType(type);
  for (AdListener* listener : snapshot)
    if (listener->onAdFailedToLoad) listener->onAdFailedToLoad(errorCode);
  removeOneShot(snapshot);
}

void AdsEventDispatcher::onOpened(AdType type) {
  for (AdListener* listener : listenersOfType(type)) {
    if (!listener->onAdOpened) continue;
    // Set before the callback, so that isOpened is already true inside it.
    listener->setOpened(true);
    listener->onAdOpened();
  }
}

void AdsEventDispatcher::onClosed(AdType type) {
  const Snapshot snapshot = listenersOfType(type);
  for (AdListener* listener : snapshot) {
    // Cleared for every listener of the type, including those without an onAdClosed callback.
    listener->setOpened(false);
    if (listener->onAdClosed) listener->onAdClosed();
  }
  removeOneShot(snapshot);
}

void AdsEventDispatcher::onRewarded(const std::string& rewardType, int amount) {
  // Whatever their type field says: a rewarded-video listener registered for another advert
  // still hears the reward.
  Snapshot snapshot;
  for (AdListener* listener : listeners_)
    if (dynamic_cast<RewardedVideoAdListener*>(listener)) snapshot.pushBack(listener);
  for (AdListener* listener : snapshot) {
    // The static cast is valid because the loop above admitted only listeners that passed the
    // dynamic cast.
    auto* rewarded = static_cast<RewardedVideoAdListener*>(listener);
    // The reward is recorded even when no onRewarded callback is set. Nothing is removed here, so
    // a one-shot listener can still hear the close event.
    rewarded->setRewarded(true);
    if (rewarded->onRewarded) rewarded->onRewarded(rewardType, amount);
  }
}

void AdsEventDispatcher::removeOneShot(const Snapshot& snapshot) {
  // isForever is read after the callbacks have run, so a listener can still change its fate with
  // setForever inside its callback.
  for (AdListener* listener : snapshot)
    if (!listener->isForever()) listeners_.eraseObject(listener);
}
