/*
 * Exercises HttpClient over real sockets against a small HTTP server running inside the test
 * process. A test builds a request, sends it and then pumps the main-thread queue itself, because
 * the callback runs only when that queue does. The callback copies the response into an Answer,
 * and the test compares the copies with what the server echoed or recorded. Requests recorded by
 * the server's threads are shared with the test under a mutex, while the answers stay on the
 * test's thread.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/net/HttpClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A tiny HTTP/1.1 server on 127.0.0.1 with three behaviours chosen by path:
//   /missing  answers 404 with body "nope";
//   /stall    accepts and never answers (until the server stops);
//   anything else echoes "METHOD target\nbody" with 200, and the X-Test header as X-Echo.
class LoopbackServer {
 public:
  struct Received {
    std::string method, target, body;
    std::map<std::string, std::string> headers;  // names in lower case
  };

  LoopbackServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so test processes running side by side cannot
    // collide; getsockname reads the choice back for url().
    addr.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 64) != 0)
      ADD_FAILURE() << "cannot listen on the loopback interface";
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~LoopbackServer() { stop(); }

  // A second call returns at the flag, so the destructor may follow an explicit stop. The mutex is
  // released before the joins because connection threads still need it, to record a request or to
  // leave the wait in serve().
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
    }
    // Wakes both kinds of blocked thread: /stall connections through wake_, and the acceptor,
    // whose accept4 fails once the listening socket is shut down.
    wake_.notify_all();
    ::shutdown(listen_, SHUT_RDWR);
    // The acceptor must end first: after that nothing appends to connections_, so the vector can
    // be walked without the lock.
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listen_);
  }

  std::string url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
  }
  std::vector<Received> received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  // Gives each connection its own thread, so a stalled one does not hold up the others. EINTR only
  // means that a signal interrupted the call.
  void acceptLoop() {
    for (;;) {
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR) continue;
        return;  // shut down
      }
      std::lock_guard<std::mutex> lock(mutex_);
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  }

  // False means that the peer closed (0 bytes) or recv failed, and data is unchanged. One call
  // adds at most 4096 bytes, so callers loop.
  static bool readMore(int fd, std::string& data) {
    char buffer[4096];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  void serve(int fd) {
    std::string data;
    std::size_t headerEnd;
    // TCP may split the head anywhere, even inside the terminator, so the whole buffer is searched
    // again after each read. A peer that leaves too early is dropped unrecorded.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
      if (!readMore(fd, data)) return (void)::close(fd);
    Received r;
    std::string head = data.substr(0, headerEnd);
    std::size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    std::size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
    r.method = requestLine.substr(0, sp1);
    r.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    // pos sits on the CRLF in front of a header line, hence pos + 2. With the request line "GET /a
    // HTTP/1.1" it starts at 15 and the first header is read from 17; after the last header next
    // is npos, which ends the loop.
    for (std::size_t pos = lineEnd; pos != std::string::npos && pos < head.size();) {
      std::size_t next = head.find("\r\n", pos + 2);
      std::string line =
          head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
      std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        r.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
      }
      pos = next;
    }
    std::size_t length =
        r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
    // The reads for the head may already have brought part of the body, so only the rest is
    // fetched. If the peer closes early, the shorter body is kept.
    r.body = data.substr(headerEnd + 4);
    while (r.body.size() < length && readMore(fd, r.body)) {
    }
    {
      // Recorded before any answer goes out, so a /stall request can be seen in received() while
      // it is still unanswered.
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(r);
    }

    std::string status = "200 OK", body = r.method + " " + r.target + "\n" + r.body;
    if (r.target == "/stall") {
      std::unique_lock<std::mutex> lock(mutex_);
      // The predicate covers a stop() that came before this wait, whose notification would
      // otherwise be missed. Waiting gives up the mutex, so other connections carry on.
      wake_.wait(lock, [this] { return stopping_; });
      return (void)::close(fd);
    }
    if (r.target == "/missing") status = "404 Not Found", body = "nope";
    std::string encoding;
    // rfind at position 0 is a prefix test. The prefix has 7 characters, so substr(7) of
    // "/zeros/1048576" is "1048576".
    if (r.target.rfind("/zeros/", 0) == 0) {
      // /zeros/N: N zero bytes, sent gzip-compressed (a few kilobytes on the wire).
      body = gzip(std::string(std::stoul(r.target.substr(7)), '\0'));
      encoding = "Content-Encoding: gzip\r\n";
    }
    std::string response = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\n" + encoding +
                           "X-Echo: " + (r.headers.count("x-test") ? r.headers["x-test"] : "") +
                           "\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + body;
    ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
    ::close(fd);
  }

  static std::string gzip(const std::string& plain) {
    z_stream z{};
    // 15 + 16: a gzip header and trailer around the deflate stream.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound is an upper limit for the compressed size, so a single Z_FINISH call can
    // complete the stream; out is then cut to the bytes written.
    std::string out(deflateBound(&z, plain.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
  }

  int listen_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::vector<Received> received_;
};

// What a response callback saw.
struct Answer {
  bool succeed = false;
  // -1 means not filled in, as distinct from the 0 that tests expect when no status arrived.
  long code = -1;
  std::string body, error, tag;
  std::vector<std::string> headers;
  HttpRequest* request = nullptr;
  HttpClient* client = nullptr;
  std::thread::id thread;
};

class HttpClientTest : public testing::Test {
 protected:
  void SetUp() override { client = std::make_unique<HttpClient>(queue); }

  HttpRequest* request(HttpRequest::Type type, const std::string& url, const std::string& tag) {
    auto* r = HttpRequest::create();
    r->setRequestType(type);
    r->setUrl(url);
    r->setTag(tag);
    // Appends to answers without a lock, which holds because the callback runs inside
    // queue.runPending() on the test's thread. Values are copied out so that they can be checked
    // after the callback has returned.
    r->setResponseCallback([this](HttpClient* c, HttpResponse* response) {
      Answer a;
      a.succeed = response->isSucceed();
      a.code = response->getResponseCode();
      a.body = response->getResponseData();
      a.error = response->getErrorBuffer();
      a.headers = response->getResponseHeaders();
      a.request = response->getHttpRequest();
      a.tag = a.request->getTag();
      a.client = c;
      a.thread = std::this_thread::get_id();
      answers.push_back(a);
    });
    return r;
  }

  // Pumps the main-thread queue until `count` answers arrived (or a generous deadline passed).
  void waitForAnswers(std::size_t count) {
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (answers.size() < count && std::chrono::steady_clock::now() < deadline) {
      queue.runPending();
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(answers.size(), count);
  }

  static bool hasHeader(const Answer& a, const std::string& line) {
    return std::find(a.headers.begin(), a.headers.end(), line) != a.headers.end();
  }

  // Destruction runs in reverse order: the client goes before the server and before the queue it
  // was built on, and the pool goes last, so its references to the requests outlast the client's.
  AutoreleasePool pool;
  MainThreadQueue queue;
  LoopbackServer server;
  std::unique_ptr<HttpClient> client;
  std::vector<Answer> answers;
};

TEST_F(HttpClientTest, RoundTripIsDeliveredOnTheMainThreadWhenTheQueueRuns) {
  auto* r = request(HttpRequest::Type::GET, server.url("/config?v=1"), "config");
  r->setHeaders({"X-Test: hello"});
  client->send(r);
  EXPECT_EQ(client->getPendingCount(), 1u);

  // The answer waits in the queue: nothing runs on the worker's thread.
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (queue.empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(answers.empty());

  waitForAnswers(1);
  const Answer& a = answers[0];
  EXPECT_EQ(a.thread, std::this_thread::get_id());
  EXPECT_TRUE(a.succeed);
  EXPECT_EQ(a.code, 200);
  EXPECT_EQ(a.body, "GET /config?v=1\n");
  EXPECT_EQ(a.error, "");
  EXPECT_TRUE(hasHeader(a, "X-Echo: hello"));
  EXPECT_EQ(a.tag, "config");
  EXPECT_EQ(a.request, r);
  EXPECT_EQ(a.client, client.get());
  EXPECT_EQ(client->getPendingCount(), 0u);
}

struct MethodCase {
  HttpRequest::Type type;
  const char* method;
  std::string body;
};

class HttpClientMethods : public HttpClientTest, public testing::WithParamInterface<MethodCase> {};

TEST_P(HttpClientMethods, SendsTheMethodAndBody) {
  auto* r = request(GetParam().type, server.url("/items"), "m");
  r->setRequestData(GetParam().body);
  client->send(r);
  waitForAnswers(1);
  EXPECT_TRUE(answers[0].succeed);
  EXPECT_EQ(answers[0].body, std::string(GetParam().method) + " /items\n" + GetParam().body);
  auto received = server.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, GetParam().method);
  EXPECT_EQ(received[0].body, GetParam().body);
}

// The binary body is built with an explicit length of 7 (3 + NUL + 3): a plain literal would end
// at the NUL, and the case would no longer show that zero bytes survive the upload.
INSTANTIATE_TEST_SUITE_P(Types, HttpClientMethods,
                         testing::Values(MethodCase{HttpRequest::Type::GET, "GET", ""},
                                         MethodCase{HttpRequest::Type::POST, "POST", "a=1&b=2"},
                                         MethodCase{HttpRequest::Type::POST, "POST",
                                                    std::string("bin\0ary", 7)},
                                         MethodCase{HttpRequest::Type::PUT, "PUT", "{\"k\":1}"},
                                         MethodCase{HttpRequest::Type::DELETE, "DELETE", ""}));

TEST_F(HttpClientTest, ErrorStatusIsAFailureThatKeepsTheBody) {
  client->send(request(HttpRequest::Type::GET, server.url("/missing"), "404"));
  waitForAnswers(1);
  EXPECT_FALSE(answers[0].succeed);
  EXPECT_EQ(answers[0].code, 404);
  EXPECT_EQ(answers[0].body, "nope");
  EXPECT_FALSE(answers[0].error.empty());
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutAStatus) {
  // A port that was just free and has no listener.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);

  client->send(request(HttpRequest::Type::GET,
                       "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/",
                       "refused"));
  waitForAnswers(1);
  EXPECT_FALSE(answers[0].succeed);
  // No HTTP response arrived, hence 0, unlike the 404 test, where the server did answer and its
  // status is kept.
  EXPECT_EQ(answers[0].code, 0);
  EXPECT_FALSE(answers[0].error.empty());
  EXPECT_EQ(answers[0].tag, "refused");
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
  auto* r = request(HttpRequest::Type::GET, server.url("/stall"), "slow");
  // Far shorter than the 20 s allowed by waitForAnswers, so the client's own limit has to end the
  // request.
  r->setTimeout(0.3f);
  client->send(r);
  waitForAnswers(1);
  EXPECT_FALSE(answers[0].succeed);
  EXPECT_EQ(answers[0].code, 0);
  EXPECT_NE(answers[0].error.find("timed out"), std::string::npos) << answers[0].error;
}

// A compressed answer that would grow past the limit fails instead of filling memory; one
// under the limit arrives whole.
TEST_F(HttpClientTest, AResponseLargerThanTheLimitFailsEvenWhenCompressed) {
  // Replaces the fixture's client with one limited to 1 << 20 = 1048576 bytes. The second request
  // inflates to exactly that size and must pass, so the limit is inclusive. The first one's
  // Content-Length counts compressed bytes and stays below the limit, so only counting while
  // inflating can stop it.
  client = std::make_unique<HttpClient>(queue, 1u << 20);
  client->send(request(HttpRequest::Type::GET, server.url("/zeros/50000000"), "bomb"));
  client->send(request(HttpRequest::Type::GET, server.url("/zeros/1048576"), "exact"));
  waitForAnswers(2);
  // The two transfers may finish in either order, so answers are told apart by tag and not by
  // index.
  for (const Answer& a : answers) {
    if (a.tag == "bomb") {
      EXPECT_FALSE(a.succeed);
      EXPECT_TRUE(a.body.empty());
      EXPECT_NE(a.error.find("larger than 1048576 bytes"), std::string::npos) << a.error;
    } else {
      EXPECT_TRUE(a.succeed) << a.error;
      EXPECT_EQ(a.body, std::string(1u << 20, '\0'));
    }
  }
}

TEST(HttpClientRedirects, SecureTransfersAreNeverRedirectedToPlainHttp) {
  EXPECT_STREQ(HttpClient::redirectProtocolsFor("https://example.org/c.json"), "https");
  EXPECT_STREQ(HttpClient::redirectProtocolsFor("HTTPS://example.org/c.json"), "https");
  EXPECT_STREQ(HttpClient::redirectProtocolsFor("http://example.org/c.json"), "http,https");
}

// Unusable addresses are still reported through the callback, with an error text, so a caller
// needs no separate path for them.
TEST_F(HttpClientTest, OnlyHttpSchemesAreFetched) {
  client->send(request(HttpRequest::Type::GET, "file:///etc/hostname", "file"));
  client->send(request(HttpRequest::Type::GET, "", "empty"));
  waitForAnswers(2);
  for (const auto& a : answers) {
    SCOPED_TRACE(a.tag);
    EXPECT_FALSE(a.succeed);
    EXPECT_EQ(a.body, "");
    EXPECT_FALSE(a.error.empty());
  }
}

TEST_F(HttpClientTest, ConcurrentRequestsEachReachTheirOwnCallback) {
  constexpr int kCount = 24;
  for (int i = 0; i < kCount; ++i) {
    std::string tag = std::to_string(i);
    client->send(request(HttpRequest::Type::POST, server.url("/n/" + tag), tag));
  }
  waitForAnswers(kCount);
  // Answers may arrive in any order. Each body is compared with its own tag, for example "POST
  // /n/7\n" for tag 7, which would expose answers swapped between requests.
  for (const auto& a : answers) {
    EXPECT_TRUE(a.succeed);
    EXPECT_EQ(a.body, "POST /n/" + a.tag + "\n");
  }
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsInFlight) {
  auto* stalled = request(HttpRequest::Type::GET, server.url("/stall"), "stalled");
  // So long that a timeout cannot be what ends this request.
  stalled->setTimeout(600.f);
  client->send(stalled);
  auto deadline = std::chrono::steady_clock::now() + 20s;
  // Waits until the server has the request, so that the client is destroyed during a transfer and
  // not before it began.
  while (server.received().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(stalled->getReferenceCount(), 2u);  // the pool's and the client's

  client.reset();  // must return although the server never answers
  queue.runPending();
  EXPECT_TRUE(answers.empty());
  // The client has dropped its reference without running the callback; only the pool's is left.
  EXPECT_EQ(stalled->getReferenceCount(), 1u);
}

}  // namespace
}  // namespace engine
