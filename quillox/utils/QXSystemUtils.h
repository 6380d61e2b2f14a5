#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

// Wall-clock time and dates, and ending the application.
//
// Every function reads one process-wide time source: the system clock unless a test (or a
// tool) installed another. Double taps, run counters and review dates depend on it, so tests
// set it instead of waiting.
namespace QXSystemUtils {

struct TimeValue {
  long long seconds = 0;       // since the epoch
  long long microseconds = 0;  // 0 .. 999,999
};
// Returns nothing when the clock cannot be read.
using TimeSource = std::function<std::optional<TimeValue>()>;

// Installs source for every thread; an empty function goes back to the system clock.
void setTimeSource(TimeSource source);
// The raw reading of the current source.
std::optional<TimeValue> now();

// The current local time as calendar fields (all zero when the clock cannot be read).
std::tm getCurrentTime();
// strftime of the fields into an 80-byte buffer: empty when the result needs more.
std::string timeToString(const std::tm& time, const std::string& format);
// The same for the local time of seconds since the epoch.
std::string timeToString(long seconds, const std::string& format);
std::string getCurrentTimeString(const std::string& format);
// (seconds + microseconds / 1,000,000) × 1000, the fraction taken in single precision; 0 when
// the clock cannot be read.
double getCurrentTimeMillis();
double getCurrentTimeSeconds();

// Ends the engine's director, which ends the application after the current frame.
void exitApp();

}  // namespace QXSystemUtils
