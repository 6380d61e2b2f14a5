#pragma once

#include <string>

#include "app/InputScript.h"

namespace tessaroam {

// A scripted session whose lines arrive while the program runs (`--script -`): a test reads a
// scene dump, decides, and sends the next input. Frames are still stepped at the fixed frame
// time, so a conversation replays exactly as the same lines in a file would.
//
// Before each frame the conversation takes the lines that have arrived. A headless run that has
// no step left at this frame or later waits for the next line instead of running on, until
// `quit` or the end of the input; after that the run ends with its last named frame (or runs on
// to --frames when that was given). A line that does not parse, or names a frame that has run
// already, ends the session as failed.
class ScriptConversation {
 public:
  // Reads from the file descriptor `fd` (not owned; it is left open).
  ScriptConversation(int fd, bool endWithScript);

  // Before frame `frame` runs. `wait`: block for lines while nothing is pending. False when the
  // run should end now (the input is over and every step has run, or a line was bad).
  bool prepareFrame(int frame, bool wait);

  InputScript& script() { return script_; }
  const InputScript& script() const { return script_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Whether `quit` or the end of the input came.
  bool isInputOver() const { return inputOver_ || script_.isQuit(); }

 private:
  // Reads what the descriptor has (blocking for at least one byte when `block`) and adds the
  // complete lines. The end of the input also ends an unterminated last line.
  void takeLines(bool block, int frame);
  void addLine(const std::string& line, int frame);

  int fd_;
  bool endWithScript_;
  bool inputOver_ = false;
  std::string pending_;
  std::string error_;
  InputScript script_;
};

}  // namespace tessaroam
