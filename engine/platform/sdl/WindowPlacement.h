#pragma once

#include <vector>

namespace engine::sdl {

// A rectangle of the desktop in screen pixels: a window's place and size, or a screen's
// usable area (without panels and docks).
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Where a window remembered from an earlier run opens today: the remembered size, made smaller
// keeping its shape when it does not fit the screen it was on (room is left for the window's
// frame), and moved so that it lies wholly on that screen. A window whose screen is gone
// opens centred on the first screen. With no screen known, the window is kept as it was.
// `hasPosition` false: only the size is fitted, on the first screen, and the window centred.
ScreenRect fitWindowToScreens(const ScreenRect& remembered, bool hasPosition,
                              const std::vector<ScreenRect>& usableScreens);

// The smallest window the game is still playable in; fitted sizes never go below it.
constexpr int MIN_WINDOW_SIDE = 200;

}  // namespace engine::sdl
