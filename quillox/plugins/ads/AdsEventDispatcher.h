#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "quillox/plugins/ads/AdListener.h"

// The game's advert listeners, and the hand-over of the platform's advert events to them.
//
// The dispatch calls may come from any thread (the platform side reports from its own): each
// only posts a closure to the director's main-thread queue, and the listeners are called when
// the main thread runs it. Everything else (adding, removing) is main-thread only. A closure
// still queued when the dispatcher goes does nothing.
//
// Each event first takes a snapshot of the matching listeners, holding each, so a callback may
// add or remove listeners (itself too) safely.
class AdsEventDispatcher {
 public:
  AdsEventDispatcher();
  ~AdsEventDispatcher();
  AdsEventDispatcher(const AdsEventDispatcher&) = delete;
  AdsEventDispatcher& operator=(const AdsEventDispatcher&) = delete;

  // Appends and retains; null and a listener already registered are ignored.
  void addListener(AdListener* listener);
  // The same after setting the listener's type.
  void addListener(AdType type, AdListener* listener);
  void removeListener(AdListener* listener);
  // Every listener whose target is target.
  void removeListener(engine::Ref* target);
  // The listed listeners that are registered; with keepForever the forever ones stay.
  void removeListeners(const std::vector<AdListener*>& listeners, bool keepForever);

  bool hasListener(const AdListener* listener) const;
  std::size_t getListenerCount() const { return listeners_.size(); }

  // Any thread.
  void dispatchLoadedEvent(AdType type);
  void dispatchFailedToLoadEvent(AdType type, int errorCode);
  void dispatchOpenedEvent(AdType type);
  void dispatchClosedEvent(AdType type);
  void dispatchRewardedEvent(const std::string& rewardType, int amount);

 private:
  using Snapshot = engine::Vector<AdListener*>;
  Snapshot listenersOfType(AdType type) const;
  void post(std::function<void(AdsEventDispatcher&)> rule);

  void onLoaded(AdType type);
  void onFailedToLoad(AdType type, int errorCode);
  void onOpened(AdType type);
  void onClosed(AdType type);
  void onRewarded(const std::string& rewardType, int amount);
  // Removes the non-forever listeners of a snapshot that are still registered.
  void removeOneShot(const Snapshot& snapshot);

  engine::Vector<AdListener*> listeners_;
  // Queued closures reach the dispatcher only through this; it dies with the dispatcher.
  std::shared_ptr<AdsEventDispatcher*> self_;
};
