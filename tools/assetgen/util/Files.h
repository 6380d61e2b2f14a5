#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// Writes the bytes to `path`, creating parent folders. Leaves the file untouched (and its
// modification time with it) when it already holds exactly these bytes.
bool writeFile(const std::filesystem::path& path, std::string_view bytes);
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::optional<std::string> readFile(const std::filesystem::path& path);
// Copies a file, with the same no-op rule as writeFile.
bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace assetgen
