/*
 * Turns a level, tag and message into one line and hands it to a replaceable sink, or to stderr
 * when none is set. Both write paths ask isEnabled first, so a dropped line costs no formatting;
 * writef expands its arguments and then goes through write. An atomic flag lets the non-critical
 * lines pass or not, and a mutex guards the sink both while it is swapped and while it runs.
 */
#include "engine/base/Logger.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/ProgramName.h"

namespace engine {

namespace {

#ifdef NDEBUG
constexpr bool DEVELOPER_LINES_BY_DEFAULT = false;
#else
constexpr bool DEVELOPER_LINES_BY_DEFAULT = true;
#endif

std::atomic<bool> gDeveloperLines{DEVELOPER_LINES_BY_DEFAULT};
std::mutex gSinkMutex;
Logger::Sink gSink;

}  // namespace

const char* Logger::levelName(LogLevel level) {
  switch (level) {
    case LogLevel::DEBUG:
      return "debug";
    case LogLevel::INFO:
      return "info";
    case LogLevel::WARNING:
      return "warning";
    case LogLevel::ERROR:
      return "error";
    case LogLevel::CRITICAL:
      return "critical";
  }
  return "";
}

bool Logger::isEnabled(LogLevel level) {
  // Relaxed order is enough: the flag guards no other data.
  return level == LogLevel::CRITICAL || gDeveloperLines.load(std::memory_order_relaxed);
}

void Logger::setDeveloperLinesEnabled(bool enabled) {
  gDeveloperLines.store(enabled, std::memory_order_relaxed);
}

void Logger::resetDeveloperLines() { setDeveloperLinesEnabled(DEVELOPER_LINES_BY_DEFAULT); }

Logger::Sink Logger::setSink(Sink sink) {
  std::lock_guard<std::mutex> lock(gSinkMutex);
  return std::exchange(gSink, std::move(sink));
}

std::string Logger::formatLine(LogLevel level, std::string_view tag, std::string_view message) {
  // The player reads "tessaroam: cannot open the window: ..."; the developer's lines say
  // their level.
  std::string line = programName().name;
  if (level == LogLevel::CRITICAL) {
    line += ": ";
  } else {
    line += " [";
    line += levelName(level);
    line += "] ";
  }
  if (!tag.empty()) {
    line += tag;
    line += ": ";
  }
  line += message;
  return line;
}

void Logger::write(LogLevel level, std::string_view tag, std::string_view message) {
  if (!isEnabled(level)) return;
  const std::string line = formatLine(level, tag, message);
  // The sink runs under the lock: lines from several threads never interleave.
  std::lock_guard<std::mutex> lock(gSinkMutex);
  if (gSink) {
    // The mutex is not recursive, so a sink must not log or call setSink itself.
    gSink(level, line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void Logger::writef(LogLevel level, const char* tag, const char* format, ...) {
  if (!isEnabled(level) || !format) return;
  va_list args;
  va_start(args, format);
  va_list measure;
  // Measuring consumes a va_list, so the first pass works on a copy and leaves args intact for the
  // second.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string message;
  // An empty or failed expansion leaves the message empty, yet the line is still written.
  if (length > 0) {
    // One more than the length, for the terminating zero that vsnprintf writes.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    message.assign(buffer.data(), static_cast<std::size_t>(length));
  }
  va_end(args);
  write(level, tag ? tag : "", message);
}

}  // namespace engine
