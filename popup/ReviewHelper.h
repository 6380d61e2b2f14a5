#pragma once

#include <cstdint>
#include <functional>

// Decides whether the invitation to review the game may be shown today, and remembers when it
// was last shown and whether the player went to the store.
//
// The rule is by calendar date (local time, "%Y-%m-%d"): not before firstLockedDay days after
// the first start have passed, and not within lockedDay days of the previous invitation, each
// counted as "the date that many days later is before today". Once the player has gone to the
// store it is never shown again. A plain singleton; main thread only.
class ReviewHelper {
 public:
  static constexpr const char* KEY_REVIEW_WRITE = "QUILLOX_REVIEW_WRITE";
  static constexpr const char* KEY_REVIEW_ALERT_TIME = "QUILLOX_REVIEW_ALERT_TIME";
  static constexpr long SECONDS_PER_DAY = 86400;

  static ReviewHelper* getInstance();
  static void destroyInstance();

  static bool isReviewAlertEnabled();
  // Epoch seconds of the last invitation; 0 when there was none (or the record is unreadable).
  static std::int64_t getLastReviewAlertTime();
  // Records now as the time of the invitation (flushed), then calls show.
  static void showReviewPopup(const std::function<void()>& show);
  static void setReviewWrite(bool written);
  static bool isReviewWrite();

  virtual int getFirstLockedDay() const { return firstLockedDay_; }
  virtual void setFirstLockedDay(int days) { firstLockedDay_ = days; }
  virtual int getLockedDay() const { return lockedDay_; }
  virtual void setLockedDay(int days) { lockedDay_ = days; }

 protected:
  ReviewHelper() = default;
  virtual ~ReviewHelper() = default;

 private:
  int firstLockedDay_ = 0;
  int lockedDay_ = 0;
};
