#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tessaroam::test {

// Sets the process's time zone for one test and puts the old one back, so that local-time
// rules (dates of first runs, review days) can be checked across midnight in a known zone.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace tessaroam::test
