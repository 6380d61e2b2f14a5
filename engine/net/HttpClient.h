#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

// Runs HTTP(S) transfers on one worker thread (several at once) and hands every response to
// its request's callback on the main thread, through the MainThreadQueue it was given.
//
// The queue must outlive the client. Destroying the client cancels what is still running:
// callbacks of requests that have not been delivered by then never run.
//
// Only http and https addresses are fetched, redirects included; any other scheme fails like
// an unreachable host. A transfer that starts on https never follows a redirect to plain http.
// A response body (after decompression) larger than the client's limit fails the transfer, so
// a small compressed answer cannot grow into hundreds of megabytes in memory.
class HttpClient {
 public:
  // The client the game shares. Null until initInstance has run (the application does that
  // with the Director's queue at start).
  static HttpClient* getInstance();
  static HttpClient* initInstance(MainThreadQueue& queue);
  static void destroyInstance();

  // The game fetches a configuration of a few kilobytes; this leaves room for any sane answer.
  static constexpr std::size_t DEFAULT_MAX_RESPONSE_BYTES = 8u << 20;

  explicit HttpClient(MainThreadQueue& queue,
                      std::size_t maxResponseBytes = DEFAULT_MAX_RESPONSE_BYTES);
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient();

  // The schemes a transfer that starts at `url` may be redirected to, in curl's list form.
  static const char* redirectProtocolsFor(const std::string& url);

  // Main thread. Starts the transfer; the request is kept alive until its callback has run.
  void send(HttpRequest* request);
  // Requests sent whose callbacks have not run yet.
  std::size_t getPendingCount() const { return pending_.size(); }

 private:
  struct Job {
    std::uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    long timeoutMs = 0;
  };
  struct Result {
    bool transferOk = false;
    long code = 0;
    std::string body;
    std::vector<std::string> headers;
    std::string error;
  };
  struct Transfer;

  void run();
  void startTransfer(void* multi, Job job, std::unordered_map<void*, std::unique_ptr<Transfer>>&);
  void post(std::uint64_t id, Result result);
  void deliver(std::uint64_t id, Result result);

  MainThreadQueue& queue_;
  const std::size_t maxResponseBytes_;
  // Deliveries that reach the main thread after the client is gone find this expired.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  // Main thread only: the requests whose callbacks are still due.
  std::unordered_map<std::uint64_t, RefPtr<HttpRequest>> pending_;
  std::uint64_t nextId_ = 1;

  std::mutex mutex_;
  std::deque<Job> jobs_;
  std::atomic<bool> stopping_{false};
  void* multi_ = nullptr;  // CURLM*, owned by the client, used by the worker
  std::thread worker_;
};

}  // namespace engine
