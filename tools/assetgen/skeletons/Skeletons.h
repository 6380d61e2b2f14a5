#pragma once

#include <filesystem>

namespace assetgen {

// Writes the skeletal animations (skeleton .json, its .atlas and the atlas page pictures): the
// brand logo of the splash, the confetti burst of a solved puzzle, the world map's wave,
// cloud and coming-soon marker, and the credits' five characters (their pages at 1× and 2×). The
// world-map animations use the map pictures already written to resourceRoot/content/world_map/ as
// their atlas pages, so they run after the map is drawn. False when a page is missing or a file
// cannot be written.
bool generateSkeletons(const std::filesystem::path& resourceRoot);

}  // namespace assetgen
