#pragma once

#include <optional>

#include "engine/platform/sdl/WindowPlacement.h"

// The desktop window's place and size as the player last left it, kept in the key/value store
// beside the game's progress so that the next start opens the window there (fitted to the
// screens of that day, see engine::sdl::fitWindowToScreens).
class WindowMemory {
 public:
  static constexpr const char* KEY_X = "WINDOW_X";
  static constexpr const char* KEY_Y = "WINDOW_Y";
  static constexpr const char* KEY_WIDTH = "WINDOW_WIDTH";
  static constexpr const char* KEY_HEIGHT = "WINDOW_HEIGHT";

  // Nothing when no window was remembered, or what is stored cannot be a window (a size that
  // is not positive, a record missing a part).
  static std::optional<engine::sdl::ScreenRect> load();
  // Stores and flushes at once, as every stored setting is.
  static void save(const engine::sdl::ScreenRect& placement);
};
