#pragma once

// Header-only so that only test programs that link quillox pull the bridge in.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "quillox/plugins/PluginBridge.h"

namespace tessaroam::test {

// A stand-in for the platform side of one class path: it records every call, answers as the
// test configured it (by method name, or through a handler), and lets the test fire the class's
// native callbacks as the platform would — also from another thread.
class RecordingPluginHost : public quillox::PluginHost {
 public:
  using Handler = std::function<quillox::BridgeValue(const quillox::BridgeCall& call)>;

  explicit RecordingPluginHost(std::string classPath) : classPath_(std::move(classPath)) {}

  // Creates a host and registers it for classPath on the process-wide bridge.
  static std::shared_ptr<RecordingPluginHost> install(const std::string& classPath) {
    auto host = std::make_shared<RecordingPluginHost>(classPath);
    quillox::PluginBridge::getInstance().registerHost(classPath, host);
    return host;
  }

  quillox::BridgeValue callStaticMethod(const quillox::BridgeCall& call) override {
    Handler handler;
    quillox::BridgeValue answer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back(call);
      if (auto it = handlers_.find(call.methodName); it != handlers_.end()) handler = it->second;
      if (auto it = answers_.find(call.methodName); it != answers_.end()) answer = it->second;
    }
    return handler ? handler(call) : answer;
  }

  // What methodName answers from now on (a value of another type than the call's return type
  // reaches the caller as the empty value, as with a real mismatch).
  void setAnswer(const std::string& methodName, quillox::BridgeValue answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[methodName] = std::move(answer);
  }
  void setHandler(const std::string& methodName, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[methodName] = std::move(handler);
  }

  std::vector<quillox::BridgeCall> getCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  std::vector<quillox::BridgeCall> getCalls(const std::string& methodName) const {
    std::vector<quillox::BridgeCall> matching;
    for (auto& call : getCalls())
      if (call.methodName == methodName) matching.push_back(call);
    return matching;
  }
  std::size_t countCalls(const std::string& methodName) const {
    return getCalls(methodName).size();
  }
  void clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
  }

  // Fires a native callback of this host's class path; false when nothing handled it.
  bool fire(const std::string& callbackName, const quillox::BridgeArgs& args = {}) const {
    return quillox::PluginBridge::getInstance().invokeNativeCallback(classPath_, callbackName,
                                                                     args);
  }

  const std::string& getClassPath() const { return classPath_; }

 private:
  std::string classPath_;
  mutable std::mutex mutex_;
  std::vector<quillox::BridgeCall> calls_;
  std::map<std::string, quillox::BridgeValue> answers_;
  std::map<std::string, Handler> handlers_;
};

}  // namespace tessaroam::test
