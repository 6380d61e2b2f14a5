/*
 * Checks when the invitation to write a review may appear, with the clock, time zone and locked
 * days all under the test's control. The fixture sets the clock to the first start before the
 * services begin, and enabledOn() then moves it and asks again. Showing the invitation records the
 * time, which starts a new waiting period, while a written review ends the invitations. The
 * records live in the key-value store, so one test reopens it from disk.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/storage/KeyValueStore.h"
#include "popup/ReviewHelper.h"
#include "quillox/base/QXDirector.h"
#include "quillox/utils/QXSystemUtils.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ScopedTimeZone.h"

namespace tessaroam::test {
namespace {

// 2024-03-10 10:00 in the test's zone (UTC).
constexpr std::int64_t FIRST_START = 1710064800;
// Seconds in a day. Plain multiples stay on the same hour because the test's zone has no daylight
// saving.
constexpr std::int64_t DAY = 86400;

class ReviewHelperTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    setDay(0);
    QXDirector::init();
    // One locked day means one whole calendar day in between: day 0 and day 1 are closed, and day
    // 2 is open.
    ReviewHelper::getInstance()->setFirstLockedDay(1);
    ReviewHelper::getInstance()->setLockedDay(1);
  }
  void TearDown() override {
    ReviewHelper::destroyInstance();
    AppTest::TearDown();
  }
  // Days after the first start, late in the evening too, so the rule is by date, not by hours.
  void setDay(int days, int hours = 0) {
    const std::int64_t now = FIRST_START + days * DAY + hours * 3600;
    // Captures the moment by value, since the source is called long after this method has
    // returned.
    QXSystemUtils::setTimeSource([now] {
      return std::optional<QXSystemUtils::TimeValue>({now, 0});
    });
  }
  bool enabledOn(int days, int hours = 0) {
    setDay(days, hours);
    return ReviewHelper::isReviewAlertEnabled();
  }

  // A member rather than a local, so the zone is in force before SetUp() runs and through the
  // whole test.
  ScopedTimeZone zone_{"UTC"};
};

TEST_F(ReviewHelperTest, TheInvitationWaitsADayAfterTheFirstStartAndAfterEachShowing) {
  EXPECT_FALSE(enabledOn(0));
  EXPECT_FALSE(enabledOn(1, 13));  // 03-11 23:00
  EXPECT_TRUE(enabledOn(2));       // 03-12

  int shown = 0;
  ReviewHelper::showReviewPopup([&] {
    // The time is on record before the popup is made.
    EXPECT_EQ(ReviewHelper::getLastReviewAlertTime(), FIRST_START + 2 * DAY);
    ++shown;
  });
  EXPECT_EQ(shown, 1);
  // Shown on day 2, the invitation is closed for the rest of that day and on day 3, then opens on
  // day 4.
  EXPECT_FALSE(enabledOn(2));
  EXPECT_FALSE(enabledOn(3));
  EXPECT_TRUE(enabledOn(4));

  ReviewHelper::setReviewWrite(true);
  EXPECT_TRUE(ReviewHelper::isReviewWrite());
  EXPECT_FALSE(enabledOn(4));
  // Four hundred days on, the date rule alone would allow it, so the written review is what keeps
  // it closed.
  EXPECT_FALSE(enabledOn(400));
}

TEST_F(ReviewHelperTest, TheRecordsAreStoredUnderTheirKeys) {
  const std::string file = (dir_ / "data" / "settings.sqlite").string();
  std::filesystem::create_directories(dir_ / "data");
  // Comes before any record is written, so that both land in the file.
  engine::KeyValueStore::setInstancePath(file);
  ASSERT_TRUE(engine::KeyValueStore::getInstance()->isPersistent());
  setDay(2);
  // The time is recorded even without a callback to make the popup.
  ReviewHelper::showReviewPopup(nullptr);
  ReviewHelper::setReviewWrite(true);
  // Read back from the file, as the next start would.
  engine::KeyValueStore::setInstancePath(file);
  auto* store = engine::KeyValueStore::getInstance();
  EXPECT_EQ(store->getStringForKey(ReviewHelper::KEY_REVIEW_ALERT_TIME),
            std::to_string(FIRST_START + 2 * DAY));
  EXPECT_TRUE(store->getBoolForKey(ReviewHelper::KEY_REVIEW_WRITE));
}

TEST_F(ReviewHelperTest, AnEmptyOrUnreadableAlertTimeCountsAsNeverShown) {
  auto* store = engine::KeyValueStore::getInstance();
  store->setStringForKey(ReviewHelper::KEY_REVIEW_ALERT_TIME, "");
  EXPECT_EQ(ReviewHelper::getLastReviewAlertTime(), 0);
  EXPECT_TRUE(enabledOn(2));
  // Text that is not a number reads as 0 rather than failing, and the rule falls back to the first
  // start: day 2 is open.
  store->setStringForKey(ReviewHelper::KEY_REVIEW_ALERT_TIME, "soon");
  EXPECT_EQ(ReviewHelper::getLastReviewAlertTime(), 0);
  EXPECT_TRUE(enabledOn(2));
}

TEST_F(ReviewHelperTest, WithoutLockedDaysTheInvitationIsOpenAtOnce) {
  ReviewHelper::getInstance()->setFirstLockedDay(0);
  ReviewHelper::getInstance()->setLockedDay(0);
  EXPECT_TRUE(enabledOn(0));
  ReviewHelper::showReviewPopup(nullptr);
  // With zero locked days even a showing on the same day does not close it.
  EXPECT_TRUE(enabledOn(0));
}

}  // namespace
}  // namespace tessaroam::test
