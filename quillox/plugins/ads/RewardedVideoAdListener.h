#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "quillox/plugins/ads/AdListener.h"

// A rewarded-video listener: it also hears the reward, which every registered rewarded-video
// listener receives (whichever show registered it) before the closed event of the same video,
// so onAdClosed can ask isRewarded() to tell a video watched to the end from one closed early.
class RewardedVideoAdListener : public AdListener {
 public:
  static RewardedVideoAdListener* create();
  RewardedVideoAdListener() { type_ = AdType::REWARDED_VIDEO; }
  bool init() { return AdListener::init(AdType::REWARDED_VIDEO); }

  std::function<void(const std::string& rewardType, int amount)> onRewarded;

  virtual bool isRewarded() const { return rewarded_.load(); }
  virtual void setRewarded(bool rewarded) { rewarded_.store(rewarded); }

 private:
  std::atomic<bool> rewarded_{false};
};
