#pragma once

#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quillox {

// The call surface towards the platform side of the application (adverts, analytics, consent,
// the cipher). Native code calls static methods by class path, method name and a method
// signature built from the argument types; the platform side calls named native callbacks back.
//
// Signatures are the platform's method descriptors: "(" + one code per argument + ")" + the
// return code, with text = "Ljava/lang/String;", bool = "Z", int = "I", float = "F" and no
// result = "V". So `show(String, String, String)` is "(Ljava/lang/String;Ljava/lang/String;
// Ljava/lang/String;)V" and `isBannerLoaded()` is "()Z".
//
// A host implements the methods of one class path. A call to a class path without a host, or a
// host that does not answer with a value of the expected type, gives the type's empty value
// (nothing, false, 0, empty text): the platform side being absent is not an error for callers.

using BridgeArg = std::variant<std::string, bool, int, float>;
using BridgeArgs = std::vector<BridgeArg>;
// What a host answers; std::monostate means "no value" (and is what a V method returns).
using BridgeValue = std::variant<std::monostate, bool, int, float, std::string>;

enum class BridgeType { VOID, BOOLEAN, INT, FLOAT, STRING };

struct BridgeCall {
  std::string classPath;
  std::string methodName;
  std::string signature;
  BridgeArgs args;
};

class PluginHost {
 public:
  virtual ~PluginHost() = default;
  // Runs on the calling thread, the main thread in the game; must answer at once (start long
  // work elsewhere and report through native callbacks). Must not call back into the bridge's
  // registration functions for its own class path.
  virtual BridgeValue callStaticMethod(const BridgeCall& call) = 0;
};

// The platform classes the game calls.
namespace plugin_class {
inline constexpr const char* ADS_MANAGER = "com/quillox/plugins/ads/AdsManager";
inline constexpr const char* ANALYTICS = "com/quillox/plugins/firebase/Analytics";
inline constexpr const char* CONSENT_FORM = "com/quillox/consent/ConsentForm";
inline constexpr const char* SECURITY = "com/quillox/security/QXSecurity";
}  // namespace plugin_class

// The native callbacks the platform side calls: AdsManager's ad events and ConsentForm's
// choices. Arguments: FAILED_TO_LOAD (int errorCode), ON_REWARDED (String rewardType,
// int amount), the others none.
namespace native_callback {
inline constexpr const char* BANNER_ON_AD_LOADED = "nativeBannerOnAdLoaded";
inline constexpr const char* BANNER_ON_AD_OPENED = "nativeBannerOnAdOpened";
inline constexpr const char* BANNER_ON_AD_CLOSED = "nativeBannerOnAdClosed";
inline constexpr const char* BANNER_ON_AD_FAILED_TO_LOAD = "nativeBannerOnAdFailedToLoad";
inline constexpr const char* INTERSTITIAL_ON_AD_LOADED = "nativeInterstitialOnAdLoaded";
inline constexpr const char* INTERSTITIAL_ON_AD_OPENED = "nativeInterstitialOnAdOpened";
inline constexpr const char* INTERSTITIAL_ON_AD_CLOSED = "nativeInterstitialOnAdClosed";
inline constexpr const char* INTERSTITIAL_ON_AD_FAILED_TO_LOAD =
    "nativeInterstitialOnAdFailedToLoad";
inline constexpr const char* REWARDED_VIDEO_ON_AD_LOADED = "nativeRewardedVideoOnAdLoaded";
inline constexpr const char* REWARDED_VIDEO_ON_AD_OPENED = "nativeRewardedVideoOnAdOpened";
inline constexpr const char* REWARDED_VIDEO_ON_AD_CLOSED = "nativeRewardedVideoOnAdClosed";
inline constexpr const char* REWARDED_VIDEO_ON_AD_FAILED_TO_LOAD =
    "nativeRewardedVideoOnAdFailedToLoad";
inline constexpr const char* REWARDED_VIDEO_ON_REWARDED = "nativeRewardedVideoOnRewarded";
inline constexpr const char* ON_CLICK_OK = "nativeOnClickOk";
inline constexpr const char* ON_CLICK_PRIVACY_POLICY = "nativeOnClickPrivacyPolicy";
}  // namespace native_callback

class PluginBridge {
 public:
  using NativeCallback = std::function<void(const BridgeArgs& args)>;

  static PluginBridge& getInstance();

  // ---- hosts (thread-safe against calls) ------------------------------------------------
  // Replaces any host of the class path. A call already running in the old host finishes
  // there; the old host is released once no call uses it.
  void registerHost(const std::string& classPath, std::shared_ptr<PluginHost> host);
  void unregisterHost(const std::string& classPath);
  std::shared_ptr<PluginHost> getHost(const std::string& classPath) const;
  // Removes every host and every native callback (tests, teardown).
  void reset();

  // ---- signatures -----------------------------------------------------------------------
  static const char* typeCode(BridgeType type);
  static BridgeType typeOf(const BridgeArg& arg);
  static std::string buildSignature(const BridgeArgs& args, BridgeType returnType);
  // The argument part alone, e.g. "(Ljava/lang/String;I)": what a native callback takes.
  static std::string buildArgumentSignature(const BridgeArgs& args);

  // ---- static calls ---------------------------------------------------------------------
  // One call with the signature built from args and returnType; the host's answer when it has
  // the return type, else the empty value of that type.
  BridgeValue callStaticMethod(const std::string& classPath, const std::string& methodName,
                               BridgeArgs args, BridgeType returnType) const;

  template <typename... Args>
  void callStaticVoidMethod(const std::string& classPath, const std::string& methodName,
                            Args&&... args) const {
    callStaticMethod(classPath, methodName, pack(std::forward<Args>(args)...), BridgeType::VOID);
  }
  template <typename... Args>
  bool callStaticBooleanMethod(const std::string& classPath, const std::string& methodName,
                               Args&&... args) const {
    return std::get<bool>(callStaticMethod(classPath, methodName, pack(std::forward<Args>(args)...),
                                           BridgeType::BOOLEAN));
  }
  template <typename... Args>
  int callStaticIntMethod(const std::string& classPath, const std::string& methodName,
                          Args&&... args) const {
    return std::get<int>(callStaticMethod(classPath, methodName, pack(std::forward<Args>(args)...),
                                          BridgeType::INT));
  }
  template <typename... Args>
  float callStaticFloatMethod(const std::string& classPath, const std::string& methodName,
                              Args&&... args) const {
    return std::get<float>(callStaticMethod(classPath, methodName,
                                            pack(std::forward<Args>(args)...), BridgeType::FLOAT));
  }
  template <typename... Args>
  std::string callStaticStringMethod(const std::string& classPath, const std::string& methodName,
                                     Args&&... args) const {
    return std::get<std::string>(callStaticMethod(
        classPath, methodName, pack(std::forward<Args>(args)...), BridgeType::STRING));
  }

  // ---- native callbacks (thread-safe; hosts may fire from any thread) ---------------------
  // The handler of one named callback of a class path, with the argument signature it takes
  // (for example "(I)" for nativeBannerOnAdFailedToLoad). Replaces an earlier handler.
  void setNativeCallback(const std::string& classPath, const std::string& name,
                         const std::string& argumentSignature, NativeCallback handler);
  void removeNativeCallback(const std::string& classPath, const std::string& name);
  bool hasNativeCallback(const std::string& classPath, const std::string& name) const;
  // What a host calls. The handler runs on the caller's thread, outside the bridge's lock;
  // handing the work to the main thread is the handler's job. Returns false, and calls
  // nothing, when no handler is set or the arguments do not match its signature.
  bool invokeNativeCallback(const std::string& classPath, const std::string& name,
                            const BridgeArgs& args = {}) const;

 private:
  PluginBridge() = default;

  static BridgeArg toArg(std::string v) { return BridgeArg{std::move(v)}; }
  static BridgeArg toArg(const char* v) { return BridgeArg{std::string(v ? v : "")}; }
  static BridgeArg toArg(std::string_view v) { return BridgeArg{std::string(v)}; }
  static BridgeArg toArg(bool v) { return BridgeArg{v}; }
  static BridgeArg toArg(int v) { return BridgeArg{v}; }
  static BridgeArg toArg(float v) { return BridgeArg{v}; }
  // Doubles and other integer types are not silently narrowed: pass float or int explicitly.
  template <typename T>
  static BridgeArg toArg(T) = delete;

  template <typename... Args>
  static BridgeArgs pack(Args&&... args) {
    BridgeArgs out;
    out.reserve(sizeof...(Args));
    (out.push_back(toArg(std::forward<Args>(args))), ...);
    return out;
  }

  struct Callback {
    std::string argumentSignature;
    std::shared_ptr<const NativeCallback> handler;
  };

  mutable std::shared_mutex mutex_;
  std::map<std::string, std::shared_ptr<PluginHost>, std::less<>> hosts_;
  std::map<std::string, Callback, std::less<>> callbacks_;
};

}  // namespace quillox
