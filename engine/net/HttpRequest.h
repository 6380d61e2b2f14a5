#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP request: what to send and whom to tell. HttpClient::send copies what it needs, so
// changing the request after sending affects only later sends.
class HttpRequest : public Ref {
 public:
  enum class Type { GET, POST, PUT, DELETE, UNKNOWN };
  // Runs on the main thread with the answer (or the failure) of the request.
  using ResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

  // Autoreleased.
  static HttpRequest* create();
  HttpRequest() = default;
  bool init() { return true; }

  void setRequestType(Type type) { type_ = type; }
  Type getRequestType() const { return type_; }
  void setUrl(const std::string& url) { url_ = url; }
  const std::string& getUrl() const { return url_; }
  // The body of POST and PUT (and of DELETE when not empty); bytes, not only text.
  void setRequestData(const char* data, std::size_t size) { body_.assign(data, size); }
  void setRequestData(const std::string& data) { body_ = data; }
  const std::string& getRequestData() const { return body_; }
  // Header lines as "Name: value".
  void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
  const std::vector<std::string>& getHeaders() const { return headers_; }
  void setTag(const std::string& tag) { tag_ = tag; }
  const std::string& getTag() const { return tag_; }
  // Longest time the whole transfer may take, in seconds.
  void setTimeout(float seconds) { timeoutSeconds_ = seconds; }
  float getTimeout() const { return timeoutSeconds_; }
  void setResponseCallback(ResponseCallback callback) { callback_ = std::move(callback); }
  const ResponseCallback& getResponseCallback() const { return callback_; }

 private:
  Type type_ = Type::GET;
  std::string url_;
  std::string body_;
  std::vector<std::string> headers_;
  std::string tag_;
  float timeoutSeconds_ = 60.f;
  ResponseCallback callback_;
};

}  // namespace engine
