/*
 * Carries each request from the main thread to one worker thread and its result back. The main
 * thread copies a request into a job and wakes the worker, which runs all transfers on a single
 * curl multi handle and posts a plain result to the queue; the main thread then builds the
 * response and runs the callback. The job list is shared under a mutex, while the table of pending
 * requests stays on the main thread, so a numeric id is what links a result to its request.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/base/Logger.h"
#include "engine/base/ProgramName.h"

namespace engine {

namespace {

void debugLog(const std::string& message) { Logger::warning("net", message); }

std::unique_ptr<HttpClient>& instanceSlot() {
  static std::unique_ptr<HttpClient> instance;
  return instance;
}

// libcurl's global state must be set up once, before any other thread uses it.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The longest the worker sleeps without being woken; sends and shutdown wake it at once.
constexpr int kIdlePollMs = 10000;

}  // namespace

// Holds everything curl keeps raw pointers to during a transfer: request body, header list, error
// buffer and the callbacks' target. It lives on the heap so its address stays the same when
// ownership moves into the running map.
struct HttpClient::Transfer {
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string requestBody;
  std::string body;
  std::size_t maxBodyBytes = 0;
  bool tooLarge = false;
  std::vector<std::string> headers;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The handle goes first, while the list, body and error buffer it points to still exist.
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
  }

  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // The stored body never exceeds the limit, so the subtraction cannot wrap. With a limit of 10
    // and 8 bytes stored, a chunk of 2 fits and a chunk of 3 aborts.
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
      // Returning less than was given makes curl abort the transfer.
      transfer->tooLarge = true;
      transfer->body.clear();
      return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
  }
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    auto& headers = static_cast<Transfer*>(self)->headers;
    // Each redirect or 100-continue starts a new header block; keep the final one only.
    if (line.rfind("HTTP/", 0) == 0) headers.clear();
    if (!line.empty()) headers.push_back(std::move(line));
    return size * count;
  }
};

const char* HttpClient::redirectProtocolsFor(const std::string& url) {
  // A secure request stays secure: its redirects may only lead to https.
  std::string scheme = url.substr(0, url.find(':'));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "https" ? "https" : "http,https";
}

HttpClient* HttpClient::getInstance() { return instanceSlot().get(); }

HttpClient* HttpClient::initInstance(MainThreadQueue& queue) {
  // A second call builds the new client before the assignment destroys the old one, which waits
  // for the old worker and drops its pending callbacks.
  instanceSlot() = std::make_unique<HttpClient>(queue);
  return instanceSlot().get();
}

void HttpClient::destroyInstance() { instanceSlot().reset(); }

HttpClient::HttpClient(MainThreadQueue& queue, std::size_t maxResponseBytes)
    : queue_(queue), maxResponseBytes_(maxResponseBytes) {
  initCurlOnce();
  multi_ = curl_multi_init();
  if (multi_) worker_ = std::thread([this] { run(); });
}

// The order matters: the flag is set before the wake-up so the worker sees it, and the join comes
// before the cleanup because the worker uses the multi handle until it returns.
HttpClient::~HttpClient() {
  stopping_ = true;
  if (multi_) curl_multi_wakeup(multi_);
  if (worker_.joinable()) worker_.join();
  if (multi_) curl_multi_cleanup(multi_);
  alive_.reset();
  pending_.clear();
}

// Everything the worker needs is copied here, so it never touches the request object or its
// reference count.
void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  Job job;
  job.id = nextId_++;
  job.type = request->getRequestType();
  job.url = request->getUrl();
  job.body = request->getRequestData();
  job.headers = request->getHeaders();
  // Seconds become milliseconds: 0.5 gives 500. Zero and negative values become 1, since curl
  // takes 0 as no time limit.
  job.timeoutMs = std::max(1L, static_cast<long>(request->getTimeout() * 1000.f));
  pending_.emplace(job.id, request);
  if (!multi_) {
    Result failed;
    failed.error = "HTTP client could not start";
    post(job.id, std::move(failed));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  curl_multi_wakeup(multi_);
}

// Runs on the worker. Until the last line the local pointer owns the transfer, so every early
// return frees the curl handle and header list after posting a failure.
void HttpClient::startTransfer(void* multi, Job job,
                               std::unordered_map<void*, std::unique_ptr<Transfer>>& running) {
  auto transfer = std::make_unique<Transfer>();
  transfer->maxBodyBytes = maxResponseBytes_;
  transfer->id = job.id;
  transfer->requestBody = std::move(job.body);
  CURL* easy = transfer->easy = curl_easy_init();
  if (!easy) {
    Result failed;
    failed.error = "cannot create a transfer";
    post(job.id, std::move(failed));
    return;
  }
  curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocolsFor(job.url));
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Signals are not safe for timeouts in a multi-threaded process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.timeoutMs);
  // Connecting gets at most 30 seconds of the total: a 60000 ms timeout allows 30000 here, a 5000
  // ms one allows 5000.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(job.timeoutMs, 30000L));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, programName().title.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

  auto setBody = [&] {
    // The explicit size lets a body contain zero bytes. Curl does not copy the data, so it must
    // point into the transfer, not the job.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->requestBody.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
  };
  switch (job.type) {
    case HttpRequest::Type::GET:
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      break;
    case HttpRequest::Type::POST:
      setBody();
      break;
    case HttpRequest::Type::PUT:
      setBody();
      // Setting post fields makes curl send a POST; this replaces only the method name.
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
      break;
    case HttpRequest::Type::DELETE:
      if (!transfer->requestBody.empty()) setBody();
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
      break;
    case HttpRequest::Type::UNKNOWN: {
      Result failed;
      failed.error = "unknown request type";
      post(job.id, std::move(failed));
      return;
    }
  }
  for (const auto& header : job.headers)
    transfer->headerList = curl_slist_append(transfer->headerList, header.c_str());
  if (transfer->headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    Result failed;
    failed.error = "cannot start the transfer";
    post(job.id, std::move(failed));
    return;
  }
  running.emplace(easy, std::move(transfer));
}

void HttpClient::run() {
  std::unordered_map<void*, std::unique_ptr<Transfer>> running;
  while (!stopping_) {
    std::deque<Job> fresh;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Swapping keeps the lock short, so send never waits for transfers being set up.
      fresh.swap(jobs_);
    }
    for (auto& job : fresh) startTransfer(multi_, std::move(job), running);

    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      auto it = running.find(easy);
      if (it == running.end()) continue;
      Transfer& t = *it->second;
      Result result;
      // This covers the transfer alone: a 404 answer still counts as ok here, and deliver judges
      // the status.
      result.transferOk = msg->data.result == CURLE_OK;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.code);
      result.body = std::move(t.body);
      result.headers = std::move(t.headers);
      // Tested first because curl itself would report only a write error.
      if (t.tooLarge)
        result.error = "response larger than " + std::to_string(t.maxBodyBytes) + " bytes";
      else if (!result.transferOk)
        result.error = t.error[0] ? t.error : curl_easy_strerror(msg->data.result);
      // The handle must leave the multi before erase destroys it. The message is invalid from here
      // on, and the transfer's id is read before the erase.
      curl_multi_remove_handle(multi_, easy);
      post(t.id, std::move(result));
      running.erase(it);
    }
    curl_multi_poll(multi_, nullptr, 0, running.empty() ? kIdlePollMs : 1000, nullptr);
  }
  // Shutting down: whatever still runs is abandoned and never reported.
  for (auto& [easy, transfer] : running) curl_multi_remove_handle(multi_, easy);
}

void HttpClient::post(std::uint64_t id, Result result) {
  // The queued call can outlive the client, so it checks this weak pointer before using the
  // captured client pointer.
  std::weak_ptr<char> alive = alive_;
  queue_.post([this, alive, id, result = std::move(result)]() mutable {
    if (alive.expired()) return;
    deliver(id, std::move(result));
  });
}

void HttpClient::deliver(std::uint64_t id, Result result) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  RefPtr<HttpRequest> request = std::move(it->second);
  // Erased before the callback, which can then send new requests and no longer sees this one in
  // the pending count. The local pointer keeps the request alive meanwhile.
  pending_.erase(it);

  auto* response = new HttpResponse(request.get());
  bool statusOk = result.code >= 200 && result.code < 300;
  // Both must hold: a 304 has a good transfer but fails, as does an oversized body with status
  // 200.
  response->setSucceed(result.transferOk && statusOk);
  response->setResponseCode(result.code);
  response->setResponseData(std::move(result.body));
  response->setResponseHeaders(std::move(result.headers));
  if (!result.transferOk) {
    debugLog(request->getUrl() + ": " + result.error);
    response->setErrorBuffer(std::move(result.error));
  } else if (!statusOk) {
    response->setErrorBuffer("HTTP status " + std::to_string(result.code));
  }
  if (const auto& callback = request->getResponseCallback()) callback(this, response);
  response->release();
}

}  // namespace engine
