/*
 * Feeds configuration texts to PluginManager and checks what reaches AdsHelper and the platform.
 * init takes the whole text, looks up the ads member for the platform and initializes the helper
 * from it; parseAdsConfig is also tested alone on a parsed ads object. Unusable configurations
 * leave adverts off without a platform call, while single bad members fall back to their defaults.
 */
#include <gtest/gtest.h>

#include "quillox/plugins/PluginManager.h"
#include "tests/quillox/plugins/ads/AdsTestFixture.h"

namespace quillox::test {
namespace {

class PluginManagerTest : public AdsTest {
 protected:
  // The manager is destroyed before the base class takes down the helper, the bridge and the
  // director.
  void TearDown() override {
    PluginManager::destroyInstance();
    AdsTest::TearDown();
  }
};

struct OffCase {
  // Becomes the suffix of the test's name, where GoogleTest accepts letters, digits and
  // underscores but no blanks.
  const char* name;
  const char* text;
};

class PluginManagerOffTest : public PluginManagerTest,
                             public testing::WithParamInterface<OffCase> {};

TEST_P(PluginManagerOffTest, AdvertsStayOffAndNothingIsCalled) {
  PluginManager::getInstance()->init(GetParam().text);
  EXPECT_FALSE(AdsHelper::getInstance()->isInitialized());
  EXPECT_EQ(AdsHelper::getInstance()->getEventDispatcher(), nullptr);
  EXPECT_TRUE(host_->getCalls().empty());
  // The callback is refused because the helper was never initialized.
  EXPECT_FALSE(host_->fire(cb::BANNER_ON_AD_LOADED));
}

// The cases stop at successive depths: no text, broken JSON, a root that is not an object, no
// android member, no ads member, and an ads member of the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Configurations, PluginManagerOffTest,
    testing::Values(OffCase{"Empty", ""}, OffCase{"Damaged", "{\"android\": {\"ads\": {"},
                    OffCase{"NotAnObject", "[1, 2]"},
                    OffCase{"OtherPlatformOnly", "{\"ios\": {\"ads\": {\"app_id\": \"x\"}}}"},
                    OffCase{"NoAds", "{\"android\": {\"analytics\": {}}}"},
                    OffCase{"AdsNotAnObject", "{\"android\": {\"ads\": \"on\"}}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginManagerTest, ReadsTheAdsMemberOfThisPlatform) {
  PluginManager::getInstance()->init(R"({
    "android": {"ads": {
      "test_devices": ["d1", "d2"], "auto_load_interval": 12.5, "app_id": "app",
      "banner_unit_id": "b", "interstitial_unit_id": "i", "rewarded_video_unit_id": "r",
      "placements": {"vungle": ["V1", "V2"], "admob": ["ignored"]}}},
    "desktop": {"ads_simulator": {}}})");
  AdsHelper* ads = AdsHelper::getInstance();
  ASSERT_TRUE(ads->isInitialized());
  const AdsConfig config = ads->getConfig();
  EXPECT_FALSE(config.test);
  EXPECT_EQ(config.testDevices, (std::vector<std::string>{"d1", "d2"}));
  EXPECT_FLOAT_EQ(config.autoLoadInterval, 12.5f);
  // The interval is not just stored in the configuration but also put into effect by the helper.
  EXPECT_FLOAT_EQ(ads->getAutoLoadInterval(), 12.5f);
  EXPECT_EQ(config.bannerUnitId, "b");
  EXPECT_EQ(config.interstitialUnitId, "i");
  EXPECT_EQ(config.rewardedVideoUnitId, "r");
  EXPECT_EQ(config.placements.at(AdPlatform::VUNGLE), (std::vector<std::string>{"V1", "V2"}));
  // The admob list in the text is skipped, and no empty entry is made for it.
  EXPECT_EQ(config.placements.count(AdPlatform::ADMOB), 0u);
  EXPECT_EQ(host_->countCalls("initAd"), 1u);
}

TEST_F(PluginManagerTest, TestModeUsesThePublishedTestUnits) {
  rapidjson::Document ads;
  // The number 1 switches test mode on, whereas the string "yes" in the next test does not.
  ads.Parse(R"({"test": 1, "app_id": "app", "banner_unit_id": "b",
               "interstitial_unit_id": "i", "rewarded_video_unit_id": "r"})");
  const AdsConfig config = PluginManager::parseAdsConfig(ads);
  EXPECT_TRUE(config.test);
  EXPECT_EQ(config.appId, "app");
  // Test mode replaces the three unit ids b, i and r, but keeps the configured app id.
  EXPECT_EQ(config.bannerUnitId, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(config.interstitialUnitId, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(config.rewardedVideoUnitId, "ca-app-pub-3940256099942544/5224354917");
}

TEST_F(PluginManagerTest, MissingAndMistypedMembersReadAsTheirDefaults) {
  rapidjson::Document ads;
  ads.Parse(R"({"test": "yes", "auto_load_interval": "30", "app_id": 7, "test_devices": "d",
               "placements": {"vungle": "V"}})");
  const AdsConfig config = PluginManager::parseAdsConfig(ads);
  EXPECT_FALSE(config.test);
  // The text "30" is not converted to a number, so the interval stays 0.
  EXPECT_FLOAT_EQ(config.autoLoadInterval, 0.f);
  EXPECT_EQ(config.appId, "");
  EXPECT_TRUE(config.testDevices.empty());
  // The vungle member is present but is no array, so its entry exists with an empty list; at()
  // would throw if the entry were absent.
  EXPECT_TRUE(config.placements.at(AdPlatform::VUNGLE).empty());
}

TEST(AdPlatformNames, FollowTheEnumeration) {
  EXPECT_EQ(getAdPlatformName(AdPlatform::NONE), "none");
  EXPECT_EQ(getAdPlatformName(AdPlatform::VUNGLE), "vungle");
  // A value with no name gives empty text instead of reading past the names.
  EXPECT_EQ(getAdPlatformName(static_cast<AdPlatform>(9)), "");
}

}  // namespace
}  // namespace quillox::test
