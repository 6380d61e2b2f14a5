#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// The interface and puzzle pictures are written twice: at their size in design points, and at
// twice that density under this folder of the resource tree, with the same names, for windows
// of more than about 1.4 pixels per point. Pictures drawn at scale 2 by the game itself (the
// map and its sea) and most skeletons' atlas pages exist only once; the credits characters'
// pages come at both densities, their atlas measured in points.
inline constexpr double kDenseScale = 2;
inline std::filesystem::path denseResourceRoot(const std::filesystem::path& resourceRoot) {
  return resourceRoot / "2x";
}

// Writes the bytes to `path`, creating parent folders. Leaves the file untouched (and its
// modification time with it) when it already holds exactly these bytes.
bool writeFile(const std::filesystem::path& path, std::string_view bytes);
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::optional<std::string> readFile(const std::filesystem::path& path);
// Copies a file, with the same no-op rule as writeFile.
bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace assetgen
