/*
 * Connects native code to per-class-path hosts in both directions, through one shared object. An
 * outgoing call looks up its host, builds a method descriptor from the argument types, runs the
 * host and checks the type of the answer. An incoming callback is found by class path and name,
 * and runs only if its arguments produce the descriptor it was registered with. Both tables sit
 * behind one reader-writer lock. It is held only for table access, so hosts, handlers and the
 * destructors of replaced entries run unlocked and may use the bridge again.
 */
#include "quillox/plugins/PluginBridge.h"

#include <mutex>

namespace quillox {

namespace {

// The literal's type picks the variant alternative, and the typed wrappers in the header rely on
// it: with 0 instead of 0.f for FLOAT, the value would hold an int and std::get<float> would
// throw.
BridgeValue emptyValue(BridgeType type) {
  switch (type) {
    case BridgeType::BOOLEAN:
      return false;
    case BridgeType::INT:
      return 0;
    case BridgeType::FLOAT:
      return 0.f;
    case BridgeType::STRING:
      return std::string();
    case BridgeType::VOID:
      break;
  }
  return std::monostate{};
}

// Strict match with no conversion: an int 1 answered where BOOLEAN is expected does not count as
// true.
bool hasType(const BridgeValue& value, BridgeType type) {
  switch (type) {
    case BridgeType::VOID:
      return std::holds_alternative<std::monostate>(value);
    case BridgeType::BOOLEAN:
      return std::holds_alternative<bool>(value);
    case BridgeType::INT:
      return std::holds_alternative<int>(value);
    case BridgeType::FLOAT:
      return std::holds_alternative<float>(value);
    case BridgeType::STRING:
      return std::holds_alternative<std::string>(value);
  }
  return false;
}

// Class path and name share one flat map key, for example
// "com/quillox/consent/ConsentForm.nativeOnClickOk", so equal callback names under different class
// paths stay apart.
std::string callbackKey(std::string_view classPath, std::string_view name) {
  std::string key;
  key.reserve(classPath.size() + 1 + name.size());
  key.append(classPath).append(1, '.').append(name);
  return key;
}

}  // namespace

PluginBridge& PluginBridge::getInstance() {
  static PluginBridge bridge;
  return bridge;
}

void PluginBridge::registerHost(const std::string& classPath, std::shared_ptr<PluginHost> host) {
  std::shared_ptr<PluginHost> previous;
  {
    std::unique_lock lock(mutex_);
    auto& slot = hosts_[classPath];
    previous = std::exchange(slot, std::move(host));
    // A null host leaves the slot empty, so the entry is erased: registering null works as
    // unregistering, and a stored host is never null.
    if (!slot) hosts_.erase(classPath);
  }
  // previous is released here, outside the lock, in case its destructor reaches the bridge.
}

void PluginBridge::unregisterHost(const std::string& classPath) {
  // Declared before the locked block, so the host is released only after the lock is gone.
  std::shared_ptr<PluginHost> previous;
  {
    std::unique_lock lock(mutex_);
    auto it = hosts_.find(classPath);
    if (it == hosts_.end()) return;
    previous = std::move(it->second);
    hosts_.erase(it);
  }
}

// Returns a shared owner, so the host stays alive for the caller even if it is unregistered right
// after the lock is dropped.
std::shared_ptr<PluginHost> PluginBridge::getHost(const std::string& classPath) const {
  std::shared_lock lock(mutex_);
  auto it = hosts_.find(classPath);
  return it == hosts_.end() ? nullptr : it->second;
}

void PluginBridge::reset() {
  // The tables are swapped into these locals and destroyed after the lock is released, since
  // destroying hosts or handler captures may run code that calls the bridge.
  decltype(hosts_) hosts;
  decltype(callbacks_) callbacks;
  {
    std::unique_lock lock(mutex_);
    hosts.swap(hosts_);
    callbacks.swap(callbacks_);
  }
}

const char* PluginBridge::typeCode(BridgeType type) {
  switch (type) {
    case BridgeType::VOID:
      return "V";
    case BridgeType::BOOLEAN:
      return "Z";
    case BridgeType::INT:
      return "I";
    case BridgeType::FLOAT:
      return "F";
    case BridgeType::STRING:
      return "Ljava/lang/String;";
  }
  return "V";
}

BridgeType PluginBridge::typeOf(const BridgeArg& arg) {
  // The cases follow the order of the alternatives in BridgeArg; reordering that variant without
  // changing this switch would produce wrong signatures.
  switch (arg.index()) {
    case 0:
      return BridgeType::STRING;
    case 1:
      return BridgeType::BOOLEAN;
    case 2:
      return BridgeType::INT;
    default:
      return BridgeType::FLOAT;
  }
}

// Arguments {true, 2.5f} give "(ZF)", and no arguments give "()".
std::string PluginBridge::buildArgumentSignature(const BridgeArgs& args) {
  std::string signature = "(";
  for (const auto& arg : args) signature += typeCode(typeOf(arg));
  signature += ')';
  return signature;
}

std::string PluginBridge::buildSignature(const BridgeArgs& args, BridgeType returnType) {
  return buildArgumentSignature(args) + typeCode(returnType);
}

BridgeValue PluginBridge::callStaticMethod(const std::string& classPath,
                                           const std::string& methodName, BridgeArgs args,
                                           BridgeType returnType) const {
  // This local owner keeps the host alive for the whole call. No lock is held while the host runs,
  // so it may fire native callbacks from inside the call.
  auto host = getHost(classPath);
  if (!host) return emptyValue(returnType);
  // Braced initialisers are evaluated left to right, so the signature is built from args before
  // the last member moves them away. Keep that order.
  BridgeCall call{classPath, methodName, buildSignature(args, returnType), std::move(args)};
  BridgeValue answer;
  try {
    answer = host->callStaticMethod(call);
  } catch (...) {
    // A host failing is the platform side being unreachable: callers get the empty value.
    return emptyValue(returnType);
  }
  // Ensures the result holds the alternative for returnType, which is what lets the typed wrappers
  // call std::get without a check.
  if (!hasType(answer, returnType)) return emptyValue(returnType);
  return answer;
}

void PluginBridge::setNativeCallback(const std::string& classPath, const std::string& name,
                                     const std::string& argumentSignature, NativeCallback handler) {
  // An empty handler becomes a null pointer, which selects the removal branch below. Shared
  // ownership lets invokeNativeCallback keep a handler running after it has been replaced here.
  auto shared = handler ? std::make_shared<const NativeCallback>(std::move(handler)) : nullptr;
  Callback previous;
  {
    std::unique_lock lock(mutex_);
    auto key = callbackKey(classPath, name);
    if (!shared) {
      auto it = callbacks_.find(key);
      if (it == callbacks_.end()) return;
      previous = std::move(it->second);
      callbacks_.erase(it);
      return;
    }
    auto& slot = callbacks_[key];
    previous = std::exchange(slot, Callback{argumentSignature, std::move(shared)});
  }
}

void PluginBridge::removeNativeCallback(const std::string& classPath, const std::string& name) {
  // The null handler selects removal; the signature is not looked at on that path.
  setNativeCallback(classPath, name, {}, nullptr);
}

bool PluginBridge::hasNativeCallback(const std::string& classPath, const std::string& name) const {
  std::shared_lock lock(mutex_);
  return callbacks_.count(callbackKey(classPath, name)) > 0;
}

bool PluginBridge::invokeNativeCallback(const std::string& classPath, const std::string& name,
                                        const BridgeArgs& args) const {
  std::shared_ptr<const NativeCallback> handler;
  {
    std::shared_lock lock(mutex_);
    auto it = callbacks_.find(callbackKey(classPath, name));
    if (it == callbacks_.end()) return false;
    // The descriptors are compared as text: a handler registered with "(I)" is not run for a call
    // without arguments, whose descriptor is "()".
    if (it->second.argumentSignature != buildArgumentSignature(args)) return false;
    // Copying the pointer keeps the function alive even if the handler removes itself while
    // running.
    handler = it->second.handler;
  }
  // Outside the lock: the handler may (un)register callbacks or call static methods.
  try {
    (*handler)(args);
  } catch (...) {
    // The host's thread must not be unwound by game code; the callback counts as not handled.
    return false;
  }
  return true;
}

}  // namespace quillox
