/*
 * Starts the delayed review check, but only after a cleared puzzle.
 */
#include "map/ReviewMoment.h"

#include "data/User.h"

bool ReviewMoment::onPuzzleClosed(bool cleared) {
  if (!cleared) return false;
  return User::getInstance()->checkReview(DELAY);
}
