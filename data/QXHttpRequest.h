#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {
class HttpResponse;
}

// An HTTP request with form-style parameters and separate success and error listeners.
//
// Set the method and the URL first (the engine request's own setters), then the parameters:
// a POST sends them as its body, a GET appends "?" and them to the URL. Keys and values are
// sent as given, so callers encode them. The answer arrives on the main thread through the
// engine's shared HTTP client; a failed transfer or a non-2xx status reaches only the error
// listener. A listener that is not set is skipped.
class QXHttpRequest : public engine::HttpRequest {
 public:
  using SucceedListener = std::function<void(engine::HttpResponse* response, const std::string&)>;
  using ErrorListener = std::function<void(engine::HttpResponse* response)>;

  // Autoreleased.
  static QXHttpRequest* create();
  QXHttpRequest();

  void setParameters(const std::string& parameters);
  void setParameters(const std::map<std::string, std::string>& parameters);
  // "k1=v1&k2=v2", keys in ascending byte order; empty for an empty map.
  static std::string toString(const std::map<std::string, std::string>& parameters);

  // Hands the request to the engine's shared HTTP client; nothing happens when the
  // application has not started one.
  void send();

  const SucceedListener& getOnSucceedListener() const { return onSucceedListener_; }
  void setOnSucceedListener(SucceedListener listener) { onSucceedListener_ = std::move(listener); }
  const ErrorListener& getOnErrorListener() const { return onErrorListener_; }
  void setOnErrorListener(ErrorListener listener) { onErrorListener_ = std::move(listener); }

 private:
  void onResponse(engine::HttpResponse* response);

  SucceedListener onSucceedListener_;
  ErrorListener onErrorListener_;
};
