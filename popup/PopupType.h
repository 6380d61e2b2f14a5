#pragma once

#include <cstdint>

// The kinds of popup. The values are part of what other screens compare and log, so they are
// fixed; 8 and 12 are left unused.
enum class PopupType : std::int32_t {
  NONE = 0,
  GENERIC = 1,
  LOADING_BAR = 2,
  EXIT_APP = 3,
  REVIEW = 4,
  CREDIT = 5,
  GIFT = 6,
  UPDATE_COMING_SOON = 7,
  SETTING = 9,
  DIFFICULTY_SELECT = 10,
  PAUSE = 11,
  GAME_RESULT = 13,
};

// What a popup reports to its own listener and to every popup listener of the manager.
enum class PopupEventType : std::int32_t {
  ENTER = 0,
  EXIT = 1,
  ENTER_ACTION = 2,
  EXIT_ACTION = 3,
  ENTER_ACTION_FINISHED = 4,
  EXIT_ACTION_FINISHED = 5,
};

// The type's name as debugging listings and scene dumps print it: "SETTING", "EXIT_APP", ...;
// "INVALID" for GENERIC and for values without a name.
const char* getPopupTypeName(PopupType type);
const char* getPopupEventTypeName(PopupEventType event);
