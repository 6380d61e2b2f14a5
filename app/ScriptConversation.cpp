/*
 * Feeds an input script from a descriptor while frames run. prepareFrame() takes what has arrived,
 * may block for more, and tells whether the frame should run. Bytes collect in pending_ until a
 * newline completes a line, so a line may arrive in several reads.
 */
#include "app/ScriptConversation.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tessaroam {

ScriptConversation::ScriptConversation(int fd, bool endWithScript)
    : fd_(fd), endWithScript_(endWithScript) {}

bool ScriptConversation::prepareFrame(int frame, bool wait) {
  takeLines(false, frame);
  while (wait && !failed() && !isInputOver() && script_.lastFrame() < frame) takeLines(true, frame);
  if (failed()) return false;
  if (isInputOver() && endWithScript_ && script_.lastFrame() < frame) return false;
  return true;
}

void ScriptConversation::takeLines(bool block, int frame) {
  while (!inputOver_ && !failed() && !script_.isQuit()) {
    pollfd ready{fd_, POLLIN, 0};
    // A timeout of -1 waits without limit, while 0 just looks.
    const int polled = ::poll(&ready, 1, block ? -1 : 0);
    if (polled < 0) {
      if (errno == EINTR) continue;
      inputOver_ = true;
      break;
    }
    if (polled == 0) break;
    char buffer[4096];
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    // Nothing was read, so poll decides again.
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      inputOver_ = true;
      if (!pending_.empty()) addLine(pending_, frame);
      pending_.clear();
      break;
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
    std::size_t newline;
    // Lines after a quit or a bad line are not parsed.
    while (!failed() && !script_.isQuit() && (newline = pending_.find('\n')) != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      addLine(line, frame);
    }
    // Having got some input, take whatever else is there already, without waiting for more.
    block = false;
  }
}

void ScriptConversation::addLine(const std::string& line, int frame) {
  std::string error;
  std::string text = line;
  // Accepts lines that end in CR LF.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (!script_.addLine(text, error, frame)) error_ = error;
}

}  // namespace tessaroam
