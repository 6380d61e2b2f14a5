/*
 * Turns the game's screen and event calls into JSON lines at the end of a log file. A call is
 * first matched by signature and argument types, then its record is built completely in memory,
 * and only a finished record is handed on to be appended. The file is opened and closed again for
 * each line, so no descriptor is kept between calls. Failures are silent: the caller gets the same
 * empty value whether or not a line was written.
 */
#include "host/desktop/AnalyticsHost.h"

#include <fcntl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "engine/storage/FileSystem.h"
#include "quillox/utils/QXJSON.h"
#include "quillox/utils/QXSystemUtils.h"

namespace host::desktop {

namespace {

constexpr std::string_view TWO_TEXTS_TO_VOID = "(Ljava/lang/String;Ljava/lang/String;)V";

// Local time with milliseconds and the UTC offset, e.g. 2026-01-31T09:15:02.120+0900.
std::string isoTimestamp(double millis) {
  // Rounding down keeps the remainder from going negative before 1970: -1 ms becomes second -1 and
  // 999 ms, where truncation would give second 0 and -1 ms.
  long long whole = static_cast<long long>(std::floor(millis / 1000.0));
  int ms = static_cast<int>(millis - static_cast<double>(whole) * 1000.0);
  std::string date = QXSystemUtils::timeToString(static_cast<long>(whole), "%Y-%m-%dT%H:%M:%S");
  std::string zone = QXSystemUtils::timeToString(static_cast<long>(whole), "%z");
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03d", ms < 0 ? 0 : (ms > 999 ? 999 : ms));
  return date + fraction + zone;
}

// Passing the length keeps a text whole even when it contains a zero byte.
void writeString(rapidjson::Writer<rapidjson::StringBuffer>& writer, const std::string& text) {
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// Leaves the object open: the caller adds its own members and must end it. Both time members come
// from one clock reading, so they always agree.
void beginRecord(rapidjson::Writer<rapidjson::StringBuffer>& writer) {
  double millis = QXSystemUtils::getCurrentTimeMillis();
  writer.StartObject();
  writer.Key("time");
  writeString(writer, isoTimestamp(millis));
  writer.Key("time_ms");
  writer.Int64(static_cast<std::int64_t>(millis));
}

}  // namespace

AnalyticsHost::AnalyticsHost(std::string fileName) : fileName_(std::move(fileName)) {}

std::string AnalyticsHost::getFilePath() const {
  // Resolved anew on each call, so a relative name follows a change of the writable directory.
  if (!fileName_.empty() && fileName_.front() == '/') return fileName_;
  return engine::FileSystem::getInstance()->getWritablePath() + fileName_;
}

quillox::BridgeValue AnalyticsHost::callStaticMethod(const quillox::BridgeCall& call) {
  if (call.signature != TWO_TEXTS_TO_VOID || call.args.size() != 2) return {};
  const auto* first = std::get_if<std::string>(&call.args[0]);
  const auto* second = std::get_if<std::string>(&call.args[1]);
  if (!first || !second) return {};

  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  if (call.methodName == "setCurrentScreen") {
    beginRecord(writer);
    writer.Key("screen");
    writeString(writer, *first);
    writer.Key("screen_class");
    writeString(writer, *second);
    writer.EndObject();
  } else if (call.methodName == "logEvent") {
    beginRecord(writer);
    writer.Key("event");
    writeString(writer, *first);
    writer.Key("parameters");
    // A parsed object is replayed into the writer and nests as real JSON; an array, a bare number
    // or broken text is kept as a string instead.
    rapidjson::Document parameters = QXJSON::parse(*second);
    if (!parameters.HasParseError() && parameters.IsObject())
      parameters.Accept(writer);
    else
      writeString(writer, *second);
    writer.EndObject();
  } else {
    return {};
  }
  if (!writer.IsComplete()) return {};
  // The writer escapes line breaks inside texts, so this newline is the only raw one and a record
  // stays on one line.
  appendLine(std::string(buffer.GetString(), buffer.GetSize()) + '\n');
  return {};
}

void AnalyticsHost::appendLine(const std::string& line) {
  // Held until the descriptor is closed: if a line takes several writes, another thread using this
  // host cannot put its own in between.
  std::lock_guard<std::mutex> lock(mutex_);
  std::string path = getFilePath();
  // O_APPEND with one write per line: lines never interleave, even with another process.
  // Non-blocking, and only into a regular file: a FIFO in the log's place would otherwise
  // block the open until a reader came, and with it the start of the game.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return;
  struct stat st;
  // Checks the opened descriptor, not the path, so the file examined is the one written to.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A write may take only part of the data: with 60 of 100 bytes written, the next turn starts
    // at byte 60 with 40 left.
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  ::close(fd);
}

}  // namespace host::desktop
