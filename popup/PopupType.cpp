/*
 * Maps popup kinds and popup events to string literals, which callers must not free. Neither
 * switch has a default case, so a compiler that checks enum switches can point out a newly added
 * value that lacks a name. Whatever matches no returning case falls through to the last line.
 */
#include "popup/PopupType.h"

const char* getPopupTypeName(PopupType type) {
  switch (type) {
    case PopupType::NONE:
      return "NONE";
    case PopupType::LOADING_BAR:
      return "LOADING_BAR";
    case PopupType::EXIT_APP:
      return "EXIT_APP";
    case PopupType::REVIEW:
      return "REVIEW";
    case PopupType::CREDIT:
      return "CREDIT";
    case PopupType::GIFT:
      return "GIFT";
    case PopupType::UPDATE_COMING_SOON:
      return "UPDATE_COMING_SOON";
    case PopupType::SETTING:
      return "SETTING";
    case PopupType::DIFFICULTY_SELECT:
      return "DIFFICULTY_SELECT";
    case PopupType::PAUSE:
      return "PAUSE";
    case PopupType::GAME_RESULT:
      return "GAME_RESULT";
    // A plain popup has no kind worth naming in a listing.
    case PopupType::GENERIC:
      break;
  }
  // GENERIC arrives here through its break, and so does a number outside the enum, such as 8 cast
  // to PopupType.
  return "INVALID";
}

const char* getPopupEventTypeName(PopupEventType event) {
  switch (event) {
    case PopupEventType::ENTER:
      return "ENTER";
    case PopupEventType::EXIT:
      return "EXIT";
    case PopupEventType::ENTER_ACTION:
      return "ENTER_ACTION";
    case PopupEventType::EXIT_ACTION:
      return "EXIT_ACTION";
    case PopupEventType::ENTER_ACTION_FINISHED:
      return "ENTER_ACTION_FINISHED";
    case PopupEventType::EXIT_ACTION_FINISHED:
      return "EXIT_ACTION_FINISHED";
  }
  return "INVALID";
}
