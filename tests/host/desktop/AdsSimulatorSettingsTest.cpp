/*
 * Checks how the simulator's settings are read from the plugin configuration's JSON and changed by
 * a comma-separated list of `name=value` pairs. The two treat bad input differently: the JSON
 * reader falls back to defaults or clamps, while `applyOverrides` turns down the whole list. It
 * returns a message on failure and nothing on success, which is why success is tested with
 * `ASSERT_FALSE`.
 */
#include <gtest/gtest.h>

#include "host/desktop/AdsSimulatorSettings.h"

namespace host::desktop {
namespace {

TEST(AdsSimulatorSettings, ComeFromThePluginConfigurationsDesktopMember) {
  const auto s = AdsSimulatorSettings::fromPluginConfig(R"({
    "android": {"ads": {"auto_load_interval": 30}},
    "desktop": {"ads_simulator": {"fill_rate": 0.9, "load_delay_min": 0.5, "load_delay_max": 2,
      "failure_rate": 0.05, "video_length": 15, "interstitial_length": 5, "banner_refresh": 60,
      "seed": 7}}})");
  EXPECT_DOUBLE_EQ(s.fillRate, 0.9);
  EXPECT_DOUBLE_EQ(s.loadDelayMin, 0.5);
  EXPECT_DOUBLE_EQ(s.loadDelayMax, 2.0);
  EXPECT_DOUBLE_EQ(s.failureRate, 0.05);
  EXPECT_DOUBLE_EQ(s.videoLength, 15.0);
  EXPECT_DOUBLE_EQ(s.interstitialLength, 5.0);
  EXPECT_DOUBLE_EQ(s.bannerRefresh, 60.0);
  EXPECT_EQ(s.seed, 7u);
}

TEST(AdsSimulatorSettings, DamagedOrOutOfRangeValuesKeepTheDefaultsOrAreClamped) {
  const AdsSimulatorSettings defaults;
  for (const char* text : {"", "not json", "[]", R"({"desktop": 3})", R"({"android": {}})"}) {
    const auto s = AdsSimulatorSettings::fromPluginConfig(text);
    EXPECT_DOUBLE_EQ(s.fillRate, defaults.fillRate) << text;
    EXPECT_DOUBLE_EQ(s.videoLength, defaults.videoLength) << text;
  }
  // A fill rate of 7 is clamped to 1 and a failure rate of -1 to 0, while text in place of a
  // number leaves the default. Delays of 3 and 1 are swapped, so the upper bound becomes 3.
  const auto s = AdsSimulatorSettings::fromPluginConfig(
      R"({"desktop": {"ads_simulator": {"fill_rate": 7, "failure_rate": -1, "video_length": "long",
          "load_delay_min": 3, "load_delay_max": 1}}})");
  EXPECT_DOUBLE_EQ(s.fillRate, 1.0);
  EXPECT_DOUBLE_EQ(s.failureRate, 0.0);
  EXPECT_DOUBLE_EQ(s.videoLength, defaults.videoLength);
  EXPECT_DOUBLE_EQ(s.loadDelayMax, 3.0) << "the bounds are put in order";
}

TEST(AdsSimulatorSettings, CommandLineOverridesChangeOnlyWhatTheyName) {
  AdsSimulatorSettings s;
  s.failureRate = 0.05;
  // `delay` sets both bounds at once. The later `delay_max=1.5` moves the upper one alone, and
  // values from this first call stay unless named again.
  ASSERT_FALSE(s.applyOverrides("fill=1,delay=0,video=2"));
  EXPECT_DOUBLE_EQ(s.fillRate, 1.0);
  EXPECT_DOUBLE_EQ(s.loadDelayMin, 0.0);
  EXPECT_DOUBLE_EQ(s.loadDelayMax, 0.0);
  EXPECT_DOUBLE_EQ(s.videoLength, 2.0);
  EXPECT_DOUBLE_EQ(s.failureRate, 0.05);
  EXPECT_DOUBLE_EQ(s.openDelay, 0.0) << "adverts come up at once unless asked";
  ASSERT_FALSE(s.applyOverrides("countdown=3,failure=0.5,refresh=0,seed=42,delay_max=1.5,open=1"));
  EXPECT_DOUBLE_EQ(s.interstitialLength, 3.0);
  EXPECT_DOUBLE_EQ(s.openDelay, 1.0);
  EXPECT_DOUBLE_EQ(s.failureRate, 0.5);
  EXPECT_DOUBLE_EQ(s.bannerRefresh, 0.0);
  EXPECT_EQ(s.seed, 42u);
  EXPECT_DOUBLE_EQ(s.loadDelayMax, 1.5);
  EXPECT_FALSE(s.applyOverrides("")) << "nothing to change";
}

TEST(AdsSimulatorSettings, MalformedOverridesChangeNothingAndSayWhy) {
  // Here `fill=1.5` and reversed delay bounds are errors, although the JSON reader would mend
  // both.
  for (const char* bad : {"fill", "=1", "fill=", "fill=x", "fill=1.5", "video=-1", "colour=2",
                          "fill=1,,video=2", "delay_min=3,delay_max=1", "video=1e9", "seed=-4"}) {
    AdsSimulatorSettings s;
    // Read before the call, because a list that is partly applied would leave 0.25 here.
    const double fill = s.fillRate;
    auto problem = s.applyOverrides(std::string("fill=0.25,") + bad);
    ASSERT_TRUE(problem) << bad;
    EXPECT_FALSE(problem->empty());
    EXPECT_DOUBLE_EQ(s.fillRate, fill) << bad << ": the good part before it is not kept either";
  }
}

}  // namespace
}  // namespace host::desktop
