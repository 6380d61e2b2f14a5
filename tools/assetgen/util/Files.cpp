/*
 * Reads and writes whole files in binary; the byte vector and copy versions both end in the
 * string_view writeFile, so they share its comparison and its replacement by rename.
 */
#include "tools/assetgen/util/Files.h"

#include <fstream>
#include <sstream>

namespace assetgen {

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool writeFile(const std::filesystem::path& path, std::string_view bytes) {
  if (auto existing = readFile(path); existing && *existing == bytes) return true;
  std::error_code ec;
  // An error here is not tested: without the folder, opening the temporary file fails and false is
  // returned.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Write beside the target and rename, so a reader never sees half a file.
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    // The stream lives in its own block so that it is closed before the rename, which some
    // platforms refuse for an open file.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) return false;
  }
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  return writeFile(path,
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto bytes = readFile(from);
  if (!bytes) return false;
  return writeFile(to, *bytes);
}

}  // namespace assetgen
