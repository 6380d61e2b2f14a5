#pragma once

#include <rapidjson/document.h>

#include <string>

#include "quillox/plugins/ads/AdsConfig.h"

// Sets the plug-ins up from the decrypted plug-in configuration at start: analytics, and the
// adverts from its "android" → "ads" member. Stateless.
class PluginManager {
 public:
  static PluginManager* getInstance();
  static void destroyInstance();

  // A text that does not parse is an empty document: nothing is set up. Without "android" →
  // "ads" the adverts stay off. Either way one line on stderr says why adverts are off, and the
  // game plays on.
  void init(const std::string& jsonText);
  // Fills an AdsConfig from the "ads" object and initialises AdsHelper with it.
  void initAds(const rapidjson::Value& ads);

  // The record initAds builds; members of the wrong type read as missing.
  static AdsConfig parseAdsConfig(const rapidjson::Value& ads);
};
