/*
 * Checks which calls the analytics wrapper sends over the plugin bridge. A recording host is
 * installed for the analytics plugin class before each test, the static QXAnalytics methods are
 * called, and the recorded signature and arguments are read back. The bridge is reset afterwards,
 * since it is a singleton that outlives the fixture.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "quillox/plugins/QXAnalytics.h"
#include "tests/support/RecordingPluginHost.h"

namespace {

using quillox::PluginBridge;
using quillox::plugin_class::ANALYTICS;
using tessaroam::test::RecordingPluginHost;

class QXAnalyticsTest : public testing::Test {
 protected:
  void SetUp() override { host_ = RecordingPluginHost::install(ANALYTICS); }
  void TearDown() override { PluginBridge::getInstance().reset(); }
  std::shared_ptr<RecordingPluginHost> host_;
};

TEST_F(QXAnalyticsTest, ScreenViewsPassBothTexts) {
  QXAnalytics::setCurrentScreen("splash", "");
  auto calls = host_->getCalls("setCurrentScreen");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
  // The empty second text is still sent, because the signature declares two strings.
  EXPECT_EQ(calls[0].args, (quillox::BridgeArgs{std::string("splash"), std::string()}));
}

TEST_F(QXAnalyticsTest, EventsWithoutParametersSendEmptyTextNotAnEmptyObject) {
  QXAnalytics::logEvent("credit", {});
  auto calls = host_->getCalls("logEvent");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (quillox::BridgeArgs{std::string("credit"), std::string()}));
}

TEST_F(QXAnalyticsTest, EventParametersTravelAsOneCompactJsonObject) {
  QXAnalytics::logEvent("puzzle_play", {{"puzzle_id", engine::Value("p01")},
                                        {"difficulty", engine::Value(2)},
                                        {"summary", engine::Value("p01-2")}});
  auto calls = host_->getCalls("logEvent");
  ASSERT_EQ(calls.size(), 1u);
  const auto& json = std::get<std::string>(calls[0].args[1]);
  // This works as a test for compactness because none of the keys and values above contains a
  // blank.
  EXPECT_EQ(json.find(' '), std::string::npos);
  rapidjson::Document parameters;
  // Parsing instead of comparing text keeps the test independent of the order in which the members
  // are written.
  parameters.Parse(json.c_str());
  ASSERT_TRUE(parameters.IsObject()) << json;
  EXPECT_EQ(parameters.MemberCount(), 3u);
  EXPECT_STREQ(parameters["puzzle_id"].GetString(), "p01");
  EXPECT_EQ(parameters["difficulty"].GetInt(), 2);
  EXPECT_STREQ(parameters["summary"].GetString(), "p01-2");
}

}  // namespace
