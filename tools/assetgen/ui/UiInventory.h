#pragma once

#include <span>
#include <string_view>

namespace assetgen::ui {

// One interface picture the game loads: where it goes under the resource root, its size in
// pixels (one pixel per design point of the 720 × 1280 layout), what it must show, and the words
// printed on it (lines separated by '\n'; empty when it carries none).
struct UiImageEntry {
  std::string_view path;
  int width;
  int height;
  std::string_view shows;
  std::string_view words;
};

// Every picture under images/, in the order the contact sheet lists them. The sizes follow the
// layouts that place them: toggles 164 points apart are 140 wide, the difficulty buttons 160
// apart are 148 wide, the boarding pass frames a 196-point preview, and so on.
std::span<const UiImageEntry> uiImageInventory();

// The entry for `path` ("images/main/main_btn_easy.png"), or null.
const UiImageEntry* findUiImage(std::string_view path);

}  // namespace assetgen::ui
