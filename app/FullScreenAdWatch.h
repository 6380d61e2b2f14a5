#pragma once

#include <atomic>
#include <memory>

// Whether an interstitial or a rewarded video is open on the platform side, followed through
// the platform's own opened / closed callbacks of the two adverts. The application's
// foreground step asks it: while such an advert is open, the advert layer decides what happens
// when it closes.
//
// This holds the two "opened" flags that AdsHelper's own listeners keep once the ads plug-in
// exists; the delegate then asks AdsHelper instead and this watch goes. It only takes
// callbacks that nobody else handles yet, so it never steals them from AdsHelper.
//
// The callbacks may arrive on a platform thread: the flags are atomic and written there.
class FullScreenAdWatch {
 public:
  FullScreenAdWatch();
  // Removes the callbacks it took.
  ~FullScreenAdWatch();
  FullScreenAdWatch(const FullScreenAdWatch&) = delete;
  FullScreenAdWatch& operator=(const FullScreenAdWatch&) = delete;

  bool isInterstitialOpened() const { return flags_->interstitial.load(); }
  bool isRewardedVideoOpened() const { return flags_->rewardedVideo.load(); }
  // False when another handler had the callbacks first.
  bool isWatching() const { return watching_; }

 private:
  struct Flags {
    std::atomic<bool> interstitial{false};
    std::atomic<bool> rewardedVideo{false};
  };
  // Shared with the handlers, which the bridge may still be running when this watch goes.
  std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
  bool watching_ = false;
};
