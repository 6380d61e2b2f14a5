#pragma once

#include <filesystem>
#include <string>

namespace assetgen {

// `assetgen add-puzzle`: what the user typed, still as text.
struct AddPuzzleRequest {
  std::filesystem::path picture;  // any PNG or JPEG
  std::string grid;               // "RxC": R cells across, C cells down
  std::string name;
  std::string subtitle;
  std::string type = "normal";  // normal, view_ads or coming_soon
  std::string unlockCost;       // empty: 1 for view_ads, else 0
  std::string id;               // empty: the next free "pNN"
  std::filesystem::path artRoot;
};

// Turns the picture into a new puzzle of the sources: the picture, cropped to the board's shape,
// goes to art/pictures/<id>.png and an entry to art/puzzles.json, placed on a free spot of the
// island. The next build then ships its tiles, thumbnails and tile groups. Nothing is written
// when any part of the request is invalid; `message` says what was done or what is wrong.
bool addPuzzle(const AddPuzzleRequest& request, std::string& message);

}  // namespace assetgen
