/*
 * Picks the folder that the game's resources are loaded from. A folder named by the caller is the
 * sole candidate; otherwise the program's path yields two, tried in order, and the first that
 * holds the marker file wins. An empty result goes with a filled error text.
 */
#include "app/ResourceLocation.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace tessaroam {

namespace {

// The error_code overload turns a missing or unreadable folder into a plain "no" instead of an
// exception.
bool holdsResources(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / ResourceLocation::MARKER, ec);
}

// Normalising first makes /opt/bin/../share/tessaroam come out as /opt/share/tessaroam/.
std::string withSlash(const std::filesystem::path& folder) {
  std::string text = folder.lexically_normal().string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace

std::string ResourceLocation::programPath(const char* argv0) {
  std::vector<char> buffer(4096);
  // readlink writes no terminating zero, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length > 0) return std::string(buffer.data(), static_cast<std::size_t>(length));
  return argv0 ? argv0 : "";
}

std::string ResourceLocation::find(const std::string& given, const std::string& programPath,
                                   std::string& error) {
  std::vector<std::filesystem::path> candidates;
  if (!given.empty()) {
    candidates.emplace_back(given);
  } else {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::absolute(programPath, ec);
    if (ec) program = programPath;
    const std::filesystem::path folder = program.parent_path();
    candidates.push_back(folder / "resources");
    candidates.push_back(folder / ".." / "share" / "tessaroam");
  }
  for (const auto& candidate : candidates) {
    if (holdsResources(candidate)) return withSlash(candidate);
  }
  error = "no game resources (" + std::string(MARKER) + ") in ";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // The last of several candidates is joined by "or", earlier ones by commas.
    if (i > 0) error += i + 1 == candidates.size() ? " or " : ", ";
    error += withSlash(candidates[i]);
  }
  error += given.empty() ? "; reinstall the game or name the folder with --resources DIR"
                         : "; name the folder that holds them with --resources DIR";
  return {};
}

}  // namespace tessaroam
