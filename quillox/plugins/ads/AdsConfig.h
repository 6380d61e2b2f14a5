#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The three kinds of advert. 0 names none; the values cross the platform bridge's callbacks
// and the listeners' type field, so they are fixed.
enum class AdType : std::int32_t { BANNER = 1, INTERSTITIAL = 2, REWARDED_VIDEO = 3 };

// The ad networks the plug-in configuration may name.
enum class AdPlatform : std::int32_t {
  NONE = 0,
  ADMOB = 1,
  FACEBOOK = 2,
  INMOBI = 3,
  UNITY = 4,
  VUNGLE = 5
};

// Configuration names of the networks, indexed by the AdPlatform value.
inline constexpr std::array<std::string_view, 6> AD_PLATFORM_NAMES{"none",   "admob", "facebook",
                                                                   "inmobi", "unity", "vungle"};

// The configuration name of a platform; "" for a value outside the table.
std::string_view getAdPlatformName(AdPlatform platform);

// What the plug-in configuration says about adverts (its "android" → "ads" member).
struct AdsConfig {
  // The network's published test units, used instead of the configured ones in test mode.
  static constexpr const char* TEST_BANNER_UNIT_ID = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* TEST_INTERSTITIAL_UNIT_ID = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* TEST_REWARDED_VIDEO_UNIT_ID =
      "ca-app-pub-3940256099942544/5224354917";

  bool test = false;
  // Kept for the record; the platform side is not told them.
  std::vector<std::string> testDevices;
  // Seconds between automatic load checks; 0 = none.
  float autoLoadInterval = 0.f;
  std::string appId;
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardedVideoUnitId;
  std::map<AdPlatform, std::vector<std::string>> placements;
};
