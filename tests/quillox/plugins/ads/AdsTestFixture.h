/*
 * Supplies the common ground for the advert tests: a fixture that replaces the global objects
 * around each test, and a helper that turns a listener into a log writer. Tests call initHelper,
 * fire callbacks on host_, and then let queued events through with runMainThread or move time on
 * with frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "quillox/plugins/PluginBridge.h"
#include "quillox/plugins/ads/AdsHelper.h"
#include "tests/support/RecordingPluginHost.h"

namespace quillox::test {

using tessaroam::test::RecordingPluginHost;
namespace cb = quillox::native_callback;

// A fresh director (its main-thread queue is where advert events land), a recording advert
// host, and the advert singleton torn down afterwards.
class AdsTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Director::destroyInstance();
    engine::PoolManager::getInstance().currentPool()->clear();
    host_ = RecordingPluginHost::install(plugin_class::ADS_MANAGER);
  }
  void TearDown() override {
    // The helper goes first, while the bridge and the director still exist.
    AdsHelper::destroyInstance();
    PluginBridge::getInstance().reset();
    engine::Director::destroyInstance();
  }

  // With the default interval of 0 no automatic loading is scheduled, so recorded load calls come
  // from the test itself.
  AdsHelper* initHelper(float autoLoad = 0.f) {
    AdsConfig config;
    config.appId = "app";
    config.autoLoadInterval = autoLoad;
    AdsHelper::getInstance()->init(config);
    return AdsHelper::getInstance();
  }
  // Returns how many queued entries ran, which tests use to tell "nothing queued" from "queued
  // without effect".
  static std::size_t runMainThread() {
    return engine::Director::getInstance()->getMainThreadQueue().runPending();
  }
  void frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->stepFrame(dt);
  }

  engine::AutoreleasePool pool_;
  std::shared_ptr<RecordingPluginHost> host_;
};

// A listener that writes what it hears into a log.
inline AdListener* recordingListener(AdListener* listener, std::vector<std::string>* log,
                                     const std::string& name) {
  // The handlers copy the name and the log pointer, so the log has to outlive the last event.
  listener->onAdLoaded = [=] { log->push_back(name + ":loaded"); };
  listener->onAdFailedToLoad = [=](int e) {
    log->push_back(name + ":failed " + std::to_string(e));
  };
  listener->onAdOpened = [=] { log->push_back(name + ":opened"); };
  listener->onAdClosed = [=] { log->push_back(name + ":closed"); };
  if (auto* rewarded = dynamic_cast<RewardedVideoAdListener*>(listener)) {
    rewarded->onRewarded = [=](const std::string& type, int amount) {
      log->push_back(name + ":rewarded " + type + " " + std::to_string(amount));
    };
    // Replaces the close handler set above, so a rewarded listener logs whether the reward had
    // come by then.
    rewarded->onAdClosed = [=] {
      log->push_back(name + ":closed" + (rewarded->isRewarded() ? " rewarded" : " unrewarded"));
    };
  }
  return listener;
}

}  // namespace quillox::test
