#pragma once

#include <array>
#include <filesystem>

namespace assetgen {

// The sizes desktops look for in the hicolor icon theme.
constexpr std::array<int, 8> kAppIconSizes = {16, 24, 32, 48, 64, 128, 256, 512};

// Where the icon of one size goes in the resource tree: icons/hicolor/NxN/apps/tessaroam.png,
// the icon theme's own layout, so an installation copies the folder as it stands.
std::filesystem::path appIconPath(const std::filesystem::path& resourceRoot, int size);

// Draws the program's icon (a puzzle piece with a star on a sea-blue tile) at every size of
// kAppIconSizes, each drawn at its own size so the small ones stay sharp.
bool generateAppIcons(const std::filesystem::path& resourceRoot);

}  // namespace assetgen
