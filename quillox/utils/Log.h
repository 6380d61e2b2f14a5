#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace quillox {

// printf-style formatting into a fresh 16 KB working buffer: at most 16,383 bytes come back;
// empty text when the buffer cannot be had or the format is invalid.
std::string stringFormat(const char* format, va_list args);

// A diagnostic record. Making one writes nothing anywhere: a caller that wants it seen calls
// showMessageBox on it.
struct Log {
  enum Level : int { LEVEL_DEBUG = 0, LEVEL_INFO = 1, LEVEL_WARNING = 2, LEVEL_ERROR = 3 };

  int level = LEVEL_DEBUG;
  std::string message;

  static Log d(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static Log i(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static Log w(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static Log e(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // "DEBUG", "INFO", "WARNING" or "ERROR"; "" for a level outside 0-3.
  static const char* titleForLevel(int level);

  // Hands the message to the platform's message box with the level's title, and returns a
  // copy of the record. Nothing is shown while no presenter is installed (headless runs).
  Log showMessageBox() const;

  // The platform's message box, installed by the platform layer at start; empty removes it.
  using MessageBoxPresenter =
      std::function<void(const std::string& title, const std::string& message)>;
  static void setMessageBoxPresenter(MessageBoxPresenter presenter);
};

}  // namespace quillox
