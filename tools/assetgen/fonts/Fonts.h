#pragma once

#include <filesystem>
#include <memory>

#include "tools/assetgen/draw/Text.h"

namespace assetgen {

// The three faces the game names, and where each comes from.
enum class GameFont {
  Mania,       // "fonts/mania.ttf": playful rounded face of the puzzle view, cards and markers
  Commodore,   // "fonts/Commodore.ttf": solid monospaced face of text buttons, credits, counters
  SaboFilled,  // "fonts/Sabo-Filled.otf": heavy display face of the gift popup and headlines
};

// Path of the font inside the resource tree (resourceRoot / "fonts" / name).
std::filesystem::path gameFontPath(const std::filesystem::path& resourceRoot, GameFont font);
// The Debian-packaged file the font is copied from.
std::filesystem::path gameFontSource(GameFont font);

// Where a font's licence text lies in the resource tree: resourceRoot/fonts/LICENSES/<name>.txt,
// so the folder that packages or installs the fonts carries their licences with them.
std::filesystem::path gameFontLicensePath(const std::filesystem::path& resourceRoot, GameFont font);
// Copies the three fonts into resourceRoot/fonts under the game's names and writes each one's
// licence (its credit and the licence text kept in artRoot/licenses).
bool installFonts(const std::filesystem::path& resourceRoot, const std::filesystem::path& artRoot);

// Loads an installed game font (cached per path; safe from several threads).
std::shared_ptr<draw::Font> loadGameFont(const std::filesystem::path& resourceRoot, GameFont font);

}  // namespace assetgen
