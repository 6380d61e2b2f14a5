/*
 * Exercises PluginBridge in both directions: static method calls that go out to the host
 * registered for a class path, and native callbacks that the platform side fires back by name. A
 * recording host notes each call and returns prepared answers. Calls that find no host, a failing
 * host or an answer of another type yield the empty value of their return type, and callbacks run
 * only if their arguments fit the registered signature. The bridge is one shared instance, reset
 * after each fixture test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "quillox/plugins/PluginBridge.h"
#include "tests/support/RecordingPluginHost.h"

namespace quillox {
namespace {

using tessaroam::test::RecordingPluginHost;

constexpr const char* CLASS = "com/quillox/test/Probe";

class PluginBridgeTest : public testing::Test {
 protected:
  // Callbacks in these tests capture locals by reference. The reset removes them before another
  // test could fire one whose locals are gone.
  void TearDown() override { bridge.reset(); }
  PluginBridge& bridge = PluginBridge::getInstance();
};

struct SignatureCase {
  BridgeArgs args;
  BridgeType returnType;
  const char* expected;
};
// googletest finds this by argument-dependent lookup and prints the expected signature for a case
// in place of its raw bytes.
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.expected; }

// buildSignature is static and touches no registered host, so these cases need neither the bridge
// fixture nor its reset.
class PluginBridgeSignature : public testing::TestWithParam<SignatureCase> {};

TEST_P(PluginBridgeSignature, FollowsTheArgumentAndReturnTypes) {
  EXPECT_EQ(PluginBridge::buildSignature(GetParam().args, GetParam().returnType),
            GetParam().expected);
}

// A std::string rather than a literal: a literal decays to a pointer, and C++ prefers the built-in
// conversion from pointer to bool over a user-defined one to std::string.
const std::string TEXT = "text";

// The signatures are JNI descriptors: Z, I, F and V for boolean, int, float and void, and a class
// name between L and a semicolon for objects. Arguments are joined without separators, so true, 7,
// 0.5f and a string give ZIF followed by the string class.
INSTANTIATE_TEST_SUITE_P(
    Methods, PluginBridgeSignature,
    testing::Values(
        SignatureCase{{}, BridgeType::VOID, "()V"}, SignatureCase{{}, BridgeType::BOOLEAN, "()Z"},
        SignatureCase{{}, BridgeType::FLOAT, "()F"}, SignatureCase{{}, BridgeType::INT, "()I"},
        // initAd(appId, bannerUnitId, interstitialUnitId, rewardedVideoUnitId) V
        SignatureCase{
            {TEXT, TEXT, TEXT, TEXT},
            BridgeType::VOID,
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
        // encryptAES256(text, key) String
        SignatureCase{{TEXT, TEXT},
                      BridgeType::STRING,
                      "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"},
        SignatureCase{{true, 7, 0.5f, TEXT}, BridgeType::VOID, "(ZIFLjava/lang/String;)V"}));

TEST_F(PluginBridgeTest, CallsCarryClassMethodSignatureAndArgumentsToTheHost) {
  auto host = RecordingPluginHost::install(CLASS);
  std::string owned = "owned";
  // A literal, a std::string and a string_view all reach the host as std::string, while bool, int
  // and float keep their types. The signature shows the same: three strings, then ZIF.
  bridge.callStaticVoidMethod(CLASS, "mixed", "literal", owned, std::string_view("view"), true, 3,
                              1.5f);
  auto calls = host->getCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].classPath, CLASS);
  EXPECT_EQ(calls[0].methodName, "mixed");
  EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZIF)V");
  EXPECT_EQ(calls[0].args, (BridgeArgs{std::string("literal"), std::string("owned"),
                                       std::string("view"), true, 3, 1.5f}));
}

// A missing host is no error. The void call just returns, and the others give false, 0 or an empty
// string, so a caller cannot tell "no host" from a real answer of that value.
TEST_F(PluginBridgeTest, UnregisteredClassPathGivesEmptyValues) {
  bridge.callStaticVoidMethod(CLASS, "loadBanner");
  EXPECT_FALSE(bridge.callStaticBooleanMethod(CLASS, "isBannerLoaded"));
  EXPECT_EQ(bridge.callStaticFloatMethod(CLASS, "getBannerWidth"), 0.f);
  EXPECT_EQ(bridge.callStaticIntMethod(CLASS, "count"), 0);
  EXPECT_EQ(bridge.callStaticStringMethod(CLASS, "encryptAES256", TEXT, TEXT), "");
  // A host of another class path does not answer for this one.
  auto other = RecordingPluginHost::install("com/quillox/test/Other");
  other->setAnswer("isBannerLoaded", true);
  EXPECT_FALSE(bridge.callStaticBooleanMethod(CLASS, "isBannerLoaded"));
  // The other host was not even asked, so the class path decides before any method name does.
  EXPECT_TRUE(other->getCalls().empty());
}

// Answers are not converted: true does not become 1.0f, and 320.f does not become text. A method
// with no prepared answer also ends as an empty string.
TEST_F(PluginBridgeTest, AnswersOfTheWrongTypeBecomeEmptyValues) {
  auto host = RecordingPluginHost::install(CLASS);
  host->setAnswer("isLoaded", true);
  host->setAnswer("getWidth", 320.f);
  host->setAnswer("getName", std::string("banner"));
  EXPECT_TRUE(bridge.callStaticBooleanMethod(CLASS, "isLoaded"));
  EXPECT_EQ(bridge.callStaticFloatMethod(CLASS, "getWidth"), 320.f);
  EXPECT_EQ(bridge.callStaticStringMethod(CLASS, "getName"), "banner");
  // The same answers to calls expecting other types.
  EXPECT_EQ(bridge.callStaticFloatMethod(CLASS, "isLoaded"), 0.f);
  EXPECT_FALSE(bridge.callStaticBooleanMethod(CLASS, "getName"));
  EXPECT_EQ(bridge.callStaticStringMethod(CLASS, "getWidth"), "");
  EXPECT_EQ(bridge.callStaticStringMethod(CLASS, "unanswered"), "");
}

TEST_F(PluginBridgeTest, AHostThatThrowsAnswersNothing) {
  auto host = RecordingPluginHost::install(CLASS);
  // The exception must not leave the bridge. The caller gets the same empty value as it would
  // without a host.
  host->setHandler("explode", [](const BridgeCall&) -> BridgeValue {
    throw std::runtime_error("platform side gone");
  });
  EXPECT_EQ(bridge.callStaticStringMethod(CLASS, "explode"), "");
}

TEST_F(PluginBridgeTest, RegistrationReplacesAndUnregistrationRemoves) {
  auto first = RecordingPluginHost::install(CLASS);
  first->setAnswer("who", std::string("first"));
  // Installing on the same class path replaces the first host; it is not kept as a fallback, as
  // its empty call list shows.
  auto second = RecordingPluginHost::install(CLASS);
  second->setAnswer("who", std::string("second"));
  EXPECT_EQ(bridge.callStaticStringMethod(CLASS, "who"), "second");
  EXPECT_TRUE(first->getCalls().empty());
  bridge.unregisterHost(CLASS);
  EXPECT_EQ(bridge.callStaticStringMethod(CLASS, "who"), "");
  EXPECT_EQ(bridge.getHost(CLASS), nullptr);
  // Registering null is accepted and leaves the class path without a host.
  bridge.registerHost(CLASS, nullptr);
  EXPECT_EQ(bridge.getHost(CLASS), nullptr);
}

TEST_F(PluginBridgeTest, NativeCallbacksRunByNameWithMatchingArguments) {
  auto host = RecordingPluginHost::install(plugin_class::ADS_MANAGER);
  std::vector<BridgeArgs> failed;
  std::vector<BridgeArgs> rewarded;
  // A callback's signature lists its parameters only, with no return type after the bracket. It is
  // matched against the arguments of each firing before the handler runs.
  bridge.setNativeCallback(plugin_class::ADS_MANAGER, native_callback::BANNER_ON_AD_FAILED_TO_LOAD,
                           "(I)", [&](const BridgeArgs& args) { failed.push_back(args); });
  bridge.setNativeCallback(plugin_class::ADS_MANAGER, native_callback::REWARDED_VIDEO_ON_REWARDED,
                           "(Ljava/lang/String;I)",
                           [&](const BridgeArgs& args) { rewarded.push_back(args); });

  EXPECT_TRUE(host->fire(native_callback::BANNER_ON_AD_FAILED_TO_LOAD, {3}));
  EXPECT_TRUE(host->fire(native_callback::REWARDED_VIDEO_ON_REWARDED, {std::string("coin"), 10}));
  // Arguments that do not fit the callback's signature reach nothing.
  EXPECT_FALSE(host->fire(native_callback::BANNER_ON_AD_FAILED_TO_LOAD));
  EXPECT_FALSE(host->fire(native_callback::BANNER_ON_AD_FAILED_TO_LOAD, {3.f}));
  // Both types occur in the signature, but their order counts too.
  EXPECT_FALSE(host->fire(native_callback::REWARDED_VIDEO_ON_REWARDED, {10, std::string("coin")}));
  // No handler, or the name under another class path.
  EXPECT_FALSE(host->fire(native_callback::BANNER_ON_AD_LOADED));
  EXPECT_FALSE(bridge.invokeNativeCallback(plugin_class::CONSENT_FORM,
                                           native_callback::BANNER_ON_AD_FAILED_TO_LOAD, {3}));

  // Of all the firings above, only the two that fitted left a trace.
  EXPECT_EQ(failed, std::vector<BridgeArgs>{{3}});
  EXPECT_EQ(rewarded, (std::vector<BridgeArgs>{{std::string("coin"), 10}}));

  bridge.removeNativeCallback(plugin_class::ADS_MANAGER,
                              native_callback::BANNER_ON_AD_FAILED_TO_LOAD);
  EXPECT_FALSE(bridge.hasNativeCallback(plugin_class::ADS_MANAGER,
                                        native_callback::BANNER_ON_AD_FAILED_TO_LOAD));
  EXPECT_FALSE(host->fire(native_callback::BANNER_ON_AD_FAILED_TO_LOAD, {4}));
  // Still one entry: the firing with 4 after the removal did not reach the handler.
  EXPECT_EQ(failed.size(), 1u);
}

TEST_F(PluginBridgeTest, ACallbackMayRemoveItselfAndCallTheBridgeWhileRunning) {
  auto host = RecordingPluginHost::install(CLASS);
  host->setAnswer("isLoaded", true);
  int runs = 0;
  bool loadedSeenInside = false;
  // The handler goes on using its captured references after removing itself, so the bridge must
  // keep the function object alive until the call returns. It also calls back into the bridge,
  // which would deadlock if a non-recursive lock were held around the handler.
  bridge.setNativeCallback(CLASS, "nativeOnce", "()", [&](const BridgeArgs&) {
    ++runs;
    bridge.removeNativeCallback(CLASS, "nativeOnce");
    loadedSeenInside = bridge.callStaticBooleanMethod(CLASS, "isLoaded");
  });
  // The first call finds the handler, which removes itself, so the second finds nothing and
  // returns false.
  EXPECT_TRUE(bridge.invokeNativeCallback(CLASS, "nativeOnce"));
  EXPECT_FALSE(bridge.invokeNativeCallback(CLASS, "nativeOnce"));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(loadedSeenInside);
}

TEST_F(PluginBridgeTest, CallbacksRunOnTheThreadThatFiresThem) {
  auto host = RecordingPluginHost::install(CLASS);
  std::thread::id ranOn;
  // The bridge does not move callbacks to the main thread. A handler that touches data owned by
  // that thread has to pass the work on itself.
  bridge.setNativeCallback(CLASS, "nativeTick", "()",
                           [&](const BridgeArgs&) { ranOn = std::this_thread::get_id(); });
  std::thread::id platformThread;
  std::thread platform([&] {
    platformThread = std::this_thread::get_id();
    host->fire("nativeTick");
  });
  // After join both ids can be read without a data race.
  platform.join();
  EXPECT_EQ(ranOn, platformThread);
}

// Registration on one thread while another calls: every call sees either no host or a whole
// host, never a half-replaced one (run under ASan to catch a host freed mid-call).
TEST_F(PluginBridgeTest, RegistrationRacesWithCallsSafely) {
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::atomic<int> wrong{0};
  std::thread caller([&] {
    for (int i = 0; i < 20000; ++i) {
      std::string answer = bridge.callStaticStringMethod(CLASS, "ping");
      // An empty answer is allowed, as the call may fall between two registrations. Any other text
      // than "pong" counts as wrong.
      if (answer == "pong")
        ++answered;
      else if (!answer.empty())
        ++wrong;
      // The result is ignored, since whether a callback is registered at this moment depends on
      // timing.
      bridge.invokeNativeCallback(CLASS, "nativePing");
    }
    stop = true;
  });
  int rounds = 0;
  // Ends when the caller has made its 20000 calls, or after 20000 rounds, so neither thread can
  // keep the test running forever.
  while (!stop && rounds < 20000) {
    auto host = std::make_shared<RecordingPluginHost>(CLASS);
    // The answer is set before the host is registered, so no call on the other thread reaches a
    // host that is still being filled.
    host->setAnswer("ping", std::string("pong"));
    bridge.registerHost(CLASS, host);
    bridge.setNativeCallback(CLASS, "nativePing", "()", [](const BridgeArgs&) {});
    bridge.unregisterHost(CLASS);
    bridge.removeNativeCallback(CLASS, "nativePing");
    ++rounds;
  }
  caller.join();
  // How many calls met a host depends on scheduling, so answered is not checked; only wrong
  // answers fail the test. At least one round is required, so that registration did take place.
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(rounds, 0);
}

}  // namespace
}  // namespace quillox
