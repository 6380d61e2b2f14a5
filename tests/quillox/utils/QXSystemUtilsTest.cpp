/*
 * Checks the clock and date helpers of QXSystemUtils against a time set by the test. setNow
 * installs a fixed time source, the helpers read it, and ScopedTimeZone selects the zone in which
 * calendar fields are worked out. The source is shared state, so the fixture removes it after each
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "quillox/utils/QXSystemUtils.h"
#include "tests/support/ScopedTimeZone.h"

namespace {

using tessaroam::test::ScopedTimeZone;

class QXSystemUtilsTest : public testing::Test {
 protected:
  void TearDown() override { QXSystemUtils::setTimeSource(nullptr); }
  static void setNow(long long seconds, long long microseconds = 0) {
    // Captures by value, because the source is called long after setNow has returned.
    QXSystemUtils::setTimeSource([=] { return QXSystemUtils::TimeValue{seconds, microseconds}; });
  }
};

// 2026-03-01 23:30:00 UTC.
constexpr long long LATE_EVENING_UTC = 1772407800;

TEST_F(QXSystemUtilsTest, CalendarFieldsAreLocalTime) {
  setNow(LATE_EVENING_UTC);
  {
    ScopedTimeZone utc("UTC0");
    std::tm now = QXSystemUtils::getCurrentTime();
    EXPECT_EQ(now.tm_year + 1900, 2026);
    EXPECT_EQ(now.tm_mon + 1, 3);
    EXPECT_EQ(now.tm_mday, 1);
    EXPECT_EQ(now.tm_hour, 23);
  }
  {
    // Nine hours ahead it is already the next day: what "today" means for run counters.
    ScopedTimeZone seoul("KST-9");
    // In a POSIX zone string the number is what must be added to local time to reach UTC, so -9
    // means nine hours ahead: 23:30 becomes 08:30 on the next day.
    std::tm now = QXSystemUtils::getCurrentTime();
    EXPECT_EQ(now.tm_mday, 2);
    EXPECT_EQ(now.tm_hour, 8);
    EXPECT_EQ(QXSystemUtils::getCurrentTimeString("%Y%m%d"), "20260302");
    EXPECT_EQ(QXSystemUtils::timeToString(static_cast<long>(LATE_EVENING_UTC), "%Y-%m-%d %H:%M"),
              "2026-03-02 08:30");
  }
}

TEST_F(QXSystemUtilsTest, TimeToStringFormatsFieldsAndRefusesLongResults) {
  std::tm fields{};
  fields.tm_year = 2026 - 1900;
  // Months count from 0, so 11 is December.
  fields.tm_mon = 11;
  fields.tm_mday = 24;
  fields.tm_hour = 7;
  fields.tm_min = 5;
  EXPECT_EQ(QXSystemUtils::timeToString(fields, "%Y.%m.%d %H:%M"), "2026.12.24 07:05");
  // 79 characters is the longest result that comes back. At 80 the answer is empty text, not a
  // shortened one.
  EXPECT_EQ(QXSystemUtils::timeToString(fields, std::string(79, 'x')), std::string(79, 'x'));
  EXPECT_EQ(QXSystemUtils::timeToString(fields, std::string(80, 'x')), "");
}

TEST_F(QXSystemUtilsTest, MillisecondsFollowTheSource) {
  setNow(1000, 500000);
  // 1000 s give 1000000 ms and 500000 µs add 500. Half a second is exact in a float, so no
  // rounding shows here.
  EXPECT_DOUBLE_EQ(QXSystemUtils::getCurrentTimeMillis(), 1000500.0);
  EXPECT_DOUBLE_EQ(QXSystemUtils::getCurrentTimeSeconds(), 1000.5);
  // The fraction is taken in single precision, so it carries float's rounding.
  setNow(0, 100000);
  // 0.1f is slightly more than 0.1, so the result lies just above 100 and the expected value is
  // built with the same cast.
  EXPECT_EQ(QXSystemUtils::getCurrentTimeMillis(), static_cast<double>(0.1f) * 1000.0);
}

TEST_F(QXSystemUtilsTest, AnUnreadableClockGivesZero) {
  QXSystemUtils::setTimeSource([] { return std::optional<QXSystemUtils::TimeValue>(); });
  EXPECT_EQ(QXSystemUtils::getCurrentTimeMillis(), 0.0);
  std::tm now = QXSystemUtils::getCurrentTime();
  EXPECT_EQ(now.tm_year, 0);
  // A real date has a day of at least 1, so 0 shows that the fields were left zeroed; a year of 0
  // alone would mean 1900.
  EXPECT_EQ(now.tm_mday, 0);
}

TEST_F(QXSystemUtilsTest, WithoutASourceTheSystemClockIsRead) {
  // Installs a source first, so that the test shows nullptr really removing it.
  setNow(5);
  QXSystemUtils::setTimeSource(nullptr);
  std::time_t before = std::time(nullptr);
  double seconds = QXSystemUtils::getCurrentTimeSeconds();
  std::time_t after = std::time(nullptr);
  EXPECT_GE(seconds, static_cast<double>(before));
  // std::time drops the fraction, so the reading may lie up to a second past the later value.
  EXPECT_LT(seconds, static_cast<double>(after + 1));
}

}  // namespace
