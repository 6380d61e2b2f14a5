#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/WindowPlacement.h"

namespace engine::sdl {
namespace {

// A 1920 × 1080 screen with a 40-pixel panel at the top, and a 1280 × 1024 one to its right.
const std::vector<ScreenRect> kScreens = {{0, 40, 1920, 1040}, {1920, 0, 1280, 1024}};

struct FitCase {
  std::string name;
  ScreenRect remembered;
  bool hasPosition;
  std::vector<ScreenRect> screens;
  ScreenRect expected;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitWindow : public testing::TestWithParam<FitCase> {};

TEST_P(FitWindow, OpensOnAScreenAtASizeThatFits) {
  const FitCase& c = GetParam();
  const ScreenRect fitted = fitWindowToScreens(c.remembered, c.hasPosition, c.screens);
  EXPECT_EQ(fitted, c.expected) << fitted.x << "," << fitted.y << " " << fitted.width << "x"
                                << fitted.height;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitWindow,
    testing::Values(
        // A window that fits stays exactly where it was left, on either screen.
        FitCase{"KeptAsLeft", {100, 120, 540, 900}, true, kScreens, {100, 120, 540, 900}},
        FitCase{
            "KeptOnTheSecondScreen", {2000, 10, 540, 900}, true, kScreens, {2000, 10, 540, 900}},
        // Taller than today's screen (a tall monitor swapped for a laptop): smaller, same shape,
        // room left for the title bar.
        FitCase{
            "TooTallKeepsItsShape", {100, 100, 900, 1600}, true, kScreens, {100, 100, 538, 956}},
        // Wider than the second screen, and over its left edge: smaller and moved onto it.
        FitCase{
            "TooWideKeepsItsShape", {1900, 0, 2400, 1200}, true, kScreens, {1920, 0, 1177, 588}},
        // Its screen is gone (the centre lies on no screen): centred on the first.
        FitCase{"ScreenGone", {5000, 3000, 540, 900}, true, kScreens, {690, 110, 540, 900}},
        // Hanging over an edge of its screen: pulled in whole.
        FitCase{
            "PulledInFromTheEdge", {1500, 300, 540, 900}, true, kScreens, {1380, 180, 540, 900}},
        // A size without a place: centred on the first screen.
        FitCase{"NoPosition", {0, 0, 720, 1280}, false, kScreens, {691, 82, 538, 956}},
        // Smaller than playable: grown to the least side.
        FitCase{"TooSmall",
                {10, 50, 50, 20},
                true,
                kScreens,
                {10, 50, MIN_WINDOW_SIDE, MIN_WINDOW_SIDE}},
        // No screen known (a driver that reports none): as remembered.
        FitCase{"NoScreens", {-30, -40, 900, 1600}, true, {}, {-30, -40, 900, 1600}}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::sdl
