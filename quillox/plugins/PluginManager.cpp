/*
 * Turns the plug-in configuration text into an AdsConfig and hands it to AdsHelper. init walks
 * from the document to "android" and then "ads", and stops with one logged reason at the first
 * level that is missing or not an object. Analytics is set up on the way, before the advert
 * settings are examined. parseAdsConfig is tolerant: a bad member falls back to its default
 * instead of failing the whole record.
 */
#include "quillox/plugins/PluginManager.h"

#include "engine/base/Logger.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/plugins/ads/AdsHelper.h"

namespace {

PluginManager* gInstance = nullptr;

void reportAdsOff(const char* why) {
  engine::Logger::warning("PluginManager", std::string("adverts are off: ") + why);
}

std::string stringMember(const rapidjson::Value& object, const char* key) {
  auto it = object.FindMember(key);
  return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

// Items that are not text are dropped and the order is kept: ["a", 1, "b"] gives "a" and "b".
// Anything but an array gives an empty list.
std::vector<std::string> stringArray(const rapidjson::Value& value) {
  std::vector<std::string> strings;
  if (!value.IsArray()) return strings;
  for (const auto& item : value.GetArray())
    if (item.IsString()) strings.emplace_back(item.GetString());
  return strings;
}

}  // namespace

PluginManager* PluginManager::getInstance() {
  // Created on first use. After destroyInstance the next call makes a new object, and pointers
  // obtained earlier are no longer valid.
  if (!gInstance) gInstance = new PluginManager();
  return gInstance;
}

void PluginManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void PluginManager::init(const std::string& jsonText) {
  rapidjson::Document doc;
  doc.Parse(jsonText.c_str(), jsonText.size());
  // Valid JSON with another root, such as [], is refused too, because FindMember below may only be
  // used on an object.
  if (doc.HasParseError() || !doc.IsObject()) {
    reportAdsOff(jsonText.empty() ? "no readable plug-in configuration"
                                  : "the plug-in configuration is not a JSON object");
    return;
  }
  auto android = doc.FindMember("android");
  // Placed before the "android" check so that analytics is set up even when the adverts stay off.
  QXAnalytics::init();
  if (android == doc.MemberEnd() || !android->value.IsObject()) {
    reportAdsOff("the plug-in configuration has no settings for this platform (\"android\")");
    return;
  }
  auto ads = android->value.FindMember("ads");
  if (ads == android->value.MemberEnd() || !ads->value.IsObject()) {
    reportAdsOff("the plug-in configuration has no \"ads\" settings");
    return;
  }
  // The value points into doc, which ends with this method; parseAdsConfig copies what it keeps
  // into strings of its own.
  initAds(ads->value);
}

void PluginManager::initAds(const rapidjson::Value& ads) {
  AdsHelper::getInstance()->init(parseAdsConfig(ads));
}

AdsConfig PluginManager::parseAdsConfig(const rapidjson::Value& ads) {
  AdsConfig config;
  // Callers may pass any JSON value here; one that is not an object gives the defaults, with an
  // empty placements map.
  if (!ads.IsObject()) return config;
  auto test = ads.FindMember("test");
  // Only a non-zero integer switches test mode on: 1 does, while true and 1.0 read as off.
  config.test = test != ads.MemberEnd() && test->value.IsInt64() && test->value.GetInt64() != 0;
  if (auto it = ads.FindMember("test_devices"); it != ads.MemberEnd())
    config.testDevices = stringArray(it->value);
  if (auto it = ads.FindMember("auto_load_interval"); it != ads.MemberEnd() && it->value.IsNumber())
    config.autoLoadInterval = static_cast<float>(it->value.GetDouble());
  config.appId = stringMember(ads, "app_id");
  // In test mode the configured unit ids are not read at all, whereas the app id above is taken in
  // both modes.
  if (config.test) {
    config.bannerUnitId = AdsConfig::TEST_BANNER_UNIT_ID;
    config.interstitialUnitId = AdsConfig::TEST_INTERSTITIAL_UNIT_ID;
    config.rewardedVideoUnitId = AdsConfig::TEST_REWARDED_VIDEO_UNIT_ID;
  } else {
    config.bannerUnitId = stringMember(ads, "banner_unit_id");
    config.interstitialUnitId = stringMember(ads, "interstitial_unit_id");
    config.rewardedVideoUnitId = stringMember(ads, "rewarded_video_unit_id");
  }
  std::vector<std::string> vungle;
  if (auto placements = ads.FindMember("placements");
      placements != ads.MemberEnd() && placements->value.IsObject()) {
    // FindMember needs null-terminated text, which a string_view does not promise, hence the copy.
    const std::string name(getAdPlatformName(AdPlatform::VUNGLE));
    if (auto it = placements->value.FindMember(name.c_str()); it != placements->value.MemberEnd())
      vungle = stringArray(it->value);
  }
  // The entry is set even when no placements were found, so for an "ads" object the key is
  // present, possibly with an empty list. Placements of other networks are not copied.
  config.placements[AdPlatform::VUNGLE] = std::move(vungle);
  return config;
}
