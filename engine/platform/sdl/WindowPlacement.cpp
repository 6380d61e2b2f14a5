#include "engine/platform/sdl/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// The share of a screen's usable height a fitted window may take: the rest is its title bar
// and frame, which the window's own size does not count.
constexpr double kRoomForFrame = 0.92;

bool contains(const ScreenRect& screen, int x, int y) {
  return x >= screen.x && x < screen.x + screen.width && y >= screen.y &&
         y < screen.y + screen.height;
}

}  // namespace

ScreenRect fitWindowToScreens(const ScreenRect& remembered, bool hasPosition,
                              const std::vector<ScreenRect>& usableScreens) {
  ScreenRect window = remembered;
  window.width = std::max(window.width, MIN_WINDOW_SIDE);
  window.height = std::max(window.height, MIN_WINDOW_SIDE);
  if (usableScreens.empty()) return window;

  // The screen the window's centre was on; else the first (that screen is gone).
  const ScreenRect* screen = &usableScreens.front();
  bool onItsScreen = false;
  if (hasPosition) {
    for (const auto& candidate : usableScreens) {
      if (contains(candidate, window.x + window.width / 2, window.y + window.height / 2)) {
        screen = &candidate;
        onItsScreen = true;
        break;
      }
    }
  }

  const double roomW = screen->width * kRoomForFrame;
  const double roomH = screen->height * kRoomForFrame;
  if (window.width > roomW || window.height > roomH) {
    const double scale = std::min(roomW / window.width, roomH / window.height);
    window.width = std::max(MIN_WINDOW_SIDE, static_cast<int>(std::floor(window.width * scale)));
    window.height = std::max(MIN_WINDOW_SIDE, static_cast<int>(std::floor(window.height * scale)));
  }

  if (!onItsScreen) {
    window.x = screen->x + (screen->width - window.width) / 2;
    window.y = screen->y + (screen->height - window.height) / 2;
  } else {
    window.x =
        std::clamp(window.x, screen->x, screen->x + std::max(0, screen->width - window.width));
    window.y =
        std::clamp(window.y, screen->y, screen->y + std::max(0, screen->height - window.height));
  }
  return window;
}

}  // namespace engine::sdl
