#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host::desktop {

// How the desktop's advert simulator behaves. Read from the plug-in configuration's own member
// ("desktop" → "ads_simulator"), which the game's plug-in manager never looks at, and
// overridable from the command line (`--ads fill=1,delay=0,video=2`).
struct AdsSimulatorSettings {
  // Share of loads that get an advert; the others fail with "no fill".
  double fillRate = 1.0;
  // A load takes a random time in [min, max] seconds on the simulator's thread.
  double loadDelayMin = 0.5;
  double loadDelayMax = 2.0;
  // Share of loads that fail as a network error would (judged before the fill).
  double failureRate = 0.0;
  // Seconds a rewarded video plays before it rewards.
  double videoLength = 15.0;
  // Seconds before an interstitial can be closed.
  double interstitialLength = 5.0;
  // Seconds a loaded full-screen advert takes to come up once shown.
  double openDelay = 0.0;
  // Seconds a banner shows one advert before the next.
  double bannerRefresh = 60.0;
  // The random draws (delays, fill, failures); 0 seeds from the clock.
  std::uint32_t seed = 0;

  // The platform's error codes the simulator reports (those of the usual network SDK).
  static constexpr int ERROR_NETWORK = 2;
  static constexpr int ERROR_NO_FILL = 3;

  // The member of the decrypted plug-in configuration; missing or mistyped values keep the
  // defaults, values out of range are clamped into it. A text without the member gives the
  // defaults.
  static AdsSimulatorSettings fromPluginConfig(const std::string& jsonText);

  // Applies "key=value,key=value": fill, failure (0-1), delay (both bounds), delay_min,
  // delay_max, video, countdown (the interstitial's), open, refresh (seconds, 0-3600), seed.
  // Nothing changes and the reason comes back on the first malformed or unknown entry.
  std::optional<std::string> applyOverrides(const std::string& text);
};

}  // namespace host::desktop
