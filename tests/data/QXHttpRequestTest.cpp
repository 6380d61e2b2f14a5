/*
 * Checks how a request turns parameters into text, where it puts that text, and how an answer
 * reaches its listeners. No network is used: the tests read the finished URL and body, or build a
 * response and pass it to the request's own callback. The success flag of the response picks the
 * listener, and an answer whose listener is not set is dropped.
 */
#include <gtest/gtest.h>

#include "data/QXHttpRequest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpResponse.h"

namespace {

using engine::HttpRequest;

TEST(QXHttpRequestParameters, JoinsPairsInByteOrderOfTheirKeys) {
  EXPECT_EQ(QXHttpRequest::toString({{"b", "2"}, {"a", "1"}}), "a=1&b=2");
  // Capitals come before the underscore and that before small letters, as in ASCII. Values are
  // joined as given, so "x%20y" is not escaped again, and an empty value keeps its equals sign.
  EXPECT_EQ(QXHttpRequest::toString({{"a", "1"}, {"B", "x%20y"}, {"_", ""}}), "B=x%20y&_=&a=1");
  EXPECT_EQ(QXHttpRequest::toString({}), "");
}

struct MethodCase {
  HttpRequest::Type type;
  const char* url;
  const char* body;
};
void PrintTo(const MethodCase& c, std::ostream* os) {
  *os << "type " << static_cast<int>(c.type) << " " << c.url;
}

class QXHttpRequestMethod : public testing::TestWithParam<MethodCase> {};

TEST_P(QXHttpRequestMethod, PutsParametersInTheUrlOfAGetAndTheBodyOfAPost) {
  // Declared before the request, so it is destroyed after the request's reference is gone.
  engine::AutoreleasePool pool;
  engine::RefPtr<QXHttpRequest> request(QXHttpRequest::create());
  request->setRequestType(GetParam().type);
  request->setUrl("u");
  request->setParameters(std::map<std::string, std::string>{{"x", "1"}});
  EXPECT_EQ(request->getUrl(), GetParam().url);
  EXPECT_EQ(request->getRequestData(), GetParam().body);
}

// PUT and DELETE carry the parameters in neither place: the URL stays "u" and the body stays
// empty.
INSTANTIATE_TEST_SUITE_P(Methods, QXHttpRequestMethod,
                         testing::Values(MethodCase{HttpRequest::Type::GET, "u?x=1", ""},
                                         MethodCase{HttpRequest::Type::POST, "u", "x=1"},
                                         MethodCase{HttpRequest::Type::PUT, "u", ""},
                                         MethodCase{HttpRequest::Type::DELETE, "u", ""}));

// The engine's client answers through the request's response callback; drive it directly.
class QXHttpRequestAnswer : public testing::Test {
 protected:
  // Plays the part of the HTTP client for one answer. The callback gets no client pointer, so this
  // works as long as the request does not use one.
  void answer(bool succeed, const std::string& body) {
    engine::RefPtr<engine::HttpResponse> response(new engine::HttpResponse(request_.get()));
    response->release();  // RefPtr holds the only reference
    response->setSucceed(succeed);
    response->setResponseData(body);
    request_->getResponseCallback()(nullptr, response.get());
  }

  // Members are initialised in the order of declaration, and request_ calls create(), so the pool
  // has to stand before it.
  engine::AutoreleasePool pool_;
  engine::RefPtr<QXHttpRequest> request_{QXHttpRequest::create()};
  std::vector<std::string> events_;
};

TEST_F(QXHttpRequestAnswer, SuccessReachesOnlyTheSucceedListenerWithTheBody) {
  request_->setOnSucceedListener([&](engine::HttpResponse* r, const std::string& body) {
    EXPECT_TRUE(r->isSucceed());
    events_.push_back("ok:" + body);
  });
  request_->setOnErrorListener([&](engine::HttpResponse*) { events_.push_back("error"); });
  // Both answers go through the same request, so the listeners must stay in place after the first
  // one. The failed answer's body is not handed to the error listener.
  answer(true, "payload");
  answer(false, "Not Found");
  EXPECT_EQ(events_, (std::vector<std::string>{"ok:payload", "error"}));
}

TEST_F(QXHttpRequestAnswer, AnswersWithoutListenersAreDropped) {
  answer(true, "payload");
  answer(false, "");
  request_->setOnErrorListener([&](engine::HttpResponse*) { events_.push_back("error"); });
  answer(true, "payload");  // no succeed listener: not turned into an error
  EXPECT_TRUE(events_.empty());
}

}  // namespace
