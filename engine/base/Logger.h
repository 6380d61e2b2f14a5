#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { DEBUG, INFO, WARNING, ERROR, CRITICAL };

// The one diagnostics channel of the engine and the toolkit.
//
// DEBUG to ERROR are lines for the developer: misuse the engine survives, a missing file, a
// device that is not there. Debug builds write them to stderr; release builds drop them, since
// the game reports nothing of its own. CRITICAL is for the player: a fault that loses their
// data or stops the program. It reaches stderr in every build.
//
// A line reads "<program>: <tag>: <message>" (CRITICAL) or "<program> [<level>] <tag>: <message>",
// the program's name coming from the application (ProgramName.h); an empty tag is left out.
// Safe to call from any thread.
class Logger {
 public:
  // Receives every line that is written (without its trailing newline).
  using Sink = std::function<void(LogLevel level, const std::string& line)>;

  static void write(LogLevel level, std::string_view tag, std::string_view message);
  static void writef(LogLevel level, const char* tag, const char* format, ...)
      __attribute__((format(printf, 3, 4)));

  static void debug(std::string_view tag, std::string_view message) {
    write(LogLevel::DEBUG, tag, message);
  }
  static void info(std::string_view tag, std::string_view message) {
    write(LogLevel::INFO, tag, message);
  }
  static void warning(std::string_view tag, std::string_view message) {
    write(LogLevel::WARNING, tag, message);
  }
  static void error(std::string_view tag, std::string_view message) {
    write(LogLevel::ERROR, tag, message);
  }
  static void critical(std::string_view tag, std::string_view message) {
    write(LogLevel::CRITICAL, tag, message);
  }

  // Whether lines of this level are written at all (CRITICAL always is).
  static bool isEnabled(LogLevel level);
  // The developer's lines: on in debug builds, off in release builds, unless set here.
  static void setDeveloperLinesEnabled(bool enabled);
  static void resetDeveloperLines();

  // Where lines go; empty restores stderr. Returns the sink that was installed.
  static Sink setSink(Sink sink);

  // "debug", "info", "warning", "error", "critical".
  static const char* levelName(LogLevel level);
  static std::string formatLine(LogLevel level, std::string_view tag, std::string_view message);
};

}  // namespace engine
