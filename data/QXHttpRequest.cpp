/*
 * Adds form-style parameters to the engine's HTTP request and splits its single response callback
 * into a success and an error listener. The constructor installs that callback, so listeners may
 * be set at any time before the answer arrives.
 */
#include "data/QXHttpRequest.h"

#include "engine/base/Create.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "quillox/utils/Log.h"

QXHttpRequest* QXHttpRequest::create() { return engine::createRef<QXHttpRequest>(); }

QXHttpRequest::QXHttpRequest() {
  // The client keeps the request alive until this has run, so `this` is safe to capture.
  setResponseCallback(
      [this](engine::HttpClient*, engine::HttpResponse* response) { onResponse(response); });
}

void QXHttpRequest::setParameters(const std::string& parameters) {
  switch (getRequestType()) {
    case Type::POST:
      setRequestData(parameters);
      break;
    case Type::GET:
      setUrl(getUrl() + "?" + parameters);
      break;
    // Other methods ignore the parameters.
    default:
      break;
  }
}

void QXHttpRequest::setParameters(const std::map<std::string, std::string>& parameters) {
  setParameters(toString(parameters));
}

std::string QXHttpRequest::toString(const std::map<std::string, std::string>& parameters) {
  std::string text;
  // The map is walked in key order, so b=2 and a=1 become "a=1&b=2".
  for (const auto& [key, value] : parameters) {
    if (!text.empty()) text += '&';
    text += key;
    text += '=';
    text += value;
  }
  return text;
}

void QXHttpRequest::send() {
  auto* client = engine::HttpClient::getInstance();
  // Without a client neither listener is called, so a caller must not wait for one.
  if (!client) {
    quillox::Log::w("QXHttpRequest: no HTTP client; start it with HttpClient::initInstance");
    return;
  }
  client->send(this);
}

void QXHttpRequest::onResponse(engine::HttpResponse* response) {
  if (!response || !response->isSucceed()) {
    // The response may be null here, and an error listener has to allow for that.
    if (onErrorListener_) onErrorListener_(response);
    return;
  }
  if (onSucceedListener_) onSucceedListener_(response, response->getResponseData());
}
