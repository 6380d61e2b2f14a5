/*
 * Reads wall-clock time from a replaceable source and turns it into calendar fields, text or
 * milliseconds. Readings go through now(), which calls the installed source or, when there is
 * none, the system clock. The source is shared by all threads under a mutex, and a failed reading
 * travels as an empty optional until a caller turns it into zeros.
 */
#include "quillox/utils/QXSystemUtils.h"

#include <sys/time.h>

#include <mutex>

#include "engine/core/Director.h"

namespace QXSystemUtils {

namespace {

std::mutex gSourceMutex;
TimeSource gSource;

std::optional<TimeValue> systemClock() {
  timeval tv{};
  if (gettimeofday(&tv, nullptr) != 0) return std::nullopt;
  return TimeValue{static_cast<long long>(tv.tv_sec), static_cast<long long>(tv.tv_usec)};
}

std::tm localFields(long long seconds) {
  std::tm fields{};
  std::time_t t = static_cast<std::time_t>(seconds);
  // The reentrant form: the fields are ours, not the C library's shared buffer.
  if (!localtime_r(&t, &fields)) return std::tm{};
  return fields;
}

}  // namespace

void setTimeSource(TimeSource source) {
  std::lock_guard<std::mutex> lock(gSourceMutex);
  gSource = std::move(source);
}

std::optional<TimeValue> now() {
  TimeSource source;
  {
    std::lock_guard<std::mutex> lock(gSourceMutex);
    // The copy is called after the lock is released, so a source may be slow, or call
    // setTimeSource itself, without holding up the mutex.
    source = gSource;
  }
  return source ? source() : systemClock();
}

std::tm getCurrentTime() {
  auto time = now();
  return time ? localFields(time->seconds) : std::tm{};
}

std::string timeToString(const std::tm& time, const std::string& format) {
  char buffer[80];
  // When the text does not fit, strftime returns 0 and leaves the buffer's contents unspecified,
  // so only the returned length is relied on.
  std::size_t length = std::strftime(buffer, sizeof buffer, format.c_str(), &time);
  return std::string(buffer, length);
}

std::string timeToString(long seconds, const std::string& format) {
  return timeToString(localFields(seconds), format);
}

std::string getCurrentTimeString(const std::string& format) {
  return timeToString(getCurrentTime(), format);
}

double getCurrentTimeMillis() {
  auto time = now();
  if (!time) return 0.0;
  float fraction = static_cast<float>(time->microseconds) / 1000000.f;
  return (static_cast<double>(time->seconds) + static_cast<double>(fraction)) * 1000.0;
}

double getCurrentTimeSeconds() { return getCurrentTimeMillis() / 1000.0; }

void exitApp() { engine::Director::getInstance()->end(); }

}  // namespace QXSystemUtils
