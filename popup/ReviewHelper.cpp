/*
 * Answers whether an invitation is allowed by comparing local dates as text, using the first run
 * time, the last invitation and a stored flag. The time and the flag live in the key-value store
 * and survive destroyInstance, while the two day counts live only in the singleton. Set those
 * counts before asking, because a new instance starts with both at 0, which switches both waiting
 * periods off.
 */
#include "popup/ReviewHelper.h"

#include <string>

#include "engine/storage/KeyValueStore.h"
#include "quillox/base/QXDirector.h"
#include "quillox/utils/QXStringUtils.h"
#include "quillox/utils/QXSystemUtils.h"

namespace {

ReviewHelper* gInstance = nullptr;

constexpr const char* DATE_FORMAT = "%Y-%m-%d";

// The local date `days` days after `seconds`, in the form the rule compares.
std::string dateAfter(std::int64_t seconds, int days) {
  return QXSystemUtils::timeToString(
      static_cast<long>(seconds + static_cast<std::int64_t>(days) * ReviewHelper::SECONDS_PER_DAY),
      DATE_FORMAT);
}

}  // namespace

ReviewHelper* ReviewHelper::getInstance() {
  if (!gInstance) gInstance = new ReviewHelper();
  return gInstance;
}

void ReviewHelper::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

bool ReviewHelper::isReviewAlertEnabled() {
  if (isReviewWrite()) return false;
  ReviewHelper* self = getInstance();
  const std::string today = QXSystemUtils::getCurrentTimeString(DATE_FORMAT);
  // The comparison is strict: with a first run on the 1st and firstLockedDay_ at 3, the computed
  // date is the 4th, so the 5th is the first day allowed.
  bool enabled = true;
  // "%Y-%m-%d" texts sort as the dates they name.
  if (self->firstLockedDay_ >= 1)
    enabled = dateAfter(QXDirector::getFirstRunTime(), self->firstLockedDay_) < today;
  const std::int64_t lastAlert = getLastReviewAlertTime();
  if (enabled && self->lockedDay_ > 0 && lastAlert > 0)
    enabled = dateAfter(lastAlert, self->lockedDay_) < today;
  return enabled;
}

std::int64_t ReviewHelper::getLastReviewAlertTime() {
  const std::string text =
      engine::KeyValueStore::getInstance()->getStringForKey(KEY_REVIEW_ALERT_TIME);
  if (text.empty()) return 0;
  return QXStringUtils::toNumber<std::int64_t>(text);
}

void ReviewHelper::showReviewPopup(const std::function<void()>& show) {
  const auto now = QXSystemUtils::now();
  // A failed clock reading is stored as 0, which isReviewAlertEnabled takes as no earlier
  // invitation.
  const std::int64_t seconds = now ? now->seconds : 0;
  auto* store = engine::KeyValueStore::getInstance();
  store->setStringForKey(KEY_REVIEW_ALERT_TIME, QXStringUtils::toString<std::int64_t>(seconds));
  // Flushed before show runs, so the record does not depend on what the callback does.
  store->flush();
  if (show) show();
}

void ReviewHelper::setReviewWrite(bool written) {
  auto* store = engine::KeyValueStore::getInstance();
  store->setBoolForKey(KEY_REVIEW_WRITE, written);
  store->flush();
}

bool ReviewHelper::isReviewWrite() {
  return engine::KeyValueStore::getInstance()->getBoolForKey(KEY_REVIEW_WRITE, false);
}
