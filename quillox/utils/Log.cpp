/*
 * Formats printf-style messages into records tagged with a level and, on request, hands one to a
 * presenter callback shared by the process. The level functions go through makeRecord to
 * stringFormat and return the record, on which showMessageBox can be chained.
 */
#include "quillox/utils/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>

namespace quillox {

namespace {

constexpr std::size_t FORMAT_BUFFER_SIZE = 16384;

std::mutex gPresenterMutex;
Log::MessageBoxPresenter gPresenter;

Log makeRecord(int level, const char* format, va_list args) {
  return Log{level, stringFormat(format, args)};
}

}  // namespace

std::string stringFormat(const char* format, va_list args) {
  if (!format) return {};
  // A failed allocation yields an empty string instead of an exception.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[FORMAT_BUFFER_SIZE]);
  if (!buffer) return {};
  int length = std::vsnprintf(buffer.get(), FORMAT_BUFFER_SIZE, format, args);
  if (length < 0) return {};
  // vsnprintf returns the length the full text needs, so a 20000-character message reports 20000
  // while 16383 characters are kept, leaving one place for the terminator.
  std::size_t kept = std::min(static_cast<std::size_t>(length), FORMAT_BUFFER_SIZE - 1);
  return std::string(buffer.get(), kept);
}

#define QUILLOX_LOG_RECORD(name, level)           \
  Log Log::name(const char* format, ...) {        \
    va_list args;                                 \
    va_start(args, format);                       \
    Log record = makeRecord(level, format, args); \
    va_end(args);                                 \
    return record;                                \
  }

QUILLOX_LOG_RECORD(d, LEVEL_DEBUG)
QUILLOX_LOG_RECORD(i, LEVEL_INFO)
QUILLOX_LOG_RECORD(w, LEVEL_WARNING)
QUILLOX_LOG_RECORD(e, LEVEL_ERROR)

#undef QUILLOX_LOG_RECORD

const char* Log::titleForLevel(int level) {
  switch (level) {
    case LEVEL_DEBUG:
      return "DEBUG";
    case LEVEL_INFO:
      return "INFO";
    case LEVEL_WARNING:
      return "WARNING";
    case LEVEL_ERROR:
      return "ERROR";
    default:
      return "";
  }
}

Log Log::showMessageBox() const {
  // The presenter is copied under the lock and called after it is released, so it can itself call
  // setMessageBoxPresenter without deadlocking. With none set, nothing is shown.
  MessageBoxPresenter presenter;
  {
    std::lock_guard<std::mutex> lock(gPresenterMutex);
    presenter = gPresenter;
  }
  if (presenter) presenter(titleForLevel(level), message);
  return *this;
}

void Log::setMessageBoxPresenter(MessageBoxPresenter presenter) {
  std::lock_guard<std::mutex> lock(gPresenterMutex);
  gPresenter = std::move(presenter);
}

}  // namespace quillox
