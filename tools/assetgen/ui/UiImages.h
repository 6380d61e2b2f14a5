#pragma once

#include <filesystem>

namespace assetgen {

// Draws every interface picture the game loads from images/ (buttons, panels, popups, the
// tutorial's instructions) into resourceRoot/images/<screen>/. Words on the pictures are set in
// the game's own fonts, so resourceRoot/fonts/ must already hold them. False when a font cannot
// be loaded or a file cannot be written; the pictures written before stay.
bool generateUiImages(const std::filesystem::path& resourceRoot);

}  // namespace assetgen
