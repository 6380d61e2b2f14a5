/*
 * Follows four advert callbacks through one table, where a row names the callback, the advert it
 * concerns and the value its flag takes. The constructor claims the callbacks and the destructor
 * gives them back.
 */
#include "app/FullScreenAdWatch.h"

#include <string>

#include "quillox/plugins/PluginBridge.h"

namespace {

namespace cb = quillox::native_callback;

struct Watched {
  const char* name;
  bool interstitial;
  bool opened;
};

constexpr Watched WATCHED[] = {
    {cb::INTERSTITIAL_ON_AD_OPENED, true, true},
    {cb::INTERSTITIAL_ON_AD_CLOSED, true, false},
    {cb::REWARDED_VIDEO_ON_AD_OPENED, false, true},
    {cb::REWARDED_VIDEO_ON_AD_CLOSED, false, false},
};

}  // namespace

FullScreenAdWatch::FullScreenAdWatch() {
  auto& bridge = quillox::PluginBridge::getInstance();
  const std::string classPath = quillox::plugin_class::ADS_MANAGER;
  // All four names are checked before any is taken: holding just an opened callback would leave
  // its flag set for good.
  for (const Watched& w : WATCHED)
    if (bridge.hasNativeCallback(classPath, w.name)) return;
  std::weak_ptr<Flags> weak = flags_;
  for (const Watched& w : WATCHED) {
    bridge.setNativeCallback(classPath, w.name, "()", [weak, w](const quillox::BridgeArgs&) {
      if (auto flags = weak.lock())
        (w.interstitial ? flags->interstitial : flags->rewardedVideo) = w.opened;
    });
  }
  watching_ = true;
}

FullScreenAdWatch::~FullScreenAdWatch() {
  // Without this, a watch that took nothing would remove another handler's callbacks.
  if (!watching_) return;
  auto& bridge = quillox::PluginBridge::getInstance();
  for (const Watched& w : WATCHED)
    bridge.removeNativeCallback(quillox::plugin_class::ADS_MANAGER, w.name);
}
