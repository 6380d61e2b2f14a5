#pragma once

#include <cstdint>
#include <vector>

#include "gift/GiftType.h"

// A reward handed out by a gift: its kind and size (200 for the boost).
struct GiftRewardItem {
  GiftType type = GiftType::BOOST;
  std::int32_t amount = 0;
  // Extra values; empty in every reward the game makes.
  std::vector<std::int32_t> values;

  bool operator==(const GiftRewardItem&) const = default;
};
