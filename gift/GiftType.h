#pragma once

#include <cstdint>

// The kinds of gift a balloon can bring. Only the boost exists.
enum class GiftType : std::int32_t { BOOST = 0 };

// The analytics item name of a gift: "boost", or "none" for any other value.
inline const char* getGiftItemName(GiftType type) {
  return type == GiftType::BOOST ? "boost" : "none";
}
