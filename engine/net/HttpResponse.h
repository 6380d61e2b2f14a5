#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace engine {

// The outcome of one HttpRequest, handed to its callback on the main thread.
class HttpResponse : public Ref {
 public:
  explicit HttpResponse(HttpRequest* request) : request_(request) {}

  HttpRequest* getHttpRequest() const { return request_.get(); }
  // True when the transfer completed and the server answered with a 2xx status.
  bool isSucceed() const { return succeed_; }
  // The HTTP status; 0 when no answer arrived (refused, timed out, cancelled).
  long getResponseCode() const { return responseCode_; }
  const std::string& getResponseData() const { return body_; }
  // Header lines as received, without line ends ("Content-Type: text/plain").
  const std::vector<std::string>& getResponseHeaders() const { return headers_; }
  // Why the request failed; empty on success.
  const std::string& getErrorBuffer() const { return error_; }

  void setSucceed(bool succeed) { succeed_ = succeed; }
  void setResponseCode(long code) { responseCode_ = code; }
  void setResponseData(std::string body) { body_ = std::move(body); }
  void setResponseHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
  void setErrorBuffer(std::string error) { error_ = std::move(error); }

 private:
  RefPtr<HttpRequest> request_;
  bool succeed_ = false;
  long responseCode_ = 0;
  std::string body_;
  std::vector<std::string> headers_;
  std::string error_;
};

}  // namespace engine
