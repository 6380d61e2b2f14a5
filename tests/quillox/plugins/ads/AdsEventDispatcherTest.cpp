/*
 * Exercises how advert events travel from a dispatch call, through the director's main-thread
 * queue, to the registered listeners. A dispatch only queues work, so a test sees results in the
 * log after it calls runMainThread. The cases also pin down who holds a reference to a listener,
 * which listeners leave after a close or a failure, and what happens when listeners or the
 * dispatcher itself disappear while events are pending.
 */
#include <gtest/gtest.h>

#include <thread>

#include "quillox/plugins/ads/AdsEventDispatcher.h"
#include "quillox/plugins/ads/RewardedVideoAdListener.h"
#include "tests/quillox/plugins/ads/AdsTestFixture.h"

namespace quillox::test {
namespace {

using Log = std::vector<std::string>;

class AdsEventDispatcherTest : public AdsTest {
 protected:
  AdsEventDispatcher dispatcher_;
  Log log_;
};

TEST_F(AdsEventDispatcherTest, AddsOnceIgnoresNullAndRetainsWhatItHolds) {
  AdListener* listener = AdListener::create(AdType::BANNER);
  dispatcher_.addListener(nullptr);
  dispatcher_.addListener(AdType::INTERSTITIAL, nullptr);
  dispatcher_.addListener(listener);
  dispatcher_.addListener(AdType::INTERSTITIAL, listener);
  // Two null adds are ignored, and adding the same listener twice leaves one entry.
  EXPECT_EQ(dispatcher_.getListenerCount(), 1u);
  EXPECT_EQ(listener->getType(), AdType::INTERSTITIAL) << "the typed add sets the type";
  // One reference dates from create and the other is the dispatcher's; the removal below gives
  // back just the second, so the count goes from 2 to 1.
  EXPECT_EQ(listener->getReferenceCount(), 2u);
  dispatcher_.removeListener(listener);
  EXPECT_EQ(listener->getReferenceCount(), 1u);
  EXPECT_FALSE(dispatcher_.hasListener(listener));
}

TEST_F(AdsEventDispatcherTest, RemovesByTargetAndByListKeepingForeverOnesWhenAsked) {
  engine::Ref* owner = AdListener::create(AdType::BANNER);  // any Ref serves as a target
  AdListener* a = AdListener::create(AdType::BANNER);
  AdListener* b = AdListener::create(AdType::BANNER);
  AdListener* forever = AdListener::create(AdType::BANNER);
  a->setTarget(owner);
  forever->setTarget(owner);
  forever->setForever(true);
  for (AdListener* l : {a, b, forever}) dispatcher_.addListener(l);

  // The flag true spares listeners marked forever, so a and b go and one of the three is left.
  dispatcher_.removeListeners({a, b, forever}, true);
  EXPECT_EQ(dispatcher_.getListenerCount(), 1u);
  EXPECT_TRUE(dispatcher_.hasListener(forever));
  dispatcher_.addListener(b);
  // Removal by target does not spare forever listeners: forever has owner as its target and goes,
  // while b has no target and stays.
  dispatcher_.removeListener(owner);
  EXPECT_EQ(dispatcher_.getListenerCount(), 1u);
  EXPECT_TRUE(dispatcher_.hasListener(b));
}

TEST_F(AdsEventDispatcherTest, EventsReachListenersOnlyWhenTheMainThreadRuns) {
  dispatcher_.addListener(recordingListener(AdListener::create(AdType::INTERSTITIAL), &log_, "i"));
  std::thread platform([this] {
    dispatcher_.dispatchLoadedEvent(AdType::INTERSTITIAL);
    dispatcher_.dispatchOpenedEvent(AdType::INTERSTITIAL);
  });
  const auto caller = std::this_thread::get_id();
  // Joining first means the log is read after both dispatch calls have returned.
  platform.join();
  EXPECT_TRUE(log_.empty()) << "nothing runs on the platform's thread";
  // The listener hears on the thread that runs the queue.
  std::thread::id heardOn;
  // This listener is added after both events were queued and still hears the loaded one, so the
  // receivers are collected when the queued event runs, not when it is dispatched.
  dispatcher_.addListener(AdType::INTERSTITIAL, [&] {
    auto* l = AdListener::create(AdType::INTERSTITIAL);
    l->onAdLoaded = [&] { heardOn = std::this_thread::get_id(); };
    return l;
  }());
  // The queue holds one entry per event, not per listener: two events and two listeners give 2.
  EXPECT_EQ(runMainThread(), 2u);
  EXPECT_EQ(log_, (Log{"i:loaded", "i:opened"}));
  EXPECT_EQ(heardOn, caller);
}

TEST_F(AdsEventDispatcherTest, OneShotListenersGoAfterCloseOrFailureForeverOnesStay) {
  AdListener* once = recordingListener(AdListener::create(AdType::INTERSTITIAL), &log_, "once");
  AdListener* forever = recordingListener(AdListener::create(AdType::INTERSTITIAL), &log_, "ever");
  forever->setForever(true);
  AdListener* banner = recordingListener(AdListener::create(AdType::BANNER), &log_, "banner");
  for (AdListener* l : {once, forever, banner}) dispatcher_.addListener(l);

  dispatcher_.dispatchOpenedEvent(AdType::INTERSTITIAL);
  runMainThread();
  EXPECT_TRUE(once->isOpened());
  // The close clears the opened mark, and then drops the listeners of this type that are not
  // marked forever.
  dispatcher_.dispatchClosedEvent(AdType::INTERSTITIAL);
  runMainThread();
  EXPECT_EQ(log_, (Log{"once:opened", "ever:opened", "once:closed", "ever:closed"}));
  EXPECT_FALSE(once->isOpened());
  EXPECT_FALSE(dispatcher_.hasListener(once));
  EXPECT_TRUE(dispatcher_.hasListener(forever));
  EXPECT_TRUE(dispatcher_.hasListener(banner)) << "another advert's listener is untouched";

  log_.clear();
  // The listener can be added again because the reference from create outlasts its removal. It now
  // stands behind forever in the list, which is why the failure below is logged as "ever" before
  // "once".
  dispatcher_.addListener(once);
  dispatcher_.dispatchFailedToLoadEvent(AdType::INTERSTITIAL, 3);
  runMainThread();
  EXPECT_EQ(log_, (Log{"ever:failed 3", "once:failed 3"}));
  EXPECT_FALSE(dispatcher_.hasListener(once));
  EXPECT_TRUE(dispatcher_.hasListener(forever));
}

// The opened mark depends on the handler: a listener without onAdOpened stays unmarked although
// the event is delivered for its type.
TEST_F(AdsEventDispatcherTest, OpenedOnlyMarksListenersThatListenForIt) {
  AdListener* deaf = AdListener::create(AdType::INTERSTITIAL);
  dispatcher_.addListener(deaf);
  dispatcher_.dispatchOpenedEvent(AdType::INTERSTITIAL);
  runMainThread();
  EXPECT_FALSE(deaf->isOpened());
}

TEST_F(AdsEventDispatcherTest, RewardReachesEveryRewardedListenerBeforeTheClose) {
  auto* video = RewardedVideoAdListener::create();
  recordingListener(video, &log_, "video");
  // Registered under another type: the reward still reaches it.
  auto* stray = RewardedVideoAdListener::create();
  recordingListener(stray, &log_, "stray");
  dispatcher_.addListener(video);
  dispatcher_.addListener(AdType::INTERSTITIAL, stray);
  // A plain listener of the matching type has no onRewarded, so it hears the close but not the
  // reward.
  dispatcher_.addListener(
      recordingListener(AdListener::create(AdType::REWARDED_VIDEO), &log_, "plain"));

  dispatcher_.dispatchRewardedEvent("coins", 200);
  dispatcher_.dispatchClosedEvent(AdType::REWARDED_VIDEO);
  // The queue keeps the order of dispatch. The reward therefore marks the video as rewarded before
  // its close handler asks, which gives "closed rewarded".
  runMainThread();
  EXPECT_EQ(log_, (Log{"video:rewarded coins 200", "stray:rewarded coins 200",
                       "video:closed rewarded", "plain:closed"}));
  EXPECT_TRUE(stray->isRewarded());
  EXPECT_TRUE(dispatcher_.hasListener(stray)) << "the close of another advert type left it";
}

TEST_F(AdsEventDispatcherTest, ACallbackMayRemoveListenersDuringTheDispatch) {
  AdListener* first = AdListener::create(AdType::BANNER);
  AdListener* second = recordingListener(AdListener::create(AdType::BANNER), &log_, "second");
  first->onAdLoaded = [&] {
    dispatcher_.removeListener(first);
    dispatcher_.removeListener(second);
  };
  dispatcher_.addListener(first);
  dispatcher_.addListener(second);
  dispatcher_.dispatchLoadedEvent(AdType::BANNER);
  runMainThread();
  // The snapshot held both: the second still hears this event, and nothing dangles.
  EXPECT_EQ(log_, (Log{"second:loaded"}));
  EXPECT_EQ(dispatcher_.getListenerCount(), 0u);
}

TEST_F(AdsEventDispatcherTest, EventsQueuedForAGoneDispatcherDoNothing) {
  auto dispatcher = std::make_unique<AdsEventDispatcher>();
  dispatcher->addListener(recordingListener(AdListener::create(AdType::BANNER), &log_, "b"));
  dispatcher->dispatchLoadedEvent(AdType::BANNER);
  // The event is still queued at this point, so its later run must notice that the dispatcher is
  // gone instead of using a stale pointer.
  dispatcher.reset();
  // The queued entry still runs and is counted; it just reaches no listener.
  EXPECT_EQ(runMainThread(), 1u);
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace quillox::test
